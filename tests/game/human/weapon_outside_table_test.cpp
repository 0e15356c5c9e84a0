// A weapon id outside the table (19..255) in a slot acts as the empty slot everywhere: it does
// not fire, make a sound, use a round, reload or get thrown away, a dying human drops nothing
// for it, the player control and the view read the empty slot's row, a human can pick up into
// it, and the AI takes it for empty hands.
#include <gtest/gtest.h>

#include <cstring>

#include "game/human/human_steps.h"
#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/shell/player_step.h"
#include "game/world/bullets.h"
#include "game/world/ground_weapons.h"
#include "tests/support/combat_game.h"

namespace korvane {
namespace {

using test::CombatGame;

constexpr int OUTSIDE[] = {WEAPON_COUNT, 25, 200, 255};

int ground_weapons_in_use(const Game& g) {
    int n = 0;
    for (const GroundWeapon& w : g.ground_weapons) n += w.weapon != 0 ? 1 : 0;
    return n;
}

int bullets_in_flight(const Game& g) {
    int n = 0;
    for (const Bullet& b : g.bullets) n += b.life != 0 ? 1 : 0;
    return n;
}

TEST(WeaponOutsideTheTable, TheLookupReadsTheEmptySlot) {
    for (int id : OUTSIDE) {
        EXPECT_TRUE(weapon_slot_empty(id)) << id;
        EXPECT_EQ(&weapon_spec(id), &weapon_specs[WEAPON_NONE]) << id;
    }
    EXPECT_TRUE(weapon_slot_empty(WEAPON_NONE));
    for (int id = 1; id < WEAPON_COUNT; ++id) {
        EXPECT_FALSE(weapon_slot_empty(id)) << id;
        EXPECT_EQ(&weapon_spec(id), &weapon_specs[static_cast<size_t>(id)]) << id;
    }
}

TEST(WeaponOutsideTheTable, DoesNotFireReloadOrGetThrownAway) {
    struct Step {
        const char* what;
        uint16_t input;
    };
    const Step steps[] = {{"fire", IN_FIRE}, {"reload", IN_RELOAD}, {"throw away", IN_DROP_WEAPON}};
    for (int id : OUTSIDE) {
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.what) + " with id " + std::to_string(id));
            CombatGame f;
            Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
            h.weapon[1] = static_cast<uint8_t>(id);
            h.rounds[1] = 7;
            h.spare[1] = 30;
            h.input = s.input;
            for (int frame = 0; frame < 120; ++frame) {
                update_human_weapons(f.g, 0);
                h.state_time = static_cast<uint8_t>(h.state_time + 1);
            }
            EXPECT_EQ(bullets_in_flight(f.g), 0);
            EXPECT_EQ(f.platform.sounds.size(), 0u);
            EXPECT_EQ(ground_weapons_in_use(f.g), 0);
            EXPECT_EQ(h.rounds[1], 7);
            EXPECT_EQ(h.spare[1], 30);
            EXPECT_EQ(h.state, HUMAN_READY);
        }
    }
}

TEST(WeaponOutsideTheTable, ADyingHumanDropsNothingForIt) {
    for (int id : OUTSIDE) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
        h.weapon[0] = static_cast<uint8_t>(id);
        h.rounds[0] = 5;
        h.hp = 0;
        death_check(f.g, 0);
        EXPECT_EQ(h.state, HUMAN_DYING);
        EXPECT_EQ(ground_weapons_in_use(f.g), 1) << "only the MP5 is dropped: " << id;
        EXPECT_EQ(add_ground_weapon(f.g, 0, 1, 0, 0, id, 5, 5, 0, 0, 0) >= 0, true);
        EXPECT_EQ(ground_weapons_in_use(f.g), 1) << "an id outside the table leaves the record free: " << id;
    }
}

TEST(WeaponOutsideTheTable, AHumanCanPickUpIntoIt) {
    for (int id : OUTSIDE) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
        h.weapon[1] = static_cast<uint8_t>(id);
        GroundWeapon& w = f.g.ground_weapons[0];
        w.weapon = WEAPON_MP5;
        w.rounds = 9;
        w.pos = {h.pos.x, h.pos.y + 0.5f, h.pos.z};
        w.falling = 0;
        update_ground_weapons(f.g);
        EXPECT_EQ(h.weapon[1], WEAPON_MP5) << id;
        EXPECT_EQ(h.rounds[1], 9) << id;
        EXPECT_EQ(w.weapon, 0) << id;
    }
}

TEST(WeaponOutsideTheTable, ThePlayerControlReadsTheEmptySlotsRow) {
    // The empty slot is not semi-automatic: a held fire button asks to fire every frame, and the
    // lookup stays inside the table (the sanitizer build checks the reads).
    for (int id : OUTSIDE) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
        f.g.player_index = 0;
        h.weapon[1] = static_cast<uint8_t>(id);
        f.g.settings.keys[ACTION_FIRE] = 18;  // the left mouse button's key index
        f.g.key_now[key_codes[18]] = 0x80;
        f.g.key_before[key_codes[18]] = 0x80;
        player_control(f.g);
        EXPECT_TRUE(h.input & IN_FIRE) << id;
    }
}

}  // namespace
}  // namespace korvane
