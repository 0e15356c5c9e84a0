// The player's command bits from the key snapshot, the bindings and the mouse.
#pragma once

namespace korvane {

struct Game;

void player_control(Game& g);

}  // namespace korvane
