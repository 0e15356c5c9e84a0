// Planes and where a line meets them, for the collision queries against the blocks.
#pragma once

#include "game/math/vec3.h"

namespace korvane {

// Plane a*x + b*y + c*z + d = 0: the layout of the classic four-float plane.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
};

// The plane through p1, p2 and p3: normal = normalize((p2 - p1) x (p3 - p1)), d = -(normal . p1).
Plane plane_from_points(const Vec3& p1, const Vec3& p2, const Vec3& p3);

// Where the infinite line through a and b meets the plane. False (hit untouched) when the line
// is parallel to the plane, has no direction, or the meeting point is not finite.
bool plane_intersect_line(const Plane& plane, const Vec3& a, const Vec3& b, Vec3& hit);

}  // namespace korvane
