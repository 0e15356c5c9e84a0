// Visual effects: the table of 60 sprites (smoke, flashes, blood, casings).
#pragma once

#include <cstdint>

#include "game/math/random.h"
#include "game/math/vec3.h"

namespace korvane {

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
    Vec3 pos = {};
    float rotation = 0;    // turn in the view plane, radians
    float size = 0;        // half the width of the square
    uint8_t darkness = 0;  // drawn with colour 255 - darkness
    uint8_t opacity = 0;
    Vec3 vel = {};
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

// Puts the effect into the lowest free record; a full table drops it. Written with designated
// initialisers, naming only what is not zero:
//   add_effect(g, {.pos = p, .size = 0.2f, .opacity = 120, .lifetime = 24, .texture = ...});
void add_effect(EffectState& effects, const Effect& effect);
void update_effects(EffectState& effects);
// A random turn of an effect in whole degrees, 0..359.
float random_rotation(Random& rng);

// A drop of blood thrown up from where a hit lands: a random turn, a size of `size` give or
// take two `size_step`s, a random throw, and `lifetime` to 10 frames more; it falls and grows,
// fading by `fade` a frame.
struct BloodDrop {
    float size;
    float size_step;
    int lifetime;
    int fade;
};
void add_blood_drop(EffectState& effects, Random& rng, const Vec3& at, const BloodDrop& drop);

}  // namespace korvane
