/*
 * Checks the table of weapons on the ground and how humans pick them up. add_ground_weapon stores
 * a weapon in the first free slot and returns its index, or -1 when the table is full; a weapon
 * number of 0 marks a slot as free. update_ground_weapons then gives a resting weapon to a human
 * who is ready, near enough and has nothing in the selected slot. Taking it frees the ground slot,
 * fills his slot and puts him in the changing state. The tests build no blocks, so weapons are set
 * to rest by hand.
 */
#include "game/world/ground_weapons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/human/human_tables.h"
#include "game/shell/game.h"

namespace korvane {
namespace {

int used_weapons(const Game& g) {
    int n = 0;
    for (const GroundWeapon& w : g.ground_weapons) n += w.weapon != 0;
    return n;
}

// Resets the whole record first, so both weapon slots start empty. The defaults describe a human
// who may pick up: ready, of type 2, with the empty slot 1 selected.
Human& place_human(Game& g, int i, float x, float y, float z, int type = 2) {
    Human& h = g.humans[i];
    h = Human{};
    h.pos = Vec3{x, y, z};
    h.state = HUMAN_READY;
    h.type = static_cast<uint8_t>(type);
    h.slot = 1;
    return h;
}

// A weapon that already rests, so the pick-up is tested without any blocks.
int rest_weapon(Game& g, float x, float y, float z, int weapon, int rounds, int spare) {
    const int i = add_ground_weapon(g, x, y, z, 0.0f, weapon, rounds, spare, 0.0f, 0.0f, 0.0f);
    // A full table returns -1, which must not be used as an index.
    if (i >= 0) g.ground_weapons[i].falling = 0;
    return i;
}

TEST(GroundWeapons, AddStoresEverythingAndAimsTheVelocity) {
    auto g = std::make_unique<Game>();
    const float dir = 0.7f;
    const int i = add_ground_weapon(*g, 1, 2, 3, 4.5f, WEAPON_M4, 30, 60, dir, 0.15f, 0.05f);
    ASSERT_EQ(i, 0);
    const GroundWeapon& w = g->ground_weapons[0];
    EXPECT_FLOAT_EQ(w.pos.x, 1);
    EXPECT_FLOAT_EQ(w.pos.y, 2);
    EXPECT_FLOAT_EQ(w.pos.z, 3);
    EXPECT_FLOAT_EQ(w.draw_yaw, 4.5f);
    EXPECT_EQ(w.weapon, WEAPON_M4);
    EXPECT_EQ(w.rounds, 30);
    EXPECT_EQ(w.spare, 60);
    // Direction 0 points along +z, so x takes the sine and z the cosine of the horizontal speed.
    // The vertical speed is stored as given.
    EXPECT_FLOAT_EQ(w.vel.x, std::sin(dir) * 0.15f);
    EXPECT_FLOAT_EQ(w.vel.y, 0.05f);
    EXPECT_FLOAT_EQ(w.vel.z, std::cos(dir) * 0.15f);
    EXPECT_EQ(w.falling, 1);
    // The M249's two spare magazines fit the byte.
    EXPECT_EQ(add_ground_weapon(*g, 0, 0, 0, 0, WEAPON_M249, 100, 200, 0, 0, 0), 1);
    // 200 only fits while the field is unsigned; a signed byte would read it back as -56.
    EXPECT_EQ(g->ground_weapons[1].spare, 200);
}

// At every direction the velocity takes the floats nearest the sine and cosine.
TEST(GroundWeapons, AddTakesTheNearestFloatOfTheSineAndCosine) {
    auto g = std::make_unique<Game>();
    for (int k = -300; k <= 300; ++k) {
        const float dir = 0.023f * static_cast<float>(k);
        // Clears the weapon number so that each add returns to slot 0. Without it the later
        // weapons would go to other slots and the first direction would be compared every time.
        g->ground_weapons[0].weapon = 0;
        add_ground_weapon(*g, 0, 0, 0, 0, WEAPON_M4, 30, 60, dir, 0.15f, 0);
        const GroundWeapon& w = g->ground_weapons[0];
        EXPECT_EQ(w.vel.x, static_cast<float>(std::sin(static_cast<long double>(dir))) * 0.15f) << dir;
        EXPECT_EQ(w.vel.z, static_cast<float>(std::cos(static_cast<long double>(dir))) * 0.15f) << dir;
    }
}

TEST(GroundWeapons, FullTableReturnsMinusOneAndStoresNothing) {
    auto g = std::make_unique<Game>();
    for (int i = 0; i < MAX_GROUND_WEAPONS; ++i) {
        ASSERT_EQ(add_ground_weapon(*g, static_cast<float>(i), 0, 0, 0, WEAPON_MP5, 1, 2, 0, 0, 0), i);
    }
    // The extra weapon is of another kind than the rest, so overwriting any slot would show in the
    // loop below.
    EXPECT_EQ(add_ground_weapon(*g, 99, 0, 0, 0, WEAPON_AK47, 1, 2, 0, 0, 0), -1);
    EXPECT_EQ(used_weapons(*g), MAX_GROUND_WEAPONS);
    for (const GroundWeapon& w : g->ground_weapons) EXPECT_EQ(w.weapon, WEAPON_MP5);
}

TEST(GroundWeapons, WeaponZeroStaysAFreeSlot) {
    auto g = std::make_unique<Game>();
    // The add reports slot 0, yet the stored weapon number is 0 and the slot still counts as free.
    // The next add therefore gets the same index.
    EXPECT_EQ(add_ground_weapon(*g, 5, 5, 5, 0, WEAPON_NONE, 3, 4, 0, 0, 0), 0);
    EXPECT_EQ(used_weapons(*g), 0);
    EXPECT_EQ(add_ground_weapon(*g, 1, 1, 1, 0, WEAPON_UMP, 3, 4, 0, 0, 0), 0);
    EXPECT_EQ(used_weapons(*g), 1);
}

TEST(GroundWeapons, PickUpFillsTheSelectedSlotAndStartsTheChange) {
    auto g = std::make_unique<Game>();
    Human& h = place_human(*g, 0, 0, 0, 0);
    h.weapon[0] = WEAPON_M92F;
    h.slot = 1;
    // Any value but 0 will do here: it proves that the pick-up restarts the state's time along
    // with the change.
    h.state_time = 33;
    const int w = rest_weapon(*g, 0.1f, 0.05f, 0.1f, WEAPON_P90, 12, 34);
    update_ground_weapons(*g);
    EXPECT_EQ(g->ground_weapons[w].weapon, 0);
    EXPECT_EQ(h.weapon[1], WEAPON_P90);
    EXPECT_EQ(h.rounds[1], 12);
    EXPECT_EQ(h.spare[1], 34);
    EXPECT_EQ(h.weapon[0], WEAPON_M92F);
    EXPECT_EQ(h.state, HUMAN_CHANGING);
    EXPECT_EQ(h.state_time, 0);
}

// Both humans are within reach and able to take the weapon. Human 3 gets it, and since the slot is
// then free, human 7 keeps an empty hand and stays ready.
TEST(GroundWeapons, LowerIndexTakesItFirst) {
    auto g = std::make_unique<Game>();
    place_human(*g, 3, 0, 0, 0);
    place_human(*g, 7, 0.05f, 0, 0);
    rest_weapon(*g, 0.02f, 0.5f, 0, WEAPON_AUG, 30, 0);
    update_ground_weapons(*g);
    EXPECT_EQ(g->humans[3].weapon[1], WEAPON_AUG);
    EXPECT_EQ(g->humans[3].state, HUMAN_CHANGING);
    EXPECT_EQ(g->humans[7].weapon[1], WEAPON_NONE);
    EXPECT_EQ(g->humans[7].state, HUMAN_READY);
}

TEST(GroundWeapons, WhoMayPickUp) {
    struct Case {
        const char* what;
        int type;
        uint8_t state;
        bool slot_filled;
        bool taken;
    };
    // Each later row changes one thing from the first, so a wrong result points at a single
    // condition: the type, the state or the filled slot. Types 29 and 32 are refused, while type
    // 10 is not.
    const Case cases[] = {
        {"ready, empty slot", 2, HUMAN_READY, false, true},
        {"zombie", 29, HUMAN_READY, false, false},
        {"other zombie type", 32, HUMAN_READY, false, false},
        {"robot", 10, HUMAN_READY, false, true},
        {"reloading", 2, HUMAN_RELOADING, false, false},
        {"changing", 2, HUMAN_CHANGING, false, false},
        {"dying", 2, HUMAN_DYING, false, false},
        {"dead", 2, HUMAN_DEAD, false, false},
        {"free record", 2, HUMAN_FREE, false, false},
        {"selected slot holds a weapon", 2, HUMAN_READY, true, false},
    };
    for (const Case& c : cases) {
        auto g = std::make_unique<Game>();
        Human& h = place_human(*g, 0, 0, 0, 0, c.type);
        h.state = c.state;
        if (c.slot_filled) h.weapon[1] = WEAPON_M1911;
        rest_weapon(*g, 0, 0.5f, 0, WEAPON_MAC10, 5, 6);
        update_ground_weapons(*g);
        EXPECT_EQ(g->ground_weapons[0].weapon == 0, c.taken) << c.what;
    }
}

TEST(GroundWeapons, SwitchingToTheEmptySlotThenPicksUp) {
    auto g = std::make_unique<Game>();
    Human& h = place_human(*g, 0, 0, 0, 0);
    // Only the selected slot counts. The free slot 0 does not help until it is selected, and then
    // the next update takes the weapon without touching slot 1.
    h.weapon[1] = WEAPON_M4;  // selected slot full, slot 0 empty
    rest_weapon(*g, 0, 0.2f, 0, WEAPON_UMP, 25, 50);
    update_ground_weapons(*g);
    EXPECT_EQ(g->ground_weapons[0].weapon, WEAPON_UMP);
    h.slot = 0;
    update_ground_weapons(*g);
    EXPECT_EQ(g->ground_weapons[0].weapon, 0);
    EXPECT_EQ(h.weapon[0], WEAPON_UMP);
    EXPECT_EQ(h.weapon[1], WEAPON_M4);
}

TEST(GroundWeapons, ReachAboveAndAround) {
    struct Case {
        float dx, dy, dz;
        bool taken;
    };
    // The weapon may lie from slightly below the feet to just under 2.0 above them; 2.0 itself is
    // too high. Around the human the reach is a circle and not a square: 0.3 on both axes is 0.42
    // away and fails, while 0.26 on both is 0.37 away and passes.
    const Case cases[] = {
        {0, 1.9f, 0, true},   {0, 2.0f, 0, false},    {0, 2.5f, 0, false},        {0, -0.05f, 0, true},
        {0, -0.1f, 0, false}, {0, -0.5f, 0, false},   {0.37f, 0, 0, true},        {0.39f, 0, 0, false},
        {0, 0, -0.37f, true}, {0.3f, 0, 0.3f, false}, {0.26f, 1.0f, 0.26f, true},
    };
    for (const Case& c : cases) {
        auto g = std::make_unique<Game>();
        // Feet at height 0 so the bounds are met exactly, not after a rounded subtraction.
        place_human(*g, 0, 10.0f, 0.0f, -4.0f);
        rest_weapon(*g, 10.0f + c.dx, c.dy, -4.0f + c.dz, WEAPON_PSG1, 5, 10);
        update_ground_weapons(*g);
        EXPECT_EQ(g->ground_weapons[0].weapon == 0, c.taken) << c.dx << " " << c.dy << " " << c.dz;
    }
}

TEST(GroundWeapons, OneHumanTakesOneWeaponAFrame) {
    auto g = std::make_unique<Game>();
    Human& h = place_human(*g, 0, 0, 0, 0);
    // Both weapons are in reach during the same update. Taking the first changes the human at
    // once, so the second already meets a full slot and a human who is no longer ready.
    rest_weapon(*g, 0, 0.3f, 0, WEAPON_MP5, 30, 60);
    rest_weapon(*g, 0, 0.4f, 0, WEAPON_AK47, 30, 60);
    update_ground_weapons(*g);
    EXPECT_EQ(h.weapon[1], WEAPON_MP5);
    EXPECT_EQ(g->ground_weapons[0].weapon, 0);
    // Now changing, and the slot is full: the second weapon stays.
    EXPECT_EQ(g->ground_weapons[1].weapon, WEAPON_AK47);
}

}  // namespace
}  // namespace korvane
