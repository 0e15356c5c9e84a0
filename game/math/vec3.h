// The game's vector type: three 32-bit floats in world units, y up.
#pragma once

namespace korvane {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The game's own angle constants; comparisons and wraps use exactly these values.
constexpr float PI_F = 3.141592f;
constexpr float TWO_PI_F = 6.283184f;
constexpr float HALF_PI_F = 1.570796f;
constexpr float DEG_TO_RAD = 0.017453289f;
constexpr float RAD_TO_DEG = 57.29579f;

}  // namespace korvane
