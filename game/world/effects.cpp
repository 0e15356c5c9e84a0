/*
 * Fills and steps a fixed table of sprites in which a lifetime of 0 marks a free record.
 * add_effect copies a whole effect into such a record, and update_effects moves, fades and counts
 * down the live ones until they are free again. Blood drops take the same path, with random spread
 * added first.
 */
#include "game/world/effects.h"

namespace korvane {

void add_effect(EffectState& effects, const Effect& effect) {
    for (Effect& e : effects.effects) {
        if (e.lifetime != 0) continue;
        e = effect;
        return;
    }
}

float random_rotation(Random& rng) {
    return static_cast<float>(rng.rand() % 360) * DEG_TO_RAD;
}

void add_blood_drop(EffectState& effects, Random& rng, const Vec3& at, const BloodDrop& drop) {
    const float rotation = random_rotation(rng);
    // rand() % 5 - 2 spans -2 to 2, so a size of 0.2 with a step of 0.05 gives 0.1 to 0.3.
    const float size = drop.size + drop.size_step * static_cast<float>(rng.rand() % 5 - 2);
    const float vx = 0.01f * static_cast<float>(rng.rand() % 13 - 6);
    // From -0.03 to 0.09, so a few drops start downward.
    const float vy = 0.03f + 0.01f * static_cast<float>(rng.rand() % 13 - 6);
    const float vz = 0.01f * static_cast<float>(rng.rand() % 13 - 6);
    const int lifetime = drop.lifetime + rng.rand() % 11;
    add_effect(effects, {.pos = at,
                         .rotation = rotation,
                         .size = size,
                         .opacity = 255,
                         .vel = {vx, vy, vz},
                         .accel_y = -0.01f,
                         .growth = 0.01f,
                         .opacity_change = static_cast<int8_t>(-drop.fade),
                         .lifetime = static_cast<uint8_t>(lifetime),
                         .texture = EFFECT_TEXTURE_BLOOD});
}

void update_effects(EffectState& effects) {
    for (Effect& e : effects.effects) {
        if (e.lifetime == 0) continue;
        // Faded out: this is the effect's last update, whatever time it had left.
        if (static_cast<int>(e.opacity) + e.opacity_change <= 0) e.lifetime = 1;
        e.pos.x += e.vel.x;
        e.pos.y += e.vel.y;
        e.pos.z += e.vel.z;
        e.rotation += e.spin;
        // After the move, so a fall shows from the next frame.
        e.vel.y += e.accel_y;
        e.size += e.growth;
        e.darkness = static_cast<uint8_t>(e.darkness + e.darkness_change);
        e.opacity = static_cast<uint8_t>(e.opacity + e.opacity_change);
        // A lifetime set to 1 above becomes 0 here and frees the record. That is how endless
        // effects end: opacity 240 fading by 20 is down to 20 after 11 updates, and the 12th frees
        // it.
        if (e.lifetime != EFFECT_LIFETIME_ENDLESS) e.lifetime -= 1;
    }
}

}  // namespace korvane
