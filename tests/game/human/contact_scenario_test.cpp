// Humans touching on a floor, through whole frames of update_humans.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "game/world/ground_weapons.h"
#include "tests/support/human_placing.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

constexpr int SOLDIER = 2;
constexpr int ZOMBIE = 30;

struct World {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    NullPlatform platform;

    World() {
        g->platform = &platform;
        g->game_state = STATE_MISSION;
        g->mission_index = 1;
        g->settings.blood = 1;
        g->settings.sound = 1;
        g->rng.seed(4242);
        test::clear_map(*g);
        test::add_box_block(*g, Vec3{-50, -1, -50}, Vec3{50, 0, 50});
        test::finish_map(*g);
    }
    Human& add(int i, float x, float z, int type, int team) {
        return test::place_ready_human(*g, i, Vec3{x, 0.02f, z}, type, team);
    }
    int count_effects() const { return test::live_effects(*g); }
    int count_events() const { return test::live_sound_events(*g); }
};

float distance(const Human& a, const Human& b) {
    const float dx = a.pos.x - b.pos.x, dz = a.pos.z - b.pos.z;
    return std::sqrt(dx * dx + dz * dz);
}

TEST(ContactScenario, OverlappingHumansDriftApart) {
    World w;
    Human& a = w.add(0, 1.0f, 1.0f, SOLDIER, 1);
    Human& b = w.add(1, 1.2f, 1.0f, SOLDIER, 2);
    float d = distance(a, b);
    for (int k = 0; k < 40; ++k) {
        update_humans(*w.g);
        const float now = distance(a, b);
        EXPECT_GE(now, d - 1e-6f) << k;  // never closer
        d = now;
    }
    EXPECT_GT(d, 0.5f);  // no longer touching
    // Pushed along x only, each away from the other.
    EXPECT_LT(a.pos.x, 1.0f);
    EXPECT_GT(b.pos.x, 1.2f);
    EXPECT_NEAR(a.pos.z, 1.0f, 1e-6f);
    EXPECT_NEAR(b.pos.z, 1.0f, 1e-6f);
}

// The victim is updated first, so the bite draws it toward the zombie and the pair still
// touches when the zombie's own update examines it.
TEST(ContactScenario, AZombieBitesTwiceAFrame) {
    World w;
    Human& v = w.add(0, 2.0f, 2.3f, SOLDIER, 1);
    Human& z = w.add(1, 2.0f, 2.0f, ZOMBIE, 3);
    z.input = IN_FIRE;
    // Each bite draws its damage, then three drops of six numbers each.
    Random r = w.g->rng;
    const int first = 15 + r.rand() % 5;
    for (int k = 0; k < 18; ++k) r.rand();
    const int second = 15 + r.rand() % 5;
    update_humans(*w.g);
    EXPECT_EQ(v.hp, 110 - first - second);
    EXPECT_EQ(z.hp, human_types[ZOMBIE].max_hp);
    EXPECT_EQ(w.count_effects(), 6);
    ASSERT_EQ(w.count_events(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(w.g->sound_events[k].team_tag, 255);
        EXPECT_FLOAT_EQ(w.g->sound_events[k].radius, 4.0f);
    }
    EXPECT_EQ(v.hit_from, 180);
    EXPECT_EQ(v.state, HUMAN_READY);
}

TEST(ContactScenario, ABiteKnocksAHigherIndexVictimOutOfReach) {
    World w;
    Human& z = w.add(0, 2.0f, 2.0f, ZOMBIE, 3);
    Human& v = w.add(1, 2.0f, 2.3f, SOLDIER, 1);
    z.input = IN_FIRE;
    const int first = 15 + Random{w.g->rng}.rand() % 5;
    update_humans(*w.g);
    // The bite pushed the victim 0.2 further, so in its own update it has moved out of reach.
    EXPECT_EQ(v.hp, 110 - first);
    EXPECT_EQ(w.count_events(), 1);
}

TEST(ContactScenario, InTheSamePlaceTheBitesComeFromBothSides) {
    World w;
    Human& z = w.add(0, 3.0f, 3.0f, ZOMBIE, 3);
    Human& v = w.add(1, 3.0f, 3.0f, SOLDIER, 1);
    z.input = IN_FIRE;
    update_humans(*w.g);
    EXPECT_LE(v.hp, 110 - 30);
    EXPECT_GE(v.hp, 110 - 38);
    EXPECT_FLOAT_EQ(v.pos.x, 3.0f);  // nothing to push along
    EXPECT_FLOAT_EQ(z.pos.z, 3.0f);
}

TEST(ContactScenario, ABittenHumanDiesAndDropsBothWeapons) {
    World w;
    Human& v = w.add(0, 2.0f, 2.3f, SOLDIER, 1);
    Human& z = w.add(1, 2.0f, 2.0f, ZOMBIE, 3);
    z.input = IN_FIRE;
    v.weapon[0] = WEAPON_M92F;
    v.rounds[0] = 15;
    v.spare[0] = 30;
    v.weapon[1] = WEAPON_MAC10;
    v.rounds[1] = 30;
    v.spare[1] = 60;
    v.hp = 20;  // the first bite leaves it living through its own death check
    update_humans(*w.g);
    EXPECT_LT(v.hp, 1);
    EXPECT_EQ(v.state, HUMAN_READY);  // the second bite came after its death check
    EXPECT_EQ(v.weapon[0], WEAPON_M92F);
    update_humans(*w.g);
    EXPECT_EQ(v.state, HUMAN_DYING);
    EXPECT_EQ(v.state_time, 1);  // the death check is followed by this frame's count
    EXPECT_EQ(v.weapon[0], WEAPON_NONE);
    EXPECT_EQ(v.weapon[1], WEAPON_NONE);
    int dropped = 0;
    for (const GroundWeapon& gw : w.g->ground_weapons) dropped += gw.weapon != 0;
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(w.g->ground_weapons[0].weapon, WEAPON_M92F);
    EXPECT_EQ(w.g->ground_weapons[0].spare, 30);
    EXPECT_EQ(w.g->ground_weapons[1].weapon, WEAPON_MAC10);
    EXPECT_EQ(w.g->ground_weapons[1].spare, 60);
    // The dying victim is bitten no more.
    const int16_t hp = v.hp;
    update_humans(*w.g);
    EXPECT_EQ(v.hp, hp);
    // The weapons fall to the floor and stay there; a zombie never takes them.
    for (int k = 0; k < 60; ++k) {
        update_humans(*w.g);
        update_ground_weapons(*w.g);
    }
    for (int k = 0; k < 2; ++k) {
        const GroundWeapon& gw = w.g->ground_weapons[k];
        EXPECT_EQ(gw.weapon != 0, true) << k;
        EXPECT_EQ(gw.falling, 0) << k;
        EXPECT_GT(gw.pos.y, -0.09f) << k;
        EXPECT_LT(gw.pos.y, 0.09f) << k;
    }
    EXPECT_EQ(v.state, HUMAN_DEAD);
}

TEST(ContactScenario, AHumanKilledByAFallIsLeftWithItsWeaponsOnTheGround) {
    World w;
    Human& h = w.add(4, 5.0f, 5.0f, SOLDIER, 1);
    h.pos.y = 60.0f;
    h.weapon[0] = WEAPON_M4;
    h.weapon[1] = WEAPON_NONE;
    h.hp = 50;
    for (int k = 0; k < 200 && h.state == HUMAN_READY; ++k) update_humans(*w.g);
    EXPECT_EQ(h.state, HUMAN_DYING);
    EXPECT_EQ(h.hit_from, HIT_FROM_NONE);
    int dropped = 0;
    for (const GroundWeapon& gw : w.g->ground_weapons) dropped += gw.weapon != 0;
    EXPECT_EQ(dropped, 1);
}

}  // namespace
}  // namespace korvane
