/*
 * Flies the thrown grenades, bounces them off blocks and sets them off when their fuse runs out.
 * add_grenade fills a free slot of g.grenades, and update_grenades steps the active ones. An
 * explosion adds effects and sounds, then harms humans and small objects that no block shields
 * from it. The random draws come from the shared g.rng, so changing their number or order changes
 * everything drawn after them.
 */
#include "game/world/grenades.h"

#include <cmath>

#include "game/map/collision.h"
#include "game/shell/game.h"
#include "game/sound/sound.h"
#include "game/world/effects.h"
#include "game/world/flight_tables.h"
#include "game/world/small_objects.h"
#include "game/world/sound_events.h"

namespace korvane {

namespace {

float distance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One of the two blast tests of a human: at `lift` above the feet.
void blast_human(Game& g, const Vec3& at, Human& h, float lift, float damage_factor, float push_factor) {
    const Vec3 point = {h.pos.x, h.pos.y + lift, h.pos.z};
    const float d = distance(at, point);
    // Written as a negated test so that a distance that is not a number is rejected too.
    if (!(d < GRENADE_BLAST_RADIUS)) return;
    // A block anywhere between the grenade and this point shields it; the other point of the same
    // human is tested on its own.
    if (segment_hits_blocks(g, at, point, nullptr) != -1) return;

    const float reach = GRENADE_BLAST_RADIUS - d;
    // The factor is negative, so adding lowers hp, and the cast drops the fraction: a reach of
    // 2.05 with factor -10 gives -20.5 and takes 20 points.
    h.hp = static_cast<int16_t>(h.hp + static_cast<int>(reach * damage_factor));
    if (g.settings.blood != 0) {
        // The endless lifetime leaves the fade to end it: opacity 240 falling by 20 a frame lasts
        // 12 frames.
        add_effect(g, {.pos = point,
                       .rotation = random_rotation(g.rng),
                       .size = 0.2f,
                       .opacity = 240,
                       .growth = 0.08f,
                       .opacity_change = -20,
                       .lifetime = EFFECT_LIFETIME_ENDLESS,
                       .texture = EFFECT_TEXTURE_BLOOD});
    } else {
        // With blood off, the puff sits 1.8 above the feet whichever point was hit. Both branches
        // call random_rotation once, so the blood setting does not shift the later draws.
        add_effect(g, {.pos = {h.pos.x, h.pos.y + 1.8f, h.pos.z},
                       .rotation = random_rotation(g.rng),
                       .size = 0.3f,
                       .opacity = 120,
                       .growth = 0.03f,
                       .opacity_change = -10,
                       .lifetime = EFFECT_LIFETIME_ENDLESS,
                       .texture = EFFECT_TEXTURE_SMOKE});
    }
    // Driven away from the grenade.
    Vec3 u = {at.x - point.x, at.y - point.y, at.z - point.z};
    // u points from the body to the grenade, which is why the push is subtracted below. Both blast
    // tests add to the same velocity.
    vec3_normalize(u);
    const float push = reach * push_factor;
    h.vel_y -= push * u.y;
    h.vel_x -= push * u.x;
    h.vel_z -= push * u.z;
    // The bearing toward the grenade, in whole degrees in (-180, 180].
    float bearing = angle_of(at.x - h.pos.x, at.z - h.pos.z);
    wrap_angle(bearing);
    // The cast truncates toward zero, so -90.7 becomes -90. The bearing ignores lift, so a second
    // hit from the same blast stores the same value.
    int16_t degrees = static_cast<int16_t>(static_cast<int>(bearing * RAD_TO_DEG));
    if (degrees <= -180) degrees = 180;
    h.hit_from = degrees;
}

// Runs the whole blast at one point: flash and smoke first, then humans, then small objects, then
// the sounds. It does not free the grenade's slot; update_grenade does that afterwards.
void explode(Game& g, const Vec3 at) {
    add_effect(g, {.pos = at,
                   .rotation = random_rotation(g.rng),
                   .size = 2.0f,
                   .opacity = 200,
                   .lifetime = 2,
                   .texture = EFFECT_TEXTURE_MFLASH});
    // Opacity 120 falling by 3 a frame reaches 0 just as the 40 frames run out.
    add_effect(g, {.pos = at,
                   .rotation = random_rotation(g.rng),
                   .size = 1.8f,
                   .darkness = 220,
                   .opacity = 120,
                   .vel = {0, 0.01f, 0},
                   .growth = 0.01f,
                   .opacity_change = -3,
                   .lifetime = 40,
                   .texture = EFFECT_TEXTURE_SMOKE});
    // Three large, slow clouds, each up to 0.05 off centre on every axis and 2.0 to 4.0 in size.
    // The vertical speed is -0.01 to 0.03, so they mostly rise.
    for (int i = 0; i < 3; ++i) {
        const float x = at.x + 0.01f * static_cast<float>(g.rng.rand() % 11 - 5);
        const float y = at.y + 0.01f * static_cast<float>(g.rng.rand() % 11 - 5);
        const float z = at.z + 0.01f * static_cast<float>(g.rng.rand() % 11 - 5);
        const float rotation = random_rotation(g.rng);
        const float size = 3.0f + 0.1f * static_cast<float>(g.rng.rand() % 21 - 10);
        const float vx = 0.01f * static_cast<float>(g.rng.rand() % 7 - 3);
        const float vy = 0.01f + 0.01f * static_cast<float>(g.rng.rand() % 5 - 2);
        const float vz = 0.01f * static_cast<float>(g.rng.rand() % 7 - 3);
        add_effect(g, {.pos = {x, y, z},
                       .rotation = rotation,
                       .size = size,
                       .opacity = 100,
                       .vel = {vx, vy, vz},
                       .growth = 0.01f,
                       .opacity_change = -1,
                       .lifetime = 100,
                       .texture = EFFECT_TEXTURE_SMOKE});
    }

    // Living and dying humans alike, the thrower and its team included.
    for (Human& h : g.humans) {
        if (h.state == HUMAN_FREE || h.state == HUMAN_DEAD) continue;
        // Tested near the feet and near the head, and the damage adds up: a reach of 2 at both
        // points takes 20 and then 25. The second test runs even if the first brought hp to 0 or
        // below.
        blast_human(g, at, h, 0.2f, -10.0f, 0.02f);
        blast_human(g, at, h, 1.8f, -12.5f, 0.015f);
    }

    for (SmallObject& o : g.small_objects) {
        if (o.hp <= 0) continue;
        const float d = distance(at, o.pos);
        if (!(d < GRENADE_BLAST_RADIUS)) continue;
        if (segment_hits_blocks(g, at, o.pos, nullptr) != -1) continue;
        add_effect(g, {.pos = o.pos,
                       .rotation = random_rotation(g.rng),
                       .size = 0.25f,
                       .darkness = 10,
                       .opacity = 180,
                       .vel = {0, 0.01f, 0},
                       .growth = 0.04f,
                       .opacity_change = -12,
                       .lifetime = EFFECT_LIFETIME_ENDLESS,
                       .texture = EFFECT_TEXTURE_SMOKE});
        play_sound_at(g, o.pos.x, o.pos.y, o.pos.z, small_object_types[static_cast<size_t>(o.type)].hit_sound,
                      92);
        // Same rule as for humans: a reach of 2 takes 25 points.
        o.hp = static_cast<int8_t>(o.hp + static_cast<int>((GRENADE_BLAST_RADIUS - d) * -12.5f));
        // Any hp of 0 or less becomes the one destroyed value, whatever the size of the overshoot.
        if (o.hp <= 0) o.hp = SMALL_OBJECT_DESTROYED;
    }

    play_sound_at(g, at.x, at.y, at.z, SOUND_BANG, 95);
    play_sound_at(g, at.x, at.y, at.z, SOUND_BANG4, 100);
    // Added whatever the sound setting is, while play_sound_at returns early when sound is off.
    add_sound_event(g, at.x, at.y, at.z, 8.0f, 255);
}

// One step: move, bounce, gravity, drag, then the fuse. The explosion therefore happens at the
// position reached in this step, after any bounce.
void update_grenade(Game& g, Grenade& n) {
    const Vec3 old = n.pos;
    n.pos.x += n.vel.x;
    n.pos.y += n.vel.y;
    n.pos.z += n.vel.z;
    // Tests the whole path of the step and not just its end, so a fast grenade cannot skip through
    // a thin block.
    const int face = segment_hits_blocks(g, old, n.pos, nullptr);
    if (face != -1) {
        // The speed before the bounce decides the sound: at 0.6 it clatters, though it leaves with
        // 0.3.
        const float speed = std::sqrt(n.vel.x * n.vel.x + n.vel.y * n.vel.y + n.vel.z * n.vel.z);
        if (speed > GRENADE_CLATTER_SPEED) play_sound_at(g, n.pos.x, n.pos.y, n.pos.z, SOUND_CCO, 85);
        // Back to where it was this frame, and mirrored at the face with part of the speed.
        n.pos.x -= n.vel.x;
        // The position must be taken back before n.vel is replaced below, since the old velocity
        // is what was added.
        n.pos.y -= n.vel.y;
        n.pos.z -= n.vel.z;
        Vec3 v = {-n.vel.x, -n.vel.y, -n.vel.z};
        // A half turn of the reversed velocity about the face normal mirrors it. On a floor with
        // normal (0, 1, 0), (0.2, -0.6, 0) is reversed to (-0.2, 0.6, 0), turned to (0.2, 0.6, 0)
        // and halved to (0.1, 0.3, 0). The face number holds block and side together: 13 is side 1
        // of block 2.
        rotate_about_axis(v, g.face_normals[face / 6][face % 6], PI_F);
        n.vel = {GRENADE_BOUNCE * v.x, GRENADE_BOUNCE * v.y, GRENADE_BOUNCE * v.z};
    }
    // Gravity is added before drag, so falling speed levels off near 0.833, where (0.833 + 0.017)
    // * 0.98 gives 0.833 again.
    n.vel.y -= GRENADE_GRAVITY;
    n.vel.x *= GRENADE_DRAG;
    n.vel.y *= GRENADE_DRAG;
    n.vel.z *= GRENADE_DRAG;
    // Counted down before the test, so a fuse of 1 goes off in this step, while 0 would wrap to
    // 255.
    n.fuse = static_cast<uint8_t>(n.fuse - 1);
    if (n.fuse == 0) {
        explode(g, n.pos);
        n.active = 0;
    }
}

}  // namespace

void add_grenade(Game& g, float x, float y, float z, float yaw, float pitch, float speed, int fuse,
                 int active) {
    // Takes the lowest free slot; when all are active the throw is dropped without notice.
    for (Grenade& n : g.grenades) {
        if (n.active != 0) continue;
        const float cos_pitch = float_cos(pitch);
        n.pos = {x, y, z};
        // Yaw 0 with pitch 0 flies along +z, and positive pitch throws upward. Scaling the
        // sideways parts by cos_pitch keeps the total equal to speed.
        n.vel = {speed * (float_sin(yaw) * cos_pitch), speed * float_sin(pitch),
                 speed * (float_cos(yaw) * cos_pitch)};
        n.draw_yaw = yaw + PI_F;
        n.fuse = static_cast<uint8_t>(fuse);
        // Stored as given in 8 bits; a value that becomes 0 leaves the slot free.
        n.active = static_cast<uint8_t>(active);
        return;
    }
}

void update_grenades(Game& g) {
    // Slots run in order, so a later grenade exploding in the same step meets the damage already
    // done by an earlier one.
    for (Grenade& n : g.grenades) {
        if (n.active != 0) update_grenade(g, n);
    }
}

}  // namespace korvane
