// Where the menu's entries stand on the 640 x 480 screen: one layout for the drawing and for the
// hit test, so what is drawn is what a click finds. An entry's zone is open: a cursor on its
// edge is outside.
#pragma once

namespace korvane {

// The menu's hover codes in mission_index (a mission row is its own number).
constexpr int MENU_NOTHING = -1;
constexpr int MENU_UP = -2;
constexpr int MENU_DOWN = -3;

constexpr int MENU_ROWS = 8;
constexpr int MENU_SCROLL_MAX = 25;
constexpr int MENU_LEFT = 280;
// Row i (0..7) of the list: its glyphs are MENU_GLYPH_W x MENU_ROW_H from MENU_LEFT,
// MENU_FIRST_ROW_TOP + i * MENU_ROW_PITCH; a row is as wide as its name.
constexpr int MENU_FIRST_ROW_TOP = 170;
constexpr int MENU_ROW_PITCH = 30;
constexpr int MENU_ROW_H = 25;
constexpr int MENU_GLYPH_W = 20;
// The scroll arrows' labels (glyphs MENU_ARROW_GLYPH square); their zones reach to the screen's
// right edge.
constexpr int MENU_UP_TOP = 140;
constexpr int MENU_DOWN_TOP = 410;
constexpr int MENU_ARROW_GLYPH = 25;
// The dark panel behind the list.
constexpr int MENU_PANEL_BOTTOM = 440;

constexpr int menu_row_top(int i) {
    return MENU_FIRST_ROW_TOP + MENU_ROW_PITCH * i;
}

}  // namespace korvane
