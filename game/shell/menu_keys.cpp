#include "game/shell/menu_keys.h"

#include "common/virtual_keys.h"
#include "game/mission/briefing.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"

namespace korvane {

namespace {

int clamp(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// The scroll offset that shows `row`, moving `scroll` as little as it can.
int scroll_showing(int scroll, int row) {
    if (row < scroll) scroll = row;
    if (row > scroll + MENU_ROWS - 1) scroll = row - (MENU_ROWS - 1);
    return clamp(scroll, 0, MENU_SCROLL_MAX);
}

bool results_line_on(const Game& g) {
    return g.ext_settings.get(EXT_RESULTS) == 0 &&
           (g.mission_result == RESULT_SUCCESS || g.mission_result == RESULT_FAILURE);
}

// The row the results line offers; -1 after the last mission, where it offers the menu.
int results_row(const Game& g) {
    const int row = g.mission_index + (g.mission_result == RESULT_SUCCESS ? 1 : 0);
    return row < 0 || row > MENU_LAST_ROW ? -1 : row;
}

}  // namespace

bool menu_keys_step(Game& g) {
    MenuKeys& k = g.menu_keys;
    if (g.cursor_x != k.cursor_x || g.cursor_y != k.cursor_y || key_pressed(g, VK_LBUTTON)) {
        k.row = -1;
        k.after_result = false;
    }
    k.cursor_x = g.cursor_x;
    k.cursor_y = g.cursor_y;

    // The row a result offered, while the player has done nothing else here.
    if (k.after_result && key_pressed(g, VK_RETURN)) {
        k.after_result = false;
        if (k.results_row < 0) return false;  // the line offered the menu: here it is
        const int scroll = scroll_showing(g.state_counter, k.results_row);
        g.mission_index = k.results_row;
        start_briefing(g);
        g.menu_fade = scroll;
        return true;
    }

    int scroll = g.state_counter;
    if (key_pressed(g, VK_WHEEL_UP)) scroll -= 1;
    if (key_pressed(g, VK_WHEEL_DOWN)) scroll += 1;
    scroll = clamp(scroll, 0, MENU_SCROLL_MAX);
    if (scroll != g.state_counter) k.after_result = false;

    // The keys move from the highlighted row: the keys' own, else the one a result offered,
    // else the one under the pointer, else they start at the top of the page.
    const int from = k.row >= 0                             ? k.row
                     : k.after_result && k.results_row >= 0 ? k.results_row
                     : g.mission_index >= 0                 ? g.mission_index
                                                            : -1;
    int to = -2;
    if (key_pressed(g, VK_UP)) to = from < 0 ? scroll : from - 1;
    if (key_pressed(g, VK_DOWN)) to = from < 0 ? scroll : from + 1;
    if (key_pressed(g, VK_PRIOR)) to = (from < 0 ? scroll : from) - MENU_ROWS;
    if (key_pressed(g, VK_NEXT)) to = (from < 0 ? scroll : from) + MENU_ROWS;
    if (key_pressed(g, VK_HOME)) to = 0;
    if (key_pressed(g, VK_END)) to = MENU_LAST_ROW;
    if (to != -2) {
        k.after_result = false;
        k.row = clamp(to, 0, MENU_LAST_ROW);
        scroll = scroll_showing(scroll, k.row);
    }
    if (scroll != g.state_counter) {
        g.state_counter = scroll;
        g.mission_index = menu_hit_test(scroll, g.cursor_x, g.cursor_y);
    }
    if (k.row >= 0) g.mission_index = k.row;

    if (key_pressed(g, VK_RETURN) && g.mission_index >= 0) {
        k.row = -1;
        start_briefing(g);
        return true;
    }
    return false;
}

bool briefing_enter(const Game& g) {
    return key_pressed(g, VK_RETURN);
}

bool results_enter(Game& g) {
    if (!results_line_on(g)) return false;
    if (!key_pressed(g, VK_RETURN)) return false;
    const int row = results_row(g);
    if (row < 0) {
        return_to_menu(g);
        return true;
    }
    // While a mission runs, menu_fade keeps the menu's scroll offset for the way back; the
    // briefing keeps it there too, moved to show the row now chosen.
    const int scroll = scroll_showing(g.menu_fade, row);
    g.mission_index = row;
    start_briefing(g);
    g.menu_fade = scroll;
    return true;
}

void results_to_menu(Game& g) {
    const bool offered = results_line_on(g);
    const int row = results_row(g);
    return_to_menu(g);
    MenuKeys& k = g.menu_keys;
    k.row = -1;
    k.after_result = offered;
    k.results_row = row;
    // Where the menu put the pointer: only a move from here hands the choice to it.
    k.cursor_x = g.cursor_x;
    k.cursor_y = g.cursor_y;
}

}  // namespace korvane
