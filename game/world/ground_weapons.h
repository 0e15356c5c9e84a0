// Weapons lying on the ground: the table of 42, their fall and pick-up.
#pragma once

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_GROUND_WEAPONS = 42;

struct GroundWeaponState {
};

// Returns the slot used, or -1 when the table is full.
int add_ground_weapon(Game& g, float x, float y, float z, float draw_yaw, int weapon, int rounds, int spare,
                      float direction, float speed, float vy);
void update_ground_weapons(Game& g);

}  // namespace korvane
