#include "game/render/mission_extras.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/ext_settings.h"
#include "game/math/vec3.h"
#include "game/mission/mission_tables.h"
#include "game/render/draw_2d.h"
#include "game/render/draw_list.h"
#include "game/render/hud_marks.h"
#include "game/render/pickup_hint.h"
#include "game/render/resources.h"
#include "game/shell/game.h"
#include "game/world/mission_tally.h"

namespace korvane {

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
// The map's square, with its panel's 8-pixel margin round it and the 16-pixel title above the
// panel, fits the 480 rows with room to spare: the title starts 22 rows down.
constexpr float MAP_SIZE = 400.0f;
constexpr float MAP_TOP = 50.0f;
constexpr float MAP_TITLE_ABOVE = 28.0f;  // from the title's top to the square's
// Blocks whose bottom is this high stand over the player's head: roofs and ceilings, drawn
// faintly so the rooms under them show, as the briefing pictures do.
constexpr float OVERHEAD = 2.5f;
// Floor tints per block texture, lightened with height (the briefing pictures' palette).
constexpr int SLOT_TINTS[10][3] = {{150, 140, 120}, {120, 130, 150}, {140, 120, 110}, {110, 140, 120},
                                   {150, 130, 150}, {130, 150, 140}, {150, 150, 110}, {120, 120, 120},
                                   {110, 130, 140}, {140, 110, 130}};

// The map is laid out in world units, where humans and points are: a block's corners are in the
// block file's map units, ten to a world unit.
constexpr float WORLD_PER_MAP_UNIT = 0.1f;

float top_of(const Block& b) {
    float t = b.corner_y[0];
    for (float y : b.corner_y) t = y > t ? y : t;
    return t * WORLD_PER_MAP_UNIT;
}
float bottom_of(const Block& b) {
    float t = b.corner_y[0];
    for (float y : b.corner_y) t = y < t ? y : t;
    return t * WORLD_PER_MAP_UNIT;
}

// A block's extent from above, in world units.
struct Extent {
    float x1, x2, z1, z2;
};
Extent extent_of(const Block& b) {
    Extent e{b.corner_x[0], b.corner_x[0], b.corner_z[0], b.corner_z[0]};
    for (int c = 1; c < 8; ++c) {
        e.x1 = b.corner_x[c] < e.x1 ? b.corner_x[c] : e.x1;
        e.x2 = b.corner_x[c] > e.x2 ? b.corner_x[c] : e.x2;
        e.z1 = b.corner_z[c] < e.z1 ? b.corner_z[c] : e.z1;
        e.z2 = b.corner_z[c] > e.z2 ? b.corner_z[c] : e.z2;
    }
    return {e.x1 * WORLD_PER_MAP_UNIT, e.x2 * WORLD_PER_MAP_UNIT, e.z1 * WORLD_PER_MAP_UNIT,
            e.z2 * WORLD_PER_MAP_UNIT};
}

// Gives -1 when there is no valid player slot; enemies_left then counts the living of every team
// other than -1.
int player_team(const Game& g) {
    return g.player_index >= 0 && g.player_index < MAX_HUMANS ? g.humans[g.player_index].team : -1;
}

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a plain char above 127 may become.
void to_upper(char* s) {
    for (; *s != '\0'; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

void draw_mission_line(const Game& g, DrawList& list) {
    char kind[48];
    mission_kind(g.mission_index, kind, sizeof kind);
    char line[80];
    if (extermination_mission(g.mission_index)) {
        std::snprintf(line, sizeof line, "%s  ENEMIES LEFT %d", kind, enemies_left(g));
    } else {
        std::snprintf(line, sizeof line, "%s", kind);
    }
    // Raised only after formatting: extermination_mission matches the lower-case kind, while the
    // line is shown in capitals.
    to_upper(line);
    draw_text(list, line, TEX_GLYPHS, 12, 12, 12, 14, 0xC8FFFFFF);
}

void draw_results_line(const Game& g, DrawList& list) {
    char line[96];
    tally_text(g, line, sizeof line);
    draw_text_centred(list, line, TEX_GLYPHS, 0, 640, 318, 14, 18, WHITE);
    // Failure is tested before this flag is used, so losing the last mission still offers another
    // try.
    const bool last = g.mission_index >= PLAYABLE_MISSION_COUNT - 1;
    const char* hint = g.mission_result == RESULT_FAILURE ? "ENTER - TRY AGAIN"
                       : last                             ? "ENTER - MENU"
                                                          : "ENTER - NEXT MISSION";
    draw_text_centred(list, hint, TEX_GLYPHS, 0, 640, 350, 12, 14, 0xFFC8C8C8);
}

// A square marker of half-size s round (x, y), in outline.
void outline(DrawList& list, float x, float y, float s, uint32_t c) {
    draw_line(list, x - s, y - s, x + s, y - s, c);
    draw_line(list, x + s, y - s, x + s, y + s, c);
    draw_line(list, x + s, y + s, x - s, y + s, c);
    draw_line(list, x - s, y + s, x - s, y - s, c);
}

// The human or small object a step's point placed, as the objectives find it; -1 for none.
int record_of(const Game& g, int point, int table_size) {
    if (!point_index_valid(g, point)) return -1;
    const int index = g.points[point].point_id;
    return index < table_size ? index : -1;
}

// Draws by the kind of step: a green square for a place to reach, a red crossed square for a
// human, a violet one for an object. Other kinds of step draw nothing.
void draw_objective(const Game& g, DrawList& list, const MapFrame& f, const Point& step) {
    if (step.point_type == POINT_STEP_ARRIVAL) {
        // The spot to reach, as large as the 2.5 units the step allows.
        const float r = 2.5f * f.scale;
        // Never smaller than 4 pixels to each side: a map 400 units wide has scale 1.1, which
        // would give only 2.75.
        outline(list, f.screen_x(step.pos.x), f.screen_y(step.pos.z), r > 4 ? r : 4, 0xFF5AFF5A);
    } else if (step.point_type == POINT_STEP_TARGET_DEAD) {
        const int h = record_of(g, step.param1, MAX_HUMANS);
        if (h < 0 || g.humans[h].state == HUMAN_FREE) return;
        const float x = f.screen_x(g.humans[h].pos.x), y = f.screen_y(g.humans[h].pos.z);
        draw_line(list, x - 6, y - 6, x + 6, y + 6, 0xFFFF3C3C);
        draw_line(list, x - 6, y + 6, x + 6, y - 6, 0xFFFF3C3C);
        outline(list, x, y, 7, 0xFFFF3C3C);
    } else if (step.point_type == POINT_STEP_OBJECT_DESTROYED) {
        const int o = record_of(g, step.param1, MAX_SMALL_OBJECTS);
        if (o < 0) return;
        outline(list, f.screen_x(g.small_objects[o].pos.x), f.screen_y(g.small_objects[o].pos.z), 6,
                0xFFFF78FF);
    }
}

}  // namespace

void draw_mission_map(const Game& g, DrawList& list) {
    const MapFrame f = mission_map_frame(g);
    fill_rect(list, f.x0 - 8, f.y0 - 8, f.x0 + f.size + 8, f.y0 + f.size + 8, 18, 20, 24, 245);

    // The blocks from the lowest top to the highest, so what is above covers what is below.
    int order[MAX_BLOCKS];
    float tops[MAX_BLOCKS];
    int n = 0;
    float lowest = 0, highest = 1;
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (g.blocks[i].in_use == 0) continue;
        const float t = top_of(g.blocks[i]);
        int k = n++;
        while (k > 0 && tops[k - 1] > t) {
            order[k] = order[k - 1];
            tops[k] = tops[k - 1];
            --k;
        }
        order[k] = i;
        tops[k] = t;
    }
    if (n > 0) {
        lowest = tops[0];
        highest = tops[n - 1] > lowest + 1 ? tops[n - 1] : lowest + 1;
    }
    for (int k = 0; k < n; ++k) {
        const Block& b = g.blocks[order[k]];
        const Extent e = extent_of(b);
        const int slot = b.face_texture[0] >= 0 && b.face_texture[0] < 10 ? b.face_texture[0] : 7;
        const float light = 0.35f + 0.75f * (tops[k] - lowest) / (highest - lowest);
        auto tint = [&](int c) {
            const float v = static_cast<float>(SLOT_TINTS[slot][c]) * light;
            return static_cast<int>(v > 255.0f ? 255.0f : v);
        };
        const bool overhead = bottom_of(b) >= OVERHEAD;
        const float sx1 = f.screen_x(e.x1), sx2 = f.screen_x(e.x2), sy1 = f.screen_y(e.z2),
                    sy2 = f.screen_y(e.z1);
        if (!overhead) fill_rect(list, sx1 - 1, sy1 - 1, sx2 + 1, sy2 + 1, 0, 0, 0, 115);
        fill_rect(list, sx1, sy1, sx2, sy2, tint(0), tint(1), tint(2), overhead ? 46 : 255);
    }

    for (int chain : g.objective_chains)
        if (point_index_valid(g, chain)) draw_objective(g, list, f, g.points[chain]);

    // The player: a white square and a line along the facing.
    if (g.player_index >= 0 && g.player_index < MAX_HUMANS && g.humans[g.player_index].state != HUMAN_FREE) {
        const Human& h = g.humans[g.player_index];
        const float x = f.screen_x(h.pos.x), y = f.screen_y(h.pos.z);
        fill_rect(list, x - 3, y - 3, x + 3, y + 3, 255, 255, 255, 255);
        draw_line(list, x, y, x + 14 * float_sin(h.yaw), y - 14 * float_cos(h.yaw), WHITE);
    }
    draw_text_centred(list, "MAP", TEX_GLYPHS, 0, 640, f.y0 - MAP_TITLE_ABOVE, 14, 16, WHITE);
}

float MapFrame::screen_x(float x) const {
    return x0 + (x - min_x) * scale;
}
// min_z lies on the bottom edge. With y0 = 20, size 440, scale 4.4 and min_z = 0, a z of 100 gives
// 460 - 440 = 20, the top edge.
float MapFrame::screen_y(float z) const {
    return y0 + size - (z - min_z) * scale;
}

MapFrame mission_map_frame(const Game& g) {
    MapFrame f;
    float x1 = 0, x2 = 0, z1 = 0, z2 = 0;
    bool any = false;
    for (const Block& b : g.blocks) {
        if (b.in_use == 0) continue;
        const Extent e = extent_of(b);
        if (!any) {
            x1 = e.x1;
            x2 = e.x2;
            z1 = e.z1;
            z2 = e.z2;
            any = true;
        }
        x1 = e.x1 < x1 ? e.x1 : x1;
        x2 = e.x2 > x2 ? e.x2 : x2;
        z1 = e.z1 < z1 ? e.z1 : z1;
        z2 = e.z2 > z2 ? e.z2 : z2;
    }
    const float w = x2 - x1, d = z2 - z1;
    const float side = w > d ? w : d;
    f.size = MAP_SIZE;
    f.x0 = 320.0f - MAP_SIZE / 2;
    f.y0 = MAP_TOP;
    // A map of no extent (or of no number at all) is a point in the middle.
    f.scale = side > 0.01f && side < 1.0e6f ? MAP_SIZE / side : 1.0f;
    // Centred: the shorter side gets equal margins.
    f.min_x = x1 - (side - w) / 2;
    f.min_z = z1 - (side - d) / 2;
    return f;
}

// With any room at all, out ends up terminated, and empty for a mission number out of range or a
// title without lower-case letters. A title such as "BASE extermination 2" gives "extermination".
void mission_kind(int mission, char* out, int out_size) {
    if (out_size <= 0) return;
    out[0] = '\0';
    if (mission < 0 || mission >= MISSION_COUNT) return;
    const char* t = missions[mission].title;
    // The place is in capitals; the kind starts at the first lower-case letter.
    while (*t != '\0' && !std::islower(static_cast<unsigned char>(*t))) ++t;
    std::snprintf(out, static_cast<size_t>(out_size), "%s", t);
    int n = static_cast<int>(std::strlen(out));
    // Works back from the end, so only a trailing number and the spaces round it go; digits inside
    // the kind stay.
    while (n > 0 && (std::isdigit(static_cast<unsigned char>(out[n - 1])) || out[n - 1] == ' '))
        out[--n] = '\0';
}

// The whole kind has to match, in lower case; a title with further words after "extermination"
// does not count.
bool extermination_mission(int mission) {
    char kind[48];
    mission_kind(mission, kind, sizeof kind);
    return std::strcmp(kind, "extermination") == 0;
}

int enemies_left(const Game& g) {
    const int team = player_team(g);
    int n = 0;
    for (const Human& h : g.humans)
        if (h.state != HUMAN_FREE && h.state != HUMAN_DEAD && h.team != team) ++n;
    return n;
}

void draw_mission_extras(const Game& g, DrawList& list) {
    const bool line = g.ext_settings.on(EXT_HUD_MISSION_LINE);
    const bool mark = g.ext_settings.on(EXT_HUD_HIT_MARK) && hit_mark_alpha(g.hit_mark.age) > 0;
    char hint_text[96];
    const bool hint = g.ext_settings.on(EXT_HUD_PICKUP_HINT) && pickup_hint(g, hint_text, sizeof hint_text);
    const bool result = (g.mission_result == RESULT_SUCCESS || g.mission_result == RESULT_FAILURE) &&
                        g.ext_settings.get(EXT_RESULTS) == 0;
    const int map_key = g.ext_settings.get(EXT_MAP_KEY);
    const bool map = map_key != 0 && key_down(g, map_key);
    // Nothing to add: the frame stays exactly the one the game always drew.
    if (!line && !mark && !hint && !result && !map) return;
    list.set_vertex_format(VERTEX_2D);
    if (line) draw_mission_line(g, list);
    if (mark) draw_hit_mark(g, list);
    if (hint) draw_pickup_hint(list, hint_text);
    if (result) draw_results_line(g, list);
    if (map) draw_mission_map(g, list);
}

}  // namespace korvane
