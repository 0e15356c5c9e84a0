// The camera: view modes, orbits, smoothing and the pull-in at walls.
#pragma once

namespace korvane {

struct Game;

void camera_step(Game& g);

}  // namespace korvane
