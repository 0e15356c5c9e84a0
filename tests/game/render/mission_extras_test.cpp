// What the comfort settings add to a mission's screen: the results line, the HUD's mission line
// and the map while its key is held.
#include "game/render/mission_extras.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/mission/mission_tables.h"
#include "game/render/build_frame.h"
#include "game/render/smooth_view.h"
#include "tests/game/render/render_test_util.h"

namespace korvane {
namespace {

using namespace render_test;

bool has_run(const DrawList& list, const std::string& text) {
    for (const TextRun& r : text_runs(list))
        if (r.text == text) return true;
    return false;
}

TEST(MissionExtras, ResultsLineOnTheFadeAndTheHudMissionLine) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MISSION;
    g.mission_index = 1;  // an extermination
    g.player_index = 0;
    g.humans[0].state = HUMAN_READY;
    g.humans[1].state = HUMAN_READY;
    g.humans[1].team = 1;
    g.humans[2].state = HUMAN_DYING;  // still counts, as the rule counts it
    g.humans[2].team = 1;
    g.tally.frames = 2000;  // 60 s
    g.tally.shots = 9;
    g.tally.hits = 3;
    g.tally.kills = 1;
    g.ext_settings.set(EXT_RESULTS, 0);
    build_frame(g, *f.list);
    EXPECT_FALSE(has_run(*f.list, "TIME 1:00  SHOTS 9  HITS 3  KILLS 1")) << "no result yet";
    EXPECT_FALSE(has_run(*f.list, "EXTERMINATION  ENEMIES LEFT 2")) << "the classic HUD has no line";
    ExtSettings defaults;
    set_default_ext_settings(defaults);
    EXPECT_TRUE(defaults.on(EXT_HUD_MISSION_LINE)) << "the line is on by default";
    g.ext_settings.set(EXT_HUD_MISSION_LINE, 1);
    g.mission_result = RESULT_SUCCESS;
    build_frame(g, *f.list);
    EXPECT_TRUE(has_run(*f.list, "TIME 1:00  SHOTS 9  HITS 3  KILLS 1"));
    EXPECT_TRUE(has_run(*f.list, "ENTER - NEXT MISSION"));
    EXPECT_TRUE(has_run(*f.list, "EXTERMINATION  ENEMIES LEFT 2"));
    g.mission_result = RESULT_FAILURE;
    build_frame(g, *f.list);
    EXPECT_TRUE(has_run(*f.list, "ENTER - TRY AGAIN"));
    g.ext_settings.set(EXT_RESULTS, 1);  // classic
    build_frame(g, *f.list);
    EXPECT_FALSE(has_run(*f.list, "TIME 1:00  SHOTS 9  HITS 3  KILLS 1"));
}

TEST(MissionExtras, KindsFromTheTitles) {
    char kind[48];
    mission_kind(1, kind, sizeof kind);
    EXPECT_STREQ(kind, "extermination");
    mission_kind(10, kind, sizeof kind);
    EXPECT_STREQ(kind, "extermination") << "the trailing number goes";
    EXPECT_TRUE(extermination_mission(10));
    EXPECT_FALSE(extermination_mission(TRAINING_MISSION));
    mission_kind(-1, kind, sizeof kind);
    EXPECT_STREQ(kind, "");
    mission_kind(MISSION_COUNT, kind, sizeof kind);
    EXPECT_STREQ(kind, "");
}

TEST(MissionExtras, TheMapWhileItsKeyIsHeld) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MISSION;
    g.mission_index = 1;
    g.blocks[0].in_use = 1;
    for (int c = 0; c < 8; ++c) {  // map units: 20 x 40 world units
        g.blocks[0].corner_x[c] = (c & 1) ? 100.0f : -100.0f;
        g.blocks[0].corner_z[c] = (c & 2) ? 200.0f : -200.0f;
        g.blocks[0].corner_y[c] = (c & 4) ? 0.0f : -10.0f;
    }
    g.player_index = 0;
    g.humans[0].state = HUMAN_READY;
    g.humans[0].pos = {0, 0, 0};
    build_frame(g, *f.list);
    const int without = f.list->count;
    EXPECT_FALSE(has_run(*f.list, "MAP"));
    g.key_now[g.ext_settings.get(EXT_MAP_KEY)] = 0x80;
    build_frame(g, *f.list);
    EXPECT_GT(f.list->count, without + 4) << "the map's ground, the block and the player";
    EXPECT_TRUE(has_run(*f.list, "MAP"));
    // The block fits the 400-pixel square from row 50: 40 units from south to north, 10 pixels a
    // unit, centred across.
    const MapFrame m = mission_map_frame(g);
    EXPECT_FLOAT_EQ(m.scale, 10.0f);
    EXPECT_FLOAT_EQ(m.screen_x(0.0f), 320.0f);
    EXPECT_FLOAT_EQ(m.screen_y(0.0f), 250.0f);
    EXPECT_FLOAT_EQ(m.screen_y(20.0f), 50.0f) << "north is up";
    bool player = false;
    for (int i = 0; i < f.list->count; ++i) {
        const DrawCommand& c = f.list->commands[i];
        if (c.op == DRAW_RECT && c.rect.kind == RECT_FILL && c.rect.color == 0xFFFFFFFF &&
            c.rect.x1 == 317.0f && c.rect.y1 == 247.0f)
            player = true;
    }
    EXPECT_TRUE(player) << "the player's white mark at the centre";
    // The title and the panel lie wholly on the screen, the title above the panel.
    const std::vector<TextRun> runs = text_runs(*f.list);
    const TextRun* title = find_text(runs, "MAP");
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title->y, 0.0f) << "not cut off at the top";
    EXPECT_LE(title->y + title->h, m.y0 - 8) << "above the panel";
    EXPECT_LE(m.y0 + m.size + 8, 480.0f);

    // A pause draws the map itself while the key is held: its still picture has none, and
    // the game it was drawn from still has the key down.
    SmoothView view;
    view.after_step(g);
    build_frame(view.still(g), *f.list);
    EXPECT_FALSE(has_run(*f.list, "MAP")) << "the pause's still picture";
    EXPECT_TRUE(key_down(g, g.ext_settings.get(EXT_MAP_KEY)));
}

// Blocks are in map units, humans and points in world units (a tenth of them): away from the
// origin the map must put each where the blocks around it are.
TEST(MissionExtras, TheMapPutsThePlayerAndTheMarkersAmongTheBlocksAwayFromTheOrigin) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MISSION;
    g.mission_index = 1;
    g.blocks[0].in_use = 1;
    for (int c = 0; c < 8; ++c) {  // world x and z from -10 to 30: 11 pixels a unit
        g.blocks[0].corner_x[c] = (c & 1) ? 300.0f : -100.0f;
        g.blocks[0].corner_z[c] = (c & 2) ? 300.0f : -100.0f;
        g.blocks[0].corner_y[c] = (c & 4) ? 0.0f : -10.0f;
    }
    g.player_index = 0;
    g.humans[0].state = HUMAN_READY;
    g.humans[0].pos = {20.0f, 0.0f, 10.0f};
    g.point_count = 1;
    g.points[0].point_type = POINT_STEP_ARRIVAL;
    g.points[0].pos = {0.0f, 0.0f, 20.0f};
    g.objective_chains[0] = 0;
    g.key_now[g.ext_settings.get(EXT_MAP_KEY)] = 0x80;
    build_frame(g, *f.list);

    // The one block fills the map's square; the player stands three quarters of the way across
    // it and half way up, the place to reach a quarter across and three quarters up.
    const MapFrame m = mission_map_frame(g);
    const float x0 = m.x0, y0 = m.y0, size = m.size;
    const float unit = size / 40.0f;
    bool block = false, player = false, marker = false;
    for (int i = 0; i < f.list->count; ++i) {
        const DrawCommand& c = f.list->commands[i];
        if (c.op == DRAW_RECT && c.rect.kind == RECT_FILL && c.rect.x1 == x0 && c.rect.y1 == y0 &&
            c.rect.x2 == x0 + size && c.rect.y2 == y0 + size)
            block = true;
        if (c.op == DRAW_RECT && c.rect.kind == RECT_FILL && c.rect.color == 0xFFFFFFFF &&
            c.rect.x1 == x0 + 0.75f * size - 3 && c.rect.y1 == y0 + 0.5f * size - 3)
            player = true;
        // An outline as large as the 2.5 units the step allows: its top edge.
        const float r = 2.5f * unit;
        if (c.op == DRAW_LINE && c.line.color == 0xFF5AFF5A && c.line.x1 == x0 + 0.25f * size - r &&
            c.line.y1 == y0 + 0.25f * size - r && c.line.x2 == x0 + 0.25f * size + r)
            marker = true;
    }
    EXPECT_TRUE(block) << "the block fills the square";
    EXPECT_TRUE(player) << "the player's mark at world (20, 10)";
    EXPECT_TRUE(marker) << "the place to reach at world (0, 20)";
}

}  // namespace
}  // namespace korvane
