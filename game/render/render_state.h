// The camera (also the sound listener) and the screen's own state: timed messages and counters
// of the drawing.
#pragma once

#include "game/math/vec3.h"

namespace korvane {

struct RenderState {
    Vec3 cam_pos;
    float cam_yaw = 0;
    float cam_pitch = 0;
    float cam_roll = 0;
};

}  // namespace korvane
