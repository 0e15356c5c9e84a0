// The constant tables of what a human can be and what it can carry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane {

constexpr int HUMAN_TYPE_COUNT = 39;
constexpr int WEAPON_COUNT = 19;

// How a body moves, once a step (humans.cpp). Turning keeps TURN_KEEP of its speed and walking
// WALK_KEEP of its sideways speed. A body falls in three thirds of a step: by HUMAN_GRAVITY to at
// most HUMAN_FALL_LIMIT, and it stands once something is FOOT_DEPTH below its feet or behind
// them. Landing faster than HURTING_FALL_SPEED costs FALL_HURT health per unit of speed over it;
// a jump starts at JUMP_SPEED.
constexpr float TURN_KEEP = 0.8f;
constexpr float WALK_KEEP = 0.5f;
constexpr float FALL_THIRD_STEP = 0.33f;
constexpr float HUMAN_GRAVITY = 0.0066f;
constexpr float HUMAN_FALL_LIMIT = 0.7f;
constexpr float FOOT_DEPTH = 0.05f;
constexpr float HURTING_FALL_SPEED = 0.38f;
constexpr float FALL_HURT = 375.0f;
constexpr float JUMP_SPEED = 0.22f;

enum WeaponId : int {
    WEAPON_NONE = 0,
    WEAPON_MP5 = 1,
    WEAPON_PSG1 = 2,
    WEAPON_M92F = 3,
    WEAPON_GLOCK18_SEMI = 4,
    WEAPON_DESERT_EAGLE = 5,
    WEAPON_MAC10 = 6,
    WEAPON_UMP = 7,
    WEAPON_P90 = 8,
    WEAPON_M4 = 9,
    WEAPON_AK47 = 10,
    WEAPON_AUG = 11,
    WEAPON_M249 = 12,
    WEAPON_GRENADE = 13,
    WEAPON_MP5SD = 14,
    WEAPON_CASE = 15,
    WEAPON_GLOCK18_FULL = 16,
    WEAPON_M1911 = 17,
    WEAPON_GLOCK17 = 18,
};

struct HumanType {
    int16_t skin;
    int16_t body_mesh;
    int16_t max_hp;
    int16_t ai_level;
    int16_t weapon0;
    int16_t weapon1;
    int16_t kind;
};

// The 29 values of a weapon, in table column order.
struct WeaponSpec {
    int16_t damage;
    int16_t penetration;
    int16_t fire_interval;
    int16_t bullet_speed;
    int16_t magazine;
    int16_t reload_time;
    int16_t recoil;
    int16_t spread_min;
    int16_t spread_max;
    int16_t hand_offset[3];
    int16_t muzzle_offset[3];
    int16_t eject_offset[3];
    int16_t arms_mesh;
    int16_t semi_auto;
    int16_t scope;
    int16_t weapon_texture;
    int16_t weapon_mesh;
    int16_t weapon_scale;
    int16_t eject_up;
    int16_t eject_side;
    int16_t shot_sound;
    int16_t shot_volume;
    int16_t silenced;
};
static_assert(sizeof(WeaponSpec) == 29 * sizeof(int16_t), "a weapon has 29 values");

extern const std::array<HumanType, HUMAN_TYPE_COUNT> human_types;
extern const std::array<const char*, 28> human_skins;
extern const std::array<WeaponSpec, WEAPON_COUNT> weapon_specs;
extern const std::array<const char*, WEAPON_COUNT> weapon_names;

// A weapon id outside the table acts as the empty slot wherever a weapon is looked at: it does
// not fire, reload or get thrown away, and reads the empty slot's row.
constexpr bool weapon_slot_empty(int weapon) {
    return weapon <= WEAPON_NONE || weapon >= WEAPON_COUNT;
}
inline const WeaponSpec& weapon_spec(int weapon) {
    return weapon_specs[static_cast<std::size_t>(weapon_slot_empty(weapon) ? WEAPON_NONE : weapon)];
}

}  // namespace korvane
