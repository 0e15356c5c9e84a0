// Where a human's held weapon is: points on it, from the shoulder. Which weapon it holds is read
// with held_weapon (game/human/human_state.h).
#pragma once

#include <cstdint>

#include "game/human/human_state.h"
#include "game/math/vec3.h"

namespace korvane {

// A point on the held weapon, `offset` in hundredths of a metre from the shoulder, turned by the
// weapon's pitch, then lifted to the shoulder and turned with the body.
Vec3 weapon_point(const Human& h, const int16_t offset[3], float pitch);

}  // namespace korvane
