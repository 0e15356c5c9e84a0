#include "game/map/collision.h"

#include "game/map/blocks.h"
#include "game/math/plane.h"

namespace korvane {
namespace {

inline uint8_t quadrant_of(float x, float z) {
    return static_cast<uint8_t>((x > 0.0f ? 1 : 0) + (z > 0.0f ? 2 : 0));
}

// The inside test: p is inside when, face by face, the way from p to the face's centre makes at
// most 1.570796 with the face's outward normal. Returns the first face p is outside of, or 6
// when it is inside all six. A point on a face plane or at a centre is outside.
inline int first_face_outside(const Vec3* centres, const Vec3* normals, const Vec3& p) {
    for (int f = 0; f < 6; ++f) {
        Vec3 v = centres[f] - p;
        vec3_normalize(v);
        if (vec3_angle(v, normals[f]) > HALF_PI_F) return f;
    }
    return 6;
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
        if (first_face_outside(map.face_centres[i], map.face_normals[i], p) == 6) return 1;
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
        Vec3 centres[6];
        for (int f = 0; f < 6; ++f) centres[f] = block_face_centre(b, f);
        const int outside = first_face_outside(centres, map.face_normals[i], p);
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
    Vec3 step = b - a;
    vec3_normalize(step);
    step = step * 0.01f;
    const uint8_t qa = quadrant_of(a.x, a.z);
    const uint8_t segment_class = qa == quadrant_of(b.x, b.z) ? qa : 4;
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (map.blocks[i].in_use == 0) continue;
        const uint8_t q = map.block_quadrant[i];
        if (segment_class != q && q != 4 && segment_class != 4) continue;
        for (int f = 0; f < 6; ++f) {
            Vec3 h;
            if (!plane_intersect_line(map.face_planes[i][f], a, b, h)) continue;
            if (vec3_length(a - h) > length || vec3_length(b - h) > length) continue;
            // Only a face the segment goes in through: just past it lies inside the block.
            if (first_face_outside(map.face_centres[i], map.face_normals[i], h + step) < 6) continue;
            if (hit != nullptr) *hit = h;
            return i * 6 + f;
        }
    }
    return -1;
}

int slide_out_of_block(MapState& map, float x, float y, float z, float& px, float& py, float& pz, float ox,
                       float oy, float oz, int slot, int mode) {
    uint8_t face = 0;
    const int i = find_block_at(map, x, y, z, slot, face);
    if (i < 0) return 0;
    const float y0 = py;

    Vec3 d{px - ox, py - oy, pz - oz};
    const float len = vec3_length(d);
    vec3_normalize(d);
    const Vec3 n = map.face_normals[i][face];
    float alpha = vec3_angle(d, n);
    // A move along the normal itself can round the dot product past 1, where acos gives no
    // angle: it is the angle 0.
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
    px = ox + dist * slide.x;
    py = oy + dist * slide.y;
    pz = oz + dist * slide.z;
    if (point_in_blocks(map, px, py, pz) != 0) {
        px = ox;
        py = oy;
        pz = oz;
    }
    if (mode == 1) {
        if (y0 < py) py = y0;
    } else if (mode == 2) {
        py = y0;
    }
    return 1;
}

}  // namespace korvane
