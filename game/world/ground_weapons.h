// Weapons lying on the ground: the table of 42, their fall and pick-up.
#pragma once

#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

struct Game;
struct Human;

constexpr int MAX_GROUND_WEAPONS = 42;

struct GroundWeapon {
    Vec3 pos;
    float draw_yaw = 0;
    Vec3 vel;
    uint8_t weapon = 0;  // 0 marks a free slot
    uint8_t rounds = 0;
    uint8_t spare = 0;
    uint8_t falling = 0;  // 1 while it still moves; a resting weapon never moves again
};

struct GroundWeaponState {
    GroundWeapon ground_weapons[MAX_GROUND_WEAPONS] = {};
};

// Returns the slot used, or -1 when the table is full.
int add_ground_weapon(GroundWeaponState& ground, float x, float y, float z, float draw_yaw, int weapon,
                      int rounds, int spare, float direction, float speed, float vy);
void update_ground_weapons(Game& g);

// The pick-up rule apart from the human's state and selected slot: the weapon lies close enough to
// the feet and the human is not a zombie. A ready human whose selected slot is empty takes the
// first weapon in table order that this allows.
bool within_pick_up_reach(const Human& h, const GroundWeapon& w);

}  // namespace korvane
