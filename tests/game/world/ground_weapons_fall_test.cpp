// Weapons on the ground falling onto block maps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/human/human_tables.h"
#include "game/shell/game.h"
#include "game/world/ground_weapons.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

// A game with one wide floor whose top is at y = 0. finish() is separate from the constructor so
// that a test can add walls or tables first; call it after the last block and before run().
struct World {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    World() {
        test::clear_map(*g);
        test::add_box_block(*g, Vec3{-50, -1, -50}, Vec3{50, 0, 50});
    }
    void finish() { test::finish_map(*g); }
    void run(int frames) {
        for (int k = 0; k < frames; ++k) update_ground_weapons(*g);
    }
};

TEST(GroundWeaponFall, DroppedFromTheHandItFallsAndRests) {
    World w;
    w.finish();
    const int i = add_ground_weapon(*w.g, 1, 1.6f, 1, 0, WEAPON_MP5, 30, 60, 0, 0, 0);
    GroundWeapon& gw = w.g->ground_weapons[i];
    // First frame: two half-steps, each after the speed was lowered by the one before.
    w.run(1);
    // The fall adds 0.015 of speed per half-step, after the move. The first half moves nothing,
    // the second moves 0.015 * 0.5 = 0.0075, and the frame ends at -0.03.
    EXPECT_FLOAT_EQ(gw.vel.y, -0.03f);
    EXPECT_FLOAT_EQ(gw.pos.y, 1.6f - 0.0075f);
    int frames = 1;
    // The limit of 100 frames keeps a weapon that never lands from hanging the test.
    while (gw.falling == 1 && frames < 100) {
        w.run(1);
        ++frames;
    }
    EXPECT_EQ(gw.falling, 0);
    EXPECT_GT(gw.pos.y, 0.0f);
    EXPECT_LE(gw.pos.y, 0.08f);
    EXPECT_FLOAT_EQ(gw.pos.x, 1.0f);
    // Resting: kept velocity, never moves again.
    const Vec3 rest = gw.pos;
    const Vec3 vel = gw.vel;
    EXPECT_LT(vel.y, 0.0f);
    w.run(20);
    EXPECT_FLOAT_EQ(gw.pos.y, rest.y);
    EXPECT_FLOAT_EQ(gw.vel.y, vel.y);
    EXPECT_EQ(gw.weapon, WEAPON_MP5);
}

TEST(GroundWeaponFall, FallsAtMostPointOneEightAFrame) {
    World w;
    w.finish();
    const int i = add_ground_weapon(*w.g, 1, 30.0f, 1, 0, WEAPON_AK47, 30, 60, 0, 0, 0);
    GroundWeapon& gw = w.g->ground_weapons[i];
    // At 0.03 more per frame the limit of 0.18 is reached after six frames. After 40 the weapon
    // has fallen at most 7.2 of its 30 units, so it is still in the air when measured.
    w.run(40);
    const float y = gw.pos.y;
    w.run(1);
    EXPECT_FLOAT_EQ(gw.vel.y, -0.18f);
    EXPECT_NEAR(y - gw.pos.y, 0.18f, 1e-5f);
}

TEST(GroundWeaponFall, AThrowSlowsWithFriction) {
    World w;
    w.finish();
    const int i = add_ground_weapon(*w.g, 0, 1.6f, 0, 0, WEAPON_UMP, 1, 2, 1.570796f, 0.15f, 0);
    GroundWeapon& gw = w.g->ground_weapons[i];
    w.run(1);
    // Friction of 0.98 acts after each half-step, so the second half moves less: 0.075 + 0.0735 =
    // 0.1485.
    EXPECT_NEAR(gw.pos.x, 0.15f * 0.5f + 0.15f * 0.98f * 0.5f, 1e-6f);
    EXPECT_NEAR(gw.vel.x, 0.15f * 0.98f * 0.98f, 1e-6f);
    EXPECT_NEAR(gw.pos.z, 0.0f, 1e-6f);
}

TEST(GroundWeaponFall, AWallStopsTheSlideButNotTheFall) {
    World w;
    w.g->blocks[0].in_use = 1;
    test::add_box_block(*w.g, Vec3{2, 0, -5}, Vec3{3, 4, 5});
    w.finish();
    const int i = add_ground_weapon(*w.g, 1.0f, 1.6f, 0, 0, WEAPON_M4, 30, 0, 1.570796f, 0.3f, 0);
    GroundWeapon& gw = w.g->ground_weapons[i];
    w.run(100);
    EXPECT_EQ(gw.falling, 0);
    // The slide is stopped short of the wall's face at x = 2, while the height still goes down to
    // the floor as in a plain drop.
    EXPECT_LT(gw.pos.x, 2.0f);
    EXPECT_GT(gw.pos.x, 1.5f);
    EXPECT_LE(gw.pos.y, 0.08f);
    EXPECT_GT(gw.pos.y, 0.0f);
}

TEST(GroundWeaponFall, AWeaponOnATableIsPickedUpFromTheFloor) {
    World w;
    test::add_box_block(*w.g, Vec3{4, 0, 4}, Vec3{6, 1.85f, 6});
    w.finish();
    add_ground_weapon(*w.g, 5, 2.5f, 5, 0, WEAPON_PSG1, 5, 10, 0, 0, 0);
    w.run(30);
    ASSERT_EQ(w.g->ground_weapons[0].falling, 0);
    // The resting height is read back rather than assumed, and the human is placed relative to it.
    // He reaches less than 2.0 above his feet, so 2.05 is too far and 1.9 is enough.
    const float table_y = w.g->ground_weapons[0].pos.y;
    EXPECT_GT(table_y, 1.85f);
    Human& h = w.g->humans[2];
    h.state = HUMAN_READY;
    h.type = 2;
    h.slot = 0;
    h.pos = Vec3{5.2f, table_y - 2.05f, 5};  // just too low
    w.run(1);
    EXPECT_EQ(w.g->ground_weapons[0].weapon, WEAPON_PSG1);
    h.pos.y = table_y - 1.9f;
    w.run(1);
    EXPECT_EQ(w.g->ground_weapons[0].weapon, 0);
    EXPECT_EQ(h.weapon[0], WEAPON_PSG1);
    EXPECT_EQ(h.state, HUMAN_CHANGING);
}

}  // namespace
}  // namespace korvane
