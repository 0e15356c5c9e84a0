// One reading of the held weapon for every caller: the selected slot's weapon, with ids and
// slots outside the tables read as empty hands.
#include "game/human/held_weapon.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(HeldWeapon, TheSelectedSlotAndTheOther) {
    struct Case {
        int slot;
        int weapon0, weapon1;
        int held, reserve;
    };
    const Case cases[] = {
        {0, WEAPON_MP5, WEAPON_M92F, WEAPON_MP5, WEAPON_M92F},
        {1, WEAPON_MP5, WEAPON_M92F, WEAPON_M92F, WEAPON_MP5},
        {1, WEAPON_MP5, WEAPON_NONE, WEAPON_NONE, WEAPON_MP5},
        {1, WEAPON_COUNT, 200, WEAPON_NONE, WEAPON_NONE},        // ids the tables do not know
        {2, WEAPON_MP5, WEAPON_M92F, WEAPON_NONE, WEAPON_NONE},  // a slot that does not exist
    };
    for (const Case& c : cases) {
        Human h;
        h.slot = static_cast<uint8_t>(c.slot);
        h.weapon[0] = static_cast<uint8_t>(c.weapon0);
        h.weapon[1] = static_cast<uint8_t>(c.weapon1);
        EXPECT_EQ(held_weapon(h), c.held) << c.slot << " " << c.weapon0 << " " << c.weapon1;
        EXPECT_EQ(reserve_weapon(h), c.reserve) << c.slot << " " << c.weapon0 << " " << c.weapon1;
        EXPECT_EQ(&held_weapon_spec(h), &weapon_specs[static_cast<size_t>(c.held)]);
    }
}

TEST(HeldWeapon, APointOnTheWeaponTurnsWithItsPitchAndTheBody) {
    Human h;
    h.pos = {1, 2, 3};
    const int16_t straight_ahead[3] = {0, 0, 100};  // a metre ahead of the shoulder
    Vec3 p = weapon_point(h, straight_ahead, 0);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 3.6f, 1e-5f);  // the shoulder is 1.6 up
    EXPECT_NEAR(p.z, 4.0f, 1e-5f);
    h.yaw = HALF_PI_F;  // the body turned a quarter: ahead is +x
    p = weapon_point(h, straight_ahead, 0);
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    h.yaw = 0;
    p = weapon_point(h, straight_ahead, -HALF_PI_F);  // the weapon pointed straight down
    EXPECT_NEAR(p.y, 2.6f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace korvane
