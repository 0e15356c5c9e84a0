// Grenades: the table of 3, their flight, bounces and explosions.
#pragma once

#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_GRENADES = 3;

// The blast reaches this far (strictly less) from the grenade.
constexpr float GRENADE_BLAST_RADIUS = 8.0f;

struct Grenade {
    Vec3 pos;
    Vec3 vel;
    float draw_yaw = 0;  // the thrower's aim + half a turn, for the drawing only
    uint8_t active = 0;  // 0 = free slot
    uint8_t fuse = 0;    // frames left until the explosion
};

struct GrenadeState {
    Grenade grenades[MAX_GRENADES] = {};
};

void add_grenade(Game& g, float x, float y, float z, float yaw, float pitch, float speed, int fuse,
                 int active);
void update_grenades(Game& g);

}  // namespace korvane
