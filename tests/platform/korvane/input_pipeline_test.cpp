// The stage between the devices and the frame's input record: the mouse's carry and scale, the
// wheel's keys, pause and the question before leaving, the gamepad's keys and look, and the
// stage as a whole against a Game it only reads.
#include "platform/sdl/input_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/ext_settings.h"
#include "common/settings_file.h"
#include "common/virtual_keys.h"
#include "game/shell/game.h"

namespace korvane {
namespace {

bool down(const uint8_t keys[256], int code) {
    // Only the high bit counts, as in the Windows key state array, so a test that sets or reads a
    // key uses 0x80 and the other bits are ignored.
    return (keys[code] & 0x80) != 0;
}

// ---- the mouse

TEST(MouseSteps, AFlickIsCarriedIntoTheNextFrames) {
    MouseSteps m;
    // At 100 % the 480 counts leave in steps of at most 127: 3 x 127 = 381, then the remaining 99,
    // then nothing. The other axis runs on its own and keeps its sign: -300 is -127, -127 and -46.
    m.add_mouse(480, -300, 100);
    std::vector<int> xs, ys;
    for (int i = 0; i < 5; ++i) {
        int dx = 0, dy = 0;
        m.take(true, dx, dy);
        xs.push_back(dx);
        ys.push_back(dy);
    }
    EXPECT_EQ(xs, (std::vector<int>{127, 127, 127, 99, 0}));
    EXPECT_EQ(ys, (std::vector<int>{-127, -127, -46, 0, 0}));
}

TEST(MouseSteps, ClassicGivesEverythingAtOnceAndKeepsNothing) {
    MouseSteps m;
    m.add_mouse(480, 5, 100);
    int dx = 0, dy = 0;
    // With false, take lifts the limit of one step and empties what waits, so the second call has
    // to give 0 on both axes.
    m.take(false, dx, dy);
    EXPECT_EQ(dx, 480);  // for the game to cut to 127, as it always did
    EXPECT_EQ(dy, 5);
    m.take(false, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(MouseSteps, AFinerScaleKeepsItsFractionsInBothDirections) {
    struct Case {
        const char* what;
        int counts;  // each frame, 8 frames
        int percent;
        int total;
    };
    // Each total is 8 frames of counts times the percentage, cut toward zero: 8 x 10 x 33 % = 26.4
    // gives 26, and 8 x 1 x 10 % = 0.8 gives 0. Cutting each frame by itself would lose the parts:
    // a quarter of 3 is 0.75, which would stay 0 for all 8 frames instead of reaching 6.
    const Case cases[] = {
        {"a quarter of 3 a frame", 3, 25, 6}, {"a quarter of -3 a frame", -3, 25, -6},
        {"a tenth of 1 a frame", 1, 10, 0},   {"every count", 7, 100, 56},
        {"a third of 10", 10, 33, 26},
    };
    for (const Case& c : cases) {
        MouseSteps m;
        int total = 0;
        for (int i = 0; i < 8; ++i) {
            m.add_mouse(c.counts, 0, c.percent);
            int dx = 0, dy = 0;
            m.take(true, dx, dy);
            total += dx;
        }
        EXPECT_EQ(total, c.total) << c.what;
    }
    // The tenths add up: ten frames of one count at 10 % are one step.
    MouseSteps m;
    // The sum has to come to exactly one here. A remainder built by adding 0.1 ten times in a
    // double ends just below 1 and would be cut to 0.
    int total = 0;
    for (int i = 0; i < 10; ++i) {
        m.add_mouse(1, 0, 10);
        int dx = 0, dy = 0;
        m.take(true, dx, dy);
        total += dx;
    }
    EXPECT_EQ(total, 1);
}

TEST(MouseSteps, WhatWaitsIsBoundedAndCanBeForgotten) {
    MouseSteps m;
    m.add_mouse(1000000, -1000000, 100);
    EXPECT_EQ(m.waiting_x(), MOUSE_CARRY_MAX);
    EXPECT_EQ(m.waiting_y(), -MOUSE_CARRY_MAX);
    m.clear();
    // Both start at 1 so that the zeros below must have been written by take and are not just left
    // over.
    int dx = 1, dy = 1;
    m.take(true, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

// ---- the wheel

TEST(WheelKeys, EachNotchIsDownOneFrameThenUpOne) {
    WheelKeys w;
    // Notches up and down wait separately and do not cancel. The first frame therefore presses
    // both keys, the second releases both, and the third presses only up for its second notch.
    // Without the released frame between them, two notches would look like one long press.
    w.turned(2);
    w.turned(-1);
    std::vector<int> ups, downs;
    for (int i = 0; i < 6; ++i) {
        uint8_t keys[256] = {};
        bool up = false, dn = false;
        w.apply(keys, up, dn);
        // The two flags and the two keys tell the same thing in each frame, whichever of them a
        // caller reads.
        EXPECT_EQ(up, down(keys, VK_WHEEL_UP));
        EXPECT_EQ(dn, down(keys, VK_WHEEL_DOWN));
        ups.push_back(up);
        downs.push_back(dn);
    }
    EXPECT_EQ(ups, (std::vector<int>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(downs, (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST(WheelKeys, AFastSpinWaitsOnlyAFewNotches) {
    WheelKeys w;
    w.turned(100);
    // This is the lowest int, written as a subtraction because 2147483648 does not fit an int. Its
    // negation does not fit either, so the count has to be bounded without simply changing the
    // sign.
    w.turned(-2147483647 - 1);
    int ups = 0, downs = 0;
    // A notch takes two frames, so 40 frames can drain at most 20 notches each way. If
    // WHEEL_NOTCHES_MAX grows past that, this loop must grow too.
    for (int i = 0; i < 40; ++i) {
        uint8_t keys[256] = {};
        bool up = false, dn = false;
        w.apply(keys, up, dn);
        ups += up;
        downs += dn;
    }
    EXPECT_EQ(ups, WHEEL_NOTCHES_MAX);
    EXPECT_EQ(downs, WHEEL_NOTCHES_MAX);
}

// ---- pause and the question

class Pause : public ::testing::Test {
   protected:
    PauseControl pc;
    PauseRules rules;
    // The first value says a mission is being played, the second that it is already decided. A
    // third, left at its default here, says that a recorded run is playing.
    PauseSituation mission{true, false};
    uint8_t keys[256] = {};

    // One pass with `held` down (0 = nothing); true when a frame runs.
    bool pass(std::initializer_list<int> held, const PauseSituation& s, bool toggle = false) {
        // The filter edits the array in place, so it is rebuilt for each pass, and afterwards it
        // holds what the game would see.
        std::memset(keys, 0, sizeof keys);
        for (int k : held) keys[k] = 0x80;
        // The control remembers the keys of the pass before, so the order of passes matters: a key
        // counts as pressed only when it was up in the previous one, and an empty pass is how a
        // test lets go.
        return pc.filter(keys, s, rules, toggle);
    }
    bool pass(std::initializer_list<int> held) { return pass(held, mission); }
};

TEST_F(Pause, ThePauseKeyStopsTheFramesAndNeverReachesTheGame) {
    EXPECT_TRUE(pass({}));
    EXPECT_FALSE(pass({'P'})) << "P pauses";
    EXPECT_EQ(pc.mode(), PauseMode::PAUSED);
    EXPECT_FALSE(pass({}));
    EXPECT_FALSE(pass({'W'})) << "other keys do not go on";
    EXPECT_FALSE(pass({}));
    EXPECT_TRUE(pass({VK_PAUSE})) << "either pause key goes on";
    EXPECT_FALSE(down(keys, VK_PAUSE)) << "the key that went on is held out";
    // Only the key that went on is held out. W, pressed while that key is still down, reaches the
    // game in the same pass.
    EXPECT_TRUE(pass({VK_PAUSE, 'W'}));
    EXPECT_FALSE(down(keys, VK_PAUSE)) << "until it is let go";
    EXPECT_TRUE(down(keys, 'W'));
    EXPECT_TRUE(pass({}));
    EXPECT_TRUE(pass({'P'}) == false) << "and it pauses again";
}

TEST_F(Pause, OutsideAMissionThePauseKeyIsAKey) {
    const PauseSituation menu{false, false};
    EXPECT_TRUE(pass({'P'}, menu));
    EXPECT_TRUE(down(keys, 'P'));
    EXPECT_TRUE(pass({VK_ESCAPE}, menu));
    EXPECT_TRUE(down(keys, VK_ESCAPE)) << "Escape in the menu, briefing and opening is unchanged";
}

TEST_F(Pause, EscapeAsksAndASecondEscapeReachesTheGame) {
    EXPECT_TRUE(pass({}));
    EXPECT_FALSE(pass({VK_ESCAPE}));
    EXPECT_EQ(pc.mode(), PauseMode::ASKING);
    EXPECT_FALSE(pass({VK_ESCAPE})) << "holding it is no second press";
    EXPECT_FALSE(pass({}));
    // Unlike the other answers, this second Escape is not held out of the array, since the game
    // itself has to see it in order to leave.
    EXPECT_TRUE(pass({VK_ESCAPE}));
    EXPECT_TRUE(down(keys, VK_ESCAPE)) << "the game sees a new press of Escape and leaves";
    EXPECT_EQ(pc.mode(), PauseMode::RUNNING);
}

TEST_F(Pause, AnyOtherKeyGoesOnAndIsHeldOutUntilLetGo) {
    struct Case {
        const char* what;
        int key;
    };
    const Case cases[] = {
        {"a letter", 'W'}, {"the left button", VK_LBUTTON}, {"space", VK_SPACE}, {"a pause key", 'P'}};
    for (const Case& c : cases) {
        PauseControl fresh;
        // The control is replaced for each case, because the case before leaves it with remembered
        // keys. The rules belong to the fixture and stay as they are.
        pc = fresh;
        EXPECT_TRUE(pass({})) << c.what;
        EXPECT_FALSE(pass({VK_ESCAPE})) << c.what;
        EXPECT_FALSE(pass({})) << c.what;
        EXPECT_TRUE(pass({c.key})) << c.what;
        EXPECT_FALSE(down(keys, c.key)) << c.what << ": the answer is not also a command";
        EXPECT_EQ(pc.mode(), PauseMode::RUNNING) << c.what;
        // The key is still down from the answer. Frames run again, but the key stays hidden until
        // the empty pass below lets it go.
        EXPECT_TRUE(pass({c.key}));
        EXPECT_FALSE(down(keys, c.key)) << c.what;
        EXPECT_TRUE(pass({}));
        // For P the passes below would fail: a new press in a mission pauses, so no frame would
        // run.
        if (c.key == 'P') continue;  // a new press pauses
        EXPECT_TRUE(pass({c.key}));
        EXPECT_TRUE(down(keys, c.key)) << c.what << ": a new press is a key again";
    }
}

TEST_F(Pause, AltDoesNotAnswerSoTheWindowCanBeLeft) {
    // Escape in the very first pass already counts as a press, with no empty pass needed before
    // it.
    EXPECT_FALSE(pass({VK_ESCAPE}));
    // Windows reports the left Alt key under both its general and its left-hand code, so neither
    // may count as an answer. Otherwise Alt+Tab at the question would set the game going again.
    EXPECT_FALSE(pass({VK_MENU, VK_LMENU}));
    EXPECT_EQ(pc.mode(), PauseMode::ASKING);
}

TEST_F(Pause, EscapeWhilePausedAsks) {
    EXPECT_FALSE(pass({'P'}));
    EXPECT_FALSE(pass({}));
    EXPECT_FALSE(pass({VK_ESCAPE}));
    EXPECT_EQ(pc.mode(), PauseMode::ASKING);
    EXPECT_FALSE(pass({}));
    EXPECT_TRUE(pass({VK_ESCAPE}));
    EXPECT_TRUE(down(keys, VK_ESCAPE));
}

TEST_F(Pause, ClassicEscapeAndAnEndedMissionLeaveAtOnce) {
    rules.escape_asks = false;
    EXPECT_TRUE(pass({VK_ESCAPE}));
    EXPECT_TRUE(down(keys, VK_ESCAPE));
    rules.escape_asks = true;
    // Escape is let go first. Still held from the classic case, it would be no new press, and the
    // won mission below would prove nothing about asking.
    EXPECT_TRUE(pass({}));
    const PauseSituation won{true, true};
    EXPECT_TRUE(pass({VK_ESCAPE}, won)) << "a decided mission has nothing to lose";
    EXPECT_TRUE(down(keys, VK_ESCAPE));
}

TEST_F(Pause, TheGamepadsStartToggles) {
    // The toggle is an event and not a held state: each pass given true counts as one press, so
    // two in a row pause and go on with no release between them.
    EXPECT_FALSE(pass({}, mission, true));
    EXPECT_EQ(pc.mode(), PauseMode::PAUSED);
    EXPECT_TRUE(pass({}, mission, true));
    EXPECT_FALSE(pass({VK_ESCAPE}));
    EXPECT_TRUE(pass({}, mission, true)) << "START answers the question too: go on";
}

TEST_F(Pause, ARecordedRunNeverPausesNorAsks) {
    // The third value marks a recorded run. Stopping frames there would hold up the playback, so
    // both pause and question are switched off whatever the rules say.
    const PauseSituation watching{true, false, true};
    EXPECT_TRUE(pass({'P'}, watching));
    EXPECT_EQ(pc.mode(), PauseMode::RUNNING);
    EXPECT_TRUE(pass({}, watching, true)) << "nor the gamepad's START";
    EXPECT_TRUE(pass({VK_ESCAPE}, watching));
    EXPECT_TRUE(down(keys, VK_ESCAPE)) << "Escape stops the run at once";
    // Paused in the mission, then a run plays: it runs.
    EXPECT_TRUE(pass({}));
    EXPECT_FALSE(pass({'P'}));
    // The pause from the pass before is dropped and not merely skipped: the mode is RUNNING again
    // afterwards.
    EXPECT_TRUE(pass({}, watching));
    EXPECT_EQ(pc.mode(), PauseMode::RUNNING);
}

TEST_F(Pause, NoPauseKeysMeansNoPause) {
    // A code of 0 stands for no key, so with both at 0 the P goes through to the game like any
    // letter.
    rules.pause_keys[0] = rules.pause_keys[1] = 0;
    EXPECT_TRUE(pass({'P'}));
    EXPECT_TRUE(down(keys, 'P'));
}

// ---- the gamepad's keys and look

class Pad : public ::testing::Test {
   protected:
    Settings settings{};
    PadState pad;
    uint8_t keys[256] = {};
    void SetUp() override {
        set_default_settings(settings);
        pad.connected = true;
    }
    // Looks up the key bound to an action, so the tests below follow the default bindings and do
    // not repeat key codes.
    uint8_t key(int action) const { return bound_key_code(settings, action); }
    void read(bool in_mission) {
        // Cleared before each read so that a key pressed by an earlier one cannot pass for a
        // result of this one.
        std::memset(keys, 0, sizeof keys);
        pad_keys(pad, in_mission, settings, keys);
    }
};

TEST_F(Pad, ButtonsPressTheKeysBoundToTheirActions) {
    for (const PadButtonAction& b : pad_mission_buttons) {
        // The buttons are a bit mask indexed by SDL's button numbers. Assigning it, rather than
        // adding to it, leaves one button down for each entry of the table.
        pad.buttons = 1u << b.button;
        read(true);
        EXPECT_TRUE(down(keys, key(b.action))) << "button " << b.button;
    }
    // BACK is tested apart from the table because it gives Escape itself and not a key looked up
    // from an action.
    pad.buttons = 1u << SDL_CONTROLLER_BUTTON_BACK;
    read(true);
    EXPECT_TRUE(down(keys, VK_ESCAPE));
    pad.buttons = 0;
    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 30000;
    read(true);
    EXPECT_TRUE(down(keys, key(ACTION_FIRE)));
    EXPECT_FALSE(down(keys, key(ACTION_ZOOM)));
    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 10000;
    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = 30000;
    read(true);
    EXPECT_FALSE(down(keys, key(ACTION_FIRE))) << "a trigger pressed less than half way";
    EXPECT_TRUE(down(keys, key(ACTION_ZOOM)));
}

TEST_F(Pad, RebindingAnActionMovesItsButtonToo) {
    // The settings hold an index into the key table, not a virtual key code. The difference shows
    // here: 32 taken as a key code would be VK_SPACE, which is what the last line rules out.
    settings.keys[ACTION_JUMP] = 32;  // 'A' in the key table
    pad.buttons = 1u << SDL_CONTROLLER_BUTTON_A;
    read(true);
    EXPECT_TRUE(down(keys, 'A'));
    EXPECT_FALSE(down(keys, VK_SPACE));
}

TEST_F(Pad, TheLeftStickMovesAndAGentlePushWalks) {
    struct Case {
        const char* what;
        int16_t x, y;
        std::vector<int> actions;  // the actions down
    };
    // SDL's vertical axis is negative upwards, so -32768 is full forward and a positive value is
    // back. A push of 16000 moves and also presses walk, while 26000 moves without it, and 9000 on
    // both axes presses nothing.
    const Case cases[] = {
        {"centred", 0, 0, {}},
        {"inside the threshold", 9000, -9000, {}},
        {"full forward", 0, -32768, {ACTION_MOVE_FORWARD}},
        {"full back and right", 26000, 26000, {ACTION_MOVE_BACK, ACTION_MOVE_RIGHT}},
        {"half forward", 0, -16000, {ACTION_MOVE_FORWARD, ACTION_WALK}},
        {"full left", -32768, 0, {ACTION_MOVE_LEFT}},
    };
    const int moves[] = {ACTION_MOVE_FORWARD, ACTION_MOVE_BACK, ACTION_MOVE_LEFT, ACTION_MOVE_RIGHT,
                         ACTION_WALK};
    for (const Case& c : cases) {
        pad.axes[SDL_CONTROLLER_AXIS_LEFTX] = c.x;
        pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = c.y;
        read(true);
        for (int a : moves) {
            // The whole list of moves is checked against what is wanted, so an extra key, such as
            // walk at full tilt, fails as surely as a missing one.
            const bool want = std::find(c.actions.begin(), c.actions.end(), a) != c.actions.end();
            EXPECT_EQ(down(keys, key(a)), want) << c.what << ": action " << a;
        }
    }
}

TEST_F(Pad, OutsideAMissionItPressesTheScreensKeys) {
    pad.buttons = (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 32767;
    // The same A button and trigger that jump and fire in a mission go through another mapping
    // here: A becomes Return and the trigger presses nothing.
    read(false);
    EXPECT_TRUE(down(keys, VK_RETURN));
    EXPECT_TRUE(down(keys, VK_DOWN));
    EXPECT_FALSE(down(keys, key(ACTION_JUMP)));
    EXPECT_FALSE(down(keys, key(ACTION_FIRE))) << "no shot in the menu";
    pad.buttons = 1u << SDL_CONTROLLER_BUTTON_B;
    read(false);
    EXPECT_TRUE(down(keys, VK_ESCAPE));
}

TEST_F(Pad, NotConnectedPressesNothing) {
    pad.connected = false;
    // All the bits are set, so the connected flag alone has to keep the keys up.
    pad.buttons = ~0u;
    read(true);
    for (int k = 0; k < 256; ++k) EXPECT_FALSE(down(keys, k)) << k;
}

TEST_F(Pad, TheRightStickLooksWithADeadZoneAndAFineMiddle) {
    float dx = 0, dy = 0;
    // 3000 / 32767 is about 0.09, below the dead zone of 0.15, so the look must be exactly 0 and
    // not just small.
    pad.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 3000;  // within the dead zone
    pad_look(pad, 20.0f, dx, dy);
    EXPECT_EQ(dx, 0.0f);
    pad.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 32767;
    pad_look(pad, 20.0f, dx, dy);
    EXPECT_NEAR(dx, 20.0f, 0.01f);
    EXPECT_EQ(dy, 0.0f);
    pad.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 0;
    pad.axes[SDL_CONTROLLER_AXIS_RIGHTY] = -32768;
    pad_look(pad, 20.0f, dx, dy);
    EXPECT_NEAR(dy, -20.0f, 0.01f) << "up on the stick is up on the mouse";
    // The tilt is 0.15 + 0.85 x 0.5 = 0.575, about 18841 on the axis. Past the dead zone that is
    // (0.575 - 0.15) / 0.85 = 0.5, and its square, 0.25, times the full 20 gives 5. The tolerance
    // covers the cut to a whole axis value.
    pad.axes[SDL_CONTROLLER_AXIS_RIGHTY] = static_cast<int16_t>(32767 * (0.15f + 0.85f * 0.5f));
    pad_look(pad, 20.0f, dx, dy);
    EXPECT_NEAR(dy, 5.0f, 0.05f) << "half the tilt past the dead zone turns a quarter as fast";
}

TEST(PadFullCounts, DegreesASecondAtTheGamesSensitivity) {
    // 180 degrees a second is 5.4 a frame; at sensitivity 25 a count turns 0.25 degrees.
    EXPECT_NEAR(pad_full_counts(180, 25), 21.6f, 0.001f);
    // At sensitivity 10 a count turns 0.1 degrees, so the same 5.4 degrees a frame need 54 counts.
    // A lower sensitivity asks for more counts, which keeps the stick's turning speed the same.
    EXPECT_NEAR(pad_full_counts(180, 10), 54.0f, 0.001f);
    EXPECT_NEAR(pad_full_counts(90, 0), pad_full_counts(90, 1), 0.001f)
        << "no division by a zero sensitivity";
}

// ---- the stage as a whole

class Pipeline : public ::testing::Test {
   protected:
    std::unique_ptr<Game> game = std::make_unique<Game>();
    // This reference must stay below the pointer, because members are initialised in the order
    // they are declared and it is bound to what the pointer holds.
    Game& g = *game;
    InputPipeline pipeline;
    InputOptions options;
    RawInput raw;
    InputRecord record;

    void SetUp() override {
        set_default_settings(g.settings);
        // A running, undecided mission is the state in which the pause keys and the question
        // apply. Tests of other screens change it themselves.
        g.game_state = STATE_MISSION;
        g.mission_result = RESULT_RUNNING;
        raw.relative = true;
    }
    // One pass; the cursor starts from the centre, where the game puts it in a mission.
    bool pass() {
        const bool run = pipeline.step(raw, g, 320, 240, options, record);
        // Input lasts for one pass only. A key, stick or button that is to be held must be set
        // again before each pass, and a pass with nothing set is a release.
        raw = RawInput{};
        // This follows the game's state at the end of the pass, so a test that changes the state
        // afterwards has to set the flag itself before its next pass.
        raw.relative = g.game_state == STATE_MISSION;
        return run;
    }
};

TEST_F(Pipeline, TheFlickOf480CountsTurnsAsFarAsFourOf120) {
    raw.mouse_dx = 480;
    std::vector<int> steps;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pass());
        steps.push_back(record.cursor_x - 320);
    }
    EXPECT_EQ(steps, (std::vector<int>{127, 127, 127, 99, 0}));
    options.mouse_carry = false;
    raw.mouse_dx = 480;
    // All 480 counts go into one cursor position: 320 + 480 = 800, held to the last column, 639.
    ASSERT_TRUE(pass());
    EXPECT_EQ(record.cursor_x, 639) << "classic: the cursor at the edge, the game cuts it to 127";
    ASSERT_TRUE(pass());
    EXPECT_EQ(record.cursor_x, 320) << "and nothing follows";
}

// Smooth motion turns the view between two steps by what the next step will take: the carried
// counts, the scale's share, at most a step's worth.
TEST_F(Pipeline, TheViewAheadOfTheStepIsTheStepItself) {
    struct Case {
        const char* what;
        bool carry;
        int percent;
        int before;  // counts taken by a step before the look
        int since;   // counts moved since that step
    };
    // In "carried and new", the first step takes 127 of 300 and leaves 173; with 90 more, 263 wait
    // and the next step is 127 again. In "a quarter, fractions kept", 3 counts give 0.75 and no
    // step, and 3 more make 1.5, so the next step is 1.
    const Case cases[] = {
        {"a flick's carried counts", true, 100, 480, 0},
        {"carried and new", true, 100, 300, 90},
        {"a small move", true, 100, 0, 17},
        {"a quarter of the counts", true, 25, 0, 41},
        {"a quarter, fractions kept", true, 25, 3, 3},
        {"classic, everything at once", false, 100, 0, 480},
        {"backwards", true, 100, -400, -30},
    };
    for (const Case& c : cases) {
        // Each case has its own pipeline, since carried counts or fractions from the case before
        // would change its steps.
        InputPipeline fresh;
        options.mouse_carry = c.carry;
        options.mouse_percent = c.percent;
        raw.mouse_dx = c.before;
        raw.mouse_dy = -c.before / 2;
        ASSERT_TRUE(fresh.step(raw, g, 320, 240, options, record));
        int dx = 0, dy = 0;
        // The look ahead is given the same counts that the step below then receives. It must not
        // use up anything that waits, or that step would come out shorter than foretold.
        fresh.look_ahead(c.since, c.since, options, dx, dy);
        raw = RawInput{};
        raw.relative = true;
        raw.mouse_dx = c.since;
        raw.mouse_dy = c.since;
        ASSERT_TRUE(fresh.step(raw, g, 320, 240, options, record));
        // Compared as the game turns: from the centre, the cursor held to the screen, at most
        // 127 counts (classic hands the game more and lets it cut).
        auto turn = [](int centre, int last, int delta) {
            // For the classic case, 320 + 480 = 800 is held to 639, then 320 - 639 = -319 is cut
            // to -127. The sign is turned round for both sides of the comparison, so it does not
            // matter here.
            return std::clamp(centre - std::clamp(centre + delta, 0, last), -127, 127);
        };
        EXPECT_EQ(turn(320, 639, dx), turn(320, 639, record.cursor_x - 320)) << c.what;
        EXPECT_EQ(turn(240, 479, dy), turn(240, 479, record.cursor_y - 240)) << c.what;
        // Two zeros would also be equal, so this makes sure that the case really turns the view.
        EXPECT_NE(turn(320, 639, dx), 0) << c.what;
        if (c.carry) {
            EXPECT_LE(std::abs(dx), MOUSE_STEP_MAX) << c.what;
        }
        // These steps call the pipeline directly and not through pass(), which would otherwise
        // have cleared the input.
        raw = RawInput{};
        raw.relative = true;
    }
    // The loop leaves its last case's values in the options, so the defaults are put back before
    // the fixture's own pipeline is used.
    options = InputOptions{};
    raw.mouse_dx = 480;
    ASSERT_TRUE(pass());
    int dx = 0, dy = 0;
    // The pass took 127 of the 480 counts and 353 still wait, so with nothing new the next step is
    // a full 127.
    pipeline.look_ahead(0, 0, options, dx, dy);
    EXPECT_EQ(dx, 127) << "the flick's next step";
    raw.keys['P'] = 0x80;
    EXPECT_FALSE(pass());
    pipeline.look_ahead(50, 0, options, dx, dy);
    EXPECT_EQ(dx, 0) << "paused, the view stays";
}

TEST_F(Pipeline, TheWheelChangesWeaponInAMissionAndIsOnlyAWheelElsewhere) {
    raw.wheel = 1;
    ASSERT_TRUE(pass());
    EXPECT_TRUE(down(record.keys, VK_WHEEL_UP));
    EXPECT_TRUE(down(record.keys, bound_key_code(g.settings, ACTION_WEAPON_1)));
    ASSERT_TRUE(pass());
    EXPECT_FALSE(down(record.keys, VK_WHEEL_UP));
    EXPECT_FALSE(down(record.keys, bound_key_code(g.settings, ACTION_WEAPON_1)));
    raw.wheel = -1;
    ASSERT_TRUE(pass());
    EXPECT_TRUE(down(record.keys, bound_key_code(g.settings, ACTION_WEAPON_2)));

    // This pass lets the last notch go. A notch is down for one frame and up for the next, so
    // without it the menu's notch would have to wait a frame and its key would not be down yet.
    ASSERT_TRUE(pass());
    g.game_state = STATE_MENU;
    raw.relative = false;
    raw.wheel = -1;
    ASSERT_TRUE(pass());
    EXPECT_TRUE(down(record.keys, VK_WHEEL_DOWN));
    EXPECT_FALSE(down(record.keys, bound_key_code(g.settings, ACTION_WEAPON_2)))
        << "the menu gets no weapon key";
}

TEST_F(Pipeline, TheExtraButtonsPressTheirActionsWhenBound) {
    raw.keys[VK_MBUTTON] = 0x80;
    ASSERT_TRUE(pass());
    EXPECT_FALSE(down(record.keys, bound_key_code(g.settings, ACTION_ZOOM))) << "unbound by default";
    // Slot 0 is the middle button and slot 2 the second extra button, VK_XBUTTON2.
    options.button_action[0] = ACTION_ZOOM;
    options.button_action[2] = ACTION_RELOAD;
    raw.keys[VK_MBUTTON] = 0x80;
    raw.keys[VK_XBUTTON2] = 0x80;
    ASSERT_TRUE(pass());
    EXPECT_TRUE(down(record.keys, bound_key_code(g.settings, ACTION_ZOOM)));
    EXPECT_TRUE(down(record.keys, bound_key_code(g.settings, ACTION_RELOAD)));
    EXPECT_TRUE(down(record.keys, VK_MBUTTON)) << "the button itself stays in the snapshot";
}

TEST_F(Pipeline, NothingDoneWhilePausedMovesTheGameAfterwards) {
    raw.keys['P'] = 0x80;
    EXPECT_FALSE(pass());
    // The pass before cleared the raw input, so P is up in this one. That makes the P below a new
    // press, which goes on.
    raw.mouse_dx = 300;
    raw.wheel = 3;
    EXPECT_FALSE(pass());
    EXPECT_EQ(pipeline.pause_mode(), PauseMode::PAUSED);
    raw.keys['P'] = 0x80;
    // The 300 counts and three notches made during the pause are thrown away. Had they been
    // carried, this step would put the cursor at 320 + 127 = 447 and press the wheel's key.
    ASSERT_TRUE(pass());
    EXPECT_EQ(record.cursor_x, 320);
    EXPECT_FALSE(down(record.keys, VK_WHEEL_UP));
    EXPECT_FALSE(down(record.keys, 'P'));
}

TEST_F(Pipeline, TheGamepadTurnsAndMovesThroughTheSameRecord) {
    raw.pad.connected = true;
    raw.pad.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 32767;
    raw.pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = -32768;
    int turned = 0;
    for (int i = 0; i < 10; ++i) {
        raw.pad.connected = true;
        raw.pad.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 32767;
        raw.pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = -32768;
        ASSERT_TRUE(pass());
        // Ten steps of 21.6 counts make 216. If each step dropped its fraction, the sum would be
        // only 10 x 21 = 210.
        turned += record.cursor_x - 320;
        EXPECT_TRUE(down(record.keys, bound_key_code(g.settings, ACTION_MOVE_FORWARD)));
    }
    // 180 degrees a second at sensitivity 25: 21.6 counts a frame, the fractions kept.
    EXPECT_EQ(turned, 216);

    options.gamepad = false;
    raw.pad.connected = true;
    raw.pad.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 32767;
    raw.pad.buttons = 1u << SDL_CONTROLLER_BUTTON_A;
    ASSERT_TRUE(pass());
    EXPECT_EQ(record.cursor_x, 320) << "a pad switched off does nothing";
    EXPECT_FALSE(down(record.keys, bound_key_code(g.settings, ACTION_JUMP)));
}

// A stick held over: a picture part of the way through a step turns the view by that part of
// what the next step takes, so the view turns steadily between steps rather than in jumps.
TEST_F(Pipeline, TheStickTurnsTheViewAheadByTheShareOfTheStepThatHasPassed) {
    PadState held;
    held.connected = true;
    held.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 32767;
    // Three steps of 21.6 make 64.8 counts, of which 64 are taken and about 0.8 waits. The next
    // step then has about 22.4 and takes 22, which is why the checks below allow a difference of
    // one count.
    for (int i = 0; i < 3; ++i) {
        raw.pad = held;
        ASSERT_TRUE(pass());
    }
    float ahead[3][2] = {};
    // 0 is the moment of the last step, 1 that of the next one, and 0.5 is half way between them.
    const float fractions[3] = {0.0f, 0.5f, 1.0f};
    for (int k = 0; k < 3; ++k)
        pipeline.look_ahead(0, 0, held, fractions[k], g, options, ahead[k][0], ahead[k][1]);
    raw.pad = held;
    ASSERT_TRUE(pass());
    const int next = record.cursor_x - 320;
    EXPECT_TRUE(next == 21 || next == 22)
        << next << ": 21.6 counts a step at sensitivity 25, the fractions kept";
    EXPECT_LT(ahead[0][0], 1.0f) << "at the step itself, at most the fraction gathered";
    EXPECT_NEAR(ahead[1][0], 0.5f * static_cast<float>(next), 1.0f);
    EXPECT_NEAR(ahead[2][0], static_cast<float>(next), 1.0f) << "a whole step ahead: what the step took";
    EXPECT_LT(ahead[0][0], ahead[1][0]);
    EXPECT_LT(ahead[1][0], ahead[2][0]);
    EXPECT_EQ(ahead[1][1], 0.0f);

    const struct {
        const char* what;
        void (*change)(Game& g, InputOptions& o, PadState& p);
    } still[] = {
        {"a pad switched off", [](Game&, InputOptions& o, PadState&) { o.gamepad = false; }},
        {"no pad", [](Game&, InputOptions&, PadState& p) { p.connected = false; }},
        {"outside a mission", [](Game& at, InputOptions&, PadState&) { at.game_state = STATE_MENU; }},
    };
    for (const auto& c : still) {
        InputOptions o = options;
        PadState p = held;
        // The options and the pad are copies, but the change acts on the fixture's own game, so
        // its state is saved here and put back after the check.
        const int state = g.game_state;
        c.change(g, o, p);
        float dx = 1, dy = 1;
        pipeline.look_ahead(0, 0, p, 0.5f, g, o, dx, dy);
        // Exactly zero is asked for, so a fraction still waiting from the steps above must not
        // show either.
        EXPECT_EQ(dx, 0.0f) << c.what;
        g.game_state = state;
    }
}

TEST_F(Pipeline, StartPausesAndGoesOn) {
    raw.pad.connected = true;
    raw.pad.buttons = 1u << SDL_CONTROLLER_BUTTON_START;
    EXPECT_FALSE(pass());
    raw.pad.connected = true;
    raw.pad.buttons = 1u << SDL_CONTROLLER_BUTTON_START;
    EXPECT_FALSE(pass()) << "held, it is no new press";
    // The pad is connected with no button down, which is the release that makes the next START a
    // new press.
    raw.pad.connected = true;
    EXPECT_FALSE(pass());
    raw.pad.connected = true;
    raw.pad.buttons = 1u << SDL_CONTROLLER_BUTTON_START;
    EXPECT_TRUE(pass());
}

TEST_F(Pipeline, OutsideAMissionTheCursorIsThePointer) {
    g.game_state = STATE_MENU;
    raw.relative = false;
    raw.cursor_x = 100;
    raw.cursor_y = 900;
    ASSERT_TRUE(pass());
    // Without relative motion the raw position is taken as it is and not added to the centre. It
    // is still held to the screen, so 900 becomes the last row, 479.
    EXPECT_EQ(record.cursor_x, 100);
    EXPECT_EQ(record.cursor_y, 479);
}

TEST(InputOptions, KorvaneCfgsDefaultsAndClassicValues) {
    ExtSettingsFile ext;
    set_default_ext_settings(ext);
    InputOptions o = input_options(ext);
    EXPECT_EQ(o.pause.pause_keys[0], 'P');
    EXPECT_EQ(o.pause.pause_keys[1], VK_PAUSE);
    EXPECT_TRUE(o.pause.escape_asks);
    EXPECT_TRUE(o.mouse_carry);
    EXPECT_EQ(o.mouse_percent, 100);
    // -1 stands for no action. 0 could not be used for that as it is for the pause keys, since
    // actions serve as indexes.
    EXPECT_EQ(o.button_action[0], -1);
    EXPECT_EQ(o.button_action[1], -1);
    EXPECT_EQ(o.button_action[2], -1);
    EXPECT_EQ(o.wheel_action[0], ACTION_WEAPON_1);
    EXPECT_EQ(o.wheel_action[1], ACTION_WEAPON_2);
    EXPECT_TRUE(o.gamepad);
    EXPECT_EQ(o.look_speed, 180);

    // Names are read without regard to case, as FIRE and NONE show, and an action's name may hold
    // a space. None becomes -1 for an action but 0 for a pause key.
    const char* text =
        "escape = classic\nmouse_carry = classic\nmouse_scale = 30\nmouse_button_3 = zoom\n"
        "mouse_button_5 = FIRE\nwheel_up = switch weapon\nwheel_down = none\ngamepad = off\n"
        "gamepad_look_speed = 90\npause_key = F9\npause_key_2 = NONE\n";
    std::vector<std::string> warnings;
    ext_settings_from_text(text, ext, &warnings);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    o = input_options(ext);
    EXPECT_FALSE(o.pause.escape_asks);
    EXPECT_FALSE(o.mouse_carry);
    EXPECT_EQ(o.mouse_percent, 30);
    EXPECT_EQ(o.button_action[0], ACTION_ZOOM);
    EXPECT_EQ(o.button_action[2], ACTION_FIRE);
    EXPECT_EQ(o.wheel_action[0], ACTION_SWITCH_WEAPON);
    EXPECT_EQ(o.wheel_action[1], -1);
    EXPECT_FALSE(o.gamepad);
    EXPECT_EQ(o.look_speed, 90);
    // The function keys have consecutive codes, so F9 is eight past F1.
    EXPECT_EQ(o.pause.pause_keys[0], VK_F1 + 8);
    EXPECT_EQ(o.pause.pause_keys[1], 0);
}

}  // namespace
}  // namespace korvane
