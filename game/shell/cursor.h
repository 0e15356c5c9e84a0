// Where the game puts the cursor. The frame reads the cursor from its InputRecord into the Game;
// from where the game puts it, the rest of the frame reads it there, and the platform moves the
// pointer so that the next record starts from it too.
#pragma once

#include "game/shell/game.h"

namespace korvane {

inline void put_cursor(Game& g, int x, int y) {
    g.cursor_x = x;
    g.cursor_y = y;
    g.platform->set_cursor(x, y);
}

}  // namespace korvane
