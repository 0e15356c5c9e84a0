/*
 * Builds the whole picture for the current game state through the draw list. draw_screen picks one
 * of four state functions and then applies brightness over whatever was drawn. The states with a
 * 3D scene draw it between begin_world and end_world, then switch to the 2D vertex format for
 * fades, panels and text, so later calls cover earlier ones. Vertex format, fog, area and current
 * texture stay set in the list between calls, so each helper depends on what ran before it. The
 * game is taken as const: counters and overlay values are read here, never advanced.
 */
#include "game/render/screens.h"

#include <cstdio>
#include <cstring>

#include "game/human/held_weapon.h"
#include "game/human/human_tables.h"
#include "game/mission/mission_tables.h"
#include "game/render/camera.h"
#include "game/render/draw_2d.h"
#include "game/render/draw_list.h"
#include "game/render/hud_marks.h"
#include "game/render/menu_layout.h"
#include "game/render/messages.h"
#include "game/render/mission_extras.h"
#include "game/render/resources.h"
#include "game/render/world_draw.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

// Packed colours hold alpha in the top byte, then red, green and blue, so this is opaque white and
// 0x78141414 is a dark grey at alpha 120.
constexpr uint32_t WHITE = 0xFFFFFFFF;

// The inside of the HUD's weapon box (its three glyph rows from (385, 382), 32 pixels a glyph):
// right of its left line, below the name bar's line, left of its right line, above its bottom.
constexpr float WEAPON_BOX_X1 = 391, WEAPON_BOX_Y1 = 410, WEAPON_BOX_X2 = 634, WEAPON_BOX_Y2 = 473;

// Gives null for an index outside the table, so callers can leave out a menu row, a title or the
// night tint instead of reading past the ends.
const Mission* mission_row(int index) {
    if (index < 0 || index >= MISSION_COUNT) return nullptr;
    return &missions[index];
}

// Covers the 640 by 480 layout. At alpha 0 it leaves the picture unchanged, so fades can pass
// their computed alpha directly.
void fill_screen(DrawList& list, int r, int g, int b, int a) {
    fill_rect(list, 0, 0, 640, 480, r, g, b, a);
}

// The world goes first, then the black bars, the fade and the messages in 2D. The messages come
// after the fade so that they stay readable while the picture is black.
void draw_opening(const Game& g, DrawList& list) {
    draw_sky(g, list);  // fog stays off for the rest of the opening
    list.begin_world();
    draw_map(g, list);
    draw_humans(g, list);
    draw_bullets(g, list);
    draw_ground_weapons(g, list);
    list.set_vertex_format(VERTEX_3D);
    draw_effects(g, list);
    list.end_world();
    list.set_vertex_format(VERTEX_2D);

    // Black bars 40 pixels high at the top and bottom leave a picture 400 pixels high between
    // them.
    fill_rect(list, 0, 0, 640, 40, 0, 0, 0, 255);
    fill_rect(list, 0, 440, 640, 480, 0, 0, 0, 255);

    const int c = g.state_counter;
    // Fades in from black over the first 64 counts: alpha is 255 at 0, 127 at 32 and 3 at 63, and
    // nothing is drawn from 64 on.
    if (c < 64) fill_screen(list, 0, 0, 0, 255 - 4 * c);
    // Fades out over 128 counts: alpha is 0 at 372, 128 at 436 and 254 at 499. The next line then
    // holds full black from 500, where this formula would go past 255.
    if (c >= 372 && c < 500) fill_screen(list, 0, 0, 0, 2 * (c - 372));
    if (c >= 500) fill_screen(list, 0, 0, 0, 255);

    draw_messages(g, list);
}

// The map and humans form a live backdrop under the menu. No sky is drawn here, and fog is
// switched off before the 2D part so that it can't tint the panels and text.
void draw_menu(const Game& g, DrawList& list) {
    list.begin_world();
    draw_map(g, list);
    draw_humans(g, list);
    list.end_world();
    list.set_fog_enable(false);
    list.set_vertex_format(VERTEX_2D);
    const int x = g.cursor_x, y = g.cursor_y;

    fill_rect(list, MENU_LEFT, MENU_UP_TOP, 640, MENU_PANEL_BOTTOM, 10, 30, 20, 100);

    // The row to light is worked out once as a mission index, not a screen row, so it is compared
    // with m below and still matches when the list is scrolled.
    const int lit = menu_highlight(g.menu_keys, g.mission_index);
    for (int i = 0; i < MENU_ROWS; i++) {
        // In the menu, state_counter is the scroll position, the mission shown in the top row. At
        // 3, row 0 shows mission 3 and row 2 shows mission 5.
        const int m = g.state_counter + i;
        const Mission* row = mission_row(m);
        if (row == nullptr) continue;
        draw_text(list, row->menu_name, TEX_GLYPHS, MENU_LEFT, static_cast<float>(menu_row_top(i)),
                  MENU_GLYPH_W, MENU_ROW_H, m == lit ? 0xFFFF0000 : 0xFFFF00FF);
    }
    // The arrows' labels hide at the ends of the list; their click zones stay.
    if (g.state_counter != 0)
        draw_text(list, "<  UP  >", TEX_GLYPHS, MENU_LEFT, MENU_UP_TOP, MENU_ARROW_GLYPH, MENU_ARROW_GLYPH,
                  g.mission_index == MENU_UP ? 0xFFFFFF00 : WHITE);
    if (g.state_counter != MENU_SCROLL_MAX)
        draw_text(list, "< DOWN >", TEX_GLYPHS, MENU_LEFT, MENU_DOWN_TOP, MENU_ARROW_GLYPH, MENU_ARROW_GLYPH,
                  g.mission_index == MENU_DOWN ? 0xFFFFFF00 : WHITE);

    // The dark copy goes first, two pixels right and down, so that the white text drawn next has a
    // shadow beneath it.
    draw_text(list, "0.90", TEX_GLYPHS, 522, 76, 20, 20, 0x78141414);
    draw_text(list, "0.90", TEX_GLYPHS, 520, 74, 20, 20, WHITE);

    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The cursor is a pair of full-length red lines crossing at the mouse position, each with a
    // fainter band three pixels wide around it. It comes after the rows and arrows so that it
    // stays visible over them.
    draw_line(list, 0, fy, 640, fy, 0xC8FF0000);
    draw_line(list, fx, 0, fx, 480, 0xC8FF0000);
    fill_rect(list, fx - 1, 0, fx + 2, 480, 255, 0, 0, 60);
    fill_rect(list, 0, fy - 1, 640, fy + 2, 255, 0, 0, 60);

    draw_picture(list, 20, 20, 500, 100, 255, TEX_TITLE);

    if (g.screen_overlay.fade_in) fill_screen(list, 0, 0, 0, g.screen_overlay.fade_in_alpha);

    draw_messages(g, list);
}

// A 2D page only: the title picture at low alpha, darkened by a nearly opaque black panel, with
// the text and pictures on top.
void draw_briefing(const Game& g, DrawList& list) {
    list.set_fog_enable(false);
    list.set_vertex_format(VERTEX_2D);

    draw_picture(list, 0, 0, 640, 480, 80, TEX_TITLE);
    fill_rect(list, 10, 10, 630, 470, 0, 0, 0, 200);

    // The heading pulses once every 25 frames.
    draw_text_centred(list, "BRIEFING", TEX_GLYPHS, 0, 640, 30, 60, 40,
                      argb(255 - 8 * (g.frame_count % 25), 240, 220, 20));
    if (const Mission* row = mission_row(g.mission_index))
        draw_text_centred(list, row->title, TEX_GLYPHS, 0, 640, 90, 18, 24, 0xFFFF6414);
    draw_text(list, "LEFT CLICK TO BEGIN", TEX_GLYPHS, 250, 420, 18, 24, 0xFFFAFAFA);

    // It may run over several lines: the font breaks only at the text's own line ends. The copy
    // makes sure it is terminated within its buffer.
    char text[BRIEFING_TEXT_SIZE];
    // Copies the full buffer size whatever the text's length, so g.briefing_text must be at least
    // BRIEFING_TEXT_SIZE bytes long.
    std::memcpy(text, g.briefing_text, sizeof(text));
    text[sizeof(text) - 1] = '\0';
    draw_font_text(list, text, 240, 180, WHITE, 0);

    // In the briefing, state_counter selects the layout: 1 stacks two pictures down the left side,
    // and other values show just the first, centred between those two positions.
    if (g.state_counter == 1) {
        draw_picture(list, 50, 130, 200, 280, 240, TEX_BRIEFING_1);
        draw_picture(list, 50, 300, 200, 450, 240, TEX_BRIEFING_2);
    } else {
        draw_picture(list, 50, 180, 200, 330, 240, TEX_BRIEFING_1);
    }

    draw_messages(g, list);
}

// Draws the frames first and the values over them. The area is switched for each box and must be
// back at AREA_WORLD on return, or later 2D drawing would be placed with the right box.
void draw_hud_full(DrawList& list, const Human& h, bool health_bar) {
    struct PanelRow {
        int x, y;
        const char* glyphs;
    };
    static constexpr PanelRow panel[] = {
        {15, 375, "\xB3\xB4\xB4\xB4\xB4\xB4\xB4\xB5"},     {15, 407, "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5"},
        {15, 425, "\xB3\xB4\xB4\xB6\xB7\xB7\xB7\xB8\xB9"}, {15, 457, "\xC3\xC4\xC4\xC6\xC7\xC7\xC7\xC8\xC9"},
        {385, 382, "\xB0\xB1\xB1\xB1\xB1\xB1\xB1\xB2"},    {385, 414, "\xC0\xC1\xC1\xC1\xC1\xC1\xC1\xC2"},
        {385, 446, "\xD0\xD1\xD1\xD1\xD1\xD1\xD1\xD2"},
    };
    // The left box (ammunition and state) and the right one (the weapon) may sit at the edges
    // of a wide picture.
    for (const PanelRow& row : panel) {
        list.set_area(row.x < 320 ? AREA_HUD_LEFT : AREA_HUD_RIGHT);
        draw_text(list, row.glyphs, TEX_GLYPHS, static_cast<float>(row.x), static_cast<float>(row.y), 32, 32,
                  0x96FFFFFF);
    }
    list.set_area(AREA_HUD_LEFT);

    // Only slots 0 and 1 index the rounds and spare counts here; a higher slot number shows slot
    // 0's ammunition.
    const int slot = h.slot > 1 ? 0 : h.slot;
    char ammo[16];
    std::snprintf(ammo, sizeof(ammo), "\xBB%d \xBA%d", h.rounds[slot], h.spare[slot]);
    draw_text(list, ammo, TEX_GLYPHS, 23, 385, 24, 24, WHITE);

    // The word and its colour both come from hp but change at different limits: at 80 the word is
    // still FINE while the colour has already moved from green towards yellow.
    const uint32_t colour = health_colour(h.hp, 255);
    draw_text(list, "STATE", TEX_GLYPHS, 23, 435, 18, 24, colour);
    draw_text_centred(list, health_word(h.hp), TEX_GLYPHS, 120, 270, 435, 18, 24, colour);
    if (health_bar) draw_health_bar(list, h);
    list.set_area(AREA_HUD_RIGHT);
    draw_text(list, weapon_names[held_weapon(h)], TEX_GLYPHS, 394, 386, 16, 20, WHITE);
    list.set_area(AREA_WORLD);
}

// The health colour runs around the edge of the picture in place of a number or word. The lines
// stop at 639 and 479, the last column and row of the layout.
void draw_hud_minimal(DrawList& list, const Human& h) {
    const uint32_t colour = health_colour(h.hp, 160);
    draw_line(list, 0, 0, 639, 0, colour);
    draw_line(list, 0, 479, 639, 479, colour);
    draw_line(list, 0, 0, 0, 479, colour);
    draw_line(list, 639, 0, 639, 479, colour);
    list.set_area(AREA_HUD_LEFT);
    fill_rect(list, 8, 448, 228, 474, 10, 10, 10, 60);
    draw_text(list, weapon_names[held_weapon(h)], TEX_GLYPHS, 10, 450, 18, 22, WHITE);
    list.set_area(AREA_WORLD);
}

// The case depends on the weapon's scope and the zoom. A scope of 2 shows nothing until zoomed. A
// scope of 1 gets a short cross when zoomed, and otherwise falls through to the ordinary brackets,
// which need a weapon with a magazine.
void draw_crosshair(const Game& g, DrawList& list, const Human& h) {
    const WeaponSpec& ws = held_weapon_spec(h);
    if (ws.scope == 2) {
        if (g.zoomed == 0) return;
        draw_line(list, 0, 240, 640, 240, 0xFF000000);
        draw_line(list, 320, 0, 320, 480, 0xFF000000);
        fill_rect(list, 0, 239, 640, 242, 0, 0, 0, 60);
        fill_rect(list, 319, 0, 322, 480, 0, 0, 0, 60);
    } else if (ws.scope == 1 && g.zoomed != 0) {
        draw_line(list, 316, 240, 270, 240, 0xFF000000);
        draw_line(list, 320, 236, 320, 190, 0xFF000000);
        draw_line(list, 324, 240, 370, 240, 0xFF000000);
        draw_line(list, 320, 244, 320, 290, 0xFF000000);
        fill_rect(list, 270, 239, 370, 242, 0, 0, 0, 60);
        fill_rect(list, 319, 190, 322, 290, 0, 0, 0, 60);
    } else if (ws.magazine > 0) {
        // The brackets open with the spread; they use the glyph sheet the banner left set.
        const int s = h.move_spread + h.shot_spread - ws.spread_min;
        draw_glyph(list, 0xBD, static_cast<float>(305 - s), 225, 32, 32, 0x50FFFFFF);
        draw_glyph(list, 0xBE, static_cast<float>(304 + s), 225, 32, 32, 0x50FFFFFF);
        draw_line(list, 317, 240, 306, 240, 0xFFFF0000);
        draw_line(list, 320, 237, 320, 226, 0xFFFF0000);
        draw_line(list, 323, 240, 334, 240, 0xFFFF0000);
        draw_line(list, 320, 243, 320, 254, 0xFFFF0000);
    }
}

// Replaces the view and projection and leaves the 3D format selected, so it has to follow the
// world and the crosshair. A caller that draws in 2D afterwards must select that format again.
void draw_weapon_view(const Game& g, DrawList& list, const Human& h) {
    list.set_area(AREA_HUD_RIGHT);  // the weapons are drawn in the right box
    list.set_vertex_format(VERTEX_3D);
    // The depth left by the world would hide these models wherever scenery was nearer, so it is
    // cleared first.
    list.clear(CLEAR_ZBUFFER, 0, 1.0f);
    // Inside the box's frame, below the name bar: the turning models would cross both.
    const bool boxed = g.ext_settings.get(EXT_HUD_WEAPONS) == 0;
    if (boxed) list.set_clip(WEAPON_BOX_X1, WEAPON_BOX_Y1, WEAPON_BOX_X2, WEAPON_BOX_Y2);
    // The eye sits at the origin looking along +z, so the positions passed to draw_mesh are
    // relative to the eye. The field of view is 60 degrees, and a z of 2.5 lies well inside the
    // 0.1 to 10 range.
    list.set_view(to_draw(matrix_look_at_lh({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f})));
    list.set_projection(to_draw(matrix_perspective_fov_lh(1.0471973f, 1.3333334f, 0.1f, 10.0f)));

    const int reserve = reserve_weapon(h);
    if (reserve != WEAPON_NONE) {
        const WeaponSpec& ws = weapon_specs[reserve];
        // The weapon in reserve stands still, side on, at half the scale factor of the held one: a
        // weapon_scale of 100 gives 0.5 here and 1.0 below.
        draw_mesh(list, 1.5f, -1.3f, 2.5f, 0.0f, HALF_PI_F, 0.0f,
                  static_cast<float>(ws.weapon_scale) * 0.005f, ws.weapon_texture, ws.weapon_mesh);
    }
    // A second clear lets the held weapon cover the reserve one wherever they overlap, whatever
    // their depths.
    list.clear(CLEAR_ZBUFFER, 0, 1.0f);
    const int selected = held_weapon(h);
    if (selected != WEAPON_NONE) {
        // One turn every 180 frames.
        const WeaponSpec& ws = weapon_specs[selected];
        // The remainder is doubled to give degrees, so frame 45 is a quarter turn and frame 90 a
        // half turn.
        const float turn = static_cast<float>(2 * (g.frame_count % 180)) * DEG_TO_RAD;
        draw_mesh(list, 1.1f, -1.2f, 2.5f, 0.0f, turn, 0.0f, static_cast<float>(ws.weapon_scale) * 0.01f,
                  ws.weapon_texture, ws.weapon_mesh);
    }
    // The clip and the area would otherwise still apply to whatever is drawn next.
    if (boxed) list.clear_clip();
    list.set_area(AREA_WORLD);
}

// Draws in layers: world, night tint, fades, scope, HUD, messages, crosshair, weapon models, hit
// flash and extras. Moving a step changes what covers what, and also the format or texture that
// the next step finds set.
void draw_mission(const Game& g, DrawList& list) {
    if (g.sky_number != 0) {
        draw_sky(g, list);
        // draw_sky turns fog off for itself, so it is turned on again here for the world.
        list.set_fog_enable(true);
    }
    list.begin_world();
    draw_map(g, list);
    draw_humans(g, list);
    draw_grenades(g, list);
    draw_bullets(g, list);
    draw_ground_weapons(g, list);
    draw_small_objects(g, list);
    list.set_vertex_format(VERTEX_3D);
    draw_effects(g, list);
    list.end_world();
    list.set_fog_enable(false);
    list.set_vertex_format(VERTEX_2D);

    const Mission* row = mission_row(world_mission(g));
    // Night is a faint dark blue layer over the finished world. It comes before the HUD, which
    // therefore keeps its full brightness.
    if (row != nullptr && row->night_flag[0] == '1') fill_screen(list, 0, 0, 20, 60);

    if (g.screen_overlay.fade_in) fill_screen(list, 0, 0, 0, g.screen_overlay.fade_in_alpha);
    if (g.screen_overlay.result_fade) fill_screen(list, 0, 0, 0, g.screen_overlay.result_fade_alpha);

    if (g.zoomed == 1 && g.first_person == 1) draw_picture(list, 0, 0, 640, 480, 255, TEX_SCOPE);

    // With no valid player index h is null: the HUD, the state word, the crosshair and the flash
    // are skipped, while messages and extras are still drawn.
    const Human* h = g.player_index >= 0 && g.player_index < MAX_HUMANS ? &g.humans[g.player_index] : nullptr;
    if (h != nullptr) {
        if (g.hud_mode == 0) draw_hud_full(list, *h, g.ext_settings.on(EXT_HUD_HEALTH_BAR));
        if (g.hud_mode == 1) draw_hud_minimal(list, *h);

        const char* word = "";
        if (h->state == HUMAN_RELOADING) word = "RELOADING";
        if (h->state == HUMAN_CHANGING) word = "CHANGING";
        // Centring over 646 instead of 640 moves the middle from 320 to 323, so the dark copy
        // falls three pixels right and three down, as a shadow.
        draw_text_centred(list, word, TEX_GLYPHS, 0, 646, 303, 32, 32, 0x78000000);
        draw_text_centred(list, word, TEX_GLYPHS, 0, 640, 300, 32, 32, WHITE);
    }

    draw_messages(g, list);

    if (h != nullptr) {
        if (g.first_person == 1) draw_crosshair(g, list, *h);
        if (g.hud_mode == 0) draw_weapon_view(g, list, *h);

        if (g.screen_overlay.hit_flash) {
            // The weapon view may just have left the 3D format selected, and the flash is a 2D
            // rectangle.
            list.set_vertex_format(VERTEX_2D);
            fill_screen(list, 255, 0, 0, 200);
        }
    }
    draw_mission_extras(g, list);
    list.set_vertex_format(VERTEX_2D);
}

}  // namespace

// Runs from green through yellow to red. From 99 down to 50 red rises while green stays full, and
// from 49 down to 1 green falls while red stays full: 75 gives red 127 with green 255, and 25
// gives red 255 with green 127. The branches keep both channels within 0 to 255 for hp above 100
// or below 1.
uint32_t health_colour(int hp, int a) {
    if (hp >= 100) return argb(a, 0, 255, 0);
    if (hp >= 50) return argb(a, static_cast<int>((100 - hp) * 5.1), 255, 0);
    if (hp >= 1) return argb(a, 255, static_cast<int>(hp * 5.1), 0);
    return argb(a, 255, 0, 0);
}

// The limits are tested from the top down, so each one needs only its lower bound: 80 is FINE, 79
// is CAUTION and 39 is DANGER. Zero and negative values are DEAD.
const char* health_word(int hp) {
    if (hp >= 80) return "FINE";
    if (hp >= 40) return "CAUTION";
    if (hp >= 1) return "DANGER";
    return "DEAD";
}

void draw_screen(const Game& g, DrawList& list) {
    switch (g.game_state) {
        case STATE_OPENING:
            draw_opening(g, list);
            break;
        case STATE_MENU:
            draw_menu(g, list);
            break;
        case STATE_BRIEFING:
            draw_briefing(g, list);
            break;
        case STATE_MISSION:
            draw_mission(g, list);
            break;
        default:
            // An unlisted state draws nothing of its own, but the brightness veil below still
            // needs the 2D format.
            list.set_vertex_format(VERTEX_2D);
            break;
    }
    if (g.ext_settings.get(EXT_BRIGHTNESS_MODE) == BRIGHTNESS_GAMMA) {
        // Brightness as a curve over the finished picture: black stays black.
        list.gamma_exponent = brightness_gamma_exponent(g.settings.brightness);
    } else {
        // Brightness, over everything: white at 0 to 40 alpha for the allowed settings.
        fill_screen(list, 255, 255, 255, 5 * g.settings.brightness);
    }
}

// The setting is clamped first, so the divisor stays between 1 and 1.8 and can't reach zero. A
// setting of 5 gives 1 / 1.5, about 0.67; a power below 1 lifts the middle tones while 0 and full
// white stay put.
float brightness_gamma_exponent(int brightness) {
    const int b = brightness < 0 ? 0 : brightness > BRIGHTNESS_MAX ? BRIGHTNESS_MAX : brightness;
    return 1.0f / (1.0f + 0.1f * static_cast<float>(b));
}

}  // namespace korvane
