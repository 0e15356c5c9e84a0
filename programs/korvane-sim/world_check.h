// korvane-sim --check: after a frame, is every position and angle of the world a finite number
// and every index inside the table it names?
#pragma once

#include <cstddef>

namespace korvane {

struct Game;

// True when the world is sound; otherwise false with the first fault found written into
// message (for example "human 3 pos.x is nan").
bool check_world(const Game& g, char* message, size_t size);

}  // namespace korvane
