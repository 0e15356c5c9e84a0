/*
 * Drops go into a fixed table where a weapon id of 0 marks a free slot, so adding scans for the
 * first zero and a pick-up releases the record by clearing the id. Each update first moves a
 * weapon that is still falling, then offers it to the humans in table order, so one can be caught
 * in mid-air.
 */
#include "game/world/ground_weapons.h"

#include <cmath>

#include "game/human/human_state.h"
#include "game/human/human_tables.h"
#include "game/map/collision.h"
#include "game/shell/game.h"
#include "game/world/flight_tables.h"

namespace korvane {

int add_ground_weapon(GroundWeaponState& ground, float x, float y, float z, float draw_yaw, int weapon,
                      int rounds, int spare, float direction, float speed, float vy) {
    for (int i = 0; i < MAX_GROUND_WEAPONS; ++i) {
        GroundWeapon& w = ground.ground_weapons[i];
        if (w.weapon != 0) continue;
        w.pos = Vec3{x, y, z};
        w.draw_yaw = draw_yaw;
        // An id outside the weapon table is an empty slot: the record stays free.
        w.weapon = static_cast<uint8_t>(weapon_slot_empty(weapon) ? WEAPON_NONE : weapon);
        w.rounds = static_cast<uint8_t>(rounds);
        w.spare = static_cast<uint8_t>(spare);
        // The angle is measured from +z towards +x, and speed scales only the horizontal part; vy
        // is taken as given.
        w.vel = Vec3{float_sin(direction) * speed, vy, float_cos(direction) * speed};
        w.falling = 1;
        return i;
    }
    return -1;
}

namespace {

// Two half-steps of flight; stops for good once something lies just below.
void fall(Game& g, GroundWeapon& w) {
    for (int half = 0; half < 2; ++half) {
        w.pos.y += w.vel.y * GROUND_WEAPON_HALF_STEP;
        w.pos.x += w.vel.x * GROUND_WEAPON_HALF_STEP;
        w.pos.z += w.vel.z * GROUND_WEAPON_HALF_STEP;
        if (point_in_blocks(g, w.pos.x, w.pos.y, w.pos.z)) {
            // Against a wall: keep the drop, undo the slide.
            w.pos.x -= w.vel.x * GROUND_WEAPON_HALF_STEP;
            w.pos.z -= w.vel.z * GROUND_WEAPON_HALF_STEP;
        }
        // Probed after the slide is undone, so the floor tested is the one under the final
        // position.
        if (point_in_blocks(g, w.pos.x, w.pos.y - GROUND_WEAPON_REST_DEPTH, w.pos.z)) {
            w.falling = 0;
            return;
        }
        // Gravity and drag act once per half-step, hence twice per update; the limit caps downward
        // speed only.
        w.vel.y -= GROUND_WEAPON_GRAVITY;
        if (w.vel.y < -GROUND_WEAPON_FALL_LIMIT) w.vel.y = -GROUND_WEAPON_FALL_LIMIT;
        w.vel.x *= GROUND_WEAPON_DRAG;
        w.vel.z *= GROUND_WEAPON_DRAG;
    }
}

bool can_pick_up(const Human& h, const GroundWeapon& w) {
    if (h.state != HUMAN_READY) return false;
    if (held_weapon(h) != WEAPON_NONE) return false;
    return within_pick_up_reach(h, w);
}

}  // namespace

bool within_pick_up_reach(const Human& h, const GroundWeapon& w) {
    const float dx = w.pos.x - h.pos.x;
    const float dz = w.pos.z - h.pos.z;
    // Horizontal distance only; height has its own window below, from 0.1 under h.pos to 2.0 above
    // it, both ends excluded.
    if (!(std::sqrt(dx * dx + dz * dz) < 0.38f)) return false;
    const float dy = w.pos.y - h.pos.y;
    if (!(dy > -0.1f && dy < 2.0f)) return false;
    return human_types[h.type].kind != KIND_ZOMBIE;
}

void update_ground_weapons(Game& g) {
    for (GroundWeapon& w : g.ground_weapons) {
        if (w.weapon == 0) continue;
        if (w.falling == 1) fall(g, w);
        for (Human& h : g.humans) {
            if (!can_pick_up(h, w)) continue;
            h.weapon[h.slot] = w.weapon;
            h.rounds[h.slot] = w.rounds;
            h.spare[h.slot] = w.spare;
            // Cleared only after the copy above. Leaving the ready state keeps this human from
            // taking a second weapon later in the same pass.
            w.weapon = 0;
            h.state = HUMAN_CHANGING;
            h.state_time = 0;
            break;
        }
    }
}

}  // namespace korvane
