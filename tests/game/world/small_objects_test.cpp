/*
 * Checks the records in f.g.small_objects: what adding one fills in, when it is refused, how a
 * destroyed object flies and how an object settles on a floor. Apart from the type table check,
 * the cases start from a fresh CombatGame, so the first add lands at index 0. A record's hp also
 * carries its state: 0 is free, above 0 is intact and below 0 is a flight in progress.
 */
#include "game/world/small_objects.h"

#include <gtest/gtest.h>

#include "tests/support/combat_game.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

using test::CombatGame;

TEST(SmallObjects, TypeTable) {
    ASSERT_EQ(small_object_types.size(), 10u);
    EXPECT_EQ(small_object_types[0].mesh, 37);
    // Sizes are hundredths of a unit: the floor cases below expect type 0 to be lifted 0.1 and
    // type 7, with size 56, to be lifted 0.56.
    EXPECT_EQ(small_object_types[0].size, 10);
    EXPECT_EQ(small_object_types[0].hit_points, 8);
    EXPECT_EQ(small_object_types[0].launch_speed, 10);
    EXPECT_EQ(small_object_types[7].texture, 47);
    EXPECT_EQ(small_object_types[7].size, 56);
    EXPECT_EQ(small_object_types[7].hit_sound, 12);
    EXPECT_EQ(small_object_types[8].mesh, 46);
    EXPECT_EQ(small_object_types[8].hit_points, 30);
    EXPECT_EQ(small_object_types[9].mesh, 39);
    EXPECT_EQ(small_object_types[9].texture, 52);
}

TEST(SmallObjects, AddPlacesAnIntactObjectWithItsFlightDrawn) {
    CombatGame f;
    const int index = add_small_object(f.g, 1.0f, 2.0f, 3.0f, 0.5f, 8, 0);
    ASSERT_EQ(index, 0);
    const SmallObject& o = f.g.small_objects[0];
    EXPECT_FLOAT_EQ(o.pos.x, 1.0f);
    EXPECT_FLOAT_EQ(o.pos.y, 2.0f);
    EXPECT_FLOAT_EQ(o.pos.z, 3.0f);
    EXPECT_FLOAT_EQ(o.rot_x, 0.0f);
    EXPECT_FLOAT_EQ(o.rot_y, 0.5f);
    EXPECT_EQ(o.hp, 30);
    EXPECT_EQ(o.type, 8);

    // The same draws, in the same order, from a copy of the random source.
    Random r;
    r.seed(12345);
    // Each check consumes one draw, so these five lines cannot be reordered. The match also needs
    // the game's own source to start from the same seed, with no draw before the add.
    EXPECT_EQ(o.spin_x, r.rand() % 41 - 20);
    EXPECT_EQ(o.spin_y, r.rand() % 21 - 10);
    EXPECT_EQ(o.vel[0], r.rand() % 7 - 3);
    EXPECT_EQ(o.vel[1], r.rand() % 3 + 8);
    EXPECT_EQ(o.vel[2], r.rand() % 7 - 3);
}

TEST(SmallObjects, TwentySixthFindsNoRecordAndUnknownTypesAreRefused) {
    CombatGame f;
    for (int i = 0; i < MAX_SMALL_OBJECTS; ++i) EXPECT_EQ(add_small_object(f.g, 0, 0, 0, 0, i % 10, 0), i);
    EXPECT_EQ(add_small_object(f.g, 0, 0, 0, 0, 0, 0), -1);
    // Freeing record 4 first makes the next two refusals come from the type, not from a full
    // table. The valid add at the end then takes index 4.
    f.g.small_objects[4].hp = 0;
    EXPECT_EQ(add_small_object(f.g, 0, 0, 0, 0, 10, 0), -1);
    EXPECT_EQ(add_small_object(f.g, 0, 0, 0, 0, -1, 0), -1);
    EXPECT_EQ(f.g.small_objects[4].hp, 0);
    EXPECT_EQ(add_small_object(f.g, 0, 0, 0, 0, 1, 0), 4);
}

TEST(SmallObjects, DestructionFlightLasts25FramesThenFrees) {
    CombatGame f;
    add_small_object(f.g, 0, 1.0f, 0, 0, 0, 0);
    SmallObject& o = f.g.small_objects[0];
    o.hp = SMALL_OBJECT_DESTROYED;
    const int vy0 = o.vel[1];
    const int spin = o.spin_x;
    float y = 1.0f;
    float rot_x = 0.0f;
    for (int frame = 0; frame < 25; ++frame) {
        EXPECT_LT(o.hp, 0) << frame;
        update_small_objects(f.g);
        // The move uses the speed from before this frame's drop of 1. With vy0 = 10 the object
        // rises 0.10, then 0.09, and after 25 frames has moved (250 - 300) * 0.01 = -0.5.
        y += static_cast<float>(vy0 - frame) * 0.01f;
        rot_x += static_cast<float>(spin) * DEG_TO_RAD;
    }
    EXPECT_EQ(o.hp, 0);
    EXPECT_FLOAT_EQ(o.pos.y, y);
    EXPECT_FLOAT_EQ(o.rot_x, rot_x);
    EXPECT_EQ(o.vel[1], vy0 - 25);
    const Vec3 rest = o.pos;
    update_small_objects(f.g);
    EXPECT_FLOAT_EQ(o.pos.y, rest.y) << "a free record does not fly";
}

TEST(SmallObjects, IntactObjectsNeverMove) {
    CombatGame f;
    add_small_object(f.g, 0, 1.0f, 0, 0, 1, 0);
    // Twice the length of a destruction flight, so a countdown wrongly run on an intact object
    // would show in its hp.
    for (int i = 0; i < 50; ++i) update_small_objects(f.g);
    EXPECT_FLOAT_EQ(f.g.small_objects[0].pos.y, 1.0f);
    EXPECT_EQ(f.g.small_objects[0].hp, 60);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

using test::CombatGame;

TEST(SmallObjects, StandsOnAFloorWithinOneUnitBelow) {
    struct Case {
        const char* what;
        int type;
        float y;
        int on_floor;
        float expected_y;
    };
    const Case cases[] = {
        {"can 0.5 above the floor: on it, lifted 0.1", 0, 0.5f, 1, 0.1f},
        {"chair 0.5 above: lifted 0.56", 7, 0.5f, 1, 0.56f},
        {"1.5 above: out of reach, stays", 0, 1.5f, 1, 1.5f},
        {"on_floor 0 stays", 0, 0.5f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        CombatGame f;
        test::clear_map(f.g);
        // The block's top face is at y = 0, so c.y is directly the height above the floor.
        test::add_box_block(f.g, {-5.0f, -1.0f, -5.0f}, {5.0f, 0.0f, 5.0f});
        test::finish_map(f.g);
        ASSERT_EQ(add_small_object(f.g, 1.0f, c.y, 2.0f, 0, c.type, c.on_floor), 0);
        const SmallObject& o = f.g.small_objects[0];
        EXPECT_NEAR(o.pos.y, c.expected_y, 1e-4f) << c.what;
        EXPECT_NEAR(o.pos.x, 1.0f, 1e-4f) << c.what;
        EXPECT_NEAR(o.pos.z, 2.0f, 1e-4f) << c.what;
    }
}

}  // namespace
}  // namespace korvane
