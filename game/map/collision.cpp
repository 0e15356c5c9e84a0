#include "game/map/collision.h"

#include <cmath>

#include "game/map/blocks.h"
#include "game/math/plane.h"

namespace korvane {
namespace {

inline double d(float f) {
    return static_cast<double>(f);
}

inline uint8_t quadrant_of(float x, float z) {
    return static_cast<uint8_t>((x > 0.0f ? 1 : 0) + (z > 0.0f ? 2 : 0));
}

// One face of the inside test, exactly as written: the way from p to the face's centre, made unit
// length, against the outward normal; outside when the angle is above 1.570796.
inline bool outside_face_exact(const Vec3& centre, const Vec3& normal, const Vec3& p) {
    Vec3 v = centre - p;
    vec3_normalize(v);
    return vec3_angle(v, normal) > HALF_PI_F;
}

// The same decision, mostly without the square root, divisions and acos. The angle is above
// 1.570796 exactly when the unit dot product d is at most C = 2.54e-7 (down to -1, where
// vec3_angle takes a hair past -1 as -1). With u the dot product of the unnormalised way v, d
// differs from u / |v| by at most 1.3e-7 (the float rounding of the unit vector, the normal
// within a few millionths of unit length). So u <= 0 is outside, u above 1e-6 |v| is not, and
// only a way within a hair of the plane is taken exactly.
inline bool outside_face(const Vec3& centre, const Vec3& normal, const Vec3& p) {
    const Vec3 v = centre - p;
    const double vx = d(v.x), vy = d(v.y), vz = d(v.z);
    const double nx = d(normal.x), ny = d(normal.y), nz = d(normal.z);
    const double u = vx * nx + vy * ny + vz * nz;
    const double len2 = vx * vx + vy * vy + vz * vz;
    const double n2 = nx * nx + ny * ny + nz * nz;
    // The bound needs a unit normal and a way neither tiny nor huge; the rest is taken exactly.
    if (len2 > 1e-60 && len2 < 1e60 && n2 > 1.0 - 1e-5 && n2 < 1.0 + 1e-5) {
        if (u <= 0.0) return true;
        if (u * u > 1e-12 * len2) return false;
    }
    return outside_face_exact(centre, normal, p);
}

// True when both ends of a segment lie clearly outside one face's plane (beyond it by more than
// the 0.01 probe step, with room for rounding): then no point near the segment is inside the
// block, and none of its faces can be the one the segment enters by.
inline bool segment_clear_of_face(const Vec3& centre, const Vec3& normal, const Vec3& a, const Vec3& b,
                                  double slack) {
    const double nx = d(normal.x), ny = d(normal.y), nz = d(normal.z);
    const Vec3 va = centre - a;
    const double ua = d(va.x) * nx + d(va.y) * ny + d(va.z) * nz;
    if (!(ua < -slack)) return false;
    const Vec3 vb = centre - b;
    const double ub = d(vb.x) * nx + d(vb.y) * ny + d(vb.z) * nz;
    if (!(ub < -slack)) return false;
    const double n2 = nx * nx + ny * ny + nz * nz;
    if (!(n2 > 1.0 - 1e-5 && n2 < 1.0 + 1e-5)) return false;
    // The float ways to the centre are off by a rounding step of their length.
    const double la = std::fabs(d(va.x)) + std::fabs(d(va.y)) + std::fabs(d(va.z));
    const double lb = std::fabs(d(vb.x)) + std::fabs(d(vb.y)) + std::fabs(d(vb.z));
    return ua < -(slack + 1e-6 * la) && ub < -(slack + 1e-6 * lb);
}

// Face orders for tests whose answer does not depend on the order: the faces that most often
// settle them first.
constexpr int top_first[6] = {0, 5, 3, 2, 4, 1};
constexpr int side_first[6] = {5, 3, 2, 4, 0, 1};

// The inside test: p is inside block i when, for every face, the way from p to the face's centre
// makes at most 1.570796 with the face's outward normal; a point on a face plane or at a centre
// is outside. Whether p is inside does not depend on the order the faces are taken in; this
// order rejects the usual outside point soonest: above the top, beside the sides, below last.
inline bool inside_block(const Vec3* centres, const Vec3* normals, const Vec3& p) {
    for (int f : top_first) {
        if (outside_face(centres[f], normals[f], p)) return false;
    }
    return true;
}

// vec3_length(v) > limit, mostly without the square root: the rounded root of a sum clearly
// above or below limit squared cannot land on the other side of limit.
inline bool longer_than(const Vec3& v, float limit) {
    const double vx = d(v.x), vy = d(v.y), vz = d(v.z);
    const double s = vx * vx + vy * vy + vz * vz;
    const double l2 = d(limit) * d(limit);
    if (s > l2 * 1.000004 && l2 > 1e-60 && l2 < 1e60) return true;
    if (s < l2 * 0.999996 && l2 > 1e-60 && l2 < 1e60) return false;
    return vec3_length(v) > limit;
}

inline bool slot_valid(int slot) {
    return slot >= 0 && slot < COLLISION_SLOTS;
}

}  // namespace

int point_in_blocks(const MapState& map, float x, float y, float z) {
    const uint8_t q = quadrant_of(x, z);
    const Vec3 p{x, y, z};
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (map.blocks[i].in_use == 0) continue;
        if (map.block_quadrant[i] != q && map.block_quadrant[i] != 4) continue;
        if (inside_block(map.face_centres[i], map.face_normals[i], p)) return 1;
    }
    return 0;
}

int find_block_at(MapState& map, float x, float y, float z, int slot, uint8_t& face) {
    const uint8_t q = quadrant_of(x, z);
    const Vec3 p{x, y, z};
    // A slot outside the table has no memory: it is neither written nor read.
    const bool remember = slot_valid(slot);
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        const Block& b = map.blocks[i];
        if (b.in_use == 0) continue;
        if (map.block_quadrant[i] != q && map.block_quadrant[i] != 4) continue;
        // The centres come from the corners again, each only when its face is reached.
        int outside = 6;
        for (int f = 0; f < 6; ++f) {
            if (outside_face(block_face_centre(b, f), map.face_normals[i][f], p)) {
                outside = f;
                break;
            }
        }
        if (outside < 6) {
            if (remember) map.entry_faces[i][slot] = static_cast<uint8_t>(outside);
            continue;
        }
        face = remember ? map.entry_faces[i][slot] : 0;
        return i;
    }
    return -1;
}

int segment_hits_blocks(const MapState& map, const Vec3& a, const Vec3& b, Vec3* hit) {
    const float length = vec3_length(a - b);
    const Vec3 dir = b - a;
    Vec3 step = dir;
    vec3_normalize(step);
    step = step * 0.01f;
    const uint8_t qa = quadrant_of(a.x, a.z);
    const uint8_t segment_class = qa == quadrant_of(b.x, b.z) ? qa : 4;
    // A meeting point with t beyond 1 + margin or below -margin is, even after the rounding of
    // the point and of the two distances, farther than the length from a or from b: the face
    // is passed over without working the point out. The margin covers that rounding (a few
    // float steps of the length, and of a's distance from the origin).
    const float extent = std::fmax(std::fabs(a.x), std::fmax(std::fabs(a.y), std::fabs(a.z)));
    const float margin = length > 0.0f ? 1e-6f + 2e-7f * extent / length : INFINITY;
    const float t_high = 1.0f + margin;
    const float t_low = -margin;
    // Beyond a face by this much, the probe 0.01 past a meeting point is still beyond it.
    const double slack =
        0.011 + 1e-5 * (1.0 + d(extent) +
                        d(std::fmax(std::fabs(b.x), std::fmax(std::fabs(b.y), std::fabs(b.z)))) + d(length));
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (map.blocks[i].in_use == 0) continue;
        const uint8_t q = map.block_quadrant[i];
        if (segment_class != q && q != 4 && segment_class != 4) continue;
        bool clear = false;
        for (int f : side_first) {
            if (segment_clear_of_face(map.face_centres[i][f], map.face_normals[i][f], a, b, slack)) {
                clear = true;
                break;
            }
        }
        if (clear) continue;
        for (int f = 0; f < 6; ++f) {
            float t;
            if (!plane_line_parameter(map.face_planes[i][f], a, b, t)) continue;
            if (t > t_high || t < t_low) continue;
            const Vec3 h = line_point(a, dir, t);
            if (longer_than(a - h, length) || longer_than(b - h, length)) continue;
            // Only a face the segment goes in through: just past it lies inside the block.
            if (!inside_block(map.face_centres[i], map.face_normals[i], h + step)) continue;
            if (hit != nullptr) *hit = h;
            return i * 6 + f;
        }
    }
    return -1;
}

SlideResult slide_out_of_block(MapState& map, const Vec3& probe, const Vec3& pos, const Vec3& old_pos,
                               int slot, int mode) {
    uint8_t face = 0;
    const int i = find_block_at(map, probe.x, probe.y, probe.z, slot, face);
    if (i < 0) return {false, pos};
    const float y0 = pos.y;
    const Vec3& o = old_pos;

    Vec3 d{pos.x - o.x, pos.y - o.y, pos.z - o.z};
    const float len = vec3_length(d);
    vec3_normalize(d);
    const Vec3 n = map.face_normals[i][face];
    float alpha = vec3_angle(d, n);
    // A position that is no number gives no angle; slide it nowhere rather than spread the NaN
    // into t.
    if (alpha != alpha) alpha = 0.0f;
    // Straight into the face (pi) slides nowhere, grazing it (pi/2) keeps the whole move.
    const float t = alpha != 0.0f ? PI_F / alpha - 1.0f : 0.0f;
    Vec3 e = d + n;
    vec3_normalize(e);
    const float keep = 1.0f - t;
    Vec3 slide{keep * e.x + t * d.x, keep * e.y + t * d.y, keep * e.z + t * d.z};
    if (slide.x == 0.0f && slide.y == 0.0f) slide = n;
    vec3_normalize(slide);
    const float dist = t * len;
    Vec3 out{o.x + dist * slide.x, o.y + dist * slide.y, o.z + dist * slide.z};
    if (point_in_blocks(map, out.x, out.y, out.z) != 0) out = o;
    if (mode == SLIDE_NEVER_RAISE) {
        if (y0 < out.y) out.y = y0;
    } else if (mode == SLIDE_KEEP_HEIGHT) {
        out.y = y0;
    }
    return {true, out};
}

}  // namespace korvane
