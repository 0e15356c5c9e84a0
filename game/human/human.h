// The human record, its states and command bits, and the table of 20 humans.
#pragma once

#include <cstdint>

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

struct Human {
    Vec3 pos;
    float yaw = 0;
    float tilt = 0;
    float pitch = 0;
    float weapon_kick = 0;
    float body_yaw = 0;
    float vel_y = 0;
    float vel_x = 0;
    float vel_z = 0;
    float yaw_speed = 0;
    float pitch_speed = 0;
    int8_t anim_frame = 0;  // the legs' pose: ANIM_FRAME_STANDING, else a walk or run frame
    int8_t anim_step = 0;
    uint8_t move_mode = 0;
    uint8_t state = HUMAN_FREE;
    uint8_t state_time = 0;
    uint8_t type = 0;
    uint8_t team = 0;
    int16_t hp = 0;
    uint8_t slot = 0;
    int8_t fire_wait = 0;
    int8_t shot_spread = 0;
    int8_t move_spread = 0;
    uint8_t weapon[2] = {0, 0};
    uint8_t rounds[2] = {0, 0};
    uint8_t spare[2] = {0, 0};
    uint16_t input = 0;
    uint8_t ai_level = 0;
    uint8_t ai_point = 0;
    int16_t hit_from = HIT_FROM_NONE;
};

inline bool human_alive(const Human& h) {
    return h.state == HUMAN_READY || h.state == HUMAN_RELOADING || h.state == HUMAN_CHANGING;
}

struct HumanState {
    Human humans[MAX_HUMANS] = {};
    int player_index = -1;
    // The player's mouse movement of this frame in pixels, each -127..127: mouse_dx is positive
    // to the left, mouse_dy up (down with invert_mouse). Written by player_control.
    int8_t mouse_dx = 0;
    int8_t mouse_dy = 0;
};

}  // namespace korvane
