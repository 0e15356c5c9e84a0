#include "game/render/build_frame.h"

#include "game/render/camera.h"
#include "game/render/draw_list.h"
#include "game/render/screens.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

// Fog colour by sky number (red, green, blue); skies without an entry use the first.
constexpr uint8_t fog_colours[5][3] = {{15, 15, 15}, {60, 90, 80}, {25, 25, 30}, {10, 20, 30}, {30, 10, 10}};

uint32_t fog_colour(const Game& g) {
    if (g.game_state != STATE_MISSION) return 0xFF0A0A0A;
    const int n = g.sky_number >= 0 && g.sky_number < 5 ? g.sky_number : 0;
    return 0xFF000000u | (static_cast<uint32_t>(fog_colours[n][0]) << 16) |
           (static_cast<uint32_t>(fog_colours[n][1]) << 8) | fog_colours[n][2];
}

constexpr DrawStates FRAME_STATES = {
    1,                    // depth test
    1,                    // depth write
    CULL_CCW,             //
    0,                    // no lighting
    1,                    // alpha blending
    BLEND_SRC_ALPHA,      //
    BLEND_INV_SRC_ALPHA,  //
    1,                    // linear filtering
};

}  // namespace

void build_frame(const Game& g, DrawList& list) {
    list.begin();
    list.clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF0F0F0F, 1.0f);
    list.set_states(FRAME_STATES);
    list.set_fog_enable(true);
    list.set_fog(fog_colour(g), 5.0f, 70.0f);

    list.set_projection(to_draw(projection_matrix(g)));
    list.set_vertex_format(VERTEX_3D);
    set_view(g, list);

    draw_screen(g, list);
}

}  // namespace korvane
