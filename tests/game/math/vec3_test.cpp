#include "game/math/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvane {
namespace {

constexpr float kTol = 1e-5f;

void expect_vec(const Vec3& got, const Vec3& want, float tol = kTol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Rotation by angle a about a unit axis k, right-handed: about +y it takes +z towards +x, the
// sense of yaw.
Vec3 rodrigues(const Vec3& p, Vec3 k, double a) {
    const double vx = double(p.x), vy = double(p.y), vz = double(p.z);
    const double len =
        std::sqrt(double(k.x) * double(k.x) + double(k.y) * double(k.y) + double(k.z) * double(k.z));
    const double kx = double(k.x) / len, ky = double(k.y) / len, kz = double(k.z) / len;
    const double c = std::cos(a), s = std::sin(a), dot = kx * vx + ky * vy + kz * vz;
    const double cx = ky * vz - kz * vy, cy = kz * vx - kx * vz, cz = kx * vy - ky * vx;
    return {float(vx * c + cx * s + kx * dot * (1 - c)), float(vy * c + cy * s + ky * dot * (1 - c)),
            float(vz * c + cz * s + kz * dot * (1 - c))};
}

TEST(Vec3Normalize, ScalesToUnitLengthAndLeavesZero) {
    struct Case {
        Vec3 in, want;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, -5, 0}, {0, -1, 0}},
        {{1e-20f, 0, 0}, {1, 0, 0}},
        {{2, 2, 2}, {0.57735026f, 0.57735026f, 0.57735026f}},
    };
    for (const Case& c : cases) {
        Vec3 v = c.in;
        vec3_normalize(v);
        expect_vec(v, c.want);
    }
}

TEST(Vec3Angle, IsAcosOfTheDotProduct) {
    struct Case {
        Vec3 a, b;
        float want;
    };
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {0, 0, 1}, 1.5707964f},
        {{1, 0, 0}, {-1, 0, 0}, 3.1415927f},
        {{0, 1, 0}, {0.70710677f, 0.70710677f, 0}, 0.7853982f},
        // A zero vector meets everything at exactly pi/2, a little above the game's 1.570796.
        {{0, 0, 0}, {0, 1, 0}, 1.5707964f},
    };
    for (const Case& c : cases) EXPECT_NEAR(vec3_angle(c.a, c.b), c.want, kTol);
    EXPECT_GT(vec3_angle({0, 0, 0}, {0, 1, 0}), HALF_PI_F);
    // Unit vectors a rounding step past parallel are parallel.
    EXPECT_EQ(vec3_angle({1.0000001f, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(vec3_angle({-1.0000001f, 0, 0}, {1, 0, 0}), 3.1415927f);
    EXPECT_FLOAT_EQ(vec3_angle({0.6f, 0.8f, 0}, {-0.6f, -0.8f, 0}), 3.1415927f);
    // Vectors that are not unit length are not mended: acos has no angle for them.
    EXPECT_TRUE(std::isnan(vec3_angle({2, 0, 0}, {1, 0, 0})));
    EXPECT_TRUE(std::isnan(vec3_angle({-2, 0, 0}, {1, 0, 0})));
}

TEST(CornerNormal, CrossOfTheTwoEdgesFromTheMiddlePoint) {
    Vec3 out;
    corner_normal(out, {1, 0, 0}, {0, 0, 0}, {0, 0, 1});
    expect_vec(out, {0, -1, 0}, 0);
    corner_normal(out, {0, 0, 1}, {0, 0, 0}, {1, 0, 0});
    expect_vec(out, {0, 1, 0}, 0);
    // Not normalised.
    corner_normal(out, {3, 1, 1}, {1, 1, 1}, {1, 1, 4});
    expect_vec(out, {0, -6, 0}, 0);
    // out may be one of the points.
    Vec3 a{1, 0, 0};
    corner_normal(a, a, {0, 0, 0}, {0, 0, 1});
    expect_vec(a, {0, -1, 0}, 0);
    Vec3 c{0, 0, 1};
    corner_normal(c, {1, 0, 0}, {0, 0, 0}, c);
    expect_vec(c, {0, -1, 0}, 0);
}

TEST(RotatePair, AddsTheAngleToAtan2OfPOverQ) {
    struct Case {
        float p, q, a, want_p, want_q;
    };
    const Case cases[] = {
        {0, 0, 1.570796f, 0, 0},   {0, 0, -2.0f, 0, 0},
        {0, 1, 1.570796f, 1, 0},   {1, 0, 1.570796f, 0, -1},
        {0, 1, -1.570796f, -1, 0}, {0, 2, 3.141592f, 0, -2},
        {3, 4, 0, 3, 4},           {1, 1, 0.7853982f, 1.4142135f, 0},
    };
    for (const Case& c : cases) {
        float p = c.p, q = c.q;
        rotate_pair(p, q, c.a);
        EXPECT_NEAR(p, c.want_p, kTol) << c.p << "," << c.q << " by " << c.a;
        EXPECT_NEAR(q, c.want_q, kTol) << c.p << "," << c.q << " by " << c.a;
    }
    float p = 0, q = 0;
    rotate_pair(p, q, 1.0f);
    EXPECT_EQ(p, 0.0f);
    EXPECT_EQ(q, 0.0f);
}

TEST(RotationSenses, YawPitchAndRollTurnTheWayTheGameLooks) {
    struct Case {
        const char* what;
        Vec3 in;
        float roll, pitch, yaw;
        Vec3 want;
    };
    const float a = 0.5f;
    const float s = std::sin(a), c = std::cos(a);
    const Case cases[] = {
        {"yaw 0 looks along +z", {0, 0, 1}, 0, 0, 0, {0, 0, 1}},
        {"forward at yaw a is (sin a, 0, cos a)", {0, 0, 1}, 0, 0, a, {s, 0, c}},
        {"a larger yaw turns to the right (+x)", {0, 0, 1}, 0, 0, HALF_PI_F, {1, 0, 0}},
        {"positive pitch looks up", {0, 0, 1}, 0, a, 0, {0, s, c}},
        {"positive roll tips +y towards +x", {0, 1, 0}, a, 0, 0, {s, c, 0}},
        {"pitch then yaw", {0, 0, 1}, 0, a, a, {c * s, s, c * c}},
    };
    for (const Case& k : cases) {
        Vec3 v = k.in;
        rotate_roll_pitch_yaw(v, k.roll, k.pitch, k.yaw);
        SCOPED_TRACE(k.what);
        expect_vec(v, k.want);
    }
    // The camera's up vector: roll first, then pitch, then yaw.
    Vec3 up{0, 1, 0};
    rotate_roll_pitch_yaw(up, 0, a, 0);
    expect_vec(up, {0, c, -s});
}

TEST(RotationSenses, YawPitchRollWithNegatedAnglesUndoesRollPitchYaw) {
    const Vec3 starts[] = {{0, 0, 1}, {1, 2, 3}, {-0.5f, 0.25f, 4}, {0, 1, 0}};
    const float angles[][3] = {{0.3f, -0.7f, 2.5f}, {-1.2f, 1.0f, -3.0f}, {0, 0.4f, 0}, {3.1f, 0, 0}};
    for (const Vec3& start : starts) {
        for (const auto& ang : angles) {
            Vec3 v = start;
            rotate_roll_pitch_yaw(v, ang[0], ang[1], ang[2]);
            rotate_yaw_pitch_roll(v, -ang[2], -ang[1], -ang[0]);
            expect_vec(v, start, 1e-5f);
        }
    }
}

TEST(AngleOf, Atan2WithZeroForTheOrigin) {
    struct Case {
        float y, x, want;
    };
    const Case cases[] = {
        {0, 0, 0}, {1, 0, 1.5707964f},   {0, -1, 3.1415927f},
        {0, 1, 0}, {-1, 0, -1.5707964f}, {1, 1, 0.7853982f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(angle_of(c.y, c.x), c.want) << c.y << "," << c.x;
    EXPECT_EQ(angle_of(-0.0f, -0.0f), 0.0f);
}

// Against sines worked out in long double: the float nearest the true value at every angle, also
// where the float library functions round a step off (about one angle in a hundred).
TEST(FloatSinCos, TheFloatNearestTheTrueValue) {
    int checked = 0;
    for (int k = -2000; k <= 2000; ++k) {
        for (const float a : {0.0035f * static_cast<float>(k), 0.0035f * static_cast<float>(k) - 0.785398f,
                              0.0035f * static_cast<float>(k) + 1.570796f}) {
            const long double x = static_cast<long double>(a);
            EXPECT_EQ(float_sin(a), static_cast<float>(std::sin(x))) << a;
            EXPECT_EQ(float_cos(a), static_cast<float>(std::cos(x))) << a;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3 * 4001);
    EXPECT_EQ(float_sin(0.0f), 0.0f);
    EXPECT_EQ(float_cos(0.0f), 1.0f);
}

// The wrap done by hand: one turn at a time, each step a 32-bit float.
float wrap_by_hand(float a) {
    for (;;) {
        if (a > 3.141592f) {
            a = a - 6.283184f;
        } else if (a < -3.141592f) {
            a = a + 6.283184f;
        } else {
            return a;
        }
    }
}

TEST(WrapAngle, BringsTheAngleBackATurnAtATime) {
    struct Case {
        float in, want;
    };
    const Case cases[] = {
        {3.141592f, 3.141592f},
        {-3.141592f, -3.141592f},
        {0.0f, 0.0f},
        {3.2f, 3.2f - 6.283184f},
        {-3.2f, -3.2f + 6.283184f},
        {-10.0f, (-10.0f + 6.283184f) + 6.283184f},
        {6.283184f, 0.0f},
        {std::nextafter(3.141592f, 4.0f), std::nextafter(3.141592f, 4.0f) - 6.283184f},
        {100.0f, wrap_by_hand(100.0f)},
        {-12345.678f, wrap_by_hand(-12345.678f)},
    };
    for (const Case& c : cases) {
        float a = c.in;
        wrap_angle(a);
        EXPECT_EQ(a, c.want) << c.in;
        EXPECT_LE(a, PI_F);
        EXPECT_GE(a, -PI_F);
    }
}

TEST(WrapAngle, AnglesNoTurnCanBringBackStillEnd) {
    // Past about 2^26 a turn is lost in rounding; an infinite angle never comes back at all. Both
    // must end in range instead of spinning for ever.
    for (float in : {1e30f, -3e12f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity()}) {
        float a = in;
        wrap_angle(a);
        EXPECT_LE(a, PI_F) << in;
        EXPECT_GE(a, -PI_F) << in;
    }
    float a = std::numeric_limits<float>::quiet_NaN();
    wrap_angle(a);
    EXPECT_TRUE(std::isnan(a));
}

TEST(RotateAboutAxis, TurnsInTheSenseOfYawAboutAnyAxis) {
    // About +y it is exactly a yaw of the pair (x, z).
    for (float a : {0.0f, 0.4f, -1.3f, 2.9f}) {
        for (const Vec3& p : {Vec3{1, 2, 3}, Vec3{0, 0, 1}, Vec3{-2, 0.5f, 0}}) {
            Vec3 got = p;
            rotate_about_axis(got, {0, 1, 0}, a);
            Vec3 want = p;
            rotate_pair(want.x, want.z, a);
            expect_vec(got, want, 1e-5f);
            // A zero axis is a plain turn about +y too.
            Vec3 zero_axis = p;
            rotate_about_axis(zero_axis, {0, 0, 0}, a);
            expect_vec(zero_axis, want, 1e-5f);
        }
    }
    struct Case {
        Vec3 axis;
        Vec3 p;
        float a;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 0.7f},        {{0, 0, 1}, {1, 0, 0}, 1.2f},
        {{0, 0, -3}, {0, 1, 0}, -0.9f},      {{1, 1, 0}, {0, 0, 2}, 2.0f},
        {{0.3f, -2, 0.8f}, {1, 2, 3}, 0.5f}, {{-1, 0.2f, -1}, {4, -1, 0.5f}, -2.6f},
        {{0, -1, 0}, {1, 0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        Vec3 got = c.p;
        rotate_about_axis(got, c.axis, c.a);
        expect_vec(got, rodrigues(c.p, c.axis, c.a), 2e-5f);
    }
}

}  // namespace
}  // namespace korvane
