// The collision queries take shortcuts for speed; here they are held against the queries written
// out step by step, exactly as the rules give them, on blocks of every shape and on the points
// where shortcuts go wrong: on face planes, a hair off them, straight out from face centres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "game/map/blocks.h"
#include "game/map/collision.h"
#include "game/math/plane.h"
#include "game/math/random.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

// Holds the fast collision queries against plain versions that visit the blocks in slot order, and
// asks for equal answers down to the last bit. A seeded map of mixed shapes is built, its faces
// supply the probe points, and the same questions go to both versions. Finding a block also writes
// entry_faces, which later finds and slides read, so those tests run each version on its own copy
// of the map, in the same order, and compare that memory at the end. Quadrants 0 to 3 come from
// the signs of x and z, zero counting as not positive; class 4 matches any quadrant.
uint8_t ref_quadrant(float x, float z) {
    return static_cast<uint8_t>((x > 0 ? 1 : 0) + (z > 0 ? 2 : 0));
}

// Gives the lowest face the point is outside of, or 6 when it is inside all of them. Normals point
// outwards, so from inside, the direction to a face centre makes less than a right angle with the
// normal. The limit lies just under pi/2, so a point in the face plane counts as outside.
int ref_first_outside(const Vec3* centres, const Vec3* normals, const Vec3& p) {
    for (int f = 0; f < 6; ++f) {
        Vec3 v = centres[f] - p;
        vec3_normalize(v);
        if (vec3_angle(v, normals[f]) > 1.570796f) return f;
    }
    return 6;
}

int ref_point_in_blocks(const MapState& map, float x, float y, float z) {
    const uint8_t q = ref_quadrant(x, z);
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (map.blocks[i].in_use == 0 || (map.block_quadrant[i] != q && map.block_quadrant[i] != 4)) continue;
        if (ref_first_outside(map.face_centres[i], map.face_normals[i], {x, y, z}) == 6) return 1;
    }
    return 0;
}

// Returns the first block in slot order that holds the point, or -1. Each candidate passed over
// stores the face it failed on under s; the block found keeps its older entry, and that is the
// face reported. s indexes entry_faces directly, so callers keep it below COLLISION_SLOTS.
int ref_find_block_at(MapState& map, float x, float y, float z, int s, uint8_t& face) {
    const uint8_t q = ref_quadrant(x, z);
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (map.blocks[i].in_use == 0 || (map.block_quadrant[i] != q && map.block_quadrant[i] != 4)) continue;
        Vec3 centres[6];
        for (int f = 0; f < 6; ++f) {
            const int* c = face_corners[f];
            const Block& b = map.blocks[i];
            // Corners are stored at ten times map scale: x values 20, 20, 40, 40 give 120 * 0.25 *
            // 0.1 = 3.
            centres[f] = {
                (b.corner_x[c[0]] + b.corner_x[c[1]] + b.corner_x[c[2]] + b.corner_x[c[3]]) * 0.25f * 0.1f,
                (b.corner_y[c[0]] + b.corner_y[c[1]] + b.corner_y[c[2]] + b.corner_y[c[3]]) * 0.25f * 0.1f,
                (b.corner_z[c[0]] + b.corner_z[c[1]] + b.corner_z[c[2]] + b.corner_z[c[3]]) * 0.25f * 0.1f};
        }
        const int out = ref_first_outside(centres, map.face_normals[i], {x, y, z});
        if (out < 6) {
            map.entry_faces[i][s] = static_cast<uint8_t>(out);
            continue;
        }
        face = map.entry_faces[i][s];
        return i;
    }
    return -1;
}

// Returns block * 6 + face for the lowest block and face that qualify, not the nearest, or -1. hit
// may be null and is written only on a hit.
int ref_segment_hits_blocks(const MapState& map, const Vec3& a, const Vec3& b, Vec3* hit) {
    const float len = vec3_length(a - b);
    Vec3 step = b - a;
    vec3_normalize(step);
    step = step * 0.01f;
    const uint8_t qa = ref_quadrant(a.x, a.z);
    const uint8_t sc = qa == ref_quadrant(b.x, b.z) ? qa : 4;
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (map.blocks[i].in_use == 0) continue;
        const uint8_t q = map.block_quadrant[i];
        if (!(sc == q || q == 4 || sc == 4)) continue;
        for (int f = 0; f < 6; ++f) {
            Vec3 h;
            if (!plane_intersect_line(map.face_planes[i][f], a, b, h)) continue;
            // The endless line crosses the plane; a crossing farther from either end than the
            // segment is long lies off the segment.
            if (vec3_length(a - h) > len || vec3_length(b - h) > len) continue;
            // The point 0.01 further on must be inside, which keeps entries and drops exits: along
            // +x through a box from 2 to 4, 2.01 passes and 4.01 fails.
            if (ref_first_outside(map.face_centres[i], map.face_normals[i], h + step) < 6) continue;
            if (hit != nullptr) *hit = h;
            return i * 6 + f;
        }
    }
    return -1;
}

// Turns a move into a block into a slide along the face remembered for s. The probe x, y, z only
// picks the block; px, py, pz bring the wanted position in and take the result out, unchanged when
// 0 is returned.
int ref_slide(MapState& map, float x, float y, float z, float& px, float& py, float& pz, float ox, float oy,
              float oz, int s, int mode) {
    uint8_t face = 0;
    const int i = ref_find_block_at(map, x, y, z, s, face);
    if (i < 0) return 0;
    const float y0 = py;
    Vec3 d{px - ox, py - oy, pz - oz};
    const float len = vec3_length(d);
    vec3_normalize(d);
    const Vec3 n = map.face_normals[i][face];
    float alpha = vec3_angle(d, n);
    if (alpha != alpha) alpha = 0.0f;
    // The squarer the move meets the face, the less of it is kept: at pi from the normal t is
    // about 0, at 3/4 pi a third, at a right angle about 1. Angle 0 would divide by zero, so it
    // gives t = 0.
    const float t = alpha != 0.0f ? 3.141592f / alpha - 1.0f : 0.0f;
    Vec3 e = d + n;
    vec3_normalize(e);
    Vec3 dp{(1.0f - t) * e.x + t * d.x, (1.0f - t) * e.y + t * d.y, (1.0f - t) * e.z + t * d.z};
    if (dp.x == 0.0f && dp.y == 0.0f) dp = n;
    vec3_normalize(dp);
    px = ox + (t * len) * dp.x;
    py = oy + (t * len) * dp.y;
    pz = oz + (t * len) * dp.z;
    if (ref_point_in_blocks(map, px, py, pz) != 0) {
        px = ox, py = oy, pz = oz;
    }
    // The height rules come last, so they also apply after a return to the old position: mode 1
    // caps y at the height asked for, mode 2 restores that height.
    if (mode == 1 && y0 < py) py = y0;
    if (mode == 2) py = y0;
    return 1;
}

float uniform(Random& r, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(r.rand()) / 32767.0f;
}

// Compares bits, so 0 and -0 differ and a NaN equals an identical NaN.
bool same_float(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Boxes, turned and tilted boxes, sheared and tapered blocks, warped ones with faces that are not
// flat, and degenerate ones, over all four quadrants.
void build_mixed_map(MapState& map, Random& r) {
    test::clear_map(map);
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        const Vec3 lo{uniform(r, -12, 10), uniform(r, -2, 3), uniform(r, -12, 10)};
        const Vec3 hi = lo + Vec3{uniform(r, 0.2f, 4), uniform(r, 0.2f, 4), uniform(r, 0.2f, 4)};
        test::BlockCorners c = test::box_corners(lo, hi);
        const int kind = i % 6;
        const Vec3 mid = (lo + hi) * 0.5f;
        if (kind == 1 || kind == 2) {  // turned about y, and for kind 2 tilted as well
            const float yaw = uniform(r, -3, 3), pitch = kind == 2 ? uniform(r, -0.8f, 0.8f) : 0.0f;
            for (Vec3& k : c) {
                Vec3 v = k - mid;
                rotate_roll_pitch_yaw(v, 0, pitch, yaw);
                k = mid + v;
            }
        } else if (kind == 3) {  // a ramp: the top leans
            const float rise = uniform(r, -1.5f, 1.5f);
            c[1].y += rise;
            c[2].y += rise;
        } else if (kind == 4) {  // warped: every corner jittered
            for (Vec3& k : c)
                k = k + Vec3{uniform(r, -0.3f, 0.3f), uniform(r, -0.3f, 0.3f), uniform(r, -0.3f, 0.3f)};
        } else if (kind == 5 && i % 12 == 5) {  // flat: a block with no height
            for (int k = 4; k < 8; ++k) c[k].y = c[k - 4].y;
        }
        test::set_block(map, i, c, {i % 10, 1, 2, 3, 4, 5});
        if (i % 17 == 16) map.blocks[i].in_use = 0;
    }
    prepare_blocks(map);
}

// Gives 76 points per block, unused blocks included: 12 for each face and four random ones.
std::vector<Vec3> hard_points(const MapState& map, Random& r) {
    std::vector<Vec3> pts;
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        for (int f = 0; f < 6; ++f) {
            const Vec3 c = map.face_centres[i][f], n = map.face_normals[i][f];
            pts.push_back(c);
            // Near coordinate 10 floats lie about 1e-6 apart, so the smallest offsets can round
            // back onto the centre; near 0 they stay distinct.
            for (float s : {1e-7f, -1e-7f, 1e-6f, -1e-6f, 1e-4f, -1e-4f, 0.3f, 2.0f, 25.0f})
                pts.push_back(c + n * s);
            const Block& b = map.blocks[i];
            const Vec3 corner = block_corner(b, face_corners[f][0]) * 0.1f;
            pts.push_back(corner);
            pts.push_back((corner + c) * 0.5f);
        }
        for (int k = 0; k < 4; ++k) {
            pts.push_back({uniform(r, -14, 14), uniform(r, -3, 8), uniform(r, -14, 14)});
        }
    }
    return pts;
}

class CollisionReference : public ::testing::TestWithParam<uint32_t> {};

TEST_P(CollisionReference, PointAndFindQueriesMatchTheStepByStepOnes) {
    Random r;
    r.seed(GetParam());
    auto map = std::make_unique<MapState>();
    build_mixed_map(*map, r);
    // Copied before any query, so both start from the same entry_faces and neither version reads
    // faces the other stored.
    auto ref = std::make_unique<MapState>(*map);
    const std::vector<Vec3> pts = hard_points(*map, r);
    int inside = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
        const Vec3& p = pts[k];
        const int want = ref_point_in_blocks(*ref, p.x, p.y, p.z);
        ASSERT_EQ(point_in_blocks(*map, p.x, p.y, p.z), want) << k << ": " << p.x << " " << p.y << " " << p.z;
        inside += want;
        const int slot = static_cast<int>(k % COLLISION_SLOTS);
        // Both start at 9, which is no face, so a write on a miss by just one version shows.
        uint8_t face = 9, ref_face = 9;
        ASSERT_EQ(find_block_at(*map, p.x, p.y, p.z, slot, face),
                  ref_find_block_at(*ref, p.x, p.y, p.z, slot, ref_face))
            << k;
        ASSERT_EQ(face, ref_face) << k;
    }
    EXPECT_EQ(std::memcmp(map->entry_faces, ref->entry_faces, sizeof map->entry_faces), 0);
    // The sample must hold both answers in number.
    EXPECT_GT(inside, 100);
    EXPECT_GT(static_cast<int>(pts.size()) - inside, 1000);
}

TEST_P(CollisionReference, SegmentQueriesMatchTheStepByStepOne) {
    Random r;
    r.seed(GetParam() * 7 + 1);
    auto map = std::make_unique<MapState>();
    build_mixed_map(*map, r);
    const std::vector<Vec3> pts = hard_points(*map, r);
    int hits = 0, tried = 0;
    for (size_t k = 0; k + 1 < pts.size(); k += 3) {
        const Vec3& a = pts[k];
        // Short steps, long sight lines, segments ending on the hard points themselves.
        const Vec3 ends[3] = {pts[(k * 7919 + 13) % pts.size()],
                              a + Vec3{uniform(r, -1, 1), uniform(r, -1, 1), uniform(r, -1, 1)}, pts[k + 1]};
        for (const Vec3& b : ends) {
            Vec3 hit{-1, -1, -1}, ref_hit{-1, -1, -1};
            const int want = ref_segment_hits_blocks(*map, a, b, &ref_hit);
            ASSERT_EQ(segment_hits_blocks(*map, a, b, &hit), want) << k;
            ASSERT_TRUE(same_float(hit.x, ref_hit.x) && same_float(hit.y, ref_hit.y) &&
                        same_float(hit.z, ref_hit.z))
                << k;
            hits += want >= 0 ? 1 : 0;
            ++tried;
        }
    }
    // Between a tenth and nine tenths must hit, so neither answer goes nearly untested.
    EXPECT_GT(hits, tried / 10);
    EXPECT_LT(hits, tried - tried / 10);
}

TEST_P(CollisionReference, SlidesMatchTheStepByStepOne) {
    Random r;
    r.seed(GetParam() * 13 + 5);
    auto map = std::make_unique<MapState>();
    build_mixed_map(*map, r);
    auto ref = std::make_unique<MapState>(*map);
    int slid = 0;
    for (int k = 0; k < 6000; ++k) {
        const Vec3 o{uniform(r, -13, 13), uniform(r, -2, 6), uniform(r, -13, 13)};
        const Vec3 p = o + Vec3{uniform(r, -0.4f, 0.4f), uniform(r, -0.4f, 0.4f), uniform(r, -0.4f, 0.4f)};
        const int slot = k % COLLISION_SLOTS, mode = k % 3;
        float rx = p.x, ry = p.y, rz = p.z;
        // Seen outside first, as a moving probe is.
        ASSERT_EQ(slide_out_of_block(*map, o, p, o, slot, mode).inside ? 1 : 0,
                  ref_slide(*ref, o.x, o.y, o.z, rx, ry, rz, o.x, o.y, o.z, slot, mode));
        // The first ref_slide may have moved these, so the wanted position is set again.
        rx = p.x, ry = p.y, rz = p.z;
        const SlideResult got = slide_out_of_block(*map, p, p, o, slot, mode);
        ASSERT_EQ(got.inside ? 1 : 0, ref_slide(*ref, p.x, p.y, p.z, rx, ry, rz, o.x, o.y, o.z, slot, mode))
            << k;
        ASSERT_TRUE(same_float(got.pos.x, rx) && same_float(got.pos.y, ry) && same_float(got.pos.z, rz)) << k;
        slid += got.inside ? 1 : 0;
    }
    EXPECT_EQ(std::memcmp(map->entry_faces, ref->entry_faces, sizeof map->entry_faces), 0);
    EXPECT_GT(slid, 300);
}

// Each test derives its own seed: 1 becomes 1, 8 and 18, so the three tests run on different maps.
INSTANTIATE_TEST_SUITE_P(Seeds, CollisionReference, ::testing::Values(1u, 2u, 3u, 42u, 1234u));

}  // namespace
}  // namespace korvane
