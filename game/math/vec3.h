// The game's vector type and the free helpers on vectors and angles that fix the rotation senses
// of the whole game. A pair (p, q) has the angle atan2(p, q): q is the cosine side, p the sine
// side, and rotating the pair by a adds a to that angle. So yaw turns (x, z) with yaw 0 along +z,
// a positive pitch turns (y, z) to look up, a positive roll tips +y towards +x.
//
// Every value a helper writes back (and every intermediate it keeps) is a 32-bit float; the
// library calls themselves run in double, as the game always computed them.
#pragma once

namespace korvane {

// Three 32-bit floats in world units, y up.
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

// Scales v to unit length in place; a zero vector is left as it is.
void vec3_normalize(Vec3& v);
// acos of the dot product, 0..pi for unit vectors (callers normalise first). A dot product that
// rounding puts within ANGLE_DOT_SLACK past +-1 is taken as +-1; one farther out (vectors that
// are not unit length) gives acos's NaN, which compares false with everything.
constexpr double ANGLE_DOT_SLACK = 1e-5;
float vec3_angle(const Vec3& a, const Vec3& b);
// out = (a - b) x (c - b), not normalised; out may alias any of the points.
void corner_normal(Vec3& out, const Vec3& a, const Vec3& b, const Vec3& c);
// Rotates the pair (p, q) by a, adding a to atan2(p, q); (0, 0) stays.
void rotate_pair(float& p, float& q, float a);
// From a viewer's frame into world space: roll about z, then pitch, then yaw.
void rotate_roll_pitch_yaw(Vec3& v, float roll, float pitch, float yaw);
// Yaw, then pitch, then roll; with negated angles it undoes rotate_roll_pitch_yaw.
void rotate_yaw_pitch_roll(Vec3& v, float yaw, float pitch, float roll);
// atan2(y, x), 0 when both are 0.
float angle_of(float y, float x);
// The sine and cosine of an angle as 32-bit floats: worked out in double and rounded once, like
// every helper here, so the value is the float nearest the true one (the float library functions
// miss it by a step for about one angle in a hundred) and the same on every build.
float float_sin(float a);
float float_cos(float a);
// Brings the angle into [-3.141592, 3.141592] a turn at a time.
void wrap_angle(float& angle);
// Rotates p by a about the line through the origin along axis (any length), in the sense of yaw.
void rotate_about_axis(Vec3& p, const Vec3& axis, float a);

// Small conveniences used by the map code and its tests.
inline Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(const Vec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float vec3_dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float vec3_length(const Vec3& v);

}  // namespace korvane
