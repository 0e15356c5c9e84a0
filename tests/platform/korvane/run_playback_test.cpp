// A run shown in the window plays as korvane-sim plays it, whatever the window's game went
// through before: after another mission, the run's game is the one korvane-sim sets up, and it
// ends on the same result at the same frame.
#include "platform/sdl/run_playback.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/settings_file.h"
#include "game/render/draw_list.h"
#include "game/shell/chosen_mission.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "game/shell/run_summary.h"
#include "game/shell/world_checksum.h"
#include "tests/platform/korvane/fixture_game.h"

namespace korvane::test {
namespace {

struct Folder {
    std::string path;
    Folder() {
        char name[] = "/tmp/korvane-playback-XXXXXX";
        if (mkdtemp(name) != nullptr) path = name;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

constexpr int RUN_MISSION = 5;
constexpr uint32_t RUN_SEED = 3;
constexpr int RUN_FRAMES = 400;

// Forward and firing, turning now and then: enough to meet walls (the collision's memory of
// block faces) and to fight.
InputRecord record_of(const Settings& s, int frame) {
    InputRecord r;
    r.keys[bound_key_code(s, ACTION_MOVE_FORWARD)] = 0x80;
    if (frame % 40 < 20) r.keys[bound_key_code(s, ACTION_FIRE)] = 0x80;
    r.cursor_x = static_cast<int16_t>(frame % 90 < 10 ? 300 : 320);
    r.cursor_y = 240;
    return r;
}

struct Window {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    Game& g = *game;
    NullPlatform platform;
    explicit Window(const std::string& dir) {
        g.platform = &platform;
        set_default_settings(g.settings);
        std::snprintf(g.game_dir, sizeof g.game_dir, "%s", dir.c_str());
    }
};

TEST(RunPlayback, AfterAnotherMissionTheRunPlaysAsKorvaneSimPlaysIt) {
    Folder dir;
    ASSERT_FALSE(dir.path.empty());
    std::string why;
    ASSERT_TRUE(write_fixture_game(dir.path, FixtureOptions{}, why)) << why;
    auto list = std::make_unique<DrawList>();

    RecordedRun run;
    run.mission = RUN_MISSION;
    run.seed = RUN_SEED;
    Settings defaults{};
    set_default_settings(defaults);
    take_run_settings(defaults, run.settings);
    for (int i = 0; i < RUN_FRAMES; ++i) run.records.push_back(record_of(defaults, i));

    // korvane-sim: a fresh game, the mission chosen on the run's seed, its records.
    Window sim(dir.path);
    sim.g.rng.seed(RUN_SEED);
    start_chosen_mission(sim.g, RUN_MISSION);
    const uint64_t sim_start = world_checksum(sim.g);
    const auto sim_at_start = std::make_unique<Game>(sim.g);
    RunSummary sim_summary;
    for (const InputRecord& r : run.records) {
        frame_step(sim.g, r, *list);
        sim_summary.after_frame(sim.g);
    }

    // The window: a player's own korvane.cfg choice, another mission played first, then the run.
    Window window(dir.path);
    window.g.ext_settings.set(EXT_RESULTS, 1);
    window.g.rng.seed(99);
    start_chosen_mission(window.g, 2);
    for (int i = 0; i < 600; ++i) frame_step(window.g, record_of(window.g.settings, i), *list);
    RunPlayback playback;
    playback.begin(window.g, run, false);
    EXPECT_EQ(world_checksum(window.g), sim_start) << "the run starts from korvane-sim's game";
    EXPECT_EQ(std::memcmp(window.g.entry_faces, sim_at_start->entry_faces, sizeof sim.g.entry_faces), 0)
        << "nothing the last mission's collisions remembered";
    EXPECT_EQ(window.g.ext_settings.get(EXT_RESULTS), 1) << "the player's korvane.cfg stays";

    RunSummary shown;
    uint64_t last = 0;
    for (int i = 0; i < RUN_FRAMES && playback.active(); ++i) {
        InputRecord input;  // the keyboard and mouse, which the run replaces
        playback.frame_input(window.g, input);
        frame_step(window.g, input, *list);
        shown.after_frame(window.g);
        last = world_checksum(window.g);
        playback.frame_done(window.g);
    }
    EXPECT_EQ(shown.first_result, sim_summary.first_result);
    EXPECT_EQ(shown.result_frame, sim_summary.result_frame);
    // Without a result both played every record: the same world after the last.
    if (sim_summary.first_result == 0) {
        EXPECT_EQ(last, world_checksum(sim.g));
    }
}

}  // namespace
}  // namespace korvane::test
