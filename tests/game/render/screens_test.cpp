// What each state draws, in order, read from the list.
#include "game/render/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/human/human_tables.h"
#include "game/mission/message_table.h"
#include "game/mission/mission_tables.h"
#include "game/render/build_frame.h"
#include "game/render/camera.h"
#include "game/render/resources.h"
#include "game/render/world_draw.h"
#include "game/shell/frame.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "render_test_util.h"

namespace korvane {
namespace {

using namespace render_test;
using Trace = std::vector<std::string>;

// These seven words open each whole-frame trace expected below; the fog colour is the one part
// that varies, given as the eight hex digits that trace prints. The fog command is the fourth
// word, which is why the Fog test can read it straight from index 3 of the list.
const Trace frame_start(const char* fog) {
    return {"clear:3", "states", "fog:on", std::string("fog:") + fog, "projection", "3d", "view"};
}

// Joins the parts in order into one trace, so an expectation can be split by screen element with a
// note beside each. An empty part adds nothing.
Trace concat(std::initializer_list<Trace> parts) {
    Trace out;
    for (const Trace& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The brightness veil ends each frame traced here because the Fixture picks the classic brightness
// mode. Its alpha is 00, so it changes no pixel under source-alpha blending, yet it is still drawn
// and must stay in the expectations. screen_part relies on it being exactly two words long.
const Trace brightness0 = {"tex:-1", "fill:00FFFFFF"};

// The commands from the first 2D format selection up to (not including) the brightness box.
Trace screen_part(const Trace& t) {
    // index_of gives the first "2d", the switch from the world to the screen. The weapon view
    // switches back to "2d" later in a frame, so a later match would lose most of the HUD.
    const int from = index_of(t, "2d");
    // Adding 1 skips the "2d" itself and taking 2 off the end removes the texture and fill of
    // brightness0. Without a "2d" the index is -1 and the slice would begin at the start of the
    // trace.
    return Trace(t.begin() + from + 1, t.end() - 2);
}

// Makes human 0 a ready first-person player with the given weapon in slot 1, the selected slot,
// with 30 rounds and 60 spare. The counter of 256 lies past the fade-in, whose alpha is 255 minus
// the counter, so no fade box appears unless a test lowers it. The result refers into g.humans, so
// tests can change the player afterwards. Fields such as sky_number, zoomed or state_counter must
// be set after this call where it also writes them.
Human& mission_player(Game& g, int weapon) {
    g.game_state = STATE_MISSION;
    g.state_counter = 256;
    g.mission_index = 1;
    g.player_index = 0;
    g.first_person = 1;
    Human& h = g.humans[0];
    h.state = HUMAN_READY;
    h.type = 2;
    h.hp = 110;
    h.slot = 1;
    h.weapon[1] = static_cast<uint8_t>(weapon);
    h.rounds[1] = 30;
    h.spare[1] = 60;
    return h;
}

// With an empty game the map contributes just its "world" word, because no texture slot has faces.
// That leaves the fixed skeleton of the opening: sky, map, the two black bars and the veil.
TEST(ScreenOrder, Opening) {
    Fixture f;
    f.g->game_state = STATE_OPENING;
    f.g->state_counter = 100;
    step_and_draw(*f.g, *f.list);
    const Trace expected = concat({frame_start("FF0A0A0A"),
                                   {"fog:off", "world", "tex:35", "mesh:26", "3d", "clear:2"},  // sky
                                   {"world"},                                                   // map
                                   {"3d", "2d"},
                                   {"tex:-1", "fill:FF000000", "tex:-1", "fill:FF000000"},  // letterbox
                                   brightness0});
    // trace leaves out area changes, so equal traces do not prove that the list holds no other
    // commands. The index below counts real commands instead.
    EXPECT_EQ(trace(*f.list), expected);
    // Counted back from the end: the veil's fill is at count - 1, its texture at count - 2, and
    // the bottom bar's fill at count - 3. A command added after the letterbox moves this index.
    const DrawRect& bottom = f.list->commands[f.list->count - 3].rect;
    EXPECT_EQ(bottom.y1, 440.0f);
    EXPECT_EQ(bottom.y2, 480.0f);
}

// Puts one thing of each kind into the scene so that the draw order can be read from the trace.
// One face in slot 0 gives "map:0", and the human carries no weapon, so "mesh:11" can come from
// nothing but the MP5 on the ground.
TEST(ScreenOrder, OpeningDrawsTheWorldWithoutFog) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_OPENING;
    g.state_counter = 100;
    g.texture_face_counts[0] = 1;
    g.humans[0].state = HUMAN_READY;
    g.humans[0].type = 13;  // no weapons
    g.ground_weapons[0].weapon = WEAPON_MP5;
    g.effects[0].lifetime = 5;
    g.effects[0].texture = 12;
    g.effects[0].pos = {0, 0, 3};
    step_and_draw(g, *f.list);
    const Trace t = trace(*f.list);
    // The order is checked by first occurrences. index_of returns -1 for a missing word, and -1
    // would pass as the smaller side of a comparison, so the first link of the chain is asserted
    // to exist and each later word must lie after the one before it.
    const int fog_off = index_of(t, "fog:off");
    ASSERT_GE(fog_off, 0);
    EXPECT_EQ(count_of(t, "fog:on"), 1);  // only the frame's own, before the sky
    EXPECT_LT(index_of(t, "fog:on"), fog_off);
    const int map = index_of(t, "map:0");
    const int body = index_of(t, "mesh:0");
    const int gun = index_of(t, "mesh:11");
    const int effect = index_of(t, "effect");
    EXPECT_LT(fog_off, map);
    EXPECT_LT(map, body);
    EXPECT_LT(body, gun);
    EXPECT_LT(gun, effect);
    // Two more words stand between the format switch and the quad itself, hence the distance of 3.
    EXPECT_EQ(t[effect - 3], "3d");  // the 3D format again before the effects
}

// In the menu state_counter is the scroll offset and mission_index is the hovered entry. Offset 0
// shows missions 0 to 7 and no UP label, so the trace goes from the last row straight to "< DOWN
// >".
TEST(ScreenOrder, Menu) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MENU;
    g.state_counter = 0;
    g.mission_index = 2;  // hovered
    g.menu_fade = 300;
    g.cursor_x = 100;
    g.cursor_y = 200;
    step_and_draw(g, *f.list);
    Trace rows;
    for (int i = 0; i < 8; i++) {
        rows.push_back("tex:30");
        rows.push_back(std::string("text:") + missions[i].menu_name);
    }
    // Each text, line and box sets its texture before it draws, even when the same texture is
    // already set. That makes each element a pair of words here, and the index arithmetic on the
    // cursor further down depends on it.
    const Trace expected = concat({frame_start("FF0A0A0A"),
                                   {"world", "fog:off", "2d", "tex:-1", "fill:640A1E14"},
                                   rows,
                                   {"tex:30", "text:< DOWN >", "tex:30", "text:0.90", "tex:30", "text:0.90"},
                                   {"tex:-1", "line:C8FF0000", "tex:-1", "line:C8FF0000"},
                                   {"tex:-1", "fill:3CFF0000", "tex:-1", "fill:3CFF0000"},
                                   {"tex:31", "picture:FFFFFFFF"},
                                   brightness0});
    EXPECT_EQ(trace(*f.list), expected);

    const auto runs = text_runs(*f.list);
    // Mission 2 is the hovered one and turns red; mission 3 stands for the rows that are not
    // hovered.
    EXPECT_EQ(find_text(runs, missions[2].menu_name)->color, 0xFFFF0000u);
    EXPECT_EQ(find_text(runs, missions[3].menu_name)->color, 0xFFFF00FFu);
    EXPECT_EQ(find_text(runs, missions[3].menu_name)->y, 260.0f);
    EXPECT_EQ(find_text(runs, missions[3].menu_name)->w, 20.0f);
    EXPECT_EQ(find_text(runs, missions[3].menu_name)->h, 25.0f);
    // The version's shadow first, then the white text over it.
    const TextRun& shadow = runs[runs.size() - 2];
    // The version is drawn twice with the same text, and find_text would return just the first
    // match, so the two runs are taken by position from the end. The shadow lies 2 units to the
    // right of the white text.
    EXPECT_EQ(shadow.color, 0x78141414u);
    EXPECT_EQ(shadow.x, 522.0f);
    EXPECT_EQ(runs.back().color, 0xFFFFFFFFu);
    EXPECT_EQ(runs.back().x, 520.0f);
    // The cursor cross at the cursor.
    const int line = command_of(*f.list, "line:C8FF0000");
    // A texture setting precedes each draw, so the cursor's parts are 2 commands apart: the
    // horizontal line at +0, the vertical one at +2 and the first box at +4. With the cursor at x
    // = 100 that box runs from 99 to 102.
    EXPECT_EQ(f.list->commands[line].line.y1, 200.0f);
    EXPECT_EQ(f.list->commands[line + 2].line.x1, 100.0f);
    EXPECT_EQ(f.list->commands[line + 4].rect.x1, 99.0f);
    EXPECT_EQ(f.list->commands[line + 4].rect.x2, 102.0f);
}

// The marks a renderer may reorder by: the sky's commands exactly, and a world span holding
// every 3D draw of the scene and no 2D one.
TEST(ScreenOrder, SceneMarksHoldTheSkyAndTheWorld) {
    // One row per kind of scene. The opening has a sky even with sky number 0, while a mission
    // with number 0 has none, and the briefing draws neither sky nor world.
    struct Case {
        const char* name;
        int state;
        int sky;  // the mission's
        bool has_sky, has_world;
    };
    const Case cases[] = {{"opening", STATE_OPENING, 0, true, true},
                          {"mission under a sky", STATE_MISSION, 3, true, true},
                          {"mission indoors", STATE_MISSION, 0, false, true},
                          {"menu", STATE_MENU, 0, false, true},
                          {"briefing", STATE_BRIEFING, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Game& g = *f.g;
        // This has to come before the assignments below, because mission_player also writes the
        // state and sets the counter to 256, which would undo the 100.
        if (c.state == STATE_MISSION) mission_player(g, WEAPON_MP5);
        g.game_state = c.state;
        g.state_counter = 100;
        g.sky_number = c.sky;
        g.texture_face_counts[0] = 1;
        // Human 1 is used, not human 0, because human 0 is the first-person player in the mission
        // cases. This way each state gets a body that does not depend on the player's view.
        g.humans[1].state = HUMAN_READY;
        g.humans[1].type = 13;
        g.effects[0].lifetime = 5;
        g.effects[0].texture = 12;
        g.effects[0].pos = {0, 0, 3};
        step_and_draw(g, *f.list);
        const DrawList& list = *f.list;
        const DrawScene& sc = list.scene;
        if (c.has_sky) {
            // The sky is six commands, ending with its own clear. In a mission the fog is switched
            // on again right after them, and that command is outside the span: moving the span
            // must not take the world's fog setting along.
            const uint8_t sky_ops[] = {DRAW_SET_FOG_ENABLE, DRAW_SET_WORLD,         DRAW_SET_TEXTURE,
                                       DRAW_MESH,           DRAW_SET_VERTEX_FORMAT, DRAW_CLEAR};
            ASSERT_EQ(sc.sky_end - sc.sky_begin, 6);
            for (int i = 0; i < 6; ++i) EXPECT_EQ(list.commands[sc.sky_begin + i].op, sky_ops[i]) << i;
            EXPECT_EQ(list.commands[sc.sky_begin + 3].mesh.mesh, MESH_SKY);
            // The two spans may touch but not overlap, with the sky first.
            EXPECT_LE(sc.sky_end, sc.world_begin);
        } else {
            // A span that does not exist is marked by -1 at both ends, not by an empty range at
            // some index.
            EXPECT_EQ(sc.sky_begin, -1);
            EXPECT_EQ(sc.sky_end, -1);
        }
        if (!c.has_world) {
            EXPECT_EQ(sc.world_begin, -1);
            EXPECT_EQ(sc.world_end, -1);
            continue;
        }
        ASSERT_GE(sc.world_begin, 0);
        ASSERT_LE(sc.world_begin, sc.world_end);
        ASSERT_LE(sc.world_end, list.count);
        // Starts as list.count, meaning that no 2D draw was found. The loop replaces it once, at
        // the first rectangle, line or font text. Format switches do not count, since they draw
        // nothing.
        int first_2d = list.count;
        for (int i = 0; i < list.count; ++i) {
            const uint8_t op = list.commands[i].op;
            if (first_2d == list.count && (op == DRAW_RECT || op == DRAW_LINE || op == DRAW_FONT_TEXT))
                first_2d = i;
        }
        EXPECT_LE(sc.world_end, first_2d);
        int world_draws = 0;
        // The search stops at the first 2D draw on purpose. In a mission with the full HUD the
        // weapon view draws meshes after the panel, and those belong to the HUD, not to the world
        // span.
        for (int i = 0; i < first_2d; ++i) {
            const DrawCommand& cmd = list.commands[i];
            // When there is no sky both marks are -1, so this is false for each index and all 3D
            // draws are held against the world span.
            const bool sky = i >= sc.sky_begin && i < sc.sky_end;
            const bool draws_3d =
                cmd.op == DRAW_MESH || cmd.op == DRAW_MAP_SLOT || cmd.op == DRAW_EFFECT_QUAD;
            if (draws_3d && !sky) {
                EXPECT_TRUE(i >= sc.world_begin && i < sc.world_end) << "command " << i;
                ++world_draws;
            }
        }
        // Guards against a pass with nothing checked: without this count, a frame that drew no
        // world at all would satisfy the loop above.
        EXPECT_GE(world_draws, 2);  // the map and the human at least
    }
}

TEST(MenuArrows, LabelsHiddenAtTheEndsOfTheList) {
    struct Case {
        int offset;
        bool up, down;
    };
    // With eight rows shown, offset 25 puts mission 32 in the last row, and that is the end where
    // DOWN disappears. Offsets 1 and 24 are one step inside each end, where both labels must be
    // back.
    const Case cases[] = {{0, false, true}, {1, true, true}, {24, true, true}, {25, true, false}};
    for (const Case& c : cases) {
        Fixture f;
        f.g->game_state = STATE_MENU;
        f.g->state_counter = c.offset;
        f.g->menu_fade = 300;
        step_and_draw(*f.g, *f.list);
        const auto runs = text_runs(*f.list);
        EXPECT_EQ(find_text(runs, "<  UP  >") != nullptr, c.up) << c.offset;
        EXPECT_EQ(find_text(runs, "< DOWN >") != nullptr, c.down) << c.offset;
        // The rows are missions offset .. offset + 7.
        EXPECT_NE(find_text(runs, missions[c.offset].menu_name), nullptr);
        EXPECT_NE(find_text(runs, missions[c.offset + 7].menu_name), nullptr);
    }
}

TEST(MenuArrows, HiddenLabelsKeepTheirZones) {
    struct Case {
        int offset;
        int cursor_y;
        int hover;
        const char* hidden;
    };
    // The hover values -2 and -3 are what the hit test reports for the UP and DOWN zones. Each
    // case puts the cursor in the zone of the arrow that its offset hides.
    const Case cases[] = {{0, 150, -2, "<  UP  >"}, {25, 420, -3, "< DOWN >"}};
    for (const Case& c : cases) {
        Fixture f;
        Game& g = *f.g;
        g.game_state = STATE_MENU;
        g.state_counter = c.offset;
        g.menu_fade = 300;
        InputRecord click;
        click.cursor_x = 300;
        click.cursor_y = static_cast<int16_t>(c.cursor_y);
        click.keys[1] = 0x80;  // a click on the hidden arrow
        // The whole frame_step is needed here, not step_and_draw, because the cursor and the click
        // reach the menu through the input record.
        frame_step(g, click, *f.list);
        EXPECT_EQ(g.mission_index, c.hover);
        // The click does land on the arrow, as the hover shows, but the offset stays within its
        // range: 0 does not become -1 and 25 does not become 26.
        EXPECT_EQ(g.state_counter, c.offset);  // already at the end
        const auto runs = text_runs(*f.list);
        EXPECT_EQ(find_text(runs, c.hidden), nullptr);
        // The cursor cross is drawn where the hit test looked.
        EXPECT_EQ(f.list->commands[command_of(*f.list, "line:C8FF0000")].line.y1,
                  static_cast<float>(c.cursor_y));
    }
}

TEST(MenuArrows, HoveredArrowIsYellow) {
    for (int hover : {-2, -3}) {
        Fixture f;
        f.g->game_state = STATE_MENU;
        // Offset 10 is away from both ends, so both labels are drawn and the find_text results
        // below can be dereferenced.
        f.g->state_counter = 10;
        f.g->mission_index = hover;
        step_and_draw(*f.g, *f.list);
        const auto runs = text_runs(*f.list);
        EXPECT_EQ(find_text(runs, "<  UP  >")->color, hover == -2 ? 0xFFFFFF00u : 0xFFFFFFFFu);
        EXPECT_EQ(find_text(runs, "< DOWN >")->color, hover == -3 ? 0xFFFFFF00u : 0xFFFFFFFFu);
        EXPECT_EQ(find_text(runs, "< DOWN >")->y, 410.0f);
        EXPECT_EQ(find_text(runs, "<  UP  >")->w, 25.0f);
    }
}

TEST(ScreenOrder, BriefingWithOneOrTwoPictures) {
    for (int two : {0, 1}) {
        Fixture f;
        Game& g = *f.g;
        g.game_state = STATE_BRIEFING;
        // In the briefing state_counter tells whether there is a second picture: 0 gives one, 1
        // gives two.
        g.state_counter = two;
        g.mission_index = 4;
        g.frame_count = 27;
        std::strcpy(g.briefing_text, "\r\nGo north.\r\nFind the case.");
        step_and_draw(g, *f.list);
        const Trace pictures = two ? Trace{"tex:42", "picture:F0FFFFFF", "tex:43", "picture:F0FFFFFF"}
                                   : Trace{"tex:42", "picture:F0FFFFFF"};
        const Trace t = trace(*f.list);
        // Head and tail are compared separately, which leaves the words between the first "LEFT
        // CLICK TO BEGIN" and the briefing text unchecked.
        const Trace head =
            concat({frame_start("FF0A0A0A"),
                    {"fog:off", "2d", "tex:31", "picture:50FFFFFF", "tex:-1", "fill:C8000000"},
                    {"tex:30", "text:BRIEFING", "tex:30", std::string("text:") + missions[4].title},
                    {"tex:30", "text:LEFT CLICK TO BEGIN"}});
        // Stops before slicing a trace that is too short. The head is longer than the tail, so
        // this check covers the tail's slice as well.
        ASSERT_GE(t.size(), head.size());
        EXPECT_EQ(Trace(t.begin(), t.begin() + static_cast<long>(head.size())), head);
        const Trace tail = concat({{"font:\r\nGo north.\r\nFind the case."}, pictures, brightness0});
        EXPECT_EQ(Trace(t.end() - static_cast<long>(tail.size()), t.end()), tail);

        const auto runs = text_runs(*f.list);
        const TextRun* title = find_text(runs, "BRIEFING");
        // 27 mod 25 is 2, so the alpha is 255 - 16 = 239, which is EF.
        EXPECT_EQ(title->color, 0xEFF0DC14u);  // 255 - 8 * (27 mod 25)
        // BRIEFING has eight letters; starting four letter widths of 60 left of 320 centres it, at
        // x = 80.
        EXPECT_EQ(title->x, 320.0f - 4 * 60.0f);
        EXPECT_EQ(title->h, 40.0f);
        // command_of finds the texture setting, and the picture's rectangle is the command after
        // it.
        const int first = command_of(*f.list, "tex:42") + 1;
        const DrawRect& p = f.list->commands[first].rect;
        const DrawFontText& text =
            f.list->commands[command_of(*f.list, "font:\r\nGo north.\r\nFind the case.")].text;
        EXPECT_EQ(text.x, 240.0f);
        EXPECT_EQ(text.y, 180.0f);
        EXPECT_EQ(text.font, 0);
        EXPECT_EQ(text.color, 0xFFFFFFFFu);
        // Both layouts use pictures 150 high. A single one starts at 180; with two, the first
        // moves up to 130 to make room for the second.
        EXPECT_EQ(p.y1, two ? 130.0f : 180.0f);
        EXPECT_EQ(p.y2, two ? 280.0f : 330.0f);
    }
}

TEST(ScreenOrder, BriefingTextFillingItsBufferIsCut) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_BRIEFING;
    // Filling the whole array removes the terminating zero, so the drawing cannot depend on
    // finding one and has to stop by the buffer's size.
    std::memset(g.briefing_text, 'x', sizeof(g.briefing_text));  // no terminator at all
    step_and_draw(g, *f.list);
    // The word searched for holds BRIEFING_TEXT_SIZE - 1 letters, and words are compared whole, so
    // it matches a text of exactly that length.
    const DrawFontText& text =
        f.list->commands[command_of(*f.list, "font:" + std::string(BRIEFING_TEXT_SIZE - 1, 'x'))].text;
    EXPECT_EQ(text.length, BRIEFING_TEXT_SIZE - 1);
}

TEST(ScreenOrder, MissionWithTheFullHud) {
    Fixture f;
    Game& g = *f.g;
    mission_player(g, WEAPON_MP5);
    step_and_draw(g, *f.list);
    Trace panel;
    // Each string is one row of font glyph codes. The glyphs of a row share a colour and a y, so
    // trace folds them into a single word.
    const char* rows[] = {"\xB3\xB4\xB4\xB4\xB4\xB4\xB4\xB5",     "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5",
                          "\xB3\xB4\xB4\xB6\xB7\xB7\xB7\xB8\xB9", "\xC3\xC4\xC4\xC6\xC7\xC7\xC7\xC8\xC9",
                          "\xB0\xB1\xB1\xB1\xB1\xB1\xB1\xB2",     "\xC0\xC1\xC1\xC1\xC1\xC1\xC1\xC2",
                          "\xD0\xD1\xD1\xD1\xD1\xD1\xD1\xD2"};
    for (const char* r : rows) {
        panel.push_back("tex:30");
        panel.push_back(std::string("text:") + r);
    }
    // The 30 and 60 are the rounds and spare rounds from mission_player. That literal is split in
    // pieces because a hex escape takes in all hex digits that follow it, so "\xBB30" would be
    // read as one character. The empty banner still sets the font texture twice, once for its
    // shadow and once for its text. The crosshair brackets add no texture word of their own.
    const Trace expected =
        concat({frame_start("FF0F0F0F"),
                {"world", "3d", "fog:off", "2d"},
                panel,
                {"tex:30",
                 "text:\xBB"
                 "30 \xBA"
                 "60",
                 "tex:30", "text:STATE", "tex:30", "text:FINE", "tex:30", "text:MP5"},
                {"tex:30", "tex:30"},  // the banner, empty while ready
                {"text:\xBD\xBE", "tex:-1", "line:FFFF0000", "tex:-1", "line:FFFF0000", "tex:-1",
                 "line:FFFF0000", "tex:-1", "line:FFFF0000"},
                {"3d", "clear:2", "view", "projection", "clear:2", "world", "tex:16", "mesh:11"},
                {"2d"},
                brightness0});
    EXPECT_EQ(trace(*f.list), expected);
}

TEST(ScreenOrder, MissionWithSkyNightFadesAndScope) {
    Fixture f;
    Game& g = *f.g;
    mission_player(g, WEAPON_PSG1);
    g.sky_number = 3;
    g.mission_index = 20;  // a night mission
    // The test rests on this entry of the mission table, so a change there stops it here with a
    // clear reason instead of a trace that differs by the night box.
    ASSERT_EQ(missions[20].night_flag[0], '1');
    g.state_counter = 100;
    g.mission_result = RESULT_SUCCESS;
    g.zoomed = 1;
    g.hud_mode = 2;
    step_and_draw(g, *f.list);
    const Trace t = trace(*f.list);
    // The fade alphas follow the counter: at 100 the fade-in has 255 - 100 = 155, which is 9B, and
    // the fade-out at 104 has 68, which is 104 itself. Both are drawn in the same frame because
    // the mission already has a result while its fade-in is still running.
    const Trace expected = concat({frame_start("FF0A141E"),
                                   {"fog:off", "world", "tex:35", "mesh:26", "3d", "clear:2", "fog:on"},
                                   {"world", "3d", "fog:off", "2d"},
                                   {"tex:-1", "fill:3C000014"},  // night
                                   {"tex:-1", "fill:9B000000"},  // fade-in at 100
                                   {"tex:-1", "fill:68000000"},  // fade-out at 104
                                   {"tex:10", "picture:FFFFFFFF"},
                                   {"tex:30", "tex:30"},
                                   {"tex:-1", "line:FF000000", "tex:-1", "line:FF000000", "tex:-1",
                                    "fill:3C000000", "tex:-1", "fill:3C000000"},
                                   {"2d"},
                                   brightness0});
    EXPECT_EQ(t, expected);
    // The counter goes from 100 to 106 in this single frame, so a test that sets it must not
    // expect to find the same value afterwards.
    EXPECT_EQ(g.state_counter, 106);
}

// Mode 2 drops the panel and the weapon view but keeps what the trace below lists. The order
// matters on screen: later draws cover earlier ones, so the flash lies over the banner, messages
// and crosshair.
TEST(Hud, ModeTwoLeavesBannerMessagesCrosshairAndFlash) {
    Fixture f;
    Game& g = *f.g;
    Human& h = mission_player(g, WEAPON_MP5);
    h.state = HUMAN_RELOADING;
    h.hit_from = 45;
    h.hp = 60;
    g.hud_mode = 2;
    add_message(g, 10, 10, 16, 16, "objective complete", 255, 255, 255);
    step_and_draw(g, *f.list);
    // The brackets follow the message without a texture word between them. They are still a word
    // of their own, because trace ends a run where the colour or the line changes.
    const Trace expected = {"tex:30",
                            "text:RELOADING",
                            "tex:30",
                            "text:RELOADING",  // banner
                            "tex:30",
                            "text:objective complete",  // messages
                            "text:\xBD\xBE",
                            "tex:-1",
                            "line:FFFF0000",
                            "tex:-1",
                            "line:FFFF0000",
                            "tex:-1",
                            "line:FFFF0000",
                            "tex:-1",
                            "line:FFFF0000",  // crosshair
                            "2d",
                            "tex:-1",
                            "fill:C8FF0000",  // flash
                            "2d"};
    EXPECT_EQ(screen_part(trace(*f.list)), expected);
    const auto runs = text_runs(*f.list);
    // Run 0 is the banner's shadow and run 1 its text. RELOADING has nine letters, each moving the
    // start 16 to the left of 320, which gives 176; the shadow starts 3 further right, at 179.
    EXPECT_EQ(runs[0].color, 0x78000000u);
    EXPECT_EQ(runs[0].x, 323.0f - 9 * 16.0f);
    EXPECT_EQ(runs[0].y, 303.0f);
    EXPECT_EQ(runs[1].color, 0xFFFFFFFFu);
    EXPECT_EQ(runs[1].x, 320.0f - 9 * 16.0f);
}

TEST(Hud, MinimalModeFrameInTheHealthColour) {
    Fixture f;
    Game& g = *f.g;
    Human& h = mission_player(g, WEAPON_M4);
    h.hp = 75;
    g.hud_mode = 1;
    step_and_draw(g, *f.list);
    const Trace t = screen_part(trace(*f.list));
    const std::string line = "line:A07FFF00";  // (160, trunc(25 x 5.1) = 127, 255, 0)
    // Four lines in the health colour, then the dark box, then the weapon's name. The comparison
    // is limited to this beginning, and the words after it are left open.
    const Trace head = {"tex:-1", line,     "tex:-1",        line,     "tex:-1", line, "tex:-1",
                        line,     "tex:-1", "fill:3C0A0A0A", "tex:30", "text:M4"};
    EXPECT_EQ(Trace(t.begin(), t.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(count_of(t, "view"), 0);  // no weapon view outside the full HUD
    const auto runs = text_runs(*f.list);
    EXPECT_EQ(find_text(runs, "M4")->x, 10.0f);
    EXPECT_EQ(find_text(runs, "M4")->h, 22.0f);
}

// On a wide picture the boxes may sit at the edges: the left box's glyphs, the right box's glyphs
// and the weapon view each follow their area, and the world and the rest of the HUD the centre.
TEST(Hud, BoxesNameTheirSideOfAWidePicture) {
    Fixture f;
    Game& g = *f.g;
    mission_player(g, WEAPON_M4);
    for (int mode : {0, 1}) {
        g.hud_mode = mode;
        // Only the drawing runs here, so no screens' step comes between the two modes.
        build_frame(g, *f.list);
        // The third argument makes trace keep the area changes, which it normally leaves out;
        // without them the words could not be sorted by side.
        const Trace t = trace(*f.list, nullptr, true);
        // The centre is assumed until the first area command. rfind with position 0 tests whether
        // a word starts with the prefix.
        std::string area = "area:0";
        std::vector<std::string> left, right;
        for (const std::string& w : t) {
            // An area word applies to what follows it, so it is remembered first and then dropped
            // by the filter on the next line. Area 1 is the left edge and area 2 the right one.
            if (w.rfind("area:", 0) == 0) area = w;
            if (w.rfind("text:", 0) != 0 && w.rfind("mesh:", 0) != 0 && w.rfind("fill:", 0) != 0) continue;
            if (area == "area:1") left.push_back(w);
            if (area == "area:2") right.push_back(w);
        }
        if (mode == 0) {
            EXPECT_EQ(left.size(), 7u) << "four panel rows, the rounds, STATE and the health word";
            EXPECT_NE(std::find(left.begin(), left.end(), "text:STATE"), left.end());
            EXPECT_NE(std::find(right.begin(), right.end(), "text:M4"), right.end());
            EXPECT_GE(std::count_if(right.begin(), right.end(),
                                    [](const std::string& w) { return w.rfind("mesh:", 0) == 0; }),
                      1)
                << "the weapon view";
        } else {
            // The minimal HUD is a single box at the left: its fill and the weapon's name, with
            // nothing at the right.
            EXPECT_EQ(left, (std::vector<std::string>{"fill:3C0A0A0A", "text:M4"}));
            EXPECT_TRUE(right.empty());
        }
        // Whatever follows the HUD (the messages, the crosshair, the brightness) is centred again.
        int last_area = -1;
        // Keeps the index of the last area change. If the HUD left its area set, the later draws
        // would move to that edge on a wide picture.
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].rfind("area:", 0) == 0) last_area = static_cast<int>(i);
        EXPECT_EQ(t[static_cast<size_t>(last_area)], "area:0");
    }
}

TEST(Hud, HealthColourAndWord) {
    struct Case {
        int hp;
        uint32_t colour;
        const char* word;
    };
    // Red rises by 5.1 for each point lost from 100 to 50, then green falls by the same step: 80
    // hp gives 20 x 5.1 = 102, or 66, and 40 hp gives green 40 x 5.1 = 204, or CC. Fractions are
    // cut off, and at 50 the red comes out as FE, not FF. Health above 100 or below 0 is held at
    // the ends. The word changes at 80, at 40 and at 0, so each limit is tested from both sides.
    const Case cases[] = {
        {150, 0xFF00FF00, "FINE"},   {100, 0xFF00FF00, "FINE"},   {99, 0xFF05FF00, "FINE"},
        {80, 0xFF66FF00, "FINE"},    {79, 0xFF6BFF00, "CAUTION"}, {50, 0xFFFEFF00, "CAUTION"},
        {49, 0xFFFFF900, "CAUTION"}, {40, 0xFFFFCC00, "CAUTION"}, {39, 0xFFFFC600, "DANGER"},
        {1, 0xFFFF0500, "DANGER"},   {0, 0xFFFF0000, "DEAD"},     {-20, 0xFFFF0000, "DEAD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(health_colour(c.hp, 255), c.colour) << c.hp;
        EXPECT_STREQ(health_word(c.hp), c.word) << c.hp;
    }
    // The second argument is passed through as the alpha: 160 is A0. The minimal HUD's frame uses
    // that value.
    EXPECT_EQ(health_colour(100, 160), 0xA000FF00u);
}

// The two bracket glyphs stand apart on the screen but share a colour and a line, so text_runs
// joins them into one run of two letters. One entry here is therefore one pair, and its first
// field points to the left bracket.
std::vector<TextRun> bracket_runs(const DrawList& list) {
    std::vector<TextRun> out;
    for (const TextRun& r : text_runs(list))
        if (r.text == "\xBD\xBE") out.push_back(r);
    return out;
}

TEST(Crosshair, BracketsOpenWithTheSpread) {
    struct Case {
        int move, shot, left, right;
    };
    // MP5: spread_min 2.
    const Case cases[] = {{0, 2, 305, 304}, {3, 5, 299, 310}, {0, 21, 286, 323}};
    for (const Case& c : cases) {
        Fixture f;
        Human& h = mission_player(*f.g, WEAPON_MP5);
        h.move_spread = static_cast<int8_t>(c.move);
        h.shot_spread = static_cast<int8_t>(c.shot);
        step_and_draw(*f.g, *f.list);
        const int first = bracket_runs(*f.list)[0].first;
        const DrawRect& left = f.list->commands[first].rect;
        const DrawRect& right = f.list->commands[first + 1].rect;
        EXPECT_EQ(left.glyph, 0xBD);
        EXPECT_EQ(left.x1, static_cast<float>(c.left));
        EXPECT_EQ(right.x1, static_cast<float>(c.right));
        EXPECT_EQ(left.y1, 225.0f);
        EXPECT_EQ(left.x2 - left.x1, 32.0f);
        EXPECT_EQ(left.color, 0x50FFFFFFu);
    }
}

// Compares the full colour with its alpha, so the minimal HUD's frame, drawn with alpha A0, is not
// counted as part of an opaque red crosshair.
int crosshair_lines(const DrawList& list, uint32_t colour) {
    int n = 0;
    for (int i = 0; i < list.count; i++)
        if (list.commands[i].op == DRAW_LINE && list.commands[i].line.color == colour) n++;
    return n;
}

TEST(Crosshair, ByScopeZoomAndMagazine) {
    struct Case {
        int weapon;
        int zoomed;
        int first_person;
        int brackets, red, black;
    };
    const Case cases[] = {
        {WEAPON_MP5, 0, 1, 1, 4, 0},  {WEAPON_NONE, 0, 1, 0, 0, 0},  // magazine 0
        {WEAPON_CASE, 0, 1, 0, 0, 0},                                // magazine 0
        {WEAPON_PSG1, 0, 1, 0, 0, 0},                                // sniper: nothing unless zoomed
        {WEAPON_PSG1, 1, 1, 0, 0, 2},                                // full-screen black cross
        {WEAPON_AUG, 0, 1, 1, 4, 0},   // low-power scope, not zoomed: the normal one
        {WEAPON_AUG, 1, 1, 0, 0, 4},   // zoomed: four black lines
        {WEAPON_PSG1, 1, 0, 0, 0, 0},  // third person: none
        {WEAPON_MP5, 0, 0, 0, 0, 0},   // third person: none
    };
    for (const Case& c : cases) {
        Fixture f;
        mission_player(*f.g, c.weapon);
        f.g->zoomed = c.zoomed;
        f.g->first_person = c.first_person;
        // Mode 2 removes the panel and keeps the crosshair, so what is counted below comes from
        // the crosshair alone.
        f.g->hud_mode = 2;
        step_and_draw(*f.g, *f.list);
        EXPECT_EQ(static_cast<int>(bracket_runs(*f.list).size()), c.brackets) << c.weapon << " " << c.zoomed;
        EXPECT_EQ(crosshair_lines(*f.list, 0xFFFF0000), c.red) << c.weapon << " " << c.zoomed;
        EXPECT_EQ(crosshair_lines(*f.list, 0xFF000000), c.black) << c.weapon << " " << c.zoomed;
        const bool scope_picture = count_of(trace(*f.list), "tex:10") == 1;
        // Holds for the rows of this table, where each zoomed weapon has a scope. A weapon without
        // one would need its own condition.
        EXPECT_EQ(scope_picture, c.zoomed == 1 && c.first_person == 1) << c.weapon;
    }
}

TEST(WeaponView, ReserveWeaponSmallAndTheSelectedOneTurning) {
    Fixture f;
    Game& g = *f.g;
    Human& h = mission_player(g, WEAPON_M4);
    h.weapon[0] = WEAPON_M92F;
    // The weapon turns by 2 degrees per frame, so 95 frames give the 190 used in the selected
    // weapon's matrix below.
    g.frame_count = 95;  // 190 degrees
    step_and_draw(g, *f.list);
    const Trace t = trace(*f.list);
    // The first "clear:2" belongs to the weapon view because this mission has no sky; with one,
    // the sky's own clear would come first.
    const int at = index_of(t, "clear:2");
    const Trace expected = {"clear:2", "view",    "projection", "world",  "tex:19",
                            "mesh:13", "clear:2", "world",      "tex:38", "mesh:29"};
    EXPECT_EQ(Trace(t.begin() + at, t.begin() + at + 10), expected);
    // The index above counts words, this one counts commands. They differ as soon as an area
    // change has been left out of the trace, so reading the list needs command_of.
    const int view = command_of(*f.list, "clear:2");
    const DrawMatrix& v = f.list->commands[view + 1].matrix;
    const Matrix look = matrix_look_at_lh({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    // DrawMatrix stores the 16 values row by row: i = 6 is row 1, column 2.
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(v.m[i], look.m[i / 4][i % 4]);
    const DrawMatrix& p = f.list->commands[view + 2].matrix;
    const Matrix proj = matrix_perspective_fov_lh(1.0471973f, 1.3333334f, 0.1f, 10.0f);
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(p.m[i], proj.m[i / 4][i % 4]);
    const Matrix reserve = mesh_world_matrix(1.5f, -1.3f, 2.5f, 0, HALF_PI_F, 0, 0.35f);
    const Matrix selected = mesh_world_matrix(1.1f, -1.2f, 2.5f, 0, 190 * DEG_TO_RAD, 0, 0.7f);
    // The world matrices are at +3 and +7, as in the expected words above: the reserve weapon from
    // slot 0 first at scale 0.35, then after another clear the selected one at 0.7.
    for (int i = 0; i < 16; i++) {
        EXPECT_FLOAT_EQ(f.list->commands[view + 3].matrix.m[i], reserve.m[i / 4][i % 4]);
        EXPECT_FLOAT_EQ(f.list->commands[view + 7].matrix.m[i], selected.m[i / 4][i % 4]);
    }
}

TEST(Projection, FieldOfViewByScope) {
    struct Case {
        int player;  // -1 none
        int weapon, zoomed, first_person;
        float degrees;
    };
    // The angle narrows when there is a player, in first person, zoomed and with a scoped weapon:
    // 15 degrees for the PSG1 and 30 for the AUG. Each of the other rows lacks one of these
    // conditions and stays at 65.
    const Case cases[] = {
        {-1, WEAPON_PSG1, 1, 1, 65}, {0, WEAPON_MP5, 1, 1, 65}, {0, WEAPON_PSG1, 0, 1, 65},
        {0, WEAPON_PSG1, 1, 1, 15},  {0, WEAPON_AUG, 1, 1, 30}, {0, WEAPON_PSG1, 1, 0, 65},
    };
    for (const Case& c : cases) {
        Fixture f;
        mission_player(*f.g, c.weapon);
        f.g->player_index = c.player;
        f.g->zoomed = c.zoomed;
        f.g->first_person = c.first_person;
        EXPECT_FLOAT_EQ(view_angle(*f.g), c.degrees * DEG_TO_RAD) << c.weapon;
        step_and_draw(*f.g, *f.list);
        const Matrix expected = matrix_perspective_fov_lh(c.degrees * DEG_TO_RAD, 1.3333334f, 0.1f, 80.0f);
        // A mission frame can hold two projections, the world's and later the weapon view's.
        // command_of returns the first, which is the world's.
        const DrawMatrix& m = f.list->commands[command_of(*f.list, "projection")].matrix;
        for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(m.m[i], expected.m[i / 4][i % 4]);
    }
}

TEST(Fog, MissionColourBySkyAndGreyElsewhere) {
    struct Case {
        int state, sky;
        uint32_t colour;
    };
    // In a mission, sky numbers 0 and 7 both fall back to the same grey. In the menu and the
    // opening the sky number has no effect on the fog.
    const Case cases[] = {{STATE_MISSION, 0, 0xFF0F0F0F}, {STATE_MISSION, 1, 0xFF3C5A50},
                          {STATE_MISSION, 4, 0xFF1E0A0A}, {STATE_MISSION, 7, 0xFF0F0F0F},
                          {STATE_MENU, 2, 0xFF0A0A0A},    {STATE_OPENING, 1, 0xFF0A0A0A}};
    for (const Case& c : cases) {
        Fixture f;
        f.g->game_state = c.state;
        f.g->sky_number = c.sky;
        step_and_draw(*f.g, *f.list);
        const DrawCommand& fog = f.list->commands[3];
        // Confirms the kind of command before its fog fields are read, so a change in the frame's
        // opening commands fails here and not as a wrong colour.
        ASSERT_EQ(fog.op, DRAW_SET_FOG);
        EXPECT_EQ(fog.fog.color, c.colour) << c.state << " " << c.sky;
        EXPECT_EQ(fog.fog.start, 5.0f);
        EXPECT_EQ(fog.fog.end, 70.0f);
    }
}

TEST(FrameStates, FixedEveryFrame) {
    Fixture f;
    step_and_draw(*f.g, *f.list);
    const DrawCommand& clear = f.list->commands[0];
    EXPECT_EQ(clear.clear.flags, CLEAR_TARGET | CLEAR_ZBUFFER);
    EXPECT_EQ(clear.clear.color, 0xFF0F0F0Fu);
    EXPECT_EQ(clear.clear.depth, 1.0f);
    const DrawStates& s = f.list->commands[1].states;
    EXPECT_EQ(s.depth_test, 1);
    EXPECT_EQ(s.depth_write, 1);
    EXPECT_EQ(s.cull, CULL_CCW);
    EXPECT_EQ(s.lighting, 0);
    EXPECT_EQ(s.alpha_blend, 1);
    EXPECT_EQ(s.src_blend, BLEND_SRC_ALPHA);
    // With this blend pair the alpha of a box is its strength, from 00 for no change to FF for
    // full cover. The fades, the night box and the brightness veil all work through it.
    EXPECT_EQ(s.dest_blend, BLEND_INV_SRC_ALPHA);
}

// Fills the humans, ground weapons, effects and messages to their array sizes to get a frame far
// heavier than the other tests draw. The loop writes the player's entry too, but with the values
// it already had.
TEST(BuildFrame, BusyMissionFitsTheList) {
    Fixture f;
    Game& g = *f.g;
    mission_player(g, WEAPON_MP5);
    g.sky_number = 1;
    for (int s = 0; s < 10; s++) g.texture_face_counts[s] = 10;
    for (int i = 0; i < MAX_HUMANS; i++) {
        g.humans[i].state = HUMAN_READY;
        g.humans[i].type = 2;
        g.humans[i].slot = 1;
        g.humans[i].weapon[1] = WEAPON_MP5;
    }
    for (GroundWeapon& w : g.ground_weapons) w.weapon = WEAPON_AK47;
    for (Effect& e : g.effects) e.lifetime = 10;
    for (int i = 0; i < MAX_MESSAGES; i++)
        add_message(g, 0, 0, 8, 8, "012345678901234567890123456789012345678901234567890123456789012", 1, 1,
                    1);
    g.first_person = 0;
    step_and_draw(g, *f.list);
    // No command may be dropped, and the count must stay under half the capacity, so the list
    // keeps room to spare before a real frame loses draws.
    EXPECT_EQ(f.list->dropped_commands, 0);
    EXPECT_LT(f.list->count, DRAW_LIST_CAPACITY / 2);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// The hit test and the drawing share one layout: inside every drawn row, at its first and last
// glyph, the cursor finds that row; inside each arrow's label, that arrow.
TEST(MenuLayout, ClicksFindWhatIsDrawnThere) {
    using namespace render_test;
    // Both ends of the scroll range and a place between them. At the ends one arrow label is not
    // drawn, so that arrow is not checked there; HiddenLabelsKeepTheirZones covers it.
    for (int scroll : {0, 7, MENU_SCROLL_MAX}) {
        Fixture f;
        f.g->game_state = STATE_MENU;
        f.g->state_counter = scroll;
        f.g->menu_fade = 300;
        f.g->mission_index = MENU_NOTHING;
        step_and_draw(*f.g, *f.list);
        const auto runs = text_runs(*f.list);
        int rows = 0;
        for (const TextRun& r : runs) {
            int expected = MENU_NOTHING;
            if (r.text == "<  UP  >") expected = MENU_UP;
            if (r.text == "< DOWN >") expected = MENU_DOWN;
            // A row is recognised by its text and by starting at the menu's left edge, so the same
            // text drawn elsewhere is not taken for a row.
            for (int m = 0; m < MISSION_COUNT; ++m)
                if (r.text == missions[m].menu_name && r.x == static_cast<float>(MENU_LEFT)) expected = m;
            if (expected == MENU_NOTHING) continue;  // the version and the messages
            const int y = static_cast<int>(r.y + r.h / 2);
            const int first = static_cast<int>(r.x) + 1;
            // A run's w is the width of its first glyph, so the full width is w times the number
            // of letters. A five-letter name with glyphs of 20 ends at r.x + 100, which puts this
            // point at r.x + 99, just inside the last letter.
            const int last = static_cast<int>(r.x + r.w * static_cast<float>(r.text.size())) - 1;
            EXPECT_EQ(menu_hit_test(scroll, first, y), expected) << r.text << " at scroll " << scroll;
            // Missions are numbered from 0 and the arrows are negative, so only rows get the width
            // checks.
            if (expected >= 0) {
                EXPECT_EQ(menu_hit_test(scroll, last, y), expected) << r.text << " at scroll " << scroll;
                // One unit past the end of the name must no longer hit it: a row is as wide as its
                // text, not as wide as the list.
                EXPECT_NE(menu_hit_test(scroll, last + 2, y), expected) << r.text << " at scroll " << scroll;
                ++rows;
            }
        }
        // Without this count the test would pass even if no drawn text had been recognised as a
        // row.
        EXPECT_EQ(rows, MENU_ROWS) << scroll;
    }
}

}  // namespace
}  // namespace korvane
