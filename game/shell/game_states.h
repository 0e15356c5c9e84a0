// The four game states, their transitions and the per-frame global checks. frame_step
// (frame.h) runs them in the frame's fixed order; they are declared here for the start-up and
// the tests.
#pragma once

#include <cstdint>

#include "game/render/menu_layout.h"

namespace korvane {

struct Game;

constexpr int OPENING_LENGTH = 550;
// The mission returns to the menu once the fade-out has driven the counter past this.
constexpr int MISSION_END_COUNTER = 510;

// The step of the current game state, with its world updates, input and transitions.
void step_game_state(Game& g);
// Frame count, zoom and mouse scale, Escape.
void global_checks(Game& g);
// A random demo (33..37) as the menu's backdrop, then the menu.
void return_to_menu(Game& g);
// The menu entry under the cursor at scroll offset `scroll`: a mission row, MENU_NOTHING,
// MENU_UP or MENU_DOWN.
int menu_hit_test(int scroll, int x, int y);

// Start-up of the opening: seed the random source, clear the messages, set up mission 38 with
// sky 1, then the opening's own overrides (no player, state 0, the camera). Both korvane and
// korvane-sim call it once after the settings are read and the permanent resources loaded.
void start_opening(Game& g, uint32_t seed);

}  // namespace korvane
