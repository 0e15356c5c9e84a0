// The weapon steps of one living human: throwing a weapon away, the shot cooldown, firing,
// throwing grenades, reloading, changing weapon, the fire mode and the recovery of the aim.
#include "game/human/held_weapon.h"
#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/shell/game.h"
#include "game/sound/sound.h"
#include "game/world/bullets.h"
#include "game/world/effects.h"
#include "game/world/grenades.h"
#include "game/world/ground_weapons.h"
#include "game/world/mission_tally.h"
#include "game/world/sound_events.h"

namespace korvane {

namespace {

// One aiming-spread step, 0.15 degrees.
constexpr float SPREAD_STEP = 0.0026179934f;
// The weapon lowered by 20 degrees while reloading, raised by as much by a throw.
constexpr float KICK_20_DEGREES = 0.34906578f;
constexpr float KICK_PER_RECOIL = 0.0087266445f;
constexpr int BULLET_LIFE = 40;
constexpr int CHANGE_FRAMES = 10;

// The row of a weapon id; an id outside the table reads as the empty slot.
const WeaponSpec& spec_of(int weapon) {
    if (weapon < 0 || weapon >= WEAPON_COUNT) return weapon_specs[WEAPON_NONE];
    return weapon_specs[static_cast<size_t>(weapon)];
}

// A deviation of the aim, uniform in -s..s spread steps.
int deviation(Game& g, int s) {
    return g.rng.rand() % (2 * s + 1) - s;
}

void fire(Game& g, int index) {
    Human& h = g.humans[index];
    const WeaponSpec& w = held_weapon_spec(h);
    const bool is_player = index == g.player_index;

    // The sniper rifle fired without its scope: this very shot is already wild.
    if (w.scope == 2 && g.zoomed == 0 && is_player) h.shot_spread = 20;

    h.rounds[h.slot] = static_cast<uint8_t>(h.rounds[h.slot] - 1);
    h.fire_wait = static_cast<int8_t>(w.fire_interval);

    const Vec3 p = weapon_point(h, w.muzzle_offset, h.pitch);
    play_sound_at(g, p.x, p.y, p.z, w.shot_sound, w.shot_volume);
    const float flash_size = w.silenced == 0 ? static_cast<float>(w.damage) * 0.003f : 0.06f;
    add_sound_event(g, p.x, p.y, p.z, w.silenced == 0 ? 12.0f : 3.0f, h.team + 1);
    add_effect(g, {.pos = p,
                   .rotation = random_rotation(g.rng),
                   .size = flash_size,
                   .opacity = 200,
                   .lifetime = 1,
                   .texture = EFFECT_TEXTURE_MFLASH});
    add_effect(g, {.pos = p,
                   .rotation = random_rotation(g.rng),
                   .size = static_cast<float>(w.damage) * 0.0015f,
                   .darkness = 40,
                   .opacity = 105,
                   .vel = {0, 0.01f, 0},
                   .growth = 0.01f,
                   .opacity_change = -7,
                   .lifetime = 15,
                   .texture = EFFECT_TEXTURE_SMOKE});

    // The bullet leaves from the body's axis, 1.9 above the feet, with the spread before recoil.
    const int s = h.move_spread + h.shot_spread;
    const int d1 = deviation(g, s);
    const int d2 = deviation(g, s);
    const int bullet =
        add_bullet(g, h.pos.x, h.pos.y + 1.9f, h.pos.z, h.yaw + static_cast<float>(d2) * SPREAD_STEP,
                   h.pitch + static_cast<float>(d1) * SPREAD_STEP, w.bullet_speed, BULLET_LIFE, w.damage,
                   w.penetration, h.team);
    tally_shot(g, index, bullet);

    const Vec3 e = weapon_point(h, w.eject_offset, h.pitch);
    Vec3 u;
    u.x = static_cast<float>(w.eject_side) * 0.012f;
    u.y = static_cast<float>(w.eject_up) * 0.012f + 0.004f * static_cast<float>(g.rng.rand() % 7 - 3);
    u.z = 0.004f * static_cast<float>(g.rng.rand() % 7 - 3);
    rotate_roll_pitch_yaw(u, 0, h.tilt + h.pitch, h.yaw);
    const float rotation = random_rotation(g.rng);
    const float spin = static_cast<float>(g.rng.rand() % 25 - 12) * DEG_TO_RAD;
    add_effect(g, {.pos = e,
                   .rotation = rotation,
                   .size = static_cast<float>(w.damage) * 0.0006f,
                   .opacity = 255,
                   .vel = u,
                   .accel_y = -0.015f,
                   .spin = spin,
                   .lifetime = 25,
                   .texture = EFFECT_TEXTURE_CASING});

    if (w.scope == 2) {
        h.pitch += (3.0f + 0.1f * static_cast<float>(g.rng.rand() % 13 - 6)) * DEG_TO_RAD;
        h.yaw += static_cast<float>(g.rng.rand() % 13 - 6) * 0.0017453289f;
        h.weapon_kick = 0.069813155f;
    } else if (w.scope == 1 && g.zoomed != 0 && is_player) {
        // Through the low-power scope the view kicks instead of the spread widening.
        h.pitch += (1.6f + 0.1f * static_cast<float>(g.rng.rand() % 9 - 4)) * DEG_TO_RAD;
        h.yaw += static_cast<float>(g.rng.rand() % 9 - 4) * 0.0017453289f;
        h.weapon_kick = static_cast<float>(w.recoil) * KICK_PER_RECOIL;
    } else {
        h.shot_spread = static_cast<int8_t>(h.shot_spread + w.recoil);
        h.weapon_kick = static_cast<float>(w.recoil) * KICK_PER_RECOIL;
    }

    if (w.semi_auto == 1) h.input = static_cast<uint16_t>(h.input & ~IN_FIRE);
}

void throw_grenade(Game& g, Human& h) {
    const int slot = h.slot;
    if ((h.input & IN_FIRE) != 0 && h.state == HUMAN_READY && h.rounds[slot] > 0 && h.fire_wait == 0) {
        h.rounds[slot] = static_cast<uint8_t>(h.rounds[slot] - 1);
        h.fire_wait = static_cast<int8_t>(spec_of(WEAPON_GRENADE).fire_interval);
        const int s = h.move_spread + h.shot_spread;
        const int d1 = deviation(g, s);
        const int d2 = deviation(g, s);
        add_grenade(g, h.pos.x, h.pos.y + 1.9f, h.pos.z, h.yaw + static_cast<float>(d2) * SPREAD_STEP,
                    h.pitch + static_cast<float>(d1) * SPREAD_STEP, 0.8f, 100, 1);
        tally_shot(g, static_cast<int>(&h - g.humans), -1);
        h.weapon_kick = KICK_20_DEGREES;
        // The last grenade has left the hand.
        if (h.spare[slot] == 0) h.weapon[slot] = WEAPON_NONE;
    }
    // The next grenade is taken into the hand without a reload.
    if (h.rounds[slot] == 0 && h.spare[slot] > 0) {
        h.spare[slot] = static_cast<uint8_t>(h.spare[slot] - 1);
        h.rounds[slot] = static_cast<uint8_t>(h.rounds[slot] + 1);
    }
}

}  // namespace

void update_human_weapons(Game& g, int index) {
    if (index < 0 || index >= MAX_HUMANS) return;
    Human& h = g.humans[index];
    const bool is_player = index == g.player_index;

    // 1. Throwing the weapon away: it flies forward at 0.15 per frame.
    if ((h.input & IN_DROP_WEAPON) != 0 && held_weapon(h) != WEAPON_NONE && h.state == HUMAN_READY) {
        const int slot = h.slot;
        add_ground_weapon(g, h.pos.x + 0.5f * float_sin(h.yaw), h.pos.y + 1.6f,
                          h.pos.z + 0.5f * float_cos(h.yaw), h.yaw + PI_F, h.weapon[slot], h.rounds[slot],
                          h.spare[slot], h.yaw, 0.15f, 0);
        h.weapon[slot] = WEAPON_NONE;
        h.rounds[slot] = 0;
        h.spare[slot] = 0;
    }

    // 2. Cooldown.
    if (h.fire_wait > 0) h.fire_wait = static_cast<int8_t>(h.fire_wait - 1);

    // 3. Firing a firearm.
    {
        const int weapon = held_weapon(h);
        if ((h.input & IN_FIRE) != 0 && weapon != WEAPON_NONE && weapon != WEAPON_GRENADE &&
            h.state == HUMAN_READY && h.rounds[h.slot] > 0 && h.fire_wait == 0) {
            fire(g, index);
        }
    }

    // 4. Throwing a grenade.
    if (held_weapon(h) == WEAPON_GRENADE) throw_grenade(g, h);

    // 5. Starting a reload; a full magazine does not prevent it.
    if ((h.input & IN_RELOAD) != 0 && held_weapon(h) != WEAPON_NONE && h.state == HUMAN_READY &&
        h.spare[h.slot] > 0) {
        h.state = HUMAN_RELOADING;
        h.state_time = 0;
    }

    // 6. Reloading. Whatever was left in the magazine is lost.
    if (h.state == HUMAN_RELOADING) {
        h.weapon_kick = -KICK_20_DEGREES;
        const WeaponSpec& w = held_weapon_spec(h);
        if (h.state_time >= w.reload_time) {
            const int slot = h.slot;
            if (h.spare[slot] >= w.magazine) {
                h.rounds[slot] = static_cast<uint8_t>(w.magazine);
                h.spare[slot] = static_cast<uint8_t>(h.spare[slot] - w.magazine);
            } else {
                h.rounds[slot] = h.spare[slot];
                h.spare[slot] = 0;
            }
            h.state = HUMAN_READY;
            h.state_time = 0;
        }
    }

    // 7. Starting a change; the other slot may be empty.
    if ((h.input & IN_SWITCH_WEAPON) != 0 && h.state == HUMAN_READY) {
        h.state = HUMAN_CHANGING;
        h.state_time = 0;
        h.slot = static_cast<uint8_t>(1 - h.slot);
        if (is_player) g.zoomed = 0;
    }

    // 8. Changing: the weapon rises from -20 degrees.
    if (h.state == HUMAN_CHANGING) {
        h.weapon_kick = static_cast<float>(2 * h.state_time - 20) * DEG_TO_RAD;
        if (h.state_time >= CHANGE_FRAMES) {
            h.state = HUMAN_READY;
            h.state_time = 0;
        }
    }

    // 9. Fire mode: the one pistol with two modes, in every frame the bit is set.
    if ((h.input & IN_FIRE_MODE) != 0) {
        if (h.weapon[h.slot] == WEAPON_GLOCK18_SEMI)
            h.weapon[h.slot] = WEAPON_GLOCK18_FULL;
        else if (h.weapon[h.slot] == WEAPON_GLOCK18_FULL)
            h.weapon[h.slot] = WEAPON_GLOCK18_SEMI;
    }

    // 10. Aim recovery, bounded by the weapon.
    {
        const WeaponSpec& w = held_weapon_spec(h);
        h.shot_spread = static_cast<int8_t>(h.shot_spread - 1);
        if (h.shot_spread < w.spread_min) h.shot_spread = static_cast<int8_t>(w.spread_min);
        if (h.shot_spread > w.spread_max) h.shot_spread = static_cast<int8_t>(w.spread_max);
    }
}

}  // namespace korvane
