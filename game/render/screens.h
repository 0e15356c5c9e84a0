// What each of the four game states draws, 3D content first and the 2D screen over it. The
// fades, messages and hit flash are drawn as screen_step left them in the screen overlay.
#pragma once

#include <cstdint>

namespace korvane {

struct Game;
struct DrawList;
struct Human;

// Draws the current state's screen; ends with the 2D format selected and the brightness overlay
// drawn last.
void draw_screen(const Game& g, DrawList& list);

// The health colour of the HUD for hit points hp and alpha a.
uint32_t health_colour(int hp, int a);
// The health word of the full HUD.
const char* health_word(int hp);

}  // namespace korvane
