// Smooth motion draws from its own copy of the game. At the current step that copy must draw
// exactly what the game itself draws, on every screen: anything the copy leaves behind shows
// as a screen that is right in classic motion and wrong in smooth motion.
#include "game/render/smooth_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/virtual_keys.h"
#include "game/mission/mission_tables.h"
#include "game/render/build_frame.h"
#include "game/render/draw_list.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "render_test_util.h"
#include "tests/game/mission/mission_fixture.h"

namespace korvane {
namespace {

using render_test::trace;

constexpr int MISSION = 5;

// A game driven through every screen by its own steps, each step handed to a smooth view as the
// smooth loop hands it.
struct Driven {
    test::MissionFixture f;
    Game& g = f.g();
    SmoothView smooth;
    InputRecord input;

    Driven() {
        std::vector<int> rows = {OPENING_MISSION, MISSION, MISSION + 1};
        for (int d = 0; d < DEMO_MISSION_COUNT; ++d) rows.push_back(FIRST_DEMO_MISSION + d);
        for (int row : rows) {
            f.write_briefing(row, "a\r\n!\r\n0\r\nGo.\r\n");
            // The player and an enemy far off, so a mission runs on until told otherwise.
            f.write_mission(row, {test::file_point(0, 0, 0, 0, POINT_HUMAN, 100, 100, 0),
                                  test::file_point(400, 0, 400, 0, POINT_HUMAN, 101, 100, 1),
                                  test::file_point(0, 0, 0, 0, 4, 2, 0, 100),
                                  test::file_point(0, 0, 0, 0, 4, 2, 1, 101)});
        }
        input.cursor_x = 10;
        input.cursor_y = 10;
        start_opening(g, 7);
    }
    // One step with these keys down (fresh presses when the step before had them up).
    void step(std::initializer_list<int> keys) {
        std::memset(input.keys, 0, sizeof input.keys);
        for (int k : keys) input.keys[k & 0xFF] = 0x80;
        game_step(g, input);
        smooth.after_step(g);
    }
};

// Every field a command carries, floats to the bit; a block face slot by what it points at (the
// copy's own vertices, which must hold the same), never by the address.
std::string describe(const DrawCommand& c) {
    std::string out = std::to_string(c.op);
    auto add = [&out](auto... v) { ((out += " " + std::to_string(v)), ...); };
    auto bits = [&out](auto... f) {
        for (float v : {static_cast<float>(f)...}) {
            uint32_t b = 0;
            std::memcpy(&b, &v, sizeof b);
            out += " " + std::to_string(b);
        }
    };
    switch (c.op) {
        case DRAW_CLEAR:
            add(c.clear.flags, c.clear.color);
            bits(c.clear.depth);
            break;
        case DRAW_SET_STATES:
            add(c.states.depth_test, c.states.depth_write, c.states.cull, c.states.lighting,
                c.states.alpha_blend, c.states.src_blend, c.states.dest_blend, c.states.linear_filter);
            break;
        case DRAW_SET_FOG_ENABLE:
            add(c.enable);
            break;
        case DRAW_SET_FOG:
            add(c.fog.color);
            bits(c.fog.start, c.fog.end);
            break;
        case DRAW_SET_PROJECTION:
        case DRAW_SET_VIEW:
        case DRAW_SET_WORLD:
            for (float v : c.matrix.m) bits(v);
            break;
        case DRAW_SET_TEXTURE:
            add(c.texture);
            break;
        case DRAW_SET_VERTEX_FORMAT:
            add(c.format);
            break;
        case DRAW_MESH:
            add(c.mesh.mesh);
            break;
        case DRAW_MAP_SLOT:
            add(c.map.slot, c.map.first_vertex, c.map.vertex_count, c.map.generation);
            for (int i = 0; i < c.map.vertex_count; ++i) {
                const BlockVertex& v = c.map.vertices[i];
                bits(v.x, v.y, v.z, v.u, v.v);
                add(v.color);
            }
            break;
        case DRAW_EFFECT_QUAD:
            bits(c.effect.size);
            add(c.effect.color);
            break;
        case DRAW_RECT:
            bits(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2, c.rect.u1, c.rect.v1, c.rect.u2, c.rect.v2);
            add(c.rect.color, c.rect.kind, c.rect.glyph);
            break;
        case DRAW_LINE:
            bits(c.line.x1, c.line.y1, c.line.x2, c.line.y2);
            add(c.line.color);
            break;
        case DRAW_FONT_TEXT:
            bits(c.text.x, c.text.y);
            add(c.text.color, c.text.font, c.text.offset, c.text.length);
            break;
        case DRAW_SET_AREA:
            add(c.area);
            break;
        default:
            break;
    }
    return out;
}

// The game's own list and the smooth view's at the current step, command for command.
void expect_same_picture(Driven& d, const std::string& what) {
    auto own = std::make_unique<DrawList>();
    auto seen = std::make_unique<DrawList>();
    build_frame(d.g, *own);
    build_frame(d.smooth.at(d.g, 1.0f, 0.0f, 0.0f), *seen);
    const std::vector<std::string> a = trace(*own), b = trace(*seen);
    size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first]) ++first;
    ASSERT_EQ(a.size(), b.size()) << what << ": first difference at word " << first << ": "
                                  << (first < a.size() ? a[first] : "(end)") << " against "
                                  << (first < b.size() ? b[first] : "(end)");
    ASSERT_EQ(first, a.size()) << what << ": word " << first << ": " << a[first] << " against " << b[first];
    ASSERT_EQ(own->count, seen->count) << what;
    for (int i = 0; i < own->count; ++i)
        ASSERT_EQ(describe(own->commands[i]), describe(seen->commands[i])) << what << ": command " << i;
    ASSERT_EQ(own->text_used, seen->text_used) << what;
    EXPECT_EQ(std::string(own->text, static_cast<size_t>(own->text_used)),
              std::string(seen->text, static_cast<size_t>(seen->text_used)))
        << what;
    EXPECT_EQ(own->gamma_exponent, seen->gamma_exponent) << what;
}

// Steps `n` times with the keys and compares after each.
void run(Driven& d, int n, std::initializer_list<int> keys, const std::string& what) {
    for (int i = 0; i < n; ++i) {
        d.step(keys);
        expect_same_picture(d, what + ", step " + std::to_string(i));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(SmoothViewScreens, EveryScreenIsDrawnAsTheGameDrawsIt) {
    Driven d;
    run(d, 70, {}, "the opening");
    d.step({VK_RETURN});
    ASSERT_EQ(d.g.game_state, STATE_MENU);
    run(d, 40, {}, "the menu fading in");
    for (int i = 0; i <= MISSION; ++i) {
        d.step({VK_DOWN});
        d.step({});
    }
    expect_same_picture(d, "the menu, a row chosen with the keys");
    d.step({VK_RETURN});
    ASSERT_EQ(d.g.game_state, STATE_BRIEFING);
    run(d, 3, {}, "the briefing");
    d.step({VK_LBUTTON});
    ASSERT_EQ(d.g.game_state, STATE_MISSION);
    run(d, 40, {}, "the mission fading in, the full HUD");
    d.g.hud_mode = 1;
    run(d, 2, {}, "the small HUD");
    d.g.hud_mode = 0;
    d.g.first_person = 0;
    run(d, 2, {}, "third person");
    d.g.first_person = 1;
    const int map_key = d.g.ext_settings.get(EXT_MAP_KEY);
    ASSERT_GT(map_key, 0);
    run(d, 3, {map_key}, "the map");
    d.step({});

    // A result, and a tally to show on its results line.
    d.g.tally.frames = 240;
    d.g.tally.shots = 11;
    d.g.tally.hits = 7;
    d.g.tally.kills = 2;
    d.g.mission_result = RESULT_SUCCESS;
    run(d, 100, {}, "the result and its results line");
    ASSERT_EQ(d.g.game_state, STATE_MISSION);
    auto list = std::make_unique<DrawList>();
    build_frame(d.g, *list);
    const std::vector<render_test::TextRun> runs = render_test::text_runs(*list);
    EXPECT_NE(render_test::find_text(runs, "TIME 0:07  SHOTS 11  HITS 7  KILLS 2"), nullptr)
        << "the results line was among the screens";
}

}  // namespace
}  // namespace korvane
