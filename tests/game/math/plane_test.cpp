#include "game/math/plane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

TEST(PlaneFromPoints, NormalFromTheTwoEdgesOfTheFirstPoint) {
    struct Case {
        Vec3 p1, p2, p3;
        Plane want;
    };
    const Case cases[] = {
        // The top of a unit box at y = 1, corners b, c, d: the normal points down into the box.
        {{1, 1, 0}, {1, 1, 1}, {0, 1, 1}, {0, -1, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 0}},
        {{0, 0, 5}, {0, 1, 5}, {1, 0, 5}, {0, 0, -1, 5}},
        {{2, 0, 0}, {2, 0, 3}, {2, 7, 0}, {-1, 0, 0, 2}},
        // Three points on one line give no plane: all zero.
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Plane p = plane_from_points(c.p1, c.p2, c.p3);
        EXPECT_FLOAT_EQ(p.a, c.want.a);
        EXPECT_FLOAT_EQ(p.b, c.want.b);
        EXPECT_FLOAT_EQ(p.c, c.want.c);
        EXPECT_FLOAT_EQ(p.d + 0.0f, c.want.d);
    }
    const Plane slanted = plane_from_points({0, 0, 0}, {1, 0, 0}, {0, 1, 1});
    EXPECT_NEAR(slanted.b, -0.70710677f, 1e-6f);
    EXPECT_NEAR(slanted.c, 0.70710677f, 1e-6f);
}

TEST(PlaneIntersectLine, MeetsTheInfiniteLine) {
    const Plane floor{0, 1, 0, -2};  // y = 2
    struct Case {
        Vec3 a, b;
        bool hit;
        Vec3 want;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 4, 0}, true, {0, 2, 0}},
        {{1, 5, 1}, {3, 3, 1}, true, {4, 2, 1}},   // beyond b: the line, not the segment
        {{0, 0, 0}, {0, -1, 0}, true, {0, 2, 0}},  // behind a
        {{0, 1, 0}, {5, 1, 3}, false, {}},         // parallel
        {{0, 2, 0}, {5, 2, 3}, false, {}},         // lying in the plane
        {{1, 1, 1}, {1, 1, 1}, false, {}},         // no direction
    };
    for (const Case& c : cases) {
        Vec3 h{-9, -9, -9};
        EXPECT_EQ(plane_intersect_line(floor, c.a, c.b, h), c.hit);
        if (c.hit) {
            EXPECT_FLOAT_EQ(h.x, c.want.x);
            EXPECT_FLOAT_EQ(h.y, c.want.y);
            EXPECT_FLOAT_EQ(h.z, c.want.z);
        } else {
            EXPECT_EQ(h.x, -9.0f);
        }
    }
    // A plane that is no plane (all zero) is met nowhere.
    Vec3 h;
    EXPECT_FALSE(plane_intersect_line(Plane{}, {0, 0, 0}, {1, 1, 1}, h));
}

}  // namespace
}  // namespace korvane
