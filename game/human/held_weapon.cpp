/*
 * Finds a world point by pitching the offset about the shoulder before the 1.6 lift, then tilting
 * and yawing about the feet.
 */
#include "game/human/held_weapon.h"

namespace korvane {

Vec3 weapon_point(const Human& h, const int16_t offset[3], float pitch) {
    Vec3 v = {static_cast<float>(offset[0]) * 0.01f, static_cast<float>(offset[1]) * 0.01f,
              static_cast<float>(offset[2]) * 0.01f};
    rotate_roll_pitch_yaw(v, 0, pitch, 0);
    v.y += 1.6f;
    rotate_roll_pitch_yaw(v, 0, h.tilt, h.yaw);
    return {h.pos.x + v.x, h.pos.y + v.y, h.pos.z + v.z};
}

}  // namespace korvane
