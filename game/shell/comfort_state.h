// What the comfort features keep between frames: the menu's keyboard highlight and the tally of
// the player's mission for the results line. Neither is part of the world: no rule reads them
// and the world checksum leaves them out.
#pragma once

#include "game/world/bullets.h"

namespace korvane {

// The menu row chosen with the keys, and where the cursor was, so that moving the mouse hands
// the highlight back to the pointer.
struct MenuKeys {
    int row = -1;  // a mission row, or -1: the pointer decides
    int cursor_x = -1;
    int cursor_y = -1;
    // A result's fade ran out into the menu, and the player has done nothing there since: Enter
    // starts what the results line offered, results_row (the next mission, or the same after a
    // failure; -1 after the last one, whose line offered the menu itself).
    bool after_result = false;
    int results_row = -1;
};

// The menu row drawn highlighted, the one Enter starts: a result's offer, else `hovered` (the
// menu's mission_index: the row under the pointer or chosen with the keys).
inline int menu_highlight(const MenuKeys& k, int hovered) {
    return k.after_result ? k.results_row : hovered;
}

// The player's mission so far, for the results line.
struct MissionTally {
    int frames = 0;  // frames run until the result
    int shots = 0;   // rounds fired and grenades thrown
    int hits = 0;    // the player's bullets that struck a human
    int kills = 0;   // humans those hits brought down
    // Which bullets in flight the player fired.
    bool player_bullet[MAX_BULLETS] = {};
};

struct ComfortState {
    MenuKeys menu_keys;
    MissionTally tally;
};

}  // namespace korvane
