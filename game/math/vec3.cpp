#include "game/math/vec3.h"

#include <cmath>

namespace korvane {
namespace {

inline double d(float f) {
    return static_cast<double>(f);
}
inline float f32(double v) {
    return static_cast<float>(v);
}

}  // namespace

float vec3_length(const Vec3& v) {
    return f32(std::sqrt(d(v.x) * d(v.x) + d(v.y) * d(v.y) + d(v.z) * d(v.z)));
}

void vec3_normalize(Vec3& v) {
    const float len = vec3_length(v);
    if (len == 0.0f) return;
    v.x = v.x / len;
    v.y = v.y / len;
    v.z = v.z / len;
}

float vec3_angle(const Vec3& a, const Vec3& b) {
    double dot = d(a.x) * d(b.x) + d(a.y) * d(b.y) + d(a.z) * d(b.z);
    // Two unit vectors in floats can meet with a dot product a hair past +-1; they are then
    // parallel, not at no angle at all. (A point straight out from a slanted face would
    // otherwise count as behind it.) Vectors far from unit length still get acos as it comes.
    if (dot > 1.0 && dot <= 1.0 + ANGLE_DOT_SLACK) dot = 1.0;
    if (dot < -1.0 && dot >= -1.0 - ANGLE_DOT_SLACK) dot = -1.0;
    return f32(std::acos(dot));
}

void corner_normal(Vec3& out, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 u = a - b;
    const Vec3 w = c - b;
    out.x = u.y * w.z - u.z * w.y;
    out.y = u.z * w.x - u.x * w.z;
    out.z = u.x * w.y - u.y * w.x;
}

void rotate_pair(float& p, float& q, float a) {
    if (p == 0.0f && q == 0.0f) return;
    const float r = f32(std::sqrt(d(p) * d(p) + d(q) * d(q)));
    const float t = f32(std::atan2(d(p), d(q)) + d(a));
    p = f32(d(r) * std::sin(d(t)));
    q = f32(d(r) * std::cos(d(t)));
}

void rotate_roll_pitch_yaw(Vec3& v, float roll, float pitch, float yaw) {
    rotate_pair(v.x, v.y, roll);
    rotate_pair(v.y, v.z, pitch);
    rotate_pair(v.x, v.z, yaw);
}

void rotate_yaw_pitch_roll(Vec3& v, float yaw, float pitch, float roll) {
    rotate_pair(v.x, v.z, yaw);
    rotate_pair(v.y, v.z, pitch);
    rotate_pair(v.x, v.y, roll);
}

float angle_of(float y, float x) {
    if (y == 0.0f && x == 0.0f) return 0.0f;
    return f32(std::atan2(d(y), d(x)));
}

float float_sin(float a) {
    return f32(std::sin(d(a)));
}

float float_cos(float a) {
    return f32(std::cos(d(a)));
}

void wrap_angle(float& angle) {
    // An infinite angle never comes back a turn at a time; call it no turn at all.
    if (std::isinf(angle)) {
        angle = 0.0f;
        return;
    }
    for (;;) {
        float next;
        if (angle > PI_F) {
            next = angle - TWO_PI_F;
        } else if (angle < -PI_F) {
            next = angle + TWO_PI_F;
        } else {
            return;
        }
        if (next == angle) {
            // So far out that a turn is lost in rounding: take the remainder in one go, then
            // finish a turn at a time as usual.
            next = f32(std::fmod(d(angle), d(TWO_PI_F)));
        }
        angle = next;
    }
}

void rotate_about_axis(Vec3& p, const Vec3& axis, float a) {
    const float e = angle_of(axis.x, axis.z);
    const float d_ = angle_of(f32(std::sqrt(d(axis.x) * d(axis.x) + d(axis.z) * d(axis.z))), axis.y);
    rotate_pair(p.x, p.z, -e);
    rotate_pair(p.z, p.y, -d_);
    rotate_pair(p.x, p.z, a);
    rotate_pair(p.z, p.y, d_);
    rotate_pair(p.x, p.z, e);
}

}  // namespace korvane
