// The four states under scripted input: the opening and its end, the menu's hit boxes and
// scrolling, the briefing, the mission, Escape everywhere and F12.
#include "game/shell/game_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/virtual_keys.h"
#include "game/human/human_tables.h"
#include "game/mission/mission_tables.h"
#include "game/render/draw_list.h"
#include "game/shell/frame.h"
#include "tests/game/mission/mission_fixture.h"
#include "tests/support/held_input.h"

namespace korvane {
namespace {

using test::file_point;
using test::MissionFixture;

std::vector<Point> two_teams() {
    return {
        file_point(0, 0, 0, 0, POINT_HUMAN, 100, 100, 0),    // the player (the menu camera's human)
        file_point(30, 0, 40, 0, POINT_HUMAN, 101, 100, 1),  // an enemy
        file_point(0, 0, 0, 0, 4, 2, 1, 100),
        file_point(0, 0, 0, 0, 4, 3, 2, 101),
    };
}

// A game directory holding every demo and the opening, plus the missions a test chooses.
class StateFlow : public ::testing::Test {
   protected:
    void SetUp() override {
        for (int m = FIRST_DEMO_MISSION; m <= OPENING_MISSION; ++m) f.write_mission(m, two_teams());
        start_opening(g(), 99);
    }
    Game& g() { return f.g(); }
    void press(int key) { input.press(key); }
    void release(int key) { input.release(key); }
    void frame() { frame_step(g(), input.record(f.platform), list); }
    // A frame with the key down, then one with it up again.
    void tap(int key) {
        press(key);
        frame();
        release(key);
        frame();
    }
    // One frame with the left button newly down at (x, y); the button is up again afterwards.
    void click_at(int x, int y) {
        f.platform.cursor_x = x;
        f.platform.cursor_y = y;
        press(VK_LBUTTON);
        frame();
        release(VK_LBUTTON);
        frame_without_click();
    }
    void frame_without_click() {
        // The release frame runs with the cursor parked where nothing is hit.
        f.platform.cursor_x = 0;
        f.platform.cursor_y = 0;
        const int state = g().game_state;
        if (state == STATE_MENU || state == STATE_BRIEFING) frame();
    }
    void to_menu() {
        tap(VK_RETURN);
        ASSERT_EQ(g().game_state, STATE_MENU);
    }
    void scroll_down(int times) {
        for (int i = 0; i < times; ++i) click_at(300, 420);
    }

    MissionFixture f;
    test::HeldInput input;
    DrawList list;
};

TEST_F(StateFlow, StartUpSetsUpTheOpening) {
    EXPECT_EQ(g().game_state, STATE_OPENING);
    EXPECT_EQ(g().mission_index, OPENING_MISSION);
    EXPECT_EQ(g().sky_number, 1);
    EXPECT_EQ(g().player_index, -1);
    EXPECT_EQ(g().state_counter, 0);
    EXPECT_EQ(g().menu_fade, 0);
    EXPECT_EQ(g().cam_pos.x, -0.5f);
    EXPECT_EQ(g().cam_pos.y, 5.8f);
    EXPECT_EQ(g().cam_pos.z, 2.9f);
    EXPECT_EQ(g().cam_yaw, -2.0245814f);
    EXPECT_EQ(g().cam_pitch, 0.20943947f);
    EXPECT_EQ(g().cam_roll, 0.0f);
    EXPECT_EQ(g().humans[0].state, HUMAN_READY);
    EXPECT_EQ(f.platform.texture_paths[35], f.dir + "/./data/sky/sky1.bmp");
    EXPECT_EQ(f.platform.error_count, 0);
}

TEST_F(StateFlow, TheOpeningEndsByItselfAt550) {
    for (int i = 0; i < 549; ++i) frame();
    EXPECT_EQ(g().game_state, STATE_OPENING);
    EXPECT_EQ(g().state_counter, 549);
    frame();
    EXPECT_EQ(g().game_state, STATE_MENU);
    EXPECT_EQ(g().state_counter, 0);
    EXPECT_GE(g().demo_mission, FIRST_DEMO_MISSION);
    EXPECT_LE(g().demo_mission, FIRST_DEMO_MISSION + DEMO_MISSION_COUNT - 1);
    EXPECT_EQ(g().player_index, -1);
    EXPECT_EQ(g().frame_count, 550);
}

TEST_F(StateFlow, TheOpeningCameraTurnsThenSinks) {
    // A frame is named by the counter before its step: turning in 101..179, sinking from 141.
    for (int i = 0; i <= 100; ++i) frame();
    EXPECT_EQ(g().cam_yaw, -2.0245814f);
    EXPECT_EQ(g().cam_pos.y, 5.8f);
    frame();  // n = 101
    EXPECT_EQ(g().cam_yaw, -2.0245814f - 0.01570796f);
    EXPECT_EQ(g().cam_pitch, 0.20943947f - 0.010471974f);
    EXPECT_EQ(g().cam_pos.y, 5.8f);
    while (g().state_counter <= 141) frame();  // through n = 141
    EXPECT_EQ(g().cam_pos.y, 5.8f - 0.005f);
    EXPECT_EQ(g().cam_pos.z, 2.9f + 0.008f);
    while (g().state_counter < 300) frame();
    float yaw = -2.0245814f;
    for (int n = 101; n < 180; ++n) yaw = yaw - 0.01570796f;
    EXPECT_EQ(g().cam_yaw, yaw);
}

TEST_F(StateFlow, EnterClickOrEscapeLeaveTheOpeningAtOnce) {
    for (int key : {VK_RETURN, VK_LBUTTON, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        start_opening(g(), 5);
        for (int i = 0; i < 10; ++i) frame();
        press(key);
        frame();
        release(key);
        EXPECT_EQ(g().game_state, STATE_MENU);
        EXPECT_EQ(g().running, 1);
        frame();
    }
}

TEST_F(StateFlow, AHeldKeyIsNewlyPressedOnlyOnce) {
    press(VK_ESCAPE);
    frame();  // leaves the opening
    EXPECT_EQ(g().game_state, STATE_MENU);
    for (int i = 0; i < 5; ++i) frame();  // still held: the menu does not quit
    EXPECT_EQ(g().running, 1);
    release(VK_ESCAPE);
    frame();
    press(VK_ESCAPE);
    frame();
    EXPECT_EQ(g().running, 0);
}

TEST(MenuHitTest, RowsGapsNamesAndArrows) {
    struct Case {
        int scroll, x, y, expected;
    };
    // Mission 0 "DUEL_TRAINING" is 13 characters: x up to 280 + 260, exclusive.
    const Case cases[] = {
        {0, 281, 171, 0},
        {0, 280, 180, MENU_NOTHING},
        {0, 539, 180, 0},
        {0, 540, 180, MENU_NOTHING},
        {0, 300, 170, MENU_NOTHING},
        {0, 300, 194, 0},
        {0, 300, 195, MENU_NOTHING},
        {0, 300, 197, MENU_NOTHING},  // the gap between rows 0 and 1
        {0, 300, 200, MENU_NOTHING},
        {0, 300, 201, 1},
        {0, 300, 390, 7},
        {0, 300, 405, MENU_NOTHING},
        // "BUILDING_EXT" (row 1) is 12 characters: 520 is past its end.
        {0, 519, 210, 1},
        {0, 520, 210, MENU_NOTHING},
        {0, 300, 141, MENU_UP},
        {0, 300, 164, MENU_UP},
        {0, 300, 140, MENU_NOTHING},
        {0, 300, 165, MENU_NOTHING},
        {0, 639, 150, MENU_UP},  // the arrow zones reach right across
        {0, 280, 150, MENU_NOTHING},
        {0, 300, 411, MENU_DOWN},
        {0, 300, 434, MENU_DOWN},
        {0, 300, 435, MENU_NOTHING},
        {25, 300, 150, MENU_UP},
        {25, 300, 420, MENU_DOWN},  // the zones stay active where the arrows are not drawn
        // At the last offset: row 0 is mission 25, row 7 mission 32 "SCHOOL_EXT2" (11 characters).
        {25, 300, 180, 25},
        {25, 499, 390, 32},
        {25, 500, 390, MENU_NOTHING},
        {10, 300, 300, 14},
        {0, -5, 180, MENU_NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scroll << " " << c.x << "," << c.y);
        EXPECT_EQ(menu_hit_test(c.scroll, c.x, c.y), c.expected);
    }
}

TEST_F(StateFlow, TheMenuScrollsWithinItsLimits) {
    to_menu();
    EXPECT_EQ(g().state_counter, 0);
    click_at(300, 150);  // UP at offset 0
    EXPECT_EQ(g().state_counter, 0);
    scroll_down(30);
    EXPECT_EQ(g().state_counter, MENU_SCROLL_MAX);
    click_at(300, 150);
    EXPECT_EQ(g().state_counter, MENU_SCROLL_MAX - 1);
}

TEST_F(StateFlow, HoveringChangesTheEntryButNotTheDemo) {
    to_menu();
    const int demo = g().demo_mission;
    f.platform.cursor_x = 300;
    f.platform.cursor_y = 180;
    frame();
    EXPECT_EQ(g().mission_index, 0);
    f.platform.cursor_y = 420;
    frame();
    EXPECT_EQ(g().mission_index, MENU_DOWN);
    f.platform.cursor_y = 100;
    frame();
    EXPECT_EQ(g().mission_index, MENU_NOTHING);
    EXPECT_EQ(g().demo_mission, demo);
    EXPECT_EQ(world_mission(g()), demo);
    // The camera follows the demo's human from above and behind.
    const Vec3& p = g().humans[g().menu_human].pos;
    EXPECT_EQ(g().cam_pos.x, p.x + -0.4f);
    EXPECT_EQ(g().cam_pos.y, p.y + 2.2f);
    EXPECT_EQ(g().cam_pos.z, p.z + -1.2f);
    EXPECT_EQ(g().cam_yaw, 0.785398f);
    EXPECT_EQ(g().cam_pitch, -0.43633223f);
}

TEST_F(StateFlow, AClickBetweenRowsOrPastANameSelectsNothing) {
    to_menu();
    click_at(300, 197);
    EXPECT_EQ(g().game_state, STATE_MENU);
    click_at(545, 180);
    EXPECT_EQ(g().game_state, STATE_MENU);
    EXPECT_EQ(g().state_counter, 0);
}

TEST_F(StateFlow, MenuBriefingMissionAndBackKeepTheScroll) {
    f.write_mission(12, two_teams());
    f.write_briefing(12, "town_a\r\n!\r\n2\r\nHold the square.\r\n");
    to_menu();
    scroll_down(10);
    ASSERT_EQ(g().state_counter, 10);

    click_at(300, 260);  // row 3 (y 260 in 260..285 is its top edge: nothing)
    EXPECT_EQ(g().game_state, STATE_MENU);
    click_at(300, 261);  // row 3: mission 13, which has no briefing here
    EXPECT_EQ(g().mission_index, 13);
    EXPECT_EQ(g().game_state, STATE_BRIEFING);
    EXPECT_EQ(g().running, 0);  // reported; the game ends after the frame
    ASSERT_EQ(f.platform.errors.size(), 1u);
    EXPECT_EQ(f.platform.errors[0], "error: briefing data open failed");
    g().running = 1;
    press(VK_ESCAPE);
    frame();
    release(VK_ESCAPE);
    ASSERT_EQ(g().game_state, STATE_MENU);
    EXPECT_EQ(g().state_counter, 10);
    EXPECT_EQ(g().menu_fade, 4);  // the menu fades in again from black: one frame drawn

    click_at(300, 231);  // row 2: mission 12
    ASSERT_EQ(g().game_state, STATE_BRIEFING);
    EXPECT_EQ(g().mission_index, 12);
    EXPECT_EQ(g().menu_fade, 10);
    EXPECT_EQ(g().state_counter, 0);
    EXPECT_EQ(g().sky_number, 2);
    EXPECT_STREQ(g().briefing_text, "\nHold the square.\r\n");
    EXPECT_EQ(f.platform.texture_paths[42], f.dir + "/./data/briefing/town_a.bmp");
    frame();  // the button is up: the briefing stays
    EXPECT_EQ(g().game_state, STATE_BRIEFING);

    click_at(10, 10);  // anywhere
    ASSERT_EQ(g().game_state, STATE_MISSION);
    EXPECT_EQ(g().player_index, 0);
    EXPECT_EQ(g().mission_index, 12);
    EXPECT_EQ(f.platform.texture_paths[35], f.dir + "/./data/sky/sky2.bmp");

    tap(VK_ESCAPE);
    ASSERT_EQ(g().game_state, STATE_MENU);
    EXPECT_EQ(g().state_counter, 10);
    EXPECT_EQ(g().player_index, -1);
    EXPECT_EQ(g().sky_number, 0);
}

TEST_F(StateFlow, EscapeInTheMenuEndsTheGame) {
    to_menu();
    frame();
    EXPECT_EQ(g().running, 1);
    press(VK_ESCAPE);
    frame();
    EXPECT_EQ(g().running, 0);
    EXPECT_EQ(g().game_state, STATE_MENU);
}

TEST_F(StateFlow, EscapeAndEnterTogetherInTheOpeningEndTheGame) {
    // The opening's step goes to the menu first; the global checks then see Escape in the menu.
    press(VK_RETURN);
    press(VK_ESCAPE);
    frame();
    EXPECT_EQ(g().game_state, STATE_MENU);
    EXPECT_EQ(g().running, 0);
}

TEST_F(StateFlow, F12RestartsTheMission) {
    f.write_mission(5, two_teams());
    f.write_briefing(5, "a\r\n!\r\n0\r\n");
    to_menu();
    click_at(300, 321);  // row 5: mission 5
    ASSERT_EQ(g().mission_index, 5);
    ASSERT_EQ(g().game_state, STATE_BRIEFING);
    click_at(10, 10);
    ASSERT_EQ(g().game_state, STATE_MISSION);
    for (int i = 0; i < 20; ++i) frame();
    g().humans[1].state = HUMAN_DEAD;
    g().humans[0].pos = {50, 50, 50};
    g().state_counter = 200;
    press(VK_F12);
    frame();
    release(VK_F12);
    EXPECT_EQ(g().game_state, STATE_MISSION);
    EXPECT_EQ(g().mission_index, 5);
    EXPECT_EQ(g().humans[1].state, HUMAN_READY);
    EXPECT_LT(g().humans[0].pos.y, 1.0f);
    EXPECT_EQ(g().player_index, 0);
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
}

// Into mission 5 through the menu and its briefing.
class MissionFlow : public StateFlow {
   protected:
    void SetUp() override {
        StateFlow::SetUp();
        f.write_mission(5, two_teams());
        f.write_briefing(5, "a\r\n!\r\n0\r\n");
        to_menu();
        scroll_down(3);
        click_at(300, 231);  // row 2: mission 5
        ASSERT_EQ(g().game_state, STATE_BRIEFING);
        press(VK_LBUTTON);
        frame();  // the first mission frame: set up, stepped and drawn
        release(VK_LBUTTON);
        ASSERT_EQ(g().game_state, STATE_MISSION);
        ASSERT_EQ(g().mission_index, 5);
    }
    // Frames until the game is back in the menu, at most `limit`.
    int frames_until_menu(int limit) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (g().game_state == STATE_MENU) return n;
        }
        return -1;
    }
};

TEST_F(MissionFlow, TheMenuReturns128FramesAfterTheFirstFrameDrawnWithAResult) {
    for (int i = 0; i < 80; ++i) frame();
    EXPECT_EQ(g().state_counter, 256);  // the fade-in is over
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
    g().humans[1].state = HUMAN_DEAD;  // the only enemy
    frame();                           // its check sets the result; drawn with it
    EXPECT_EQ(g().mission_result, RESULT_SUCCESS);
    EXPECT_EQ(g().state_counter, 258);
    EXPECT_EQ(frames_until_menu(400), 128);
    EXPECT_EQ(g().state_counter, 3);  // the scroll offset the briefing saved
    EXPECT_EQ(g().player_index, -1);
}

TEST_F(MissionFlow, AResultDuringTheFadeInStillWaitsForTheCounterToPass510) {
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(g().state_counter, 36);
    g().humans[0].state = HUMAN_DEAD;  // the player
    frame();
    EXPECT_EQ(g().mission_result, RESULT_FAILURE);
    EXPECT_EQ(g().state_counter, 42);
    // 35 frames of 6 to 252, one to 258, 127 of 2 to 512, then the step that sees it.
    EXPECT_EQ(frames_until_menu(400), 35 + 1 + 127 + 1);
}

TEST_F(MissionFlow, TheTrainingRunsUntilEscape) {
    f.write_mission(0, two_teams());
    g().mission_index = 0;
    start_mission(g());
    g().humans[1].state = HUMAN_DEAD;
    EXPECT_EQ(frames_until_menu(700), -1);
    EXPECT_EQ(g().mission_result, RESULT_ENDLESS);
    press(VK_ESCAPE);
    frame();
    EXPECT_EQ(g().game_state, STATE_MENU);
}

TEST_F(MissionFlow, EmptyHandsHoldTheArmsAtSeventyDegreesDown) {
    Human& p = g().humans[g().player_index];
    p.weapon[p.slot] = WEAPON_NONE;
    frame();
    EXPECT_EQ(p.weapon_kick, -1.2217302f - p.pitch);
    p.weapon[p.slot] = WEAPON_MP5;
    p.weapon_kick = 0.5f;
    frame();
    EXPECT_NE(p.weapon_kick, -1.2217302f - p.pitch);
}

TEST_F(MissionFlow, ZoomNeedsAScopeAndIsDroppedWhileReloading) {
    Human& p = g().humans[g().player_index];
    p.weapon[p.slot] = WEAPON_AUG;  // scope 1
    g().zoomed = 1;
    frame();
    EXPECT_EQ(g().zoomed, 1);
    EXPECT_EQ(g().mouse_scale, 25.0f * 0.006f);
    p.state = HUMAN_RELOADING;
    frame();
    EXPECT_EQ(g().zoomed, 0);
    EXPECT_EQ(g().mouse_scale, 25.0f * 0.01f);
    p.state = HUMAN_READY;
    p.weapon[p.slot] = WEAPON_MP5;  // no scope
    g().zoomed = 1;
    frame();
    EXPECT_EQ(g().zoomed, 0);
}

TEST_F(StateFlow, AMissionWithoutAPlayerRunsAndEndsByItsChain) {
    f.write_mission(7, {
                           file_point(0, 0, 0, 0, POINT_HUMAN, 100, 100, 5),
                           file_point(30, 0, 40, 0, POINT_HUMAN, 101, 100, 6),
                           file_point(0, 0, 0, 0, 4, 2, 1, 100),
                           file_point(0, 0, 0, 0, 4, 3, 2, 101),
                           file_point(0, 0, 0, 0, POINT_STEP_TARGET_DEAD, 6, 90, 156),
                           file_point(0, 0, 0, 0, POINT_STEP_SUCCESS, 0, 0, 90),
                       });
    f.write_briefing(7, "a\r\n!\r\n0\r\n");
    to_menu();
    click_at(300, 381);  // row 7: mission 7
    ASSERT_EQ(g().game_state, STATE_BRIEFING);
    press(VK_LBUTTON);
    frame();
    release(VK_LBUTTON);
    ASSERT_EQ(g().game_state, STATE_MISSION);
    EXPECT_EQ(g().player_index, -1);
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
    g().humans[1].state = HUMAN_DEAD;
    frame();
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
    frame();
    EXPECT_EQ(g().mission_result, RESULT_SUCCESS);
    for (int i = 0; i < 200 && g().game_state == STATE_MISSION; ++i) frame();
    EXPECT_EQ(g().game_state, STATE_MENU);
}

}  // namespace
}  // namespace korvane
