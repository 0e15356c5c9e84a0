#include "game/math/plane.h"

#include <cmath>

namespace korvane {

Plane plane_from_points(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const Vec3 u = p2 - p1;
    const Vec3 w = p3 - p1;
    Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    vec3_normalize(n);
    return {n.x, n.y, n.z, -vec3_dot(n, p1)};
}

bool plane_intersect_line(const Plane& plane, const Vec3& a, const Vec3& b, Vec3& hit) {
    const Vec3 n{plane.a, plane.b, plane.c};
    const float na = vec3_dot(n, a);
    const float k = na - vec3_dot(n, b);
    if (k == 0.0f) return false;
    const float t = (na + plane.d) / k;
    if (!std::isfinite(t)) return false;
    const Vec3 dir = b - a;
    hit = {a.x + t * dir.x, a.y + t * dir.y, a.z + t * dir.z};
    return true;
}

}  // namespace korvane
