/*
 * Flies the bullets and settles what they strike. add_bullet fills a slot whose life is 0, and
 * update_bullets moves each live one once per frame in short sub-steps, testing humans, then small
 * objects, then blocks, then the whiz past the camera. Hits wear down the bullet's power and
 * pierce, and setting life to 0 both stops the bullet and frees its slot. Random numbers come from
 * the shared g.rng, so changing the order of tests or effects changes every later draw.
 */
#include "game/world/bullets.h"

#include <cmath>

#include "game/human/human_tables.h"
#include "game/map/collision.h"
#include "game/shell/game.h"
#include "game/sound/sound.h"
#include "game/world/effects.h"
#include "game/world/mission_tally.h"
#include "game/world/small_objects.h"
#include "game/world/sound_events.h"

namespace korvane {

namespace {

// What a hit does to the victim and to the bullet, by the zone struck.
struct HitZone {
    float reach;  // horizontal distance below which the zone is hit
    float low;    // height band above the feet: low <= h < high
    float high;
    int8_t spread;  // the victim's shot_spread after the hit
    float knock;    // the victim is pushed by step vector x knock
    // Base volume of the hit sound, before distance weakens it.
    int volume;
    float event_radius;
    // Times the bullet's power, cut to a whole number, this is the count of blood drops: power 50
    // in the legs gives 2.45, so 2.
    float drops_per_power;
    float spray_growth;
    float kept;  // power factor after passing through
    int cost;    // pierce spent to pass through
};

// Indexed by HitZoneId, so the rows must keep that order. The height bands meet without
// overlapping, so one position falls in at most one zone.
constexpr HitZone hit_zones[3] = {
    {0.26f, 0.0f, 1.05f, 8, 0.7f, 65, 4.0f, 0.049f, 0.03f, 0.7f, 1},
    {0.24f, 1.05f, 1.75f, 10, 0.8f, 70, 5.0f, 0.07f, 0.03f, 0.6f, 1},
    {0.15f, 1.75f, 2.04f, 15, 0.6f, 75, 6.0f, 0.14f, 0.05f, 0.5f, 2},
};

// Direction the shot came from, in whole degrees in (-180, 180].
int16_t bearing_of_shot(float yaw) {
    // Half a turn added to the flight direction points back to where the shot came from; a shot
    // flying at yaw 90 degrees came from about -90.
    float a = yaw + PI_F;
    wrap_angle(a);
    int16_t degrees = static_cast<int16_t>(static_cast<int>(a * RAD_TO_DEG));
    // -180 and 180 are the same direction; only 180 is kept.
    if (degrees <= -180) degrees = 180;
    return degrees;
}

// Must run before the hit lowers b.power, which sets the number of drops. The spray drifts back
// against the flight.
void hit_effects(Game& g, const Bullet& b, const Human& victim, const HitZone& zone, const Vec3& step) {
    const Vec3& p = b.pos;
    if (g.settings.blood != 0) {
        add_effect(g, {.pos = p,
                       .rotation = random_rotation(g.rng),
                       .size = 0.15f,
                       .opacity = 240,
                       .vel = {-0.1f * step.x, -0.1f * step.y, -0.1f * step.z},
                       .growth = zone.spray_growth,
                       .opacity_change = -12,
                       .lifetime = 20,
                       .texture = EFFECT_TEXTURE_BLOOD});
        // A robot gets the spray above but no drops.
        if (human_types[victim.type].kind == KIND_ROBOT) return;
        for (int i = 0; i < static_cast<int>(static_cast<float>(b.power) * zone.drops_per_power); ++i)
            add_blood_drop(g, g.rng, p, {.size = 0.16f, .size_step = 0.04f, .lifetime = 17, .fade = 5});
    } else {
        add_effect(g, {.pos = p,
                       .rotation = random_rotation(g.rng),
                       .size = 0.2f,
                       .darkness = 20,
                       .opacity = 120,
                       .vel = {-0.12f * step.x, 0.01f - 0.12f * step.y, -0.12f * step.z},
                       .growth = 0.05f,
                       .opacity_change = -5,
                       .lifetime = 24,
                       .texture = EFFECT_TEXTURE_SMOKE});
    }
}

// One hit of bullet b on human j's zone. Returns false when the bullet is spent by it.
bool hit_human(Game& g, Bullet& b, int j, int zone_id, const Vec3& step) {
    const HitZone& zone = hit_zones[zone_id];
    Human& victim = g.humans[j];

    hit_effects(g, b, victim, zone, step);

    int r = 0;
    // The draw's range grows with the zone: 0 to 7, 0 to 10 and 0 to 20.
    if (zone_id == ZONE_LEGS)
        r = g.rng.rand() % 8;
    else if (zone_id == ZONE_BODY)
        r = g.rng.rand() % 11;
    else
        r = g.rng.rand() % 21;
    const int hp_before = victim.hp;
    victim.hp = hit_points_after_hit(zone_id, victim.hp, b.power, r);
    // Called while b still holds the power it arrived with and before it can be spent; the hit
    // points from before the hit are passed because the victim's are already overwritten.
    tally_hit(g, b, hp_before, victim.hp);

    victim.shot_spread = zone.spread;
    // The push replaces the horizontal velocity instead of adding to it, so several hits do not
    // build up speed. A level shot in the body gives 0.25 x 0.8 = 0.2.
    victim.vel_x = step.x * zone.knock;
    victim.vel_z = step.z * zone.knock;
    if (b.team != BULLET_TEAM_SILENT) play_sound_at(g, b.pos.x, b.pos.y, b.pos.z, SOUND_HIT2, zone.volume);
    // Unlike the audible sound above, the sound event is added for the silent team too.
    add_sound_event(g, b.pos.x, b.pos.y, b.pos.z, zone.event_radius, 255);
    victim.hit_from = bearing_of_shot(b.yaw);

    // With pierce 1 a bullet passes through a body and has 0 left, but stops in a head, which
    // costs 2.
    if (b.pierce < zone.cost) {
        b.life = 0;
        return false;
    }
    // The fraction is dropped: power 51 leaves a body as 30, from 30.6.
    b.power = static_cast<uint8_t>(static_cast<int>(static_cast<float>(b.power) * zone.kept));
    b.pierce = static_cast<int8_t>(b.pierce - zone.cost);
    // The bullet spends several sub-steps inside one human, and without this each would count as a
    // new hit. Only the latest human is remembered.
    b.last_hit = static_cast<int8_t>(j);
    return true;
}

// Tests every human against the bullet's position. Returns false when the bullet is spent.
bool test_humans(Game& g, Bullet& b, const Vec3& step) {
    for (int j = 0; j < MAX_HUMANS; ++j) {
        const Human& h = g.humans[j];
        // Free slots are skipped, and bullets pass through the dying and the dead.
        if (h.state == HUMAN_FREE || h.state == HUMAN_DEAD || h.state == HUMAN_DYING) continue;
        if (h.team == b.team || j == b.last_hit) continue;
        const float ddx = b.pos.x - h.pos.x;
        const float ddz = b.pos.z - h.pos.z;
        const float s = std::sqrt(ddx * ddx + ddz * ddz);
        const float height = b.pos.y - h.pos.y;
        for (int zone_id = ZONE_LEGS; zone_id <= ZONE_HEAD; ++zone_id) {
            const HitZone& zone = hit_zones[zone_id];
            if (s < zone.reach && height >= zone.low && height < zone.high) {
                // A bullet that passes through goes on to the remaining humans at this same
                // position with its reduced power, so one sub-step can hit two who stand close
                // together.
                if (!hit_human(g, b, j, zone_id, step)) return false;
                break;
            }
        }
    }
    return true;
}

// A small object within reach is hit at every sub-step: there is no last_hit for objects.
void test_small_objects(Game& g, Bullet& b, const Vec3& step) {
    for (SmallObject& o : g.small_objects) {
        if (o.hp <= 0) continue;
        const SmallObjectType& t = small_object_types[static_cast<size_t>(o.type)];
        const float ox = o.pos.x - b.pos.x;
        const float oy = o.pos.y - b.pos.y;
        const float oz = o.pos.z - b.pos.z;
        // The reach grows with the type's size: size 10 is hit within 0.13 of its centre.
        if (std::sqrt(ox * ox + oy * oy + oz * oz) > static_cast<float>(t.size) * 0.013f) continue;
        const Vec3& p = b.pos;
        // Two puffs mark the hit, this one drifting back towards the shooter and the next one
        // onwards with the bullet.
        add_effect(g, {.pos = p,
                       .rotation = random_rotation(g.rng),
                       .size = 0.1f,
                       .darkness = 10,
                       .opacity = 160,
                       .vel = {-0.12f * step.x, 0.01f - 0.12f * step.y, -0.12f * step.z},
                       .growth = 0.01f,
                       .opacity_change = -12,
                       .lifetime = EFFECT_LIFETIME_ENDLESS,
                       .texture = EFFECT_TEXTURE_SMOKE});
        add_effect(g, {.pos = p,
                       .rotation = random_rotation(g.rng),
                       .size = 0.1f,
                       .darkness = 10,
                       .opacity = 160,
                       .vel = {0.12f * step.x, 0.01f + 0.12f * step.y, 0.12f * step.z},
                       .growth = 0.01f,
                       .opacity_change = -12,
                       .lifetime = EFFECT_LIFETIME_ENDLESS,
                       .texture = EFFECT_TEXTURE_SMOKE});
        // A quarter of the power is taken, cut towards zero: power 50 takes 12, and power below 4
        // takes nothing though the hit still sounds and slows the bullet. Even power 255 takes
        // only 63, so the result fits in int8_t.
        o.hp = static_cast<int8_t>(o.hp + static_cast<int>(static_cast<float>(b.power) * -0.25f));
        if (o.hp <= 0) {
            // However far below zero the hit went, a destroyed object gets this one mark.
            o.hp = SMALL_OBJECT_DESTROYED;
            play_sound_at(g, o.pos.x, o.pos.y, o.pos.z, t.hit_sound, 95);
        } else {
            play_sound_at(g, o.pos.x, o.pos.y, o.pos.z, t.hit_sound, 90);
        }
        // Objects cost power but no pierce and never stop the bullet.
        b.power = static_cast<uint8_t>(static_cast<int>(static_cast<float>(b.power) * 0.7f));
    }
}

// The bullet is inside a block. Returns false when the block stops it.
bool hit_block(Game& g, Bullet& b, const Vec3& step) {
    const Vec3& p = b.pos;
    // For the silent team the random draws in here are skipped as well.
    if (b.team != BULLET_TEAM_SILENT) {
        add_effect(g, {.pos = p,
                       .rotation = random_rotation(g.rng),
                       .size = 0.15f,
                       .darkness = 20,
                       .opacity = 160,
                       .vel = {-0.12f * step.x, 0.01f - 0.12f * step.y, -0.12f * step.z},
                       .growth = 0.01f,
                       .opacity_change = -8,
                       .lifetime = 20,
                       .texture = EFFECT_TEXTURE_SMOKE});
        play_sound_at(g, p.x, p.y, p.z, g.rng.rand() % 3 == 1 ? SOUND_HIT3 : SOUND_HIT1, 80);
    }
    add_sound_event(g, p.x, p.y, p.z, 3.0f, 255);
    // Pierce is spent at every sub-step inside a block, not once per block: with pierce 2 a bullet
    // gets through two such sub-steps and stops at the third.
    if (b.pierce < 1) {
        b.life = 0;
        return false;
    }
    b.power = static_cast<uint8_t>(static_cast<int>(static_cast<float>(b.power) * 0.4f));
    b.pierce = static_cast<int8_t>(b.pierce - 1);
    // The second puff moves on with the bullet and appears only when it gets through.
    add_effect(g, {.pos = p,
                   .rotation = random_rotation(g.rng),
                   .size = 0.15f,
                   .darkness = 20,
                   .opacity = 160,
                   .vel = {0.25f * step.x, 0.01f + 0.25f * step.y, 0.25f * step.z},
                   .growth = 0.01f,
                   .opacity_change = -8,
                   .lifetime = 20,
                   .texture = EFFECT_TEXTURE_SMOKE});
    return true;
}

void update_bullet(Game& g, Bullet& b) {
    // Counted down before the flight, so a bullet added with life 2 flies one full frame and then
    // a single sub-step in the next.
    b.life -= 1;
    // One draw per live bullet per frame; about half the frames leave a sound event, at the
    // position where the previous frame ended.
    if (g.rng.rand() % 2 == 1) add_sound_event(g, b.pos.x, b.pos.y, b.pos.z, 2.0f, 255);

    // Yaw 0 flies along +z and a positive pitch climbs. Scaling x and z by the pitch's cosine
    // keeps the step 0.25 long at any angle.
    const float cos_pitch = float_cos(b.pitch);
    const Vec3 step = {0.25f * float_sin(b.yaw) * cos_pitch, 0.25f * float_sin(b.pitch),
                       0.25f * float_cos(b.yaw) * cos_pitch};
    // One segment test for the whole frame decides whether blocks are looked for at all.
    const float steps = static_cast<float>(b.steps);
    const Vec3 end = {b.pos.x + steps * step.x, b.pos.y + steps * step.y, b.pos.z + steps * step.z};
    // This holds for the whole frame because no hit turns the bullet: every sub-step lies on the
    // tested segment.
    const bool clear = segment_hits_blocks(g, b.pos, end, nullptr) == -1;

    // The player's team, for the whiz; with no player there is nobody to whiz past.
    const bool has_player = g.player_index >= 0 && g.player_index < MAX_HUMANS;

    for (int k = 0; k < b.steps; ++k) {
        b.pos.x += step.x;
        b.pos.y += step.y;
        b.pos.z += step.z;
        // Humans come before blocks, so one who stands where the bullet also enters a block is
        // still hit.
        if (!test_humans(g, b, step)) return;
        // Also the frame in which life ran out: one sub-step and the humans, nothing more.
        if (b.life == 0) return;
        test_small_objects(g, b, step);
        if (!clear && point_in_blocks(g, b.pos.x, b.pos.y, b.pos.z) != 0) {
            if (!hit_block(g, b, step)) return;
        }
        // The whiz is measured from the camera, not from the player's human, and only for bullets
        // of another team.
        if (has_player && b.team != g.humans[g.player_index].team) {
            const float cx = b.pos.x - g.cam_pos.x;
            const float cy = b.pos.y - g.cam_pos.y;
            const float cz = b.pos.z - g.cam_pos.z;
            if (std::sqrt(cx * cx + cy * cy + cz * cz) < 1.2f) {
                play_sound_at(g, b.pos.x, b.pos.y, b.pos.z, SOUND_HYU, 80);
            }
        }
    }
}

}  // namespace

// The result may fall below zero and is not clamped. With hp 100, power 50 and r 3, the legs leave
// 100 - (3 + 35) = 62, the body 47 and the head -3. Legs and head cut the fraction towards zero,
// so a remainder of 0.3 is 0.
int16_t hit_points_after_hit(int zone, int16_t hp, int power, int r) {
    switch (zone) {
        case ZONE_LEGS:
            return static_cast<int16_t>(static_cast<int>(
                static_cast<float>(hp) - (static_cast<float>(r) + 0.7f * static_cast<float>(power))));
        case ZONE_BODY:
            return static_cast<int16_t>(hp - (power + r));
        // The head, and any other zone number.
        default:
            return static_cast<int16_t>(static_cast<int>(
                static_cast<float>(hp) - (static_cast<float>(r) + 2.0f * static_cast<float>(power))));
    }
}

int add_bullet(Game& g, float x, float y, float z, float yaw, float pitch, int steps, int life, int power,
               int pierce, int team) {
    for (int i = 0; i < MAX_BULLETS; ++i) {
        Bullet& b = g.bullets[i];
        // The first free slot is taken. Life is the only mark of use, so it must not be 0 once
        // narrowed to a byte, or the slot still counts as free.
        if (b.life != 0) continue;
        b.pos = {x, y, z};
        b.yaw = yaw;
        b.pitch = pitch;
        b.steps = static_cast<int8_t>(steps);
        b.life = static_cast<uint8_t>(life);
        b.power = static_cast<uint8_t>(power);
        b.pierce = static_cast<int8_t>(pierce);
        // Cleared on reuse; otherwise the human hit last by the slot's previous bullet could not
        // be hit by this one.
        b.last_hit = -1;
        b.team = static_cast<uint8_t>(team);
        tally_new_bullet(g, i);
        return i;
    }
    return -1;
}

// Table order, not firing order, decides which bullet strikes and draws random numbers first.
void update_bullets(Game& g) {
    for (Bullet& b : g.bullets) {
        if (b.life != 0) update_bullet(g, b);
    }
}

}  // namespace korvane
