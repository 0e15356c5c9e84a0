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

}  // namespace

bool menu_keys_step(Game& g) {
    MenuKeys& k = g.menu_keys;
    if (g.cursor_x != k.cursor_x || g.cursor_y != k.cursor_y || key_pressed(g, VK_LBUTTON)) k.row = -1;
    k.cursor_x = g.cursor_x;
    k.cursor_y = g.cursor_y;

    int scroll = g.state_counter;
    if (key_pressed(g, VK_WHEEL_UP)) scroll -= 1;
    if (key_pressed(g, VK_WHEEL_DOWN)) scroll += 1;
    scroll = clamp(scroll, 0, MENU_SCROLL_MAX);

    // The keys move from the highlighted row: the keys' own, else the one under the pointer,
    // else they start at the top of the page.
    const int from = k.row >= 0 ? k.row : g.mission_index >= 0 ? g.mission_index : -1;
    int to = -2;
    if (key_pressed(g, VK_UP)) to = from < 0 ? scroll : from - 1;
    if (key_pressed(g, VK_DOWN)) to = from < 0 ? scroll : from + 1;
    if (key_pressed(g, VK_PRIOR)) to = (from < 0 ? scroll : from) - MENU_ROWS;
    if (key_pressed(g, VK_NEXT)) to = (from < 0 ? scroll : from) + MENU_ROWS;
    if (key_pressed(g, VK_HOME)) to = 0;
    if (key_pressed(g, VK_END)) to = MENU_LAST_ROW;
    if (to != -2) {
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
    if (g.ext_settings.get(EXT_RESULTS) != 0) return false;
    if (g.mission_result != RESULT_SUCCESS && g.mission_result != RESULT_FAILURE) return false;
    if (!key_pressed(g, VK_RETURN)) return false;
    const int row = g.mission_index + (g.mission_result == RESULT_SUCCESS ? 1 : 0);
    if (row < 0 || row > MENU_LAST_ROW) {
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

}  // namespace korvane
