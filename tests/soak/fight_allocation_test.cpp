// Fights allocate nothing: every mission of the soak's stand-in game directory, the player's
// human steered by the AI, with every heap allocation counted frame by frame. Frames that set
// a mission up (the game going back to the menu and its demo) may read files and are left out.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "common/settings_file.h"
#include "game/mission/briefing.h"
#include "game/mission/message_table.h"
#include "game/mission/mission_setup.h"
#include "game/mission/mission_tables.h"
#include "game/render/draw_list.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"
#include "tests/programs/counting_new.h"
#include "tests/soak/soak_fixture.h"

using korvane::test::allocations;
using korvane::test::counting;

namespace korvane {
namespace {

TEST(FightAllocations, EveryMissionFoughtByTheAiAllocatesNothing) {
    std::string templ = (std::filesystem::temp_directory_path() / "korvane-fight-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const std::string dir = templ;
    ASSERT_TRUE(test::write_soak_fixture(dir));

    auto game = std::make_unique<Game>();
    auto list = std::make_unique<DrawList>();
    NullPlatform platform;
    Game& g = *game;
    g.platform = &platform;
    set_default_settings(g.settings);
    g.settings.sound = 1;
    g.settings.blood = 1;
    std::snprintf(g.game_dir, sizeof g.game_dir, "%s", dir.c_str());

    long counted_frames = 0;
    long shots = 0;
    for (int m = 0; m < MISSION_COUNT; ++m) {
        SCOPED_TRACE(m);
        g.rng.seed(static_cast<uint32_t>(m + 1));
        clear_messages(g);
        g.mission_index = m;
        g.sky_number = 0;
        if (m < PLAYABLE_MISSION_COUNT) start_briefing(g);
        start_mission(g);
        g.autoplay = 1;
        ASSERT_EQ(platform.error_count, 0);
        frame_step(g, InputRecord{}, *list);
        long made = 0;
        const int sounds_before = platform.sound_count;
        for (int f = 0; f < 400; ++f) {
            const int state = g.game_state;
            const long before = allocations.load();
            counting = true;
            frame_step(g, InputRecord{}, *list);
            counting = false;
            if (state == g.game_state) {
                made += allocations.load() - before;
                ++counted_frames;
            }
        }
        EXPECT_EQ(made, 0);
        shots += platform.sound_count - sounds_before;
    }
    EXPECT_GT(counted_frames, 39 * 350);
    EXPECT_GT(shots, 1000);  // they fought
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The counter itself sees an allocation.
TEST(FightAllocations, TheCounterCounts) {
    const long before = allocations.load();
    counting = true;
    auto p = std::make_unique<int>(3);
    counting = false;
    EXPECT_EQ(allocations.load() - before, 1);
    EXPECT_EQ(*p, 3);
}

}  // namespace
}  // namespace korvane
