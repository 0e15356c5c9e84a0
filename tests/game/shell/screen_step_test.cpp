// The counters and tables that the screens' step advances and the drawing shows: the messages,
// the menu and mission fades, the opening credits and the hit flash.
#include "game/shell/screen_step.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/mission/message_table.h"
#include "game/render/build_frame.h"
#include "game/render/messages.h"
#include "tests/game/render/render_test_util.h"

namespace korvane {
namespace {

using namespace render_test;

// An age of -1 marks a free entry, so a message that was just added, at age 0, already counts as
// used.
int used_messages(const Game& g) {
    int n = 0;
    for (const ScreenMessage& m : g.screen_messages) n += m.age != -1 ? 1 : 0;
    return n;
}

TEST(Messages, AlphaRampFadesInStaysAndFadesOut) {
    struct Case {
        int n, alpha;
    };
    // The ramp climbs by 8 a frame, so frame 31 gives 248, and frame 32 is held at 255 instead of
    // reaching 256. It stays there through frame 96 and then falls by 8 a frame: frame 100 gives
    // 255 - 4 x 8 = 223, and frame 127 gives 255 - 31 x 8 = 7.
    const Case cases[] = {{1, 8},    {2, 16},   {31, 248},  {32, 255}, {95, 255},
                          {96, 255}, {97, 247}, {100, 223}, {126, 15}, {127, 7}};
    for (const Case& c : cases) EXPECT_EQ(message_alpha(c.n), c.alpha) << "frame " << c.n;
}

TEST(Messages, DrawnWithTheRampAndFreedAfter127Frames) {
    Fixture f;
    Game& g = *f.g;
    add_message(g, 10, 20, 16, 18, "HELLO", 1, 2, 3);
    // Ageing comes before drawing, so the first picture already shows age 1 at alpha 8. Frame 127
    // still draws the text, at alpha 7, yet the entry is free by the end of that same frame.
    for (int frame = 1; frame <= 127; frame++) {
        f.list->begin();
        age_messages(g);
        draw_messages(g, *f.list);
        const auto runs = text_runs(*f.list);
        ASSERT_EQ(runs.size(), 1u) << "frame " << frame;
        EXPECT_EQ(runs[0].text, "HELLO");
        // The alpha goes in the top byte, and the colour arguments 1, 2, 3 become the red, green
        // and blue bytes below it.
        EXPECT_EQ(runs[0].color, (static_cast<uint32_t>(message_alpha(frame)) << 24) | 0x010203u);
        EXPECT_EQ(runs[0].x, 10.0f);
        EXPECT_EQ(runs[0].y, 20.0f);
        EXPECT_EQ(runs[0].w, 16.0f);
        EXPECT_EQ(runs[0].h, 18.0f);
        EXPECT_EQ(f.list->commands[0].op, DRAW_SET_TEXTURE);
        EXPECT_EQ(f.list->commands[0].texture, 30);
    }
    EXPECT_EQ(used_messages(g), 0);
    // With the table empty the list must stay at zero commands, so not even the texture change is
    // issued for nothing.
    f.list->begin();
    age_messages(g);
    draw_messages(g, *f.list);
    EXPECT_EQ(f.list->count, 0);
}

TEST(Messages, SixthMessageIsDroppedUntilAnEntryFrees) {
    Fixture f;
    Game& g = *f.g;
    // The table holds five messages. A sixth is dropped without replacing an older one, which is
    // why the five texts are compared below and not just the count.
    for (int i = 0; i < 5; i++) add_message(g, 0, 0, 8, 8, "A", 0, 0, 0);
    add_message(g, 0, 0, 8, 8, "SIXTH", 0, 0, 0);
    EXPECT_EQ(used_messages(g), 5);
    for (const ScreenMessage& m : g.screen_messages) EXPECT_STREQ(m.text, "A");
    // Freeing the middle entry by hand shows that a new message takes whichever entry is free, not
    // the end of the table, and starts again at age 0.
    g.screen_messages[2].age = -1;
    add_message(g, 0, 0, 8, 8, "NEXT", 0, 0, 0);
    EXPECT_STREQ(g.screen_messages[2].text, "NEXT");
    EXPECT_EQ(g.screen_messages[2].age, 0);
}

TEST(Messages, LongTextIsCutTo63Characters) {
    Fixture f;
    char text[100];
    std::memset(text, 'x', 99);
    text[99] = '\0';
    add_message(*f.g, 0, 0, 8, 8, text, 0, 0, 0);
    // A length of 63 also proves that the cut text is terminated; without the terminator strlen
    // would run on past it.
    EXPECT_EQ(std::strlen(f.g->screen_messages[0].text), 63u);
}

TEST(Messages, ClearFreesAll) {
    Fixture f;
    for (int i = 0; i < 3; i++) add_message(*f.g, 0, 0, 8, 8, "A", 0, 0, 0);
    clear_messages(*f.g);
    EXPECT_EQ(used_messages(*f.g), 0);
}

TEST(Messages, DoNotAgeOnScreensThatDoNotDrawThem) {
    // Messages age only while drawn; every state draws them, so a message added and never drawn
    // keeps age 0.
    Fixture f;
    add_message(*f.g, 0, 0, 8, 8, "WAIT", 0, 0, 0);
    EXPECT_EQ(f.g->screen_messages[0].age, 0);
    // The single step_and_draw takes the age from 0 to 1 in the briefing, a state other than the
    // mission, so ageing is not tied to play.
    f.g->game_state = STATE_BRIEFING;
    step_and_draw(*f.g, *f.list);
    EXPECT_EQ(f.g->screen_messages[0].age, 1);
}

TEST(MenuFade, GrowsByFourUntilPast254) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MENU;
    g.menu_fade = 0;
    int frames = 0;
    while (g.menu_fade < 255) {
        step_and_draw(g, *f.list);
        frames++;
        // Ends the test if the counter ever stalls below 255; otherwise the loop would never
        // finish.
        ASSERT_LT(frames, 100);
    }
    // 64 steps of 4 make 256. At 252 the counter is still below 255 and takes one more full step,
    // so it comes to rest at 256, not 255.
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(g.menu_fade, 256);
    step_and_draw(g, *f.list);
    EXPECT_EQ(g.menu_fade, 256);
    // Fully faded in: no black full-screen box any more.
    EXPECT_EQ(count_of(trace(*f.list), "fill:00000000"), 0);
}

TEST(MenuFade, BlackBoxAlphaFollowsTheCounter) {
    Fixture f;
    f.g->game_state = STATE_MENU;
    f.g->menu_fade = 100;
    step_and_draw(*f.g, *f.list);
    // 155 is 0x9B. The box uses the counter as it was before this frame's step; the new value 104
    // would have given 0x97.
    EXPECT_EQ(count_of(trace(*f.list), "fill:9B000000"), 1);  // 255 - 100
    EXPECT_EQ(f.g->menu_fade, 104);
}

struct MissionFadeCase {
    int counter;
    int result;
    int after;
};

TEST(MissionFade, CounterSteps) {
    // Two steps add up here. Below 256 the fade-in adds 4, and a success or failure adds 2 at any
    // counter: 100 with a success becomes 100 + 4 + 2 = 106, while 256 with a success becomes 258.
    // RESULT_ENDLESS adds nothing, so 256 stays put as it does for a running mission.
    const MissionFadeCase cases[] = {
        {0, RESULT_RUNNING, 4},     {252, RESULT_RUNNING, 256}, {256, RESULT_RUNNING, 256},
        {256, RESULT_SUCCESS, 258}, {300, RESULT_FAILURE, 302}, {100, RESULT_SUCCESS, 106},
        {256, RESULT_ENDLESS, 256},
    };
    for (const MissionFadeCase& c : cases) {
        Fixture f;
        Game& g = *f.g;
        g.game_state = STATE_MISSION;
        g.state_counter = c.counter;
        g.mission_result = c.result;
        step_and_draw(g, *f.list);
        EXPECT_EQ(g.state_counter, c.after) << c.counter << " " << c.result;
    }
}

TEST(MissionFade, ReachesTheReturnThreshold128FramesAfterTheResult) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MISSION;
    g.state_counter = 256;
    g.mission_result = RESULT_SUCCESS;
    int frames = 0;
    // From 256 the counter gains 2 a frame. After 127 frames it is exactly 510, which does not yet
    // pass the threshold, so the 128th frame is needed and leaves it at 512.
    while (g.state_counter <= 510) {
        step_and_draw(g, *f.list);
        frames++;
    }
    EXPECT_EQ(frames, 128);
}

TEST(MissionFade, FadeOutBoxUsesTheLowEightBitsOfTheCounter) {
    Fixture f;
    f.g->game_state = STATE_MISSION;
    f.g->state_counter = 300;
    f.g->mission_result = RESULT_FAILURE;
    step_and_draw(*f.g, *f.list);
    // 44 is 0x2C. The counter is 302 after this frame, which would give 0x2E, so the box is drawn
    // from the value before the step.
    EXPECT_EQ(count_of(trace(*f.list), "fill:2C000000"), 1);  // 300 mod 256 = 44
}

TEST(OpeningCredits, AddedOnTheirFrames) {
    struct Case {
        int counter;
        const char* text;
        float x, y;
        uint32_t rgb;
    };
    const Case cases[] = {
        {20, "team QUORIL presents", 130, 340, 0xFFFFFF},
        {160, "GRAPHIC", 60, 150, 0xFFFFFF},
        {180, "DRAVEK", 100, 180, 0xFFFFFF},
        {240, "PROGRAM", 380, 300, 0xFFFFFF},
        {260, "Elswin", 420, 330, 0xFFFFFF},
        {410, "Korvane", 200, 230, 0xFF0000},
    };
    for (const Case& c : cases) {
        // A new fixture for each case leaves the message table empty, so the credit under test
        // must land in entry 0.
        Fixture f;
        f.g->game_state = STATE_OPENING;
        f.g->state_counter = c.counter;
        step_and_draw(*f.g, *f.list);
        const auto runs = text_runs(*f.list);
        const TextRun* r = find_text(runs, c.text);
        ASSERT_NE(r, nullptr) << c.text;
        EXPECT_EQ(r->x, c.x);
        EXPECT_EQ(r->y, c.y);
        EXPECT_EQ(r->w, 20.0f);
        EXPECT_EQ(r->h, 20.0f);
        EXPECT_EQ(r->color, 0x08000000u | c.rgb);  // first drawn frame: alpha 8
        EXPECT_EQ(f.g->screen_messages[0].age, 1);

        // Not on the next counter value.
        Fixture f2;
        // A credit is added when the counter equals its frame, not from that frame on; otherwise
        // it would be added again on every later frame and fill the table.
        f2.g->game_state = STATE_OPENING;
        f2.g->state_counter = c.counter + 1;
        step_and_draw(*f2.g, *f2.list);
        EXPECT_EQ(used_messages(*f2.g), 0);
    }
}

TEST(OpeningFades, ByCounter) {
    struct Case {
        int counter;
        const char* fill;  // the full-screen black box, or nullptr
    };
    // The fade-in alpha is 255 - 4 x counter: 3 at 63, and no box from 64 on, where it would turn
    // negative. The fade-out alpha is 2 x (counter - 372): 0 at 372, where the box is drawn
    // although invisible, 254 at 499, and at 500 the 256 is held at 255.
    const Case cases[] = {{0, "fill:FF000000"},  {63, "fill:03000000"},  {64, nullptr},
                          {371, nullptr},        {372, "fill:00000000"}, {499, "fill:FE000000"},
                          {500, "fill:FF000000"}};
    for (const Case& c : cases) {
        Fixture f;
        f.g->game_state = STATE_OPENING;
        f.g->state_counter = c.counter;
        step_and_draw(*f.g, *f.list);
        const auto t = trace(*f.list);
        // The two letterbox bars are black at alpha 255 too; count full-screen boxes only.
        int full = 0;
        std::string word;
        for (int i = 0; i < f.list->count; i++) {
            const DrawCommand& cmd = f.list->commands[i];
            // The colour test masks off the alpha, so a box of alpha 0 counts too; the case at 372
            // depends on that.
            if (cmd.op == DRAW_RECT && cmd.rect.kind == RECT_FILL && cmd.rect.x1 == 0 && cmd.rect.y1 == 0 &&
                cmd.rect.x2 == 640 && cmd.rect.y2 == 480 && (cmd.rect.color & 0xFFFFFF) == 0) {
                full++;
                word = "fill:" + hex(cmd.rect.color);
            }
        }
        if (c.fill == nullptr) {
            EXPECT_EQ(full, 0) << c.counter;
        } else {
            EXPECT_EQ(full, 1) << c.counter;
            EXPECT_EQ(word, c.fill) << c.counter;
        }
        // Drawing the opening must leave the counter alone. If it advanced here as well, the
        // credits and fades would run at the wrong pace.
        EXPECT_EQ(f.g->state_counter, c.counter) << "the opening's counter is the state step's";
    }
}

TEST(HitFlash, FlashesOnceAndConsumesTheHit) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MISSION;
    // 256 is the value at which a running mission's counter rests, so no mission fade is in
    // progress during the flash.
    g.state_counter = 256;
    g.player_index = 0;
    g.humans[0].state = HUMAN_READY;
    g.humans[0].hp = 50;
    g.humans[0].hit_from = 90;
    step_and_draw(g, *f.list);
    // Resetting hit_from is what limits the flash to one frame: the second call below finds no hit
    // and draws no red box.
    EXPECT_EQ(g.humans[0].hit_from, HIT_FROM_NONE);
    EXPECT_EQ(count_of(trace(*f.list), "fill:C8FF0000"), 1);
    step_and_draw(g, *f.list);
    EXPECT_EQ(count_of(trace(*f.list), "fill:C8FF0000"), 0);
}

TEST(HitFlash, AKillingHitDoesNotFlash) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MISSION;
    g.state_counter = 256;
    g.player_index = 0;
    g.humans[0].state = HUMAN_DYING;
    g.humans[0].hp = 0;
    g.humans[0].hit_from = 90;
    step_and_draw(g, *f.list);
    // The hit is left unconsumed, not merely undrawn. The victim is both dying and at 0 hit points
    // here, so the test does not tell which of the two holds the flash back.
    EXPECT_EQ(g.humans[0].hit_from, 90);
    EXPECT_EQ(count_of(trace(*f.list), "fill:C8FF0000"), 0);
}

TEST(Brightness, LastInEveryStateWhiteAtFiveTimesTheSetting) {
    // Walking the states as integers relies on their values being consecutive from STATE_OPENING
    // to STATE_MISSION; a state outside that range would go untested.
    for (int state = STATE_OPENING; state <= STATE_MISSION; state++) {
        for (int brightness : {0, 1, 8}) {
            Fixture f;
            f.g->game_state = state;
            f.g->settings.brightness = static_cast<uint8_t>(brightness);
            step_and_draw(*f.g, *f.list);
            ASSERT_GT(f.list->count, 0);
            const DrawCommand& last = f.list->commands[f.list->count - 1];
            ASSERT_EQ(last.op, DRAW_RECT);
            EXPECT_EQ(last.rect.kind, RECT_FILL);
            // The box is drawn even at brightness 0, with alpha 0. Brightness 8 gives alpha 40.
            EXPECT_EQ(last.rect.color, (static_cast<uint32_t>(5 * brightness) << 24) | 0xFFFFFFu);
            EXPECT_EQ(last.rect.x1, 0.0f);
            EXPECT_EQ(last.rect.y1, 0.0f);
            EXPECT_EQ(last.rect.x2, 640.0f);
            EXPECT_EQ(last.rect.y2, 480.0f);
            // The texture has to be unset just before the box, or the white fill would be drawn
            // with whatever texture the screen used last.
            EXPECT_EQ(f.list->commands[f.list->count - 2].op, DRAW_SET_TEXTURE);
            EXPECT_EQ(f.list->commands[f.list->count - 2].texture, TEXTURE_NONE);
        }
    }
}

TEST(Brightness, AsGammaNoVeilAndTheCurveForTheRenderer) {
    struct Case {
        int brightness;
        float exponent;
    };
    // The exponent is 1 / (1 + 0.1 x brightness), so 3 gives 1 / 1.3. Settings above 8 are treated
    // as 8, which is why 200 gives the same 1 / 1.8.
    const Case cases[] = {{0, 1.0f}, {3, 1.0f / 1.3f}, {8, 1.0f / 1.8f}, {200, 1.0f / 1.8f}};
    for (int state = STATE_OPENING; state <= STATE_MISSION; state++) {
        for (const Case& c : cases) {
            Fixture f;
            f.g->ext_settings.set(EXT_BRIGHTNESS_MODE, BRIGHTNESS_GAMMA);
            f.g->game_state = state;
            f.g->settings.brightness = static_cast<uint8_t>(c.brightness);
            build_frame(*f.g, *f.list);
            ASSERT_GT(f.list->count, 0);
            EXPECT_FLOAT_EQ(f.list->gamma_exponent, c.exponent) << c.brightness;
            const DrawCommand& last = f.list->commands[f.list->count - 1];
            // The alpha is masked off, so an invisible veil at brightness 0 would be caught as
            // well.
            EXPECT_FALSE(last.op == DRAW_RECT && last.rect.kind == RECT_FILL && last.rect.x2 == 640.0f &&
                         last.rect.y2 == 480.0f && (last.rect.color & 0xFFFFFFu) == 0xFFFFFFu)
                << "no white veil";
            // The next frame starts from the picture as drawn until it says otherwise.
            f.list->begin();
            EXPECT_EQ(f.list->gamma_exponent, 1.0f);
        }
    }
}

TEST(Brightness, ClassicLeavesThePictureToTheVeil) {
    // No brightness mode is set, so this runs with the fixture's default. Even at the brightness
    // that bends the curve most in gamma mode, the exponent stays 1.
    Fixture f;
    f.g->settings.brightness = 8;
    build_frame(*f.g, *f.list);
    EXPECT_EQ(f.list->gamma_exponent, 1.0f);
}

}  // namespace
}  // namespace korvane
