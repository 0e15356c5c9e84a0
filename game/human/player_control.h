// The player's command bits from the key snapshot, the bindings and the mouse.
#pragma once

namespace korvane {

struct Game;

// What the player's keys ask of the mission beyond the command bits; the mission step acts on it.
enum PlayerRequest : int {
    PLAYER_NO_REQUEST = 0,
    PLAYER_RESTART_MISSION = 1,  // F12: the mission starts again at once
};

// The command bits, zoom and the view keys of this frame.
PlayerRequest player_keys(Game& g);
// The mouse steps measured from the centre of the screen; the cursor goes back to the centre.
void player_mouse(Game& g);

}  // namespace korvane
