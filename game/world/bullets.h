// Bullets: the table of 30 and their flight and hits.
#pragma once

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_BULLETS = 30;

struct BulletState {
};

void add_bullet(Game& g, float x, float y, float z, float yaw, float pitch, int steps, int life, int power,
                int pierce, int team);
void update_bullets(Game& g);

}  // namespace korvane
