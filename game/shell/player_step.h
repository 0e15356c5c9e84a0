// The player's part of the mission step.
#pragma once

namespace korvane {

struct Game;

// The player's keys, then the restart F12 asks for (at once, so the mouse is read from where the
// new mission put the cursor), then the mouse.
void player_control(Game& g);

}  // namespace korvane
