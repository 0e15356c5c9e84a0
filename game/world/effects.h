// Visual effects: the table of 60 sprites (smoke, flashes, blood, casings).
#pragma once

#include <cstdint>

#include "game/math/random.h"
#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_EFFECTS = 60;

// Texture slots the effects are drawn with.
constexpr int EFFECT_TEXTURE_SMOKE = 12;   // smoke.dds
constexpr int EFFECT_TEXTURE_MFLASH = 13;  // mflash.dds: muzzle and explosion flashes
constexpr int EFFECT_TEXTURE_BLOOD = 14;   // blood.dds
constexpr int EFFECT_TEXTURE_CASING = 15;  // yakkyou.dds: an ejected cartridge case

// A lifetime of this value never counts down: the effect ends only when it has faded out.
constexpr int EFFECT_LIFETIME_ENDLESS = 255;

// A camera-facing textured square that moves, falls, spins, grows, darkens and fades.
struct Effect {
    Vec3 pos;
    float rotation = 0;    // turn in the view plane, radians
    float size = 0;        // half the width of the square
    uint8_t darkness = 0;  // drawn with colour 255 - darkness
    uint8_t opacity = 0;
    Vec3 vel;
    float accel_y = 0;
    float spin = 0;
    float growth = 0;
    int8_t darkness_change = 0;
    int8_t opacity_change = 0;
    uint8_t lifetime = 0;  // frames left; 0 = free record
    uint8_t texture = 0;
};

struct EffectState {
    Effect effects[MAX_EFFECTS] = {};
};

// Takes the lowest free record; a full table drops the effect. The byte arguments keep their
// low 8 bits.
void add_effect(Game& g, float x, float y, float z, float rotation, float size, int darkness, int opacity,
                float vx, float vy, float vz, float spin, float accel_y, float growth, int darkness_change,
                int opacity_change, int lifetime, int texture);
void update_effects(Game& g);
// A random turn of an effect in whole degrees, 0..359.
float random_rotation(Random& rng);

}  // namespace korvane
