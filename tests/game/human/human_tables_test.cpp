/*
 * Guards the constant tables of human types, skins and weapons against slips in editing. Some
 * tests compare chosen rows with values written out by hand, others walk a whole table and check
 * rules that must hold for every row. The tables refer to each other by index: a human type names
 * a skin and two weapons, and a weapon id selects both a row of weapon_specs and a name. The tests
 * only read the tables, so they can run in any order.
 */
#include "game/human/human_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <type_traits>

#include "game/human/human_state.h"

namespace korvane {
namespace {

TEST(HumanTypes, RowsSpotChecked) {
    struct Case {
        int type;
        HumanType row;
    };
    // The rows are filled by position, so they depend on the order of the members in HumanType.
    // Type 10, for example, has skin 6, body mesh 0, 2500 hit points, AI level 4, weapons 6 and
    // 12, and kind 1.
    const Case cases[] = {
        {0, {0, 38, 115, 4, 5, 8, 0}},    {7, {3, 0, 100, 2, 4, 0, 0}},   {10, {6, 0, 2500, 4, 6, 12, 1}},
        {13, {23, 0, 100, 1, 0, 0, 0}},   {18, {13, 35, 90, 1, 0, 0, 0}}, {28, {18, 36, 110, 3, 13, 10, 0}},
        {32, {22, 35, 1500, 1, 0, 0, 2}}, {35, {25, 0, 95, 2, 17, 0, 0}}, {38, {27, 31, 100, 2, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        const HumanType& t = human_types[c.type];
        EXPECT_EQ(t.skin, c.row.skin) << c.type;
        EXPECT_EQ(t.body_mesh, c.row.body_mesh) << c.type;
        EXPECT_EQ(t.max_hp, c.row.max_hp) << c.type;
        EXPECT_EQ(t.ai_level, c.row.ai_level) << c.type;
        EXPECT_EQ(t.weapon0, c.row.weapon0) << c.type;
        EXPECT_EQ(t.weapon1, c.row.weapon1) << c.type;
        EXPECT_EQ(t.kind, c.row.kind) << c.type;
    }
}

TEST(HumanTypes, EveryIndexStaysInsideItsTable) {
    // Skin and weapon numbers are used as subscripts, so one past the end would read outside its
    // table. Weapon 0 is allowed and means an empty slot. A new body mesh or kind has to be added
    // to the accepted values below.
    for (int i = 0; i < HUMAN_TYPE_COUNT; ++i) {
        const HumanType& t = human_types[i];
        EXPECT_GE(t.skin, 0) << i;
        EXPECT_LT(t.skin, static_cast<int>(human_skins.size())) << i;
        EXPECT_GE(t.weapon0, 0) << i;
        EXPECT_LT(t.weapon0, WEAPON_COUNT) << i;
        EXPECT_GE(t.weapon1, 0) << i;
        EXPECT_LT(t.weapon1, WEAPON_COUNT) << i;
        EXPECT_GE(t.ai_level, 1) << i;
        EXPECT_LE(t.ai_level, 4) << i;
        EXPECT_TRUE(t.kind == KIND_NORMAL || t.kind == KIND_ROBOT || t.kind == KIND_ZOMBIE) << i;
        const int16_t m = t.body_mesh;
        EXPECT_TRUE(m == 0 || m == 31 || m == 33 || m == 35 || m == 36 || m == 38) << i;
    }
}

TEST(HumanTypes, WhoCarriesWhat) {
    // This list must hold every unarmed type, not just examples, because the count further down
    // relies on its 16 entries.
    const int unarmed[] = {13, 15, 18, 19, 20, 21, 22, 23, 24, 25, 29, 30, 31, 32, 33, 36};
    for (int t : unarmed) {
        EXPECT_EQ(human_types[t].weapon0, 0) << t;
        EXPECT_EQ(human_types[t].weapon1, 0) << t;
    }
    // A type with a single weapon carries it in slot 0 and leaves slot 1 empty.
    const int one_weapon[] = {7, 11, 12, 14, 16, 34, 35, 37, 38};
    for (int t : one_weapon) {
        EXPECT_NE(human_types[t].weapon0, 0) << t;
        EXPECT_EQ(human_types[t].weapon1, 0) << t;
    }
    // The lists above cannot notice an unarmed type that nobody listed. Counting the armed ones
    // over the whole table does: if one more type lost its weapons, the sum would fall below
    // HUMAN_TYPE_COUNT - 16.
    int armed = 0;
    for (const HumanType& t : human_types) armed += (t.weapon0 != 0 || t.weapon1 != 0);
    EXPECT_EQ(armed, HUMAN_TYPE_COUNT - 16);
    int zombies = 0, robots = 0;
    for (const HumanType& t : human_types) {
        zombies += t.kind == KIND_ZOMBIE;
        robots += t.kind == KIND_ROBOT;
    }
    EXPECT_EQ(zombies, 4);
    EXPECT_EQ(robots, 1);
}

TEST(HumanSkins, FirstMiddleLast) {
    EXPECT_STREQ(human_skins[0], "./data/model/soldier_black.bmp");
    EXPECT_STREQ(human_skins[6], "./data/model/robot.bmp");
    EXPECT_STREQ(human_skins[13], "./data/model/woman.bmp");
    EXPECT_STREQ(human_skins[22], "./data/model/zombie4.bmp");
    EXPECT_STREQ(human_skins[23], "./data/model/riiman_g.bmp");
    EXPECT_STREQ(human_skins[27], "./data/model/syatu2.bmp");
    for (const char* s : human_skins) {
        // The ASSERT has to come first, since strncmp must not be given a null pointer. The 13 is
        // the length of the folder prefix, so only the folder is compared and not the file name.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::strncmp(s, "./data/model/", 13), 0) << s;
    }
}

TEST(WeaponSpecs, CombatValuesSpotChecked) {
    struct Case {
        int id;
        const char* name;
        int16_t damage, penetration, fire_interval, bullet_speed, magazine, reload_time, recoil, spread_min,
            spread_max, semi_auto, scope, shot_sound, shot_volume, silenced;
    };
    // Values follow the order of the members of Case. For the MP5 that reads damage 44,
    // penetration 0, fire interval 4, bullet speed 10, magazine 30 and reload time 50. Ids 4 and
    // 16 are the two GLOCK18 modes, whose rows differ only in name, fire interval and semi_auto.
    const Case cases[] = {
        {1, "MP5", 44, 0, 4, 10, 30, 50, 7, 2, 21, 0, 0, 0, 92, 0},
        {2, "PSG1", 70, 1, 8, 13, 5, 60, 15, 0, 19, 1, 2, 1, 98, 0},
        {4, "GLOCK18 SEMI", 36, 0, 5, 9, 19, 38, 9, 4, 26, 1, 0, 0, 90, 0},
        {11, "AUG", 60, 1, 5, 11, 30, 56, 8, 2, 18, 0, 1, 2, 94, 0},
        {12, "M249", 58, 1, 4, 11, 100, 80, 10, 4, 23, 0, 0, 3, 98, 0},
        {13, "GRENADE", 0, 0, 30, 0, 1, 0, 0, 6, 20, 1, 0, 0, 0, 0},
        {14, "MP5SD", 38, 0, 4, 9, 30, 50, 7, 2, 21, 0, 0, 9, 95, 1},
        {16, "GLOCK18 FULL", 36, 0, 3, 9, 19, 38, 9, 4, 26, 0, 0, 0, 90, 0},
        {18, "GLOCK17", 36, 0, 5, 9, 17, 36, 9, 4, 26, 1, 0, 0, 90, 0},
    };
    for (const Case& c : cases) {
        const WeaponSpec& w = weapon_specs[c.id];
        // Names and specs are separate tables that share the weapon id as index, so inserting a
        // weapon in just one of them shifts every later pair.
        EXPECT_STREQ(weapon_names[c.id], c.name);
        EXPECT_EQ(w.damage, c.damage) << c.id;
        EXPECT_EQ(w.penetration, c.penetration) << c.id;
        EXPECT_EQ(w.fire_interval, c.fire_interval) << c.id;
        EXPECT_EQ(w.bullet_speed, c.bullet_speed) << c.id;
        EXPECT_EQ(w.magazine, c.magazine) << c.id;
        EXPECT_EQ(w.reload_time, c.reload_time) << c.id;
        EXPECT_EQ(w.recoil, c.recoil) << c.id;
        EXPECT_EQ(w.spread_min, c.spread_min) << c.id;
        EXPECT_EQ(w.spread_max, c.spread_max) << c.id;
        EXPECT_EQ(w.semi_auto, c.semi_auto) << c.id;
        EXPECT_EQ(w.scope, c.scope) << c.id;
        EXPECT_EQ(w.shot_sound, c.shot_sound) << c.id;
        EXPECT_EQ(w.shot_volume, c.shot_volume) << c.id;
        EXPECT_EQ(w.silenced, c.silenced) << c.id;
    }
}

TEST(WeaponSpecs, GeometryValuesSpotChecked) {
    struct Case {
        int id;
        int16_t hand[3], muzzle[3], eject[3];
        int16_t eject_up, eject_side, arms_mesh, weapon_texture, weapon_mesh, weapon_scale;
    };
    // Each offset is three numbers, compared one axis at a time. The grenade has the same point
    // for hand and muzzle, and a zero eject offset.
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 27, 0, 0, 90},
        {5, {-2, 11, 59}, {-2, 14, 75}, {-2, 15, 56}, 6, 3, 9, 50, 21, 110},
        {9, {8, 6, 38}, {8, 13, 93}, {9, 12, 42}, 4, 6, 8, 38, 29, 70},
        {12, {8, 12, 44}, {9, 13, 102}, {9, 11, 45}, 4, 3, 8, 37, 28, 75},
        {13, {-3, 4, 57}, {-3, 4, 57}, {0, 0, 0}, 0, 0, 9, 32, 23, 80},
        {15, {15, -2, 35}, {0, 0, 0}, {0, 0, 0}, 0, 0, 27, 44, 32, 50},
        {17, {-2, 7, 61}, {-2, 14, 74}, {-2, 16, 57}, 7, 4, 9, 45, 34, 68},
    };
    for (const Case& c : cases) {
        const WeaponSpec& w = weapon_specs[c.id];
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(w.hand_offset[k], c.hand[k]) << c.id << " " << k;
            EXPECT_EQ(w.muzzle_offset[k], c.muzzle[k]) << c.id << " " << k;
            EXPECT_EQ(w.eject_offset[k], c.eject[k]) << c.id << " " << k;
        }
        EXPECT_EQ(w.eject_up, c.eject_up) << c.id;
        EXPECT_EQ(w.eject_side, c.eject_side) << c.id;
        EXPECT_EQ(w.arms_mesh, c.arms_mesh) << c.id;
        EXPECT_EQ(w.weapon_texture, c.weapon_texture) << c.id;
        EXPECT_EQ(w.weapon_mesh, c.weapon_mesh) << c.id;
        EXPECT_EQ(w.weapon_scale, c.weapon_scale) << c.id;
    }
}

TEST(WeaponSpecs, EmptySlotAndCaseHaveNoCombatValues) {
    // Both ids can sit in a weapon slot without being able to fire, so their combat values stay
    // zero. The arms mesh is still a real entry, 27 for both.
    for (int id : {WEAPON_NONE, WEAPON_CASE}) {
        const WeaponSpec& w = weapon_specs[id];
        EXPECT_EQ(w.damage, 0) << id;
        EXPECT_EQ(w.fire_interval, 0) << id;
        EXPECT_EQ(w.magazine, 0) << id;
        EXPECT_EQ(w.spread_min, 0) << id;
        EXPECT_EQ(w.spread_max, 0) << id;
        EXPECT_EQ(w.shot_volume, 0) << id;
        EXPECT_EQ(w.arms_mesh, 27) << id;
    }
}

TEST(WeaponSpecs, TwiceTheMagazineFitsTheSpareByte) {
    // A human is added with two magazines spare; the M249's 200 is the largest and must fit.
    int largest = 0;
    // Going through every weapon, and not just the M249, makes a later weapon with a bigger
    // magazine fail here.
    for (const WeaponSpec& w : weapon_specs) {
        EXPECT_GE(w.magazine, 0);
        if (w.magazine * 2 > largest) largest = w.magazine * 2;
    }
    EXPECT_EQ(largest, 200);
    EXPECT_EQ(weapon_specs[WEAPON_M249].magazine * 2, 200);
    // The limit is taken from the spare member itself, so it follows if the member's type changes.
    // The reference has to be stripped because numeric_limits describes the plain type. With an
    // 8-bit byte a magazine of 127 would still fit as 254, while 128 would give 256 and wrap to 0.
    EXPECT_LE(largest, std::numeric_limits<std::remove_cvref_t<decltype(Human{}.spare[0])>>::max());
    Human h{};
    h.spare[0] = static_cast<uint8_t>(weapon_specs[WEAPON_M249].magazine * 2);
    EXPECT_EQ(h.spare[0], 200);
}

TEST(WeaponSpecs, GrenadesComeOneToAMagazine) {
    // One grenade to a magazine means that two spare magazines are two spare grenades. The zero
    // speed and damage show that the table gives it no bullet values.
    const WeaponSpec& g = weapon_specs[WEAPON_GRENADE];
    EXPECT_EQ(g.magazine, 1);
    EXPECT_EQ(g.magazine * 2, 2);
    EXPECT_EQ(g.bullet_speed, 0);
    EXPECT_EQ(g.damage, 0);
}

TEST(WeaponSpecs, TheTwoGlockModesDifferOnlyInFiring) {
    const WeaponSpec& semi = weapon_specs[WEAPON_GLOCK18_SEMI];
    const WeaponSpec& full = weapon_specs[WEAPON_GLOCK18_FULL];
    EXPECT_EQ(semi.semi_auto, 1);
    EXPECT_EQ(full.semi_auto, 0);
    EXPECT_EQ(semi.fire_interval, 5);
    EXPECT_EQ(full.fire_interval, 3);
    // The magazine has to match, or a number of loaded rounds that is valid in one mode could be
    // too large for the other.
    EXPECT_EQ(semi.magazine, full.magazine);
    EXPECT_EQ(semi.weapon_mesh, full.weapon_mesh);
    EXPECT_EQ(semi.damage, full.damage);
}

}  // namespace
}  // namespace korvane
