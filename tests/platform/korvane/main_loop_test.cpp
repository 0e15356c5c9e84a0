// The main loop on a clock of the test's own. Smooth motion, with a shell whose pictures take set
// times: the game's steps keep their 30 ms grid while pictures are made, and none is lost.
// Classic motion: a picture a step, each the game's own list, on the 30 ms pace.
#include "platform/sdl/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/settings_file.h"
#include "game/render/build_frame.h"
#include "game/render/draw_list.h"
#include "game/render/smooth_view.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"
#include "platform/sdl/motion_clock.h"
#include "platform/sdl/pacing.h"
#include "tests/support/combat_game.h"

namespace korvane {
namespace {

int64_t fake_now = 0;
int64_t read_fake_clock() {
    return fake_now;
}
void wait_on_fake_clock(int64_t until) {
    fake_now = std::max(fake_now, until);
}

// A picture: handed over in `hand_over_us`, finished by the rasteriser `raster_us` later, then
// shown in `present_us`. A rasteriser that holds the loop until it is done (as a software one
// that rasterises when the picture is handed over) keeps the shell from seeing the time until
// the picture is finished.
struct TimedShell : LoopShell {
    Game& g;
    int64_t hand_over_us, raster_us, present_us;
    bool holds_the_loop = false;
    int pictures_wanted = 0;
    int pictures = 0;
    int64_t finished_at = 0;
    std::vector<int64_t> steps;  // when each step's input was taken
    TimedShell(Game& game, int64_t hand_over, int64_t raster, int64_t present)
        : g(game), hand_over_us(hand_over), raster_us(raster), present_us(present) {}
    bool pump() override { return g.running != 0; }
    bool focused() override { return true; }
    bool sample(InputRecord&) override {
        steps.push_back(fake_now);
        return true;
    }
    void look(float, float& dx, float& dy) override { dx = dy = 0; }
    void draw(DrawList&, bool) override {
        fake_now += hand_over_us;
        finished_at = fake_now + raster_us;
    }
    bool wait_drawn(int64_t until_us) override {
        if (holds_the_loop || finished_at <= until_us) {
            fake_now = std::max(fake_now, finished_at);
            return true;
        }
        fake_now = std::max(fake_now, until_us);
        return false;
    }
    void present() override {
        fake_now += present_us;
        if (++pictures >= pictures_wanted) g.running = 0;
    }
    void show_still(const DrawList&) override {}
};

struct LoopRun {
    std::vector<int64_t> steps;
    int pictures = 0;
    int64_t elapsed = 0;
};

LoopRun run_loop(int64_t hand_over, int64_t raster, int64_t present, bool holds, int pictures) {
    auto game = std::make_unique<Game>();
    Game& g = *game;
    NullPlatform platform;
    g.platform = &platform;
    set_default_settings(g.settings);
    g.game_state = STATE_MENU;  // a step that loads nothing
    g.running = 1;
    TimedShell shell(g, hand_over, raster, present);
    shell.holds_the_loop = holds;
    shell.pictures_wanted = pictures;
    LoopOptions options;
    options.cap_hz = 0;
    options.now = read_fake_clock;
    options.wait_until = wait_on_fake_clock;
    fake_now = 1000000;
    const int64_t start = fake_now;
    run_main_loop(g, shell, options);
    return {shell.steps, shell.pictures, fake_now - start};
}

// How late each step was against the grid the first one set.
std::vector<int64_t> lateness(const std::vector<int64_t>& steps) {
    std::vector<int64_t> late;
    for (size_t i = 0; i < steps.size(); ++i)
        late.push_back(steps[i] - steps[0] - static_cast<int64_t>(i) * StepClock::STEP_US);
    return late;
}

TEST(SmoothLoop, StepsKeepTheirTimeWhileTheRasteriserFinishesAPicture) {
    // 1 ms to hand a picture over, 5 ms to finish it, 0.5 ms to show it: 4 to 5 pictures a step.
    const LoopRun run = run_loop(1000, 5000, 500, false, 2000);
    ASSERT_GT(run.steps.size(), 300u);
    const std::vector<int64_t> late = lateness(run.steps);
    for (size_t i = 0; i < late.size(); ++i) {
        EXPECT_GE(late[i], 0) << "step " << i;
        EXPECT_LE(late[i], 500) << "step " << i << ": no more than a picture's showing late";
    }
    // Waiting for a step costs no more than a hand-over a step: at least 4 pictures a step.
    EXPECT_GE(run.pictures, 4 * static_cast<int>(run.steps.size()) - 4);
}

TEST(SmoothLoop, AStepDueDuringAHandOverIsWaitedForFirst) {
    // Showing is instant and the rasteriser quick, so only the hand-over could hold a step up.
    const LoopRun run = run_loop(3000, 500, 0, false, 2000);
    const std::vector<int64_t> late = lateness(run.steps);
    ASSERT_GT(late.size(), 100u);
    // The first pictures teach the loop how long a hand-over takes.
    for (size_t i = 2; i < late.size(); ++i) EXPECT_EQ(late[i], 0) << "step " << i;
}

TEST(SmoothLoop, PicturesThatHoldTheLoopDelayStepsButLoseNone) {
    // A rasteriser that finishes each picture before it lets go (and hand-overs too long to wait
    // for a step): a step can come as late as one picture, never later, and the beat holds.
    for (const auto& [hand_over, raster] :
         {std::pair{6000, 0}, std::pair{1000, 7000}, std::pair{2000, 24000}}) {
        const LoopRun run = run_loop(hand_over, raster, 300, true, 600);
        const std::vector<int64_t> late = lateness(run.steps);
        ASSERT_GT(late.size(), 20u);
        const int64_t picture = hand_over + raster + 300;
        for (size_t i = 0; i < late.size(); ++i) {
            EXPECT_GE(late[i], 0) << "step " << i;
            EXPECT_LE(late[i], picture) << "step " << i << " with pictures of " << picture << " us";
        }
        // Every 30 ms of the run had its step.
        EXPECT_GE(static_cast<int64_t>(run.steps.size()), run.elapsed / StepClock::STEP_US) << picture;
    }
}

// Classic motion through the same loop: the game's own list after each step, a step per pass on
// the 30 ms pace, and while paused the still picture with no step.
struct ClassicShell : LoopShell {
    Game& g;
    std::vector<InputRecord> inputs;
    size_t next = 0;
    int samples = 0;
    int stills = 0;
    std::vector<int64_t> step_times;
    std::vector<std::string> lists;  // each picture's commands and text, as bytes
    std::vector<std::string> still_lists;
    ClassicShell(Game& game, std::vector<InputRecord> in) : g(game), inputs(std::move(in)) {}
    bool pump() override {
        if (next >= inputs.size()) g.running = 0;
        return g.running != 0;
    }
    bool focused() override { return true; }
    bool sample(InputRecord& input) override {
        // Samples 10 to 12 find the game paused.
        const int n = samples++;
        if (n >= 10 && n <= 12) return false;
        step_times.push_back(fake_now);
        input = inputs[next++];
        return true;
    }
    void look(float, float& dx, float& dy) override {
        ADD_FAILURE() << "classic motion looks nowhere ahead of the step";
        dx = dy = 0;
    }
    void draw(DrawList& list, bool after_step) override {
        EXPECT_TRUE(after_step);
        lists.push_back(list_bytes(list));
    }
    bool wait_drawn(int64_t) override { return true; }
    void present() override {}
    void show_still(const DrawList& still) override {
        ++stills;
        still_lists.push_back(list_bytes(still));
    }

    static std::string list_bytes(const DrawList& list) {
        std::string bytes(reinterpret_cast<const char*>(list.commands),
                          sizeof(DrawCommand) * static_cast<size_t>(list.count));
        bytes.append(list.text, static_cast<size_t>(list.text_used));
        return bytes;
    }
};

TEST(MainLoop, ClassicMotionDrawsTheGamesOwnListAfterEveryStep) {
    // A small fight: the player walks, turns and fires at an enemy across the room.
    test::CombatGame fight;
    Game& g = fight.g;
    set_default_settings(g.settings);
    g.settings.sound = 1;
    fight.place(0, 0.0f, 0.0f, 0.0f, 0, 2);
    fight.place(1, 0.0f, 0.0f, 40.0f, 1, 2);
    g.player_index = 0;
    g.game_state = STATE_MISSION;
    g.running = 1;
    std::vector<InputRecord> inputs(60);
    for (size_t i = 0; i < inputs.size(); ++i) {
        InputRecord& r = inputs[i];
        if (i % 3 != 0) r.keys[bound_key_code(g.settings, ACTION_MOVE_FORWARD)] = 0x80;
        if (i > 20 && i % 4 < 2) r.keys[bound_key_code(g.settings, ACTION_FIRE)] = 0x80;
        r.cursor_x = static_cast<int16_t>(320 + (i % 7) - 3);
        r.cursor_y = static_cast<int16_t>(240 + (i % 5) - 2);
    }
    // The lists the game draws, stepped frame by frame on a copy of the same start.
    auto reference = std::make_unique<Game>();
    *reference = g;
    auto list = std::make_unique<DrawList>();
    std::vector<std::string> expected;
    std::string expected_still;
    for (const InputRecord& r : inputs) {
        frame_step(*reference, r, *list);
        expected.push_back(ClassicShell::list_bytes(*list));
        // The pause after the tenth step shows the game as it stands, drawn on after its list.
        if (expected.size() == 10) {
            auto still_list = std::make_unique<DrawList>(*list);
            SmoothView plain;
            build_frame(plain.still(*reference), *still_list);
            expected_still = ClassicShell::list_bytes(*still_list);
        }
    }

    ClassicShell shell(g, inputs);
    LoopOptions options;
    options.classic = true;
    options.now = read_fake_clock;
    options.wait_until = wait_on_fake_clock;
    fake_now = 1000000;
    run_main_loop(g, shell, options);

    ASSERT_NE(expected.front(), expected.back()) << "the fight moves: the lists tell steps apart";
    ASSERT_EQ(shell.lists.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shell.lists[i], expected[i]) << "step " << i;
    EXPECT_EQ(shell.stills, 3) << "a still picture for each paused pass, and no step";
    for (const std::string& still : shell.still_lists) EXPECT_EQ(still, expected_still);
    // A pass every 30 ms after the first (whose wait ends at once), the paused ones too.
    ASSERT_EQ(shell.step_times.size(), inputs.size());
    for (size_t i = 1; i < shell.step_times.size(); ++i) {
        const int64_t gap = shell.step_times[i] - shell.step_times[i - 1];
        const int64_t passes = i == 1 ? 0 : (i == 10 ? 4 : 1);
        EXPECT_EQ(gap, passes * FramePacer::FRAME_US) << "step " << i;
    }
}

}  // namespace
}  // namespace korvane
