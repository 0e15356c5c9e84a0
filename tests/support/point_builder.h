// Points for fixture missions, as a point file holds them.
#pragma once

#include <cstdint>

#include "game/mission/mission_state.h"

namespace korvane::test {

// A point as the file holds it: map units, references as point ids.
inline Point file_point(float x, float y, float z, float angle, int type, int param1, int param2, int id) {
    Point p{};
    p.pos = {x, y, z};
    p.angle = angle;
    p.point_type = static_cast<uint8_t>(type);
    p.param1 = static_cast<int8_t>(param1);
    p.param2 = static_cast<int8_t>(param2);
    p.point_id = static_cast<uint8_t>(id);
    return p;
}

// The same from world units (ten map units to one).
inline Point world_point(float x, float y, float z, float angle, int type, int param1, int param2, int id) {
    return file_point(x * 10.0f, y * 10.0f, z * 10.0f, angle, type, param1, param2, id);
}

}  // namespace korvane::test
