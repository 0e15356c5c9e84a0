/*
 * Builds planes from three points and finds where a line meets one.
 */
#include "game/math/plane.h"

namespace korvane {

Plane plane_from_points(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const Vec3 u = p2 - p1;
    const Vec3 w = p3 - p1;
    Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    // A zero cross product (points on one line) stays zero, and plane_line_parameter then reports
    // no meeting.
    vec3_normalize(n);
    return {n.x, n.y, n.z, -vec3_dot(n, p1)};
}

bool plane_intersect_line(const Plane& plane, const Vec3& a, const Vec3& b, Vec3& hit) {
    float t;
    if (!plane_line_parameter(plane, a, b, t)) return false;
    hit = line_point(a, b - a, t);
    return true;
}

}  // namespace korvane
