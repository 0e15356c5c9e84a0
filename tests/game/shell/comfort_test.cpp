// The menus by wheel and keys, Enter in the briefing and after a result, and the tally of the
// player's mission for the results line.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/virtual_keys.h"
#include "game/human/humans.h"
#include "game/mission/mission_tables.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/menu_keys.h"
#include "game/world/bullets.h"
#include "game/world/mission_tally.h"
#include "tests/game/mission/mission_fixture.h"
#include "tests/game/render/render_test_util.h"
#include "tests/support/combat_game.h"

namespace korvane {
namespace {

// A game in the menu, the pointer away from every row, stepped a frame at a time with the keys
// of a record: each key given is down for that frame only, so every one is a fresh press.
struct Menu {
    test::MissionFixture f;
    InputRecord input;
    Game& g = f.g();

    Menu() {
        g.game_state = STATE_MENU;
        g.state_counter = 0;
        g.menu_human = -1;
        input.cursor_x = 10;
        input.cursor_y = 10;
        frame({});
    }
    void frame(std::initializer_list<int> keys) {
        std::memset(input.keys, 0, sizeof input.keys);
        for (int k : keys) input.keys[k] = 0x80;
        take_input(g, input);
        step_game_state(g);
    }
    // A key down for a frame, then up for a frame, as a wheel notch comes.
    void tap(int key) {
        frame({key});
        frame({});
    }
    int scroll() const { return g.state_counter; }
    int row() const { return g.mission_index; }
};

TEST(MenuKeys, TheWheelScrollsARowANotch) {
    Menu m;
    ASSERT_EQ(m.row(), MENU_NOTHING);
    m.tap(VK_WHEEL_DOWN);
    EXPECT_EQ(m.scroll(), 1);
    m.tap(VK_WHEEL_DOWN);
    m.tap(VK_WHEEL_DOWN);
    EXPECT_EQ(m.scroll(), 3);
    m.tap(VK_WHEEL_UP);
    EXPECT_EQ(m.scroll(), 2);
    // Held down it is one notch, not one a frame.
    m.frame({VK_WHEEL_DOWN});
    m.frame({VK_WHEEL_DOWN});
    EXPECT_EQ(m.scroll(), 3);
    m.frame({});
    for (int i = 0; i < 40; ++i) m.tap(VK_WHEEL_DOWN);
    EXPECT_EQ(m.scroll(), MENU_SCROLL_MAX) << "no further than the last page";
    for (int i = 0; i < 40; ++i) m.tap(VK_WHEEL_UP);
    EXPECT_EQ(m.scroll(), 0);
    EXPECT_EQ(m.row(), MENU_NOTHING) << "the wheel highlights nothing";
}

TEST(MenuKeys, TheWheelMovesTheRowUnderThePointer) {
    Menu m;
    m.input.cursor_x = 300;
    m.input.cursor_y = 190;  // over the first row on the page
    m.frame({});
    ASSERT_EQ(m.row(), 0);
    m.tap(VK_WHEEL_DOWN);
    EXPECT_EQ(m.row(), 1) << "the list moved under the still pointer";
}

TEST(MenuKeys, ArrowsPagesHomeAndEndMoveTheHighlightAndKeepItInView) {
    Menu m;
    struct Step {
        int key;
        int row, scroll;
    };
    const Step steps[] = {
        {VK_DOWN, 0, 0},  // nothing highlighted: the page's first row
        {VK_DOWN, 1, 0},
        {VK_UP, 0, 0},
        {VK_UP, 0, 0},    // no row above the first
        {VK_NEXT, 8, 1},  // a page on, scrolled to show it at the bottom
        {VK_NEXT, 16, 9},
        {VK_PRIOR, 8, 8},  // back a page, shown at the top
        {VK_END, MENU_LAST_ROW, MENU_SCROLL_MAX},
        {VK_DOWN, MENU_LAST_ROW, MENU_SCROLL_MAX},
        {VK_NEXT, MENU_LAST_ROW, MENU_SCROLL_MAX},
        {VK_UP, MENU_LAST_ROW - 1, MENU_SCROLL_MAX},
        {VK_HOME, 0, 0},
        {VK_PRIOR, 0, 0},
    };
    for (const Step& s : steps) {
        m.tap(s.key);
        EXPECT_EQ(m.row(), s.row) << "key " << s.key;
        EXPECT_EQ(m.scroll(), s.scroll) << "key " << s.key;
        EXPECT_GE(m.row(), m.scroll());
        EXPECT_LT(m.row(), m.scroll() + MENU_ROWS) << "in view";
    }
}

TEST(MenuKeys, TheMouseTakesTheHighlightBack) {
    Menu m;
    m.tap(VK_DOWN);
    m.tap(VK_DOWN);
    ASSERT_EQ(m.row(), 1);
    m.frame({});
    EXPECT_EQ(m.row(), 1) << "kept while the mouse is still";
    m.input.cursor_x = 11;  // moved, over nothing
    m.frame({});
    EXPECT_EQ(m.row(), MENU_NOTHING);
    // The keys start again from the row under the pointer.
    m.input.cursor_x = 300;
    m.input.cursor_y = 220;  // the page's second row
    m.frame({});
    ASSERT_EQ(m.row(), 1);
    m.tap(VK_DOWN);
    EXPECT_EQ(m.row(), 2);
    // A click on UP with a row chosen by the keys scrolls; it does not start that row.
    m.tap(VK_NEXT);
    m.tap(VK_NEXT);
    ASSERT_GT(m.scroll(), 0);
    const int scroll = m.scroll();
    m.input.cursor_x = 300;
    m.input.cursor_y = 150;  // UP; moving there hands the highlight back already
    m.frame({});
    m.tap(VK_DOWN);  // chosen by the keys again, the pointer still over UP
    m.frame({VK_LBUTTON});
    EXPECT_EQ(m.g.game_state, STATE_MENU);
    EXPECT_EQ(m.scroll(), scroll - 1);
}

TEST(MenuKeys, EnterStartsTheHighlightedRowsBriefingAndEnterThere) {
    Menu m;
    m.f.write_briefing(3, "a\r\n!\r\n0\r\nGo.\r\n");
    m.f.write_mission(3, {test::file_point(0, 0, 0, 0, POINT_HUMAN, 100, 100, 0),
                          test::file_point(0, 0, 0, 0, 4, 2, 0, 100)});
    m.tap(VK_RETURN);
    EXPECT_EQ(m.g.game_state, STATE_MENU) << "nothing highlighted: Enter does nothing";
    m.tap(VK_DOWN);
    m.tap(VK_DOWN);
    m.tap(VK_DOWN);
    m.tap(VK_DOWN);
    ASSERT_EQ(m.row(), 3);
    m.frame({VK_RETURN});
    ASSERT_EQ(m.g.game_state, STATE_BRIEFING);
    EXPECT_EQ(m.g.mission_index, 3);
    m.frame({VK_RETURN});
    EXPECT_EQ(m.g.game_state, STATE_BRIEFING) << "the same press does not go on";
    m.frame({});
    m.frame({VK_RETURN});
    EXPECT_EQ(m.g.game_state, STATE_MISSION) << "a fresh Enter starts the mission, as a click";
    EXPECT_EQ(m.g.mission_index, 3);
}

// A mission with a result, on the fade: Enter goes on.
struct Result : Menu {
    Result(int mission, int result) {
        for (int row : {mission, mission + 1}) {
            f.write_briefing(row, "a\r\n!\r\n0\r\n");
            // The player and an enemy far off, so the mission runs on until told otherwise.
            f.write_mission(row, {test::file_point(0, 0, 0, 0, POINT_HUMAN, 100, 100, 0),
                                  test::file_point(400, 0, 400, 0, POINT_HUMAN, 101, 100, 1),
                                  test::file_point(0, 0, 0, 0, 4, 2, 0, 100),
                                  test::file_point(0, 0, 0, 0, 4, 2, 1, 101)});
        }
        g.mission_index = mission;
        g.menu_fade = 3;  // the menu's scroll, kept through the mission
        start_mission(g);
        g.mission_result = result;
        g.state_counter = 300;
    }
};

TEST(ResultsEnter, SuccessGoesToTheNextBriefingFailureToTheSameOne) {
    {
        Result r(5, RESULT_SUCCESS);
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.game_state, STATE_BRIEFING);
        EXPECT_EQ(r.g.mission_index, 6);
        EXPECT_EQ(r.g.menu_fade, 3) << "the menu's scroll still shows the row";
    }
    {
        Result r(5, RESULT_FAILURE);
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.game_state, STATE_BRIEFING);
        EXPECT_EQ(r.g.mission_index, 5);
    }
    {
        Result r(20, RESULT_SUCCESS);
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.mission_index, 21);
        EXPECT_EQ(r.g.menu_fade, 21 - (MENU_ROWS - 1)) << "scrolled so the next row is on the page";
    }
    {
        Result r(MENU_LAST_ROW, RESULT_SUCCESS);
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.game_state, STATE_MENU) << "after the last mission: the menu";
    }
}

TEST(ResultsEnter, NothingBeforeTheResultNorInClassic) {
    {
        Result r(5, RESULT_RUNNING);
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.game_state, STATE_MISSION);
    }
    {
        Result r(5, RESULT_SUCCESS);
        r.g.ext_settings.set(EXT_RESULTS, 1);  // classic
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.game_state, STATE_MISSION);
        EXPECT_EQ(r.g.mission_index, 5);
    }
}

// The fade after the result runs out into the menu; the pointer is where the game put it.
void fade_to_menu(Result& r) {
    std::memset(r.input.keys, 0, sizeof r.input.keys);
    for (int i = 0; i < 400 && r.g.game_state == STATE_MISSION; ++i) game_step(r.g, r.input);
    ASSERT_EQ(r.g.game_state, STATE_MENU);
    r.input.cursor_x = static_cast<int16_t>(r.g.cursor_x);
    r.input.cursor_y = static_cast<int16_t>(r.g.cursor_y);
    r.frame({});
}

TEST(ResultsEnter, AfterTheFadeEnterStillStartsWhatTheResultsLineOffered) {
    const struct { int result, row; } cases[] = {{RESULT_SUCCESS, 9}, {RESULT_FAILURE, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Result r(8, c.result);
        fade_to_menu(r);
        const int under_pointer = menu_hit_test(r.g.state_counter, r.g.cursor_x, r.g.cursor_y);
        ASSERT_GE(under_pointer, 0) << "the parked pointer is over a row";
        ASSERT_NE(under_pointer, c.row);
        // The menu highlights the row Enter will start, and only that one.
        auto list = std::make_unique<DrawList>();
        build_frame(r.g, *list);
        const std::vector<render_test::TextRun> runs = render_test::text_runs(*list);
        for (int row : {c.row, under_pointer}) {
            const render_test::TextRun* name = render_test::find_text(runs, missions[row].menu_name);
            ASSERT_NE(name, nullptr) << missions[row].menu_name;
            EXPECT_EQ(name->color == 0xFFFF0000u, row == c.row) << missions[row].menu_name;
        }
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.game_state, STATE_BRIEFING);
        EXPECT_EQ(r.g.mission_index, c.row) << "not the row under the parked pointer";
    }
    {
        Result r(MENU_LAST_ROW, RESULT_SUCCESS);
        fade_to_menu(r);
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.game_state, STATE_MENU) << "after the last mission the line offered the menu";
    }
}

TEST(ResultsEnter, AfterTheFadeTheMouseOrTheKeysChooseAgainAndClassicKeepsThePointer) {
    {
        Result r(5, RESULT_SUCCESS);
        fade_to_menu(r);
        r.input.cursor_x = 300;
        r.input.cursor_y = 190;  // over the first row on the page
        r.frame({});
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.game_state, STATE_BRIEFING);
        EXPECT_EQ(r.g.mission_index, r.g.menu_fade) << "the row the player pointed at";
    }
    {
        Result r(8, RESULT_SUCCESS);
        fade_to_menu(r);
        r.tap(VK_DOWN);
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.mission_index, 10) << "the keys move on from the row offered";
    }
    {
        Result r(5, RESULT_SUCCESS);
        r.g.ext_settings.set(EXT_RESULTS, 1);  // classic
        fade_to_menu(r);
        const int under_pointer = menu_hit_test(r.g.state_counter, r.g.cursor_x, r.g.cursor_y);
        r.frame({VK_RETURN});
        EXPECT_EQ(r.g.mission_index, under_pointer) << "classic: the row under the pointer";
    }
}

// The player (human 0, team 0) three units in front of an enemy, both with an MP5; the enemy
// stands half a unit up, so the player's shots strike its body and it takes two of them.
struct Tally : test::CombatGame {
    Tally() {
        place(0, 0, 0, -3, 0, WEAPON_MP5);
        place(1, 0, 0.5f, 0, 1, WEAPON_MP5, 0, 3.1415927f);
        g.player_index = 0;
        g.game_state = STATE_MISSION;
        tally_start(g);
    }
    void shoot(int index) {
        Human& h = g.humans[index];
        h.input = IN_FIRE;
        h.fire_wait = 0;
        h.shot_spread = 0;  // every shot goes where it is aimed
        h.move_spread = 0;
        update_human_weapons(g, index);
        h.input = 0;
        for (int i = 0; i < 10; ++i) update_bullets(g);
    }
};

TEST(MissionTallyCount, ShotsHitsAndKillsOfThePlayerAlone) {
    Tally t;
    t.shoot(0);
    EXPECT_EQ(t.g.tally.shots, 1);
    EXPECT_EQ(t.g.tally.hits, 1) << "straight at the enemy";
    EXPECT_EQ(t.g.tally.kills, 0);
    ASSERT_GT(t.g.humans[1].hp, 0);
    // The enemy's own shot counts for nobody.
    t.shoot(1);
    EXPECT_EQ(t.g.tally.shots, 1);
    EXPECT_EQ(t.g.tally.hits, 1);
    // The last hit point: a kill.
    t.g.humans[1].hp = 1;
    t.shoot(0);
    EXPECT_EQ(t.g.tally.shots, 2);
    EXPECT_EQ(t.g.tally.hits, 2);
    EXPECT_EQ(t.g.tally.kills, 1);
    // Turned away: a shot, no hit.
    t.g.humans[1].hp = 100;
    t.g.humans[0].yaw = 1.5f;
    t.shoot(0);
    EXPECT_EQ(t.g.tally.shots, 3);
    EXPECT_EQ(t.g.tally.hits, 2);
}

TEST(MissionTallyCount, TimeStopsAtTheResultAndTheLineSaysItAll) {
    Tally t;
    for (int i = 0; i < 4170; ++i) tally_frame(t.g);  // 125.1 s
    t.g.mission_result = RESULT_SUCCESS;
    for (int i = 0; i < 100; ++i) tally_frame(t.g);
    t.g.tally.shots = 48;
    t.g.tally.hits = 17;
    t.g.tally.kills = 4;
    char line[96];
    tally_text(t.g, line, sizeof line);
    EXPECT_STREQ(line, "TIME 2:05  SHOTS 48  HITS 17  KILLS 4");
    char small[8];
    tally_text(t.g, small, sizeof small);
    EXPECT_STREQ(small, "TIME 2:");
    tally_start(t.g);
    EXPECT_EQ(t.g.tally.frames, 0);
}

}  // namespace
}  // namespace korvane
