// Visual effects: the table of 60 sprites (smoke, flashes, blood, casings).
#pragma once

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_EFFECTS = 60;

struct EffectState {
};

void add_effect(Game& g, float x, float y, float z, float rotation, float size, int darkness, int opacity, float vx,
                float vy, float vz, float spin, float accel_y, float growth, int darkness_change,
                int opacity_change, int lifetime, int texture);
void update_effects(Game& g);

}  // namespace korvane
