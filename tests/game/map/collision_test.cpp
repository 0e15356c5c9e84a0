/*
 * Pins down the collision queries on a few axis-aligned boxes whose results can be worked out by
 * hand. A test adds its boxes, which take slots in order from 0, calls finish, and only then
 * overrides flags or quadrants and asks its questions. Finding a block and sliding out of one also
 * depend on entry_faces: a probe outside a block stores a face it is outside of, and a later probe
 * inside, with the same collision slot, reads it back. Tests of a crossed face therefore probe
 * outside first.
 */
#include "game/map/collision.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/map/blocks.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

using test::BOX_BOTTOM;
using test::BOX_MAX_X;
using test::BOX_MAX_Z;
using test::BOX_MIN_X;
using test::BOX_MIN_Z;
using test::BOX_TOP;

class CollisionTest : public ::testing::Test {
   protected:
    std::unique_ptr<MapState> map = std::make_unique<MapState>();

    int box(const Vec3& min, const Vec3& max) { return test::add_box_block(*map, min, max); }
    // Call after the last box and before any query; in_use and block_quadrant are overwritten only
    // on the finished map.
    void finish() { test::finish_map(*map); }
};

TEST_F(CollisionTest, NoBlocksNothingReported) {
    // Slots hold blocks, but none is in use.
    box({-1, -1, -1}, {1, 1, 1});
    finish();
    // The block keeps its geometry, and the point, the segment and the slide probe all meet it, so
    // the misses below come from in_use alone.
    map->blocks[0].in_use = 0;
    uint8_t face = 77;
    EXPECT_EQ(point_in_blocks(*map, 0, 0, 0), 0);
    EXPECT_EQ(find_block_at(*map, 0, 0, 0, 0, face), -1);
    EXPECT_EQ(face, 77);
    EXPECT_EQ(segment_hits_blocks(*map, {-5, 0, 0}, {5, 0, 0}, nullptr), -1);
    const SlideResult slid =
        slide_out_of_block(*map, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 0, SLIDE_ANY_HEIGHT);
    EXPECT_FALSE(slid.inside);
    EXPECT_EQ(slid.pos.x, 0.5f);
}

// Inside is strict: a point in a face plane is outside. Face centres are cases of their own
// because there the direction from the point to the centre has no length.
TEST_F(CollisionTest, InsideTestOnFacesAndCentres) {
    box({2, 0, 2}, {4, 2, 4});
    finish();
    struct Case {
        const char* what;
        Vec3 p;
        int want;
    };
    const Case cases[] = {
        {"centre of the block", {3, 1, 3}, 1},
        {"just inside the top", {3, 1.999f, 3}, 1},
        {"just inside a corner", {2.001f, 0.001f, 3.999f}, 1},
        {"on the top plane", {3, 2, 3}, 0},
        {"on the bottom plane", {2.5f, 0, 2.5f}, 0},
        {"on the min-x plane", {2, 1, 3}, 0},
        {"on the max-x plane", {4, 1.5f, 3}, 0},
        {"on the min-z plane", {3, 1, 2}, 0},
        {"on the max-z plane", {3, 0.5f, 4}, 0},
        {"at the centre of the top face", {3, 2, 3}, 0},
        {"at the centre of a side face", {4, 1, 3}, 0},
        {"just outside a side", {4.001f, 1, 3}, 0},
        {"above", {3, 5, 3}, 0},
        {"other quadrant", {-3, 1, 3}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(point_in_blocks(*map, c.p.x, c.p.y, c.p.z), c.want) << c.what;
}

TEST_F(CollisionTest, QuadrantFilterForPoints) {
    // Slot 0 straddles both axes (class 4) and is found from every quadrant.
    box({-1, 0, -1}, {1, 1, 1});
    // Slot 1 also straddles x = 0 but is marked class 3: points with x <= 0 never look at it.
    box({-1, 2, 1}, {1, 3, 3});
    finish();
    ASSERT_EQ(map->block_quadrant[0], 4);
    map->block_quadrant[1] = 3;
    struct Case {
        Vec3 p;
        int want;
    };
    // The three points at y = 2.5 all lie within the box in slot 1, but only x = 0.5 has class 3.
    // x = 0 counts as not positive, so that point has class 2 and misses.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, 1},   {{-0.5f, 0.5f, 0.5f}, 1}, {{0.5f, 0.5f, -0.5f}, 1},
        {{-0.5f, 0.5f, -0.5f}, 1}, {{0.5f, 2.5f, 2.0f}, 1},  {{-0.5f, 2.5f, 2.0f}, 0},
        {{0.0f, 2.5f, 2.0f}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(point_in_blocks(*map, c.p.x, c.p.y, c.p.z), c.want) << c.p.x << "," << c.p.z;
    uint8_t face = 0;
    EXPECT_EQ(find_block_at(*map, -0.5f, 2.5f, 2.0f, 0, face), -1);
    EXPECT_EQ(find_block_at(*map, 0.5f, 2.5f, 2.0f, 0, face), 1);
}

// Each case steps 0.1 across a face or an edge: the first call stores the face under the slot, the
// second reads it back.
TEST_F(CollisionTest, FindBlockAtRemembersTheFaceCrossed) {
    box({2, 0, 2}, {4, 2, 4});
    finish();
    struct Case {
        const char* what;
        Vec3 before, after;
        uint8_t want_face;
    };
    const Case cases[] = {
        {"in from the top", {3, 2.05f, 3}, {3, 1.95f, 3}, BOX_TOP},
        {"in from below", {3, -0.05f, 3}, {3, 0.05f, 3}, BOX_BOTTOM},
        {"in from small z", {3, 1, 1.95f}, {3, 1, 2.05f}, BOX_MIN_Z},
        {"in from large x", {4.05f, 1, 3}, {3.95f, 1, 3}, BOX_MAX_X},
        {"in from large z", {3, 1, 4.05f}, {3, 1, 3.95f}, BOX_MAX_Z},
        {"in from small x", {1.95f, 1, 3}, {2.05f, 1, 3}, BOX_MIN_X},
        // Outside two faces at once: the lower-numbered one is remembered.
        {"in over the top edge at large x", {4.05f, 2.05f, 3}, {3.95f, 1.95f, 3}, BOX_TOP},
        {"in over the corner at small z, large x", {4.05f, 1, 1.95f}, {3.95f, 1, 2.05f}, BOX_MIN_Z},
    };
    // Eight cases take slots 10 to 17, so none can read a face an earlier case stored.
    int slot = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t face = 99;
        EXPECT_EQ(find_block_at(*map, c.before.x, c.before.y, c.before.z, slot, face), -1);
        EXPECT_EQ(face, 99);  // not written on a miss
        EXPECT_EQ(map->entry_faces[0][slot], c.want_face);
        EXPECT_EQ(find_block_at(*map, c.after.x, c.after.y, c.after.z, slot, face), 0);
        EXPECT_EQ(face, c.want_face);
        ++slot;
    }
    // Each collision slot keeps its own memory; a slot never outside reports 0.
    uint8_t face = 99;
    EXPECT_EQ(find_block_at(*map, 3, 1, 3, 199, face), 0);
    EXPECT_EQ(face, 0);
    // Slot 15 belonged to the sixth case, in from small x, and must still hold its face after
    // later cases wrote to theirs.
    EXPECT_EQ(find_block_at(*map, 3, 1, 3, 15, face), 0);
    EXPECT_EQ(face, BOX_MIN_X);
}

TEST_F(CollisionTest, FindBlockAtStopsAtTheFirstBlockAndOutOfRangeSlotsTouchNothing) {
    box({2, 0, 2}, {4, 2, 4});
    box({2, 0, 2}, {4, 2, 4});  // the same box again in slot 1
    finish();
    map->entry_faces[1][3] = 5;
    uint8_t face = 9;
    EXPECT_EQ(find_block_at(*map, 3, 1, 3, 3, face), 0);
    EXPECT_EQ(map->entry_faces[1][3], 5);  // slot 1 was not visited
    // One below the range, the first past its end, and one far past it. The block is still found,
    // but with no memory to read, the face is reported as 0.
    for (int slot : {-1, 200, 100000}) {
        face = 9;
        EXPECT_EQ(find_block_at(*map, 3, 1, 3, slot, face), 0) << slot;
        EXPECT_EQ(face, 0) << slot;
        // A probe outside is what stores a face, so this call covers the write with a slot out of
        // range.
        EXPECT_EQ(find_block_at(*map, 3, 5, 3, slot, face), -1) << slot;
    }
}

// Only a crossing on the way in is a hit. A segment starting inside crosses x = 4 on its way out,
// where the next point along is outside, so it reports -1.
TEST_F(CollisionTest, SegmentsReportTheFaceTheyEnterBy) {
    box({2, 0, 2}, {4, 2, 4});
    finish();
    struct Case {
        const char* what;
        Vec3 a, b;
        // The only box is in slot 0, so slot * 6 + face is just the face.
        int want;  // face id, -1 none
        Vec3 hit;
    };
    // Stopping short misses because the plane x = 2 is 1 away from the start while the segment is
    // 0.9 long. The slanted segment meets y = 2 halfway, at (3, 2, 3).
    const Case cases[] = {
        {"through along +x", {1, 1, 3}, {5, 1, 3}, BOX_MIN_X, {2, 1, 3}},
        {"reversed: along -x", {5, 1, 3}, {1, 1, 3}, BOX_MAX_X, {4, 1, 3}},
        {"down through the top", {3, 5, 3}, {3, -1, 3}, BOX_TOP, {3, 2, 3}},
        {"up through the bottom", {2.5f, -1, 3.5f}, {2.5f, 5, 3.5f}, BOX_BOTTOM, {2.5f, 0, 3.5f}},
        {"along +z", {3, 1, 1}, {3, 1, 5}, BOX_MIN_Z, {3, 1, 2}},
        {"along -z", {3, 1, 5}, {3, 1, 1}, BOX_MAX_Z, {3, 1, 4}},
        {"slanted in through the top", {2.5f, 3, 2.5f}, {3.5f, 1, 3.5f}, BOX_TOP, {3, 2, 3}},
        {"ending inside", {1, 1, 3}, {3, 1, 3}, BOX_MIN_X, {2, 1, 3}},
        {"stopping short", {1, 1, 3}, {1.9f, 1, 3}, -1, {}},
        {"lying inside", {2.5f, 1, 3}, {3.5f, 1, 3}, -1, {}},
        {"starting inside, ending outside", {3, 1, 3}, {5, 1, 3}, -1, {}},
        {"passing beside", {1, 1, 5}, {5, 1, 5}, -1, {}},
        {"passing above", {1, 3, 3}, {5, 3, 3}, -1, {}},
        {"zero length outside", {1, 1, 3}, {1, 1, 3}, -1, {}},
        {"zero length inside", {3, 1, 3}, {3, 1, 3}, -1, {}},
        {"zero length on a face", {2, 1, 3}, {2, 1, 3}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 hit{-7, -7, -7};
        EXPECT_EQ(segment_hits_blocks(*map, c.a, c.b, &hit), c.want);
        EXPECT_EQ(segment_hits_blocks(*map, c.a, c.b, nullptr), c.want);
        if (c.want >= 0) {
            EXPECT_NEAR(hit.x, c.hit.x, 1e-5f);
            EXPECT_NEAR(hit.y, c.hit.y, 1e-5f);
            EXPECT_NEAR(hit.z, c.hit.z, 1e-5f);
        } else {
            EXPECT_EQ(hit.x, -7.0f);  // not written
        }
    }
}

TEST_F(CollisionTest, SegmentsReportTheLowerSlotNotTheNearer) {
    // Slot 0 is the far block, slot 1 the near one, slot 2 nearer still but unused.
    box({6, 0, 2}, {7, 2, 4});
    box({2, 0, 2}, {3, 2, 4});
    box({1, 0, 2}, {1.5f, 2, 4});
    finish();
    map->blocks[2].in_use = 0;
    Vec3 hit;
    // The segment enters slot 1 at x = 2 long before slot 0 at x = 6, yet slot 0 is reported:
    // callers get the first block in slot order.
    EXPECT_EQ(segment_hits_blocks(*map, {0.5f, 1, 3}, {9, 1, 3}, &hit), 0 * 6 + BOX_MIN_X);
    EXPECT_NEAR(hit.x, 6.0f, 1e-5f);
    // From the other side: slot 0 again, by its large-x face.
    EXPECT_EQ(segment_hits_blocks(*map, {9, 1, 3}, {0.5f, 1, 3}, &hit), 0 * 6 + BOX_MAX_X);
    EXPECT_NEAR(hit.x, 7.0f, 1e-5f);
    // Only the near one crossed.
    EXPECT_EQ(segment_hits_blocks(*map, {0.5f, 1, 3}, {5, 1, 3}, &hit), 1 * 6 + BOX_MIN_X);
    EXPECT_NEAR(hit.x, 2.0f, 1e-5f);
}

TEST_F(CollisionTest, SegmentQuadrantFilter) {
    // Slot 0 straddles x = 0 but is marked class 3.
    box({-2, 0, 2}, {2, 2, 4});
    finish();
    // The box really reaches x = -2, so the segments at x = -1 do cross it and a miss can come
    // only from this mark.
    map->block_quadrant[0] = 3;
    // Both ends in class 2: class 3 is not looked at.
    EXPECT_EQ(segment_hits_blocks(*map, {-1, 1, 1}, {-1, 1, 5}, nullptr), -1);
    // Ends in classes 0 and 2: class 4, every block is looked at.
    EXPECT_EQ(segment_hits_blocks(*map, {-1, 1, -1}, {-1, 1, 5}, nullptr), BOX_MIN_Z);
    // Both in class 3.
    EXPECT_EQ(segment_hits_blocks(*map, {1, 1, 1}, {1, 1, 5}, nullptr), BOX_MIN_Z);
    // A class-4 block is looked at from every class.
    map->block_quadrant[0] = 4;
    EXPECT_EQ(segment_hits_blocks(*map, {-1, 1, 1}, {-1, 1, 5}, nullptr), BOX_MIN_Z);
}

TEST_F(CollisionTest, SlideAlongAWallInTheThreeVerticalModes) {
    const int wall = box({2, 0, -5}, {3, 3, 5});
    finish();
    struct Case {
        const char* what;
        Vec3 old_pos, new_pos;
        int mode;
        Vec3 want;  // worked by hand in double precision
    };
    // In the level case the move (0.1, 0, 0.05) is 0.1118 long and at 2.678 radians to the normal
    // (-1, 0, 0). pi / 2.678 - 1 keeps 0.173 of the length, 0.0194, along a blend of the move and
    // the move plus the normal, about (-0.04, 0, 0.999). From (1.95, 1, 0) that leads to x =
    // 1.9492 and z = 0.0193.
    const Case cases[] = {
        {"level, mode 0", {1.95f, 1, 0}, {2.05f, 1, 0.05f}, 0, {1.9492300f, 1, 0.0193418f}},
        {"rising, mode 0", {1.95f, 1, 0}, {2.05f, 1.05f, 0.05f}, 0, {1.9489557f, 1.0210875f, 0.0210875f}},
        {"rising, mode 1 keeps the lower slide",
         {1.95f, 1, 0},
         {2.05f, 1.05f, 0.05f},
         1,
         {1.9489557f, 1.0210875f, 0.0210875f}},
        {"rising, mode 2 keeps y", {1.95f, 1, 0}, {2.05f, 1.05f, 0.05f}, 2, {1.9489557f, 1.05f, 0.0210875f}},
        {"falling, mode 0", {1.95f, 1, 0}, {2.05f, 0.95f, 0.05f}, 0, {1.9489557f, 0.9789125f, 0.0210875f}},
        {"falling, mode 1 never raises",
         {1.95f, 1, 0},
         {2.05f, 0.95f, 0.05f},
         1,
         {1.9489557f, 0.95f, 0.0210875f}},
        {"falling, mode 2 keeps y", {1.95f, 1, 0}, {2.05f, 0.95f, 0.05f}, 2, {1.9489557f, 0.95f, 0.0210875f}},
        {"another mode acts as 0",
         {1.95f, 1, 0},
         {2.05f, 0.95f, 0.05f},
         7,
         {1.9489557f, 0.9789125f, 0.0210875f}},
        {"straight in: back where it was", {1.95f, 1, 0}, {2.05f, 1, 0}, 0, {1.95f, 1, 0}},
    };
    // A fresh slot for each case, so the face checked below was stored by that case's own outside
    // call.
    int slot = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old position is outside the wall's small-x face: the slot remembers it.
        const SlideResult outside = slide_out_of_block(*map, c.old_pos, c.old_pos, c.old_pos, slot, c.mode);
        EXPECT_FALSE(outside.inside);
        EXPECT_EQ(map->entry_faces[wall][slot], BOX_MIN_X);
        const SlideResult slid = slide_out_of_block(*map, c.new_pos, c.new_pos, c.old_pos, slot, c.mode);
        EXPECT_TRUE(slid.inside);
        // The expected values are rounded and the code works in floats, which lie 1.2e-7 apart
        // just below 2, so an exact match cannot be asked for.
        EXPECT_NEAR(slid.pos.x, c.want.x, 2e-6f);
        EXPECT_NEAR(slid.pos.y, c.want.y, 2e-6f);
        EXPECT_NEAR(slid.pos.z, c.want.z, 2e-6f);
        if (c.mode == SLIDE_KEEP_HEIGHT) {
            EXPECT_EQ(slid.pos.y, c.new_pos.y);
        }
        EXPECT_EQ(point_in_blocks(*map, slid.pos.x, slid.pos.y, slid.pos.z), 0);
        ++slot;
    }
}

// The probe picks the block and the face, while the move from the old to the wanted position
// shapes the slide. That move is again (0.1, 0, 0.05), so x and z match the level case of the wall
// test although the probe is at height 0.2.
TEST_F(CollisionTest, SlideUsesTheProbePointButMovesThePosition) {
    box({2, 0, -5}, {3, 3, 5});
    finish();
    uint8_t face = 0;
    find_block_at(*map, 1.95f, 0.2f, 0, 3, face);  // the probe low on the body, outside
    // The probe (feet) is inside, the position (a little higher) is tested nowhere.
    const SlideResult slid =
        slide_out_of_block(*map, {2.05f, 0.2f, 0.05f}, {2.05f, 1, 0.05f}, {1.95f, 1, 0}, 3, SLIDE_ANY_HEIGHT);
    EXPECT_TRUE(slid.inside);
    EXPECT_NEAR(slid.pos.x, 1.9492300f, 2e-6f);
    EXPECT_NEAR(slid.pos.z, 0.0193418f, 2e-6f);
    // A probe outside every block changes nothing, whatever the position.
    const SlideResult outside =
        slide_out_of_block(*map, {1, 1, 0}, {2.5f, 1, 0}, {0, 0, 0}, 3, SLIDE_KEEP_HEIGHT);
    EXPECT_FALSE(outside.inside);
    EXPECT_EQ(outside.pos.x, 2.5f);
    EXPECT_EQ(outside.pos.y, 1.0f);
    EXPECT_EQ(outside.pos.z, 0.0f);
}

TEST_F(CollisionTest, SlideIntoAnotherBlockRestoresTheOldPosition) {
    box({2, 0, -5}, {3, 3, 5});  // slot 0: the wall the probe is in
    // Slot 1: a block holding both the old position and where the slide would lead.
    box({1.8f, 0, -1}, {1.99f, 3, 1});
    finish();
    uint8_t face = 0;
    // This call finds slot 1, which holds the point, but only after passing slot 0 and storing its
    // small-x face, the one the slides below need.
    find_block_at(*map, 1.95f, 1, 0, 4, face);
    ASSERT_EQ(map->entry_faces[0][4], BOX_MIN_X);
    const Vec3 moved{2.05f, 1.05f, 0.05f};
    // The slide would end near (1.949, 1.021, 0.021), inside slot 1, so the old position comes
    // back exactly. It lies in slot 1 too, but the way back is not tested again.
    const SlideResult slid = slide_out_of_block(*map, moved, moved, {1.95f, 1, 0}, 4, SLIDE_ANY_HEIGHT);
    EXPECT_TRUE(slid.inside);
    EXPECT_EQ(slid.pos.x, 1.95f);
    EXPECT_EQ(slid.pos.y, 1.0f);
    EXPECT_EQ(slid.pos.z, 0.0f);
    // Keeping the height puts it back to the one asked for even then.
    const SlideResult kept = slide_out_of_block(*map, moved, moved, {1.95f, 1, 0}, 4, SLIDE_KEEP_HEIGHT);
    EXPECT_TRUE(kept.inside);
    EXPECT_EQ(kept.pos.x, 1.95f);
    // The height rule runs after the position is restored, so y is the wanted 1.05 and not the old
    // 1.
    EXPECT_EQ(kept.pos.y, 1.05f);
}

// None of the six texture numbers is one that gets counted, so every count stays 0, yet the point
// and segment queries must treat the block like any other.
TEST_F(CollisionTest, FacesWithoutATextureAreStillSolid) {
    test::add_box_block(*map, {2, 0, 2}, {4, 2, 4}, test::FaceTextures{-1, 10, 99, -5, 12, 1 << 20});
    finish();
    for (int s = 0; s < BLOCK_TEXTURE_COUNT; ++s) EXPECT_EQ(map->texture_face_counts[s], 0);
    EXPECT_EQ(point_in_blocks(*map, 3, 1, 3), 1);
    EXPECT_EQ(segment_hits_blocks(*map, {1, 1, 3}, {5, 1, 3}, nullptr), BOX_MIN_X);
}

}  // namespace
}  // namespace korvane
