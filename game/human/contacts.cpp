// Bodies touching, zombie bites, the death check and falling over.
#include <cmath>
#include <cstdint>

#include "game/human/human_steps.h"
#include "game/human/human_tables.h"
#include "game/math/vec3.h"
#include "game/shell/game.h"
#include "game/sound/sound.h"
#include "game/world/effects.h"
#include "game/world/ground_weapons.h"
#include "game/world/sound_events.h"

namespace korvane {

namespace {

int kind_of(const Human& h) {
    return human_types[h.type].kind;
}

void add_bite_blood(Game& g, const Vec3& m) {
    add_blood_drop(g, g.rng, m, {.size = 0.12f, .size_step = 0.03f, .lifetime = 15, .fade = 7});
}

// The bearing from the victim toward the biter's back, whole degrees in -179..180.
int16_t bearing_of(float yaw) {
    float a = yaw + PI_F;
    wrap_angle(a);
    const int d = static_cast<int>(a * RAD_TO_DEG);
    // -180 is HIT_FROM_NONE, so a biter facing yaw 0 gives 180, the same direction, and the bite
    // still counts as a hit.
    return static_cast<int16_t>(d <= -180 ? 180 : d);
}

// n points from j toward i; p is how far the two overlap.
void bite(Game& g, Human& biter, Human& victim, const Human& hi, const Human& hj, const Vec3& n, float p) {
    // Takes 15 to 19 points and may leave hp below zero. The state is untouched here; death_check
    // turns hp below 1 into dying.
    victim.hp = static_cast<int16_t>(victim.hp - (15 + g.rng.rand() % 5));
    victim.vel_x -= p * n.x;
    victim.vel_z -= p * n.z;
    const Vec3 m{(hi.pos.x + hj.pos.x) / 2.0f, biter.pos.y + 1.85f, (hi.pos.z + hj.pos.z) / 2.0f};
    if (g.settings.blood != 0) {
        for (int k = 0; k < 3; ++k) add_bite_blood(g, m);
    }
    play_sound_at(g, m.x, m.y, m.z, SOUND_HIT2, 65);
    add_sound_event(g, m.x, m.y, m.z, 4.0f, TEAM_TAG_EVERYONE);
    victim.hit_from = bearing_of(biter.yaw);
}

void add_robot_smoke(Game& g, const Human& h) {
    const float x = h.pos.x + 0.01f * static_cast<float>(g.rng.rand() % 11 - 5);
    const float z = h.pos.z + 0.01f * static_cast<float>(g.rng.rand() % 11 - 5);
    const float rotation = random_rotation(g.rng);
    const float size = 2.0f + 0.1f * static_cast<float>(g.rng.rand() % 21 - 10);
    const float vx = 0.01f * static_cast<float>(g.rng.rand() % 11 - 5);
    const float vy = 0.01f + 0.01f * static_cast<float>(g.rng.rand() % 5 - 2);
    const float vz = 0.01f * static_cast<float>(g.rng.rand() % 11 - 5);
    add_effect(g, {.pos = {x, h.pos.y + 0.2f, z},
                   .rotation = rotation,
                   .size = size,
                   .opacity = 80,
                   .vel = {vx, vy, vz},
                   .growth = 0.01f,
                   .opacity_change = -1,
                   .lifetime = 80,
                   .texture = EFFECT_TEXTURE_SMOKE});
}

}  // namespace

// Separates human i from every other living human by changing velocities only, never positions.
// Human i itself is not tested for being alive, so the caller has to choose it.
void contact_step(Game& g, int i) {
    Human& hi = g.humans[i];
    for (int j = 0; j < MAX_HUMANS; ++j) {
        if (j == i) continue;
        Human& hj = g.humans[j];
        if (!human_alive(hj)) continue;
        const float dx = hi.pos.x - hj.pos.x;
        const float dz = hi.pos.z - hj.pos.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        // Contact needs feet closer than 0.5 horizontally and 1.95 vertically. Written as a
        // negated test, it also skips a pair whose distance is NaN.
        if (!(d < 0.5f && std::fabs(hi.pos.y - hj.pos.y) < 1.95f)) continue;
        const float p = 0.5f - d;
        Vec3 n{dx, 0.0f, dz};
        vec3_normalize(n);
        // Each body takes half the overlap, in opposite directions: at d = 0.3 the overlap is 0.2
        // and each is pushed by 0.1.
        const float push_x = 0.5f * p * n.x;
        const float push_z = 0.5f * p * n.z;
        hi.vel_x += push_x;
        hi.vel_z += push_z;
        hj.vel_x -= push_x;
        hj.vel_z -= push_z;

        // The first human of the pair that is a zombie decides whether anyone bites.
        if (kind_of(hi) == KIND_ZOMBIE) {
            // The fire bit is the bite command. When both are zombies only hi can bite in this
            // call, even if hi is not firing and hj is.
            if ((hi.input & IN_FIRE) && hi.team != hj.team) bite(g, hi, hj, hi, hj, n, p);
        } else if (kind_of(hj) == KIND_ZOMBIE && (hj.input & IN_FIRE) && hi.team != hj.team) {
            bite(g, hj, hi, hi, hj, n, p);
        }
    }
}

// Starts the fall and throws both weapon slots to the ground. The state is not checked first, so
// calling this on someone already dying would restart the fall's clock.
void death_check(Game& g, int i) {
    Human& h = g.humans[i];
    if (h.hp >= 1) return;
    h.state = HUMAN_DYING;
    h.state_time = 0;
    for (int k = 0; k < 2; ++k) {
        // An empty slot still draws its numbers; the weapon-0 record it writes stays free.
        const float draw_yaw = random_rotation(g.rng);
        const float direction = random_rotation(g.rng);
        const float speed = 0.03f + 0.01f * static_cast<float>(g.rng.rand() % 10);
        const float vy = 0.01f * static_cast<float>(g.rng.rand() % 20);
        add_ground_weapon(g, h.pos.x, h.pos.y + 1.6f, h.pos.z, draw_yaw, h.weapon[k], h.rounds[k], h.spare[k],
                          direction, speed, vy);
        // Cleared only after the drop has read the slot, so the body no longer holds a weapon that
        // now lies on the ground.
        h.weapon[k] = WEAPON_NONE;
    }
}

// Runs one frame of the fall. It reads state_time but does not advance it, so the caller must
// count the frames.
void dying_step(Game& g, int i) {
    Human& h = g.humans[i];
    h.body_yaw = h.yaw;
    float a = static_cast<float>(h.hit_from) * DEG_TO_RAD - h.yaw;
    wrap_angle(a);
    // A tilt of exactly zero means the direction is not chosen yet. The one-degree start is
    // nonzero, so later frames keep its sign.
    if (h.tilt == 0.0f) {
        // Hit from the front: falls backwards.
        h.tilt = std::fabs(a) < HALF_PI_F ? DEG_TO_RAD : -DEG_TO_RAD;
    } else if (h.tilt > 0.0f) {
        // The step is 0.75 degrees times state_time, so the fall speeds up. Starting at time 0 and
        // counting 1 to 15, it adds 90 degrees to the first one.
        h.tilt += static_cast<float>(h.state_time) * 0.013089966f;
    } else {
        h.tilt -= static_cast<float>(h.state_time) * 0.013089966f;
    }
    // The aim swings on by 6 degrees a frame toward the side it already leans to, level counting
    // as the negative side, until the clamp stops it at 90.
    if (h.pitch > 0.0f) {
        h.pitch += 0.104719736f;
    } else {
        h.pitch -= 0.104719736f;
    }
    if (h.pitch < -HALF_PI_F) h.pitch = -HALF_PI_F;
    if (h.pitch > HALF_PI_F) h.pitch = HALF_PI_F;
    if (h.state_time >= 15) {
        h.state = HUMAN_DEAD;
        h.state_time = 0;
        // Leaving HUMAN_DYING in this same step is what keeps the smoke to a single burst of three
        // puffs.
        if (kind_of(h) == KIND_ROBOT) {
            for (int k = 0; k < 3; ++k) add_robot_smoke(g, h);
        }
    }
}

}  // namespace korvane
