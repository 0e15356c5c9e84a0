/*
 * Builds row-vector transforms and applies them to points. The builders start from zero or the
 * identity and fill in the cells that differ, with translation in the fourth row; the divide by w
 * waits until a point is transformed.
 */
#include "game/math/matrix.h"

#include <cmath>

namespace korvane {
namespace {

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Matrix matrix_identity() {
    Matrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
}

Matrix matrix_multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

Matrix matrix_scaling(float sx, float sy, float sz) {
    Matrix r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    r.m[3][3] = 1.0f;
    return r;
}

Matrix matrix_translation(float x, float y, float z) {
    Matrix r = matrix_identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix matrix_rotation_x(float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    Matrix r = matrix_identity();
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

// Row i is where the unit vector of axis i lands: row 2 is (s, 0, c), so a quarter turn takes +z
// to +x.
Matrix matrix_rotation_y(float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    Matrix r = matrix_identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix matrix_rotation_z(float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    Matrix r = matrix_identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// The eye's axes fill the columns, so each view coordinate is a dot product with one axis. An up
// parallel to the view, or at equal to eye, leaves x zero and flattens the result.
Matrix matrix_look_at_lh(const Vec3& eye, const Vec3& at, const Vec3& up) {
    Vec3 z = at - eye;
    vec3_normalize(z);
    Vec3 x = cross(up, z);
    vec3_normalize(x);
    const Vec3 y = cross(z, x);
    Matrix r;
    r.m[0][0] = x.x;
    r.m[1][0] = x.y;
    r.m[2][0] = x.z;
    r.m[0][1] = y.x;
    r.m[1][1] = y.y;
    r.m[2][1] = y.z;
    r.m[0][2] = z.x;
    r.m[1][2] = z.y;
    r.m[2][2] = z.z;
    r.m[3][0] = -vec3_dot(x, eye);
    r.m[3][1] = -vec3_dot(y, eye);
    r.m[3][2] = -vec3_dot(z, eye);
    r.m[3][3] = 1.0f;
    return r;
}

Matrix matrix_perspective_fov_lh(float fov_y, float aspect, float near_z, float far_z) {
    const float y_scale = 1.0f / std::tan(fov_y * 0.5f);
    const float x_scale = y_scale / aspect;
    const float depth = far_z / (far_z - near_z);
    Matrix r;
    r.m[0][0] = x_scale;
    r.m[1][1] = y_scale;
    r.m[2][2] = depth;
    // Copies view depth into w. With near 1 and far 101, depth is 1.01: z = 1 gives 0 / 1 = 0, and
    // z = 101 gives 101 / 101 = 1.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -near_z * depth;
    return r;
}

Vec3 transform_coord(const Vec3& v, const Matrix& m) {
    float out[4];
    for (int j = 0; j < 4; ++j) out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + m.m[3][j];
    if (out[3] == 0.0f) return {out[0], out[1], out[2]};
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

}  // namespace korvane
