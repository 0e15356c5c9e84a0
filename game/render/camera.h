// The camera: view modes, orbits, smoothing and the pull-in at walls, and the view and projection
// it gives the frame.
#pragma once

#include "game/math/matrix.h"

namespace korvane {

struct Game;
struct DrawList;

// Once per mission frame, after the world updates: places the camera from the player's human.
void camera_step(Game& g);
// Records the camera's view matrix as the view transform.
void set_view(const Game& g, DrawList& list);
// The view matrix of the camera (looking along its yaw and pitch, rolled by its roll).
Matrix view_matrix(const Game& g);
// The frame's projection: 65 degrees, narrowed to 30 or 15 by a zoomed scope in first person.
Matrix projection_matrix(const Game& g);
// The field of view of projection_matrix, in radians.
float view_angle(const Game& g);

}  // namespace korvane
