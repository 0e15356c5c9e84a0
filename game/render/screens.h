// What each of the four game states draws, 3D content first and the 2D screen over it. The
// fades, messages and hit flash are drawn as screen_step left them in the screen overlay.
#pragma once

#include <cstdint>

namespace korvane {

struct Game;
struct DrawList;
struct Human;

// Draws the current state's screen; ends with the 2D format selected and the brightness: the
// white veil drawn last ("classic"), or the gamma curve the renderer lays over the picture.
void draw_screen(const Game& g, DrawList& list);

// The brightness_mode choices of korvane.cfg.
constexpr int BRIGHTNESS_GAMMA = 0;
constexpr int BRIGHTNESS_CLASSIC = 1;
// The power each colour channel is raised to for a brightness setting: 1 at 0 (the picture as
// drawn), falling to 1 / 1.8 at the highest, 8; the default, 3, gives 1 / 1.3.
float brightness_gamma_exponent(int brightness);

// The health colour of the HUD for hit points hp and alpha a.
uint32_t health_colour(int hp, int a);
// The health word of the full HUD.
const char* health_word(int hp);

}  // namespace korvane
