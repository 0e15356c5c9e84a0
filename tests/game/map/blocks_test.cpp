#include "game/map/blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/support/map_builder.h"

namespace korvane {
namespace {

using test::BlockCorners;
using test::FaceTextures;

struct Expect3 {
    float x, y, z;
};

void expect_vec(const Vec3& got, const Expect3& want, float tol = 1e-6f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The reference box written out in map units, as a map file would hold it: corners 0..3
// (0,1,0) (1,1,0) (1,1,1) (0,1,1) over corners 4..7 (0,0,0) (1,0,0) (1,0,1) (0,0,1), times 10.
Block reference_box() {
    Block b{};
    const float xs[8] = {0, 10, 10, 0, 0, 10, 10, 0};
    const float ys[8] = {10, 10, 10, 10, 0, 0, 0, 0};
    const float zs[8] = {0, 0, 10, 10, 0, 0, 10, 10};
    for (int k = 0; k < 8; ++k) {
        b.corner_x[k] = xs[k];
        b.corner_y[k] = ys[k];
        b.corner_z[k] = zs[k];
    }
    for (int i = 0; i < 24; ++i) {
        b.tex_u[i] = static_cast<float>(i);
        b.tex_v[i] = static_cast<float>(100 + i);
    }
    for (int f = 0; f < 6; ++f) b.face_texture[f] = f;
    b.in_use = 1;
    return b;
}

class BlocksTest : public ::testing::Test {
   protected:
    std::unique_ptr<MapState> map = std::make_unique<MapState>();
};

TEST_F(BlocksTest, BuilderBoxHasTheReferenceLayout) {
    test::add_box_block(*map, {0, 0, 0}, {1, 1, 1});
    const Block ref = reference_box();
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(map->blocks[0].corner_x[k], ref.corner_x[k]) << k;
        EXPECT_EQ(map->blocks[0].corner_y[k], ref.corner_y[k]) << k;
        EXPECT_EQ(map->blocks[0].corner_z[k], ref.corner_z[k]) << k;
    }
    EXPECT_EQ(map->blocks[0].in_use, 1);
    EXPECT_EQ(test::add_box_block(*map, {0, 0, 0}, {1, 1, 1}), 1);
}

TEST_F(BlocksTest, ReferenceBoxFacesPointOutward) {
    map->blocks[0] = reference_box();
    prepare_blocks(*map);
    struct Case {
        int face;
        Expect3 normal;
        Expect3 centre;  // world units
    };
    const Case cases[] = {
        {0, {0, 1, 0}, {0.5f, 1, 0.5f}}, {1, {0, -1, 0}, {0.5f, 0, 0.5f}}, {2, {0, 0, -1}, {0.5f, 0.5f, 0}},
        {3, {1, 0, 0}, {1, 0.5f, 0.5f}}, {4, {0, 0, 1}, {0.5f, 0.5f, 1}},  {5, {-1, 0, 0}, {0, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        expect_vec(map->face_normals[0][c.face], c.normal, 0);
        expect_vec(map->face_centres[0][c.face], c.centre);
        // The plane runs through the face (world units) with its normal turned into the box.
        const Plane& p = map->face_planes[0][c.face];
        EXPECT_FLOAT_EQ(p.a, -c.normal.x);
        EXPECT_FLOAT_EQ(p.b, -c.normal.y);
        EXPECT_FLOAT_EQ(p.c, -c.normal.z);
        for (int k = 0; k < 4; ++k) {
            const Vec3 corner = block_corner(map->blocks[0], face_corners[c.face][k]) * 0.1f;
            EXPECT_NEAR(p.a * corner.x + p.b * corner.y + p.c * corner.z + p.d, 0.0f, 1e-6f);
        }
    }
}

TEST_F(BlocksTest, FacesAreShadedByTheFixedLight) {
    map->blocks[0] = reference_box();
    prepare_blocks(*map);
    // Light (6, -10, 2): g = 255 - trunc((180 - angle in degrees) * 0.7), worked by hand.
    const uint32_t grey[6] = {233, 152, 199, 171, 186, 214};
    for (int f = 0; f < 6; ++f) {
        // One face per texture slot here, so slot f holds face f.
        ASSERT_EQ(map->texture_face_counts[f], 1);
        const BlockVertex& v = map->block_vertices[map->block_vertex_start[f]];
        EXPECT_EQ(v.color, 0xFF000000u | grey[f] << 16 | grey[f] << 8 | grey[f]) << f;
    }
}

TEST_F(BlocksTest, ShadeRunsFromHeadOnToTurnedAway) {
    // Face 0 with (C_b - C_c) x (C_d - C_c) = (3, -5, 1): its unit normal is the light's own.
    BlockCorners corners = test::box_corners({0, 0, 0}, {1, 1, 1});
    corners[2] = {0, 0, 0};
    corners[1] = {0.1f, 0.1f, 0.2f};
    corners[3] = {0, 0.1f, 0.5f};
    test::set_block(*map, 0, corners, {0, 1, 1, 1, 1, 1});
    // The same face wound the other way faces straight away from it.
    BlockCorners away = corners;
    std::swap(away[1], away[3]);
    test::set_block(*map, 1, away, {2, 1, 1, 1, 1, 1});
    prepare_blocks(*map);
    Vec3 light{6, -10, 2};
    vec3_normalize(light);
    EXPECT_EQ(map->face_normals[0][0].x, light.x);
    EXPECT_EQ(map->face_normals[0][0].y, light.y);
    EXPECT_EQ(map->face_normals[0][0].z, light.z);
    // Head on the two float unit vectors still meet at 0.02 degrees (their dot product is
    // 0.99999993), and (180 - 0.02) * 0.7 truncates to 125: grey 130, one above the ideal 129.
    EXPECT_EQ(map->block_vertices[map->block_vertex_start[0]].color, 0xFF828282u);
    EXPECT_EQ(map->block_vertices[map->block_vertex_start[2]].color, 0xFFFFFFFFu);
}

TEST_F(BlocksTest, VerticesAreTwoTrianglesPerFaceWithTheirTextureCoordinates) {
    map->blocks[0] = reference_box();
    prepare_blocks(*map);
    for (int f = 0; f < 6; ++f) {
        const int* fc = face_corners[f];
        // (d, uv 0), (c, uv 1), (b, uv 2), (d, uv 0), (b, uv 2), (a, uv 3)
        const int corner[6] = {fc[3], fc[2], fc[1], fc[3], fc[1], fc[0]};
        const int uv[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) {
            const BlockVertex& v = map->block_vertices[map->block_vertex_start[f] + k];
            SCOPED_TRACE(::testing::Message() << "face " << f << " vertex " << k);
            EXPECT_EQ(v.x, map->blocks[0].corner_x[corner[k]]);  // map units, unscaled
            EXPECT_EQ(v.y, map->blocks[0].corner_y[corner[k]]);
            EXPECT_EQ(v.z, map->blocks[0].corner_z[corner[k]]);
            EXPECT_EQ(v.u, static_cast<float>(4 * f + uv[k]));
            EXPECT_EQ(v.v, static_cast<float>(100 + 4 * f + uv[k]));
        }
    }
}

TEST_F(BlocksTest, FacesAreGatheredPerTextureInSlotOrder) {
    // Box 0: six textures; box 1 (slot 2, slot 1 free): all texture 3; box 3 unused but painted.
    map->blocks[0] = reference_box();
    test::set_box_block(*map, 2, {2, 0, 0}, {3, 1, 1}, {3, 3, 3, 3, 3, 3});
    test::set_box_block(*map, 3, {4, 0, 0}, {5, 1, 1}, {7, 7, 7, 7, 7, 7});
    map->blocks[3].in_use = 0;
    // A face outside 0..9 goes into no slot.
    test::set_box_block(*map, 4, {6, 0, 0}, {7, 1, 1}, {9, -1, 10, 255, 9, 1000});
    prepare_blocks(*map);
    const int want_counts[10] = {1, 1, 1, 7, 1, 1, 0, 0, 0, 2};
    int start = 0;
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(map->texture_face_counts[s], want_counts[s]) << s;
        EXPECT_EQ(map->block_vertex_start[s], start) << s;
        start += 6 * want_counts[s];
    }
    // Slot 3: box 0's face 3 first, then the six faces of the box in slot 2.
    const BlockVertex* v = &map->block_vertices[map->block_vertex_start[3]];
    EXPECT_EQ(v[0].x, 10.0f);  // face 3 of box 0 lies at x = 10
    EXPECT_EQ(v[6].x, map->blocks[2].corner_x[face_corners[0][3]]);
}

TEST_F(BlocksTest, SixTexturesGiveSixSlotsOfSixVertices) {
    map->blocks[0] = reference_box();
    prepare_blocks(*map);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(map->texture_face_counts[s], s < 6 ? 1 : 0) << s;
}

TEST_F(BlocksTest, QuadrantClassOfEachBlock) {
    struct Case {
        Expect3 min, max;
        uint8_t want;
    };
    const Case cases[] = {
        {{-3, 0, -3}, {-1, 1, -1}, 0}, {{1, 0, -3}, {3, 1, -1}, 1}, {{-3, 0, 1}, {-1, 1, 3}, 2},
        {{1, 0, 1}, {3, 1, 3}, 3},     {{-1, 0, 1}, {1, 1, 3}, 4},  // straddles x = 0
        {{1, 0, -1}, {3, 1, 1}, 4},                                 // straddles z = 0
        {{-1, 0, 1}, {0, 1, 3}, 2},                                 // a corner at x = 0 is on the x <= 0 side
        {{0, 0, 1}, {1, 1, 3}, 4},                                  // so a box from x = 0 up straddles
        {{1, 0, -2}, {2, 1, 0}, 1},                                 // z = 0 is the z <= 0 side
        {{-5, 0, -5}, {5, 1, 5}, 4},
    };
    int slot = 0;
    for (const Case& c : cases) {
        test::set_box_block(*map, slot++, {c.min.x, c.min.y, c.min.z}, {c.max.x, c.max.y, c.max.z}, {});
    }
    prepare_blocks(*map);
    for (int i = 0; i < slot; ++i) EXPECT_EQ(map->block_quadrant[i], cases[i].want) << i;
}

TEST_F(BlocksTest, UnusedSlotsAreNotPrepared) {
    test::set_box_block(*map, 5, {1, 0, 1}, {2, 1, 2}, {});
    map->blocks[5].in_use = 0;
    map->block_quadrant[5] = 99;
    map->face_normals[5][0] = {7, 7, 7};
    prepare_blocks(*map);
    EXPECT_EQ(map->block_quadrant[5], 99);
    EXPECT_EQ(map->face_normals[5][0].x, 7.0f);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(map->texture_face_counts[s], 0);
}

TEST_F(BlocksTest, EveryPreparationIsANewGeneration) {
    const uint32_t before = map->map_generation;
    prepare_blocks(*map);
    EXPECT_EQ(map->map_generation, before + 1);
}

}  // namespace
}  // namespace korvane
