// The behaviour of the computer-controlled humans, expressed only through their command bits.
#pragma once

namespace korvane {

struct Game;

// run 0 resets every human's mode; any other value runs one AI frame.
void update_ai(Game& g, int run);

}  // namespace korvane
