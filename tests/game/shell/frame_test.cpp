// The frame's two seams: input comes in only as the frame's record, and drawing reads the game
// without changing it, so a stepped frame can be drawn again and again with the same picture.
#include "game/shell/frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/mission/message_table.h"
#include "game/mission/mission_tables.h"
#include "game/render/build_frame.h"
#include "game/render/draw_list.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/world_checksum.h"
#include "tests/game/mission/mission_fixture.h"

namespace korvane {
namespace {

using test::file_point;

std::vector<Point> two_teams() {
    return {
        file_point(0, 0, 0, 0, POINT_HUMAN, 100, 100, 0),
        file_point(30, 0, 40, 0, POINT_HUMAN, 101, 100, 1),
        file_point(0, 0, 0, 0, 4, 2, 1, 100),
        file_point(0, 0, 0, 0, 4, 3, 2, 101),
    };
}

bool same_list(const DrawList& a, const DrawList& b) {
    return a.count == b.count && a.text_used == b.text_used &&
           std::memcmp(a.commands, b.commands, sizeof(DrawCommand) * static_cast<size_t>(a.count)) == 0 &&
           std::memcmp(a.text, b.text, static_cast<size_t>(a.text_used)) == 0;
}

TEST(FrameInput, TheRecordAloneGivesTheKeysAndTheCursor) {
    test::MissionFixture f;
    for (int m = FIRST_DEMO_MISSION; m <= OPENING_MISSION; ++m) f.write_mission(m, two_teams());
    Game& g = f.g();
    start_opening(g, 5);
    return_to_menu(g);
    auto list = std::make_unique<DrawList>();
    // The platform's own idea of the cursor plays no part.
    f.platform.cursor_x = 0;
    f.platform.cursor_y = 0;
    InputRecord over_row_1;
    over_row_1.cursor_x = 300;
    over_row_1.cursor_y = 210;
    over_row_1.keys[0] = 0x80;  // no key has code 0: never seen as down
    frame_step(g, over_row_1, *list);
    EXPECT_EQ(g.mission_index, 1);
    EXPECT_EQ(g.cursor_x, 300);
    EXPECT_EQ(g.cursor_y, 210);
    EXPECT_EQ(g.key_now[0], 0);
    // The next record's keys follow this one's: key_before keeps the previous snapshot.
    InputRecord pressed = over_row_1;
    pressed.keys[0x0D] = 0x80;
    frame_step(g, pressed, *list);
    EXPECT_EQ(g.key_now[0x0D], 0x80);
    EXPECT_EQ(g.key_before[0x0D], 0);
    frame_step(g, pressed, *list);
    EXPECT_EQ(g.key_before[0x0D], 0x80);
}

// After game_step, build_frame can run any number of times: the same list each time and the
// world untouched, in every state, fades, messages and the hit flash included.
TEST(FrameDrawing, DrawingAgainGivesTheSameListAndChangesNothing) {
    struct Case {
        const char* what;
        void (*set_up)(Game&);
    };
    const Case cases[] = {
        {"the opening at a credit", [](Game& g) { g.state_counter = 19; }},
        {"the menu fading in", [](Game& g) { return_to_menu(g); }},
        {"a mission fading in with a hit",
         [](Game& g) {
             g.mission_index = 1;
             start_mission(g);
             g.humans[g.player_index].hit_from = 90;
             add_message(g, 10, 10, 20, 20, "HELLO", 255, 255, 255);
         }},
        {"a mission after its result",
         [](Game& g) {
             g.mission_index = 1;
             start_mission(g);
             g.state_counter = 300;
             g.mission_result = RESULT_FAILURE;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MissionFixture f;
        for (int m = FIRST_DEMO_MISSION; m <= OPENING_MISSION; ++m) f.write_mission(m, two_teams());
        f.write_mission(1, two_teams());
        Game& g = f.g();
        start_opening(g, 5);
        c.set_up(g);
        ASSERT_EQ(f.platform.error_count, 0);
        game_step(g, InputRecord{});
        const uint64_t world = world_checksum(g);
        const ScreenOverlay overlay = g.screen_overlay;
        auto first = std::make_unique<DrawList>();
        auto second = std::make_unique<DrawList>();
        build_frame(g, *first);
        build_frame(g, *second);
        EXPECT_GT(first->count, 0);
        EXPECT_TRUE(same_list(*first, *second));
        EXPECT_EQ(world_checksum(g), world);
        EXPECT_EQ(std::memcmp(&overlay, &g.screen_overlay, sizeof overlay), 0);
    }
}

}  // namespace
}  // namespace korvane
