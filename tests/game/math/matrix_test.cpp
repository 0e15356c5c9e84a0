#include "game/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

void expect_matrix(const Matrix& got, const float (&want)[4][4], float tol = 1e-6f) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(got.m[i][j], want[i][j], tol) << "row " << i << " col " << j;
    }
}

void expect_vec(const Vec3& got, const Vec3& want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Matrix, IdentityScalingTranslation) {
    expect_matrix(matrix_identity(), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 0);
    expect_matrix(matrix_scaling(0.1f, 2, -3), {{0.1f, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, -3, 0}, {0, 0, 0, 1}},
                  0);
    expect_matrix(matrix_translation(4, 5, 6), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {4, 5, 6, 1}}, 0);
    expect_vec(transform_coord({1, 1, 1}, matrix_translation(4, 5, 6)), {5, 6, 7}, 0);
}

TEST(Matrix, MultiplyAppliesTheLeftMatrixFirst) {
    const Matrix s = matrix_scaling(2, 2, 2);
    const Matrix t = matrix_translation(1, 2, 3);
    expect_vec(transform_coord({1, 1, 1}, matrix_multiply(s, t)), {3, 4, 5}, 0);
    expect_vec(transform_coord({1, 1, 1}, matrix_multiply(t, s)), {4, 6, 8}, 0);
    const Matrix r = matrix_rotation_y(0.3f);
    expect_matrix(matrix_multiply(r, matrix_identity()), r.m, 0);
    expect_matrix(matrix_multiply(matrix_identity(), r), r.m, 0);
    // Hand-multiplied 2 x 2 block inside: [[1,2],[3,4]] * [[5,6],[7,8]] = [[19,22],[43,50]].
    Matrix a = matrix_identity(), b = matrix_identity();
    a.m[0][0] = 1, a.m[0][1] = 2, a.m[1][0] = 3, a.m[1][1] = 4;
    b.m[0][0] = 5, b.m[0][1] = 6, b.m[1][0] = 7, b.m[1][1] = 8;
    expect_matrix(matrix_multiply(a, b), {{19, 22, 0, 0}, {43, 50, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 0);
}

TEST(Matrix, RotationsTurnClockwiseLookingAlongTheAxis) {
    const float a = 0.6f, c = std::cos(a), s = std::sin(a);
    expect_matrix(matrix_rotation_x(a), {{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}});
    expect_matrix(matrix_rotation_y(a), {{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}});
    expect_matrix(matrix_rotation_z(a), {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    // About y: +z turns towards +x, so a mesh's front at yaw a faces (sin a, 0, cos a).
    expect_vec(transform_coord({0, 0, 1}, matrix_rotation_y(a)), {s, 0, c});
    expect_vec(transform_coord({1, 0, 0}, matrix_rotation_y(1.5707964f)), {0, 0, -1});
    // About x: +y turns towards +z; about z: +x turns towards +y.
    expect_vec(transform_coord({0, 1, 0}, matrix_rotation_x(1.5707964f)), {0, 0, 1});
    expect_vec(transform_coord({1, 0, 0}, matrix_rotation_z(1.5707964f)), {0, 1, 0});
}

TEST(Matrix, LookAtAlongPlusZFromTheOriginIsIdentity) {
    expect_matrix(matrix_look_at_lh({0, 0, 0}, {0, 0, 1}, {0, 1, 0}),
                  {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    // The up vector need not be unit length or square to the view.
    expect_matrix(matrix_look_at_lh({0, 0, 0}, {0, 0, 5}, {0, 3, 1}),
                  {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    // Moved eye: the same axes with the eye taken off.
    expect_matrix(matrix_look_at_lh({1, 2, 3}, {1, 2, 4}, {0, 1, 0}),
                  {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, -2, -3, 1}});
}

TEST(Matrix, LookAtPutsTheTargetAheadAndTheRightSideOnPlusX) {
    // Looking along +x: view z is world +x, and world +z lies to the left.
    const Matrix v = matrix_look_at_lh({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    expect_matrix(v, {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}});
    expect_vec(transform_coord({5, 0, 0}, v), {0, 0, 5});
    expect_vec(transform_coord({0, 0, 1}, v), {-1, 0, 0});
    // Any eye and target: the target lands on +z at its distance, the eye on the origin.
    const Vec3 eye{3, 1, -2}, at{-1, 4, 6};
    const Matrix w = matrix_look_at_lh(eye, at, {0, 1, 0});
    const float dist = std::sqrt(16.0f + 9.0f + 64.0f);
    expect_vec(transform_coord(at, w), {0, 0, dist}, 1e-4f);
    expect_vec(transform_coord(eye, w), {0, 0, 0}, 1e-5f);
    // A point straight above the eye is up in the view (y > 0) and not behind.
    const Vec3 above = transform_coord({3, 2, -2}, w);
    EXPECT_GT(above.y, 0.0f);
    EXPECT_NEAR(above.x, 0.0f, 1e-5f);
}

TEST(Matrix, PerspectiveFovEntries) {
    // 90 degrees and a square view: unit scales.
    const float f = 80.0f / (80.0f - 0.1f);
    expect_matrix(matrix_perspective_fov_lh(1.5707964f, 1.0f, 0.1f, 80.0f),
                  {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, f, 1}, {0, 0, -0.1f * f, 0}});
    // The game's view: 65 degrees, 4:3, 0.1 to 80. cot(32.5 deg) = 1.5696856.
    const Matrix p = matrix_perspective_fov_lh(65.0f * 0.017453289f, 1.3333334f, 0.1f, 80.0f);
    EXPECT_NEAR(p.m[1][1], 1.5696856f, 1e-5f);
    EXPECT_NEAR(p.m[0][0], 1.5696856f / 1.3333334f, 1e-5f);
    EXPECT_NEAR(p.m[2][2], 1.0012516f, 1e-6f);
    EXPECT_NEAR(p.m[3][2], -0.10012516f, 1e-6f);
    EXPECT_EQ(p.m[2][3], 1.0f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    // Near plane to depth 0, far plane to depth 1.
    EXPECT_NEAR(transform_coord({0, 0, 0.1f}, p).z, 0.0f, 1e-6f);
    EXPECT_NEAR(transform_coord({0, 0, 80.0f}, p).z, 1.0f, 1e-6f);
    // The top edge of the field of view lands at y = 1.
    const float half = 32.5f * 0.017453289f;
    EXPECT_NEAR(transform_coord({0, std::tan(half) * 10.0f, 10.0f}, p).y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace korvane
