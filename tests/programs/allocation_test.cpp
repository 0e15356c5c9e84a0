// Steady frames allocate nothing: every heap allocation is counted while frames run in the
// opening, the menu and a mission (after each one's first frame, which may load files).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "common/settings_file.h"
#include "game/mission/mission_setup.h"
#include "game/render/draw_list.h"
#include "game/render/pickup_hint.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/null_platform.h"
#include "game/world/ground_weapons.h"
#include "tests/programs/counting_new.h"
#include "tests/programs/sim_fixture.h"

using korvane::test::allocations;
using korvane::test::counting;

namespace korvane {
namespace {

class SteadyFrames : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "korvane-alloc-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        ASSERT_TRUE(test::write_sim_fixture(dir));
        g.platform = &platform;
        set_default_settings(g.settings);
        g.settings.sound = 1;
        g.settings.blood = 1;
        std::snprintf(g.game_dir, sizeof g.game_dir, "%s", dir.c_str());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Runs the frames with the given input and returns the allocations they made.
    long count_frames(const std::vector<InputRecord>& input) {
        allocations = 0;
        counting = true;
        for (const InputRecord& r : input) frame_step(g, r, *list);
        counting = false;
        return allocations.load();
    }

    std::string dir;
    std::unique_ptr<Game> game = std::make_unique<Game>();
    Game& g = *game;
    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    NullPlatform platform;
};

TEST_F(SteadyFrames, AMissionAllocatesNothing) {
    g.mission_index = test::SIM_FIXTURE_MISSION;
    g.sky_number = 2;
    start_mission(g);
    ASSERT_EQ(platform.error_count, 0);
    frame_step(g, InputRecord{}, *list);
    const std::vector<InputRecord> input = test::mission_script(400);
    EXPECT_EQ(count_frames(input), 0);
    EXPECT_EQ(g.game_state, STATE_MISSION);
    EXPECT_GT(platform.sound_count, 0);  // shots were fired and heard
}

// The HUD's additions on every frame: the mark of a hit renewed now and then, the pick-up hint
// built for a rifle underfoot with both hands full, the mission line and the health bar.
TEST_F(SteadyFrames, TheHudsMarksAndHintAllocateNothing) {
    g.mission_index = test::SIM_FIXTURE_MISSION;
    start_mission(g);
    ASSERT_EQ(platform.error_count, 0);
    frame_step(g, InputRecord{}, *list);
    ASSERT_GE(g.player_index, 0);
    Human& h = g.humans[g.player_index];
    h.weapon[0] = WEAPON_M92F;
    h.weapon[1] = WEAPON_MP5;
    const int w = add_ground_weapon(g, h.pos.x, h.pos.y + 0.1f, h.pos.z, 0, WEAPON_AK47, 30, 30, 0, 0, 0);
    ASSERT_GE(w, 0);
    g.ground_weapons[w].falling = 0;
    int hinted = 0, marked = 0;
    allocations = 0;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 20 == 0 && h.hp > 0) h.hit_from = static_cast<int16_t>(frame % 360 - 179);
        counting = true;
        frame_step(g, InputRecord{}, *list);
        counting = false;
        char line[96];
        hinted += pickup_hint(g, line, sizeof line) ? 1 : 0;
        marked += g.hit_mark.age >= 0 ? 1 : 0;
    }
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(hinted, 0) << "the hint was drawn";
    EXPECT_GT(marked, 0) << "the mark was drawn";
}

TEST_F(SteadyFrames, TheOpeningAndTheMenuAllocateNothing) {
    start_opening(g, 3);
    ASSERT_EQ(platform.error_count, 0);
    frame_step(g, InputRecord{}, *list);
    EXPECT_EQ(count_frames(std::vector<InputRecord>(400)), 0);
    ASSERT_EQ(g.game_state, STATE_OPENING);

    std::vector<InputRecord> enter(1);
    enter[0].keys[0x0D] = 0x80;
    count_frames(enter);  // into the menu: a demo is set up, files are read
    ASSERT_EQ(g.game_state, STATE_MENU);
    std::vector<InputRecord> hovering(300);
    for (size_t i = 0; i < hovering.size(); ++i) {
        hovering[i].cursor_x = 300;
        hovering[i].cursor_y = static_cast<int16_t>(140 + i % 300);
    }
    EXPECT_EQ(count_frames(hovering), 0);
    EXPECT_EQ(g.game_state, STATE_MENU);
}

TEST(AllocationCounter, CountsWhatItShould) {
    allocations = 0;
    counting = true;
    auto v = std::make_unique<std::vector<int>>(100);
    counting = false;
    EXPECT_EQ(allocations.load(), 2);
}

}  // namespace
}  // namespace korvane
