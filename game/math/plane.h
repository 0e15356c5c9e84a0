// Planes and where a line meets them, for the collision queries against the blocks.
#pragma once

#include <cmath>

#include "game/math/vec3.h"

namespace korvane {

// Plane a*x + b*y + c*z + d = 0: the layout of the classic four-float plane.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
};

// The plane through p1, p2 and p3: normal = normalize((p2 - p1) x (p3 - p1)), d = -(normal . p1).
Plane plane_from_points(const Vec3& p1, const Vec3& p2, const Vec3& p3);

// Where the infinite line through a and b meets the plane, as the parameter t of
// a + t * (b - a). False when the line is parallel to the plane, has no direction, or t is not
// finite.
inline bool plane_line_parameter(const Plane& plane, const Vec3& a, const Vec3& b, float& t) {
    const Vec3 n{plane.a, plane.b, plane.c};
    const float na = vec3_dot(n, a);
    const float k = na - vec3_dot(n, b);
    if (k == 0.0f) return false;
    t = (na + plane.d) / k;
    return std::isfinite(t);
}

// The point a + t * dir, dir = b - a.
inline Vec3 line_point(const Vec3& a, const Vec3& dir, float t) {
    return {a.x + t * dir.x, a.y + t * dir.y, a.z + t * dir.z};
}

// The meeting point itself; false (hit untouched) where plane_line_parameter finds none.
bool plane_intersect_line(const Plane& plane, const Vec3& a, const Vec3& b, Vec3& hit);

}  // namespace korvane
