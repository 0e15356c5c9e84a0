// 4 x 4 transforms in the left-handed, row-vector convention the game's transforms are written
// in: a point is a row vector and is transformed as v' = v * M, so A * B applies A first.
#pragma once

#include "game/math/vec3.h"

namespace korvane {

struct Matrix {
    float m[4][4] = {};
};

Matrix matrix_identity();
// a * b: transforms by a, then by b.
Matrix matrix_multiply(const Matrix& a, const Matrix& b);
Matrix matrix_scaling(float sx, float sy, float sz);
Matrix matrix_translation(float x, float y, float z);
// Rotations by a radians; looking down the axis towards the origin they turn clockwise, so
// rotation about y turns +z towards +x (the sense of yaw).
Matrix matrix_rotation_x(float a);
Matrix matrix_rotation_y(float a);
Matrix matrix_rotation_z(float a);
// View matrix of an eye at eye looking at at, with up giving the upward side; view space has
// +z forward, +y up and +x to the right.
Matrix matrix_look_at_lh(const Vec3& eye, const Vec3& at, const Vec3& up);
// Projection with a vertical field of view fov_y (radians) and aspect width / height; view depth
// near..far maps to 0..1 after the divide by w.
Matrix matrix_perspective_fov_lh(float fov_y, float aspect, float near_z, float far_z);

// v * M with w = 1, divided by the resulting w (when it is not 0).
Vec3 transform_coord(const Vec3& v, const Matrix& m);

}  // namespace korvane
