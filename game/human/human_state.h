// The human record, its states and command bits, and the table of 20 humans.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/human/human_tables.h"
#include "game/math/vec3.h"

namespace korvane {

constexpr int MAX_HUMANS = 20;

enum HumanStateId : uint8_t {
    HUMAN_FREE = 0,
    HUMAN_DEAD = 1,
    HUMAN_READY = 2,
    HUMAN_RELOADING = 3,
    HUMAN_DYING = 4,
    HUMAN_CHANGING = 5,
};

enum InputBits : uint16_t {
    IN_TURN_UP = 0x0001,
    IN_TURN_DOWN = 0x0002,
    IN_TURN_LEFT = 0x0004,
    IN_TURN_RIGHT = 0x0008,
    IN_MOVE_FORWARD = 0x0010,
    IN_MOVE_BACK = 0x0020,
    IN_MOVE_LEFT = 0x0040,
    IN_MOVE_RIGHT = 0x0080,
    IN_JUMP = 0x0100,
    IN_FIRE = 0x0200,
    IN_RELOAD = 0x0400,
    IN_SWITCH_WEAPON = 0x0800,
    IN_DROP_WEAPON = 0x1000,
    IN_WALK = 0x2000,
    IN_FIRE_MODE = 0x4000,
};

enum HumanKind : int {
    KIND_NORMAL = 0,
    KIND_ROBOT = 1,
    KIND_ZOMBIE = 2,
};

// "No hit to react to" in hit_from.
constexpr int16_t HIT_FROM_NONE = -180;

// The legs' pose of a human standing still; the walk and run frames count from 0.
constexpr int8_t ANIM_FRAME_STANDING = -1;

// One human: the player, an ally, an enemy or a hostage. Angles are radians, distances world
// units (ten map units each), speeds per frame.
struct Human {
    Vec3 pos;               // feet
    float yaw = 0;          // facing; 0 looks along +z, growing turns right
    float tilt = 0;         // the fall of a dying human, forward or back; 0 standing
    float pitch = 0;        // the aim up or down, within the pitch limit
    float weapon_kick = 0;  // recoil on top of the aim, drawn only; decays every frame
    float body_yaw = 0;     // the legs' facing, easing toward the way the human moves
    float vel_y = 0;        // falling (negative) or jumping speed
    float vel_x = 0;        // horizontal push of the move, hits and crowding; halves per frame
    float vel_z = 0;
    float yaw_speed = 0;  // turning by the turn keys, eased
    float pitch_speed = 0;
    int8_t anim_frame = 0;       // the legs' pose: ANIM_FRAME_STANDING, else a walk or run frame
    int8_t anim_step = 0;        // progress toward the next leg pose
    uint8_t move_mode = 0;       // 0 standing, 1 running, 2 walking
    uint8_t state = HUMAN_FREE;  // HumanStateId; HUMAN_FREE marks an unused record
    uint8_t state_time = 0;      // frames spent in the state (dying, reloading, changing)
    uint8_t type = 0;            // row of human_types: looks, hit points, AI skill, kind
    uint8_t team = 0;
    int16_t hp = 0;                    // hit points; 0 or less is dying
    uint8_t slot = 0;                  // the selected weapon slot, 0 or 1 (read it with held_weapon)
    int8_t fire_wait = 0;              // frames until the held weapon can fire again
    int8_t shot_spread = 0;            // aim spread from firing, recovering toward the weapon's minimum
    int8_t move_spread = 0;            // aim spread from moving
    uint8_t weapon[2] = {0, 0};        // WeaponId per slot; WEAPON_NONE empty
    uint8_t rounds[2] = {0, 0};        // rounds in each slot's magazine
    uint8_t spare[2] = {0, 0};         // spare rounds per slot
    uint16_t input = 0;                // this frame's command bits (InputBits), from the keys or the AI
    uint8_t ai_level = 0;              // row of the AI skill table; 0 = no AI
    uint8_t ai_point = 0;              // the path point the AI walks to
    int16_t hit_from = HIT_FROM_NONE;  // bearing in degrees of the last hit not yet reacted to
};

inline bool human_alive(const Human& h) {
    return h.state == HUMAN_READY || h.state == HUMAN_RELOADING || h.state == HUMAN_CHANGING;
}

// The weapon a human holds, read one way everywhere: the one in its selected slot. An id or a
// slot the tables do not know reads as WEAPON_NONE, so the answer always indexes the weapon
// tables.
inline int weapon_in_slot(const Human& h, int slot) {
    if (slot < 0 || slot > 1) return WEAPON_NONE;
    const int w = h.weapon[slot];
    return w < WEAPON_COUNT ? w : WEAPON_NONE;
}

inline int held_weapon(const Human& h) {
    return weapon_in_slot(h, h.slot);
}
// The weapon in the other slot.
inline int reserve_weapon(const Human& h) {
    return h.slot > 1 ? WEAPON_NONE : weapon_in_slot(h, 1 - h.slot);
}
inline const WeaponSpec& held_weapon_spec(const Human& h) {
    return weapon_specs[static_cast<std::size_t>(held_weapon(h))];
}

struct HumanState {
    Human humans[MAX_HUMANS] = {};
    int player_index = -1;
    // The player's mouse movement of this frame in pixels, each -127..127: mouse_dx is positive
    // to the left, mouse_dy up (down with invert_mouse). Written by player_control.
    int8_t mouse_dx = 0;
    int8_t mouse_dy = 0;
    // Whether the fire binding has been up since the mission began. The click that leaves the
    // briefing is still held in the mission's first frames and must not fire a round; the
    // mission set-up clears this, player_control sets it when it sees the binding up.
    uint8_t fire_released = 1;
};

}  // namespace korvane
