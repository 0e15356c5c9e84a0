// Grenades: the table of 3, their flight, bounces and explosions.
#pragma once

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_GRENADES = 3;

struct GrenadeState {
};

void add_grenade(Game& g, float x, float y, float z, float yaw, float pitch, float speed, int fuse, int active);
void update_grenades(Game& g);

}  // namespace korvane
