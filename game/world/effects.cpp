#include "game/world/effects.h"

#include "game/shell/game.h"

namespace korvane {

void add_effect(Game& g, float x, float y, float z, float rotation, float size, int darkness, int opacity,
                float vx, float vy, float vz, float spin, float accel_y, float growth, int darkness_change,
                int opacity_change, int lifetime, int texture) {
    for (Effect& e : g.effects) {
        if (e.lifetime != 0) continue;
        e.pos = {x, y, z};
        e.rotation = rotation;
        e.size = size;
        e.darkness = static_cast<uint8_t>(darkness);
        e.opacity = static_cast<uint8_t>(opacity);
        e.vel = {vx, vy, vz};
        e.spin = spin;
        e.accel_y = accel_y;
        e.growth = growth;
        e.darkness_change = static_cast<int8_t>(darkness_change);
        e.opacity_change = static_cast<int8_t>(opacity_change);
        e.lifetime = static_cast<uint8_t>(lifetime);
        e.texture = static_cast<uint8_t>(texture);
        return;
    }
}

float random_rotation(Random& rng) {
    return static_cast<float>(rng.rand() % 360) * DEG_TO_RAD;
}

void update_effects(Game& g) {
    for (Effect& e : g.effects) {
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
        if (e.lifetime != EFFECT_LIFETIME_ENDLESS) e.lifetime -= 1;
    }
}

}  // namespace korvane
