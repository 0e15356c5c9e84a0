/*
 * Turns pairs of simulation steps into in-between pictures. capture_drawn_state records the tables
 * and camera after a step, interpolate_drawn_state blends two such records slot by slot, and
 * apply_drawn_state writes the result into the Game copy used for drawing. look_ahead then turns
 * that copy by mouse motion not yet consumed; it has to come after apply_drawn_state, which would
 * overwrite its angles. Each kind of record has its own test for whether a slot still holds the
 * same thing, and a slot that fails it stays as the newer record has it.
 */
#include "game/render/interpolation.h"

#include <cstring>

#include "game/human/humans.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

float mix(float a, float b, float f) {
    // Exactly a at 0 and exactly b at 1.
    return (1.0f - f) * a + f * b;
}

Vec3 mix(const Vec3& a, const Vec3& b, float f) {
    return {mix(a.x, b.x, f), mix(a.y, b.y, f), mix(a.z, b.z, f)};
}

// Adding 0.5 before the truncating cast rounds to nearest: 10 and 13 at 0.5 give 11.5, then 12.
// The clamp comes before the cast because converting a float outside 0..255 to uint8_t is
// undefined.
uint8_t mix_byte(uint8_t a, uint8_t b, float f) {
    const float v = mix(static_cast<float>(a), static_cast<float>(b), f) + 0.5f;
    return static_cast<uint8_t>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
}

// Compares squares, so no root is needed; a move of exactly TELEPORT_DISTANCE still counts as
// near.
bool near(const Vec3& a, const Vec3& b) {
    const Vec3 d = b - a;
    return d.x * d.x + d.y * d.y + d.z * d.z <= TELEPORT_DISTANCE * TELEPORT_DISTANCE;
}

void mix_human(const Human& a, const Human& b, float f, Human& out) {
    // Returning early is enough to show the human as in b, since the caller has already copied the
    // current record into out.
    if (a.state == HUMAN_FREE || b.state == HUMAN_FREE || a.type != b.type || !near(a.pos, b.pos)) return;
    // Only this direction is refused: a human who dies between the records still mixes, so the
    // fall stays smooth.
    if (!human_alive(a) && human_alive(b)) return;  // brought back to life
    out.pos = mix(a.pos, b.pos, f);
    out.yaw = mix_angle(a.yaw, b.yaw, f);
    out.body_yaw = mix_angle(a.body_yaw, b.body_yaw, f);
    out.pitch = mix_angle(a.pitch, b.pitch, f);
    out.tilt = mix_angle(a.tilt, b.tilt, f);
    out.weapon_kick = mix_angle(a.weapon_kick, b.weapon_kick, f);
}

// There is no near() test: life and direction already identify the shot, so a bullet that covers
// more than TELEPORT_DISTANCE in one step still moves smoothly. Lives 10 then 9 mix; 10 then 10 do
// not.
void mix_bullet(const Bullet& a, const Bullet& b, float f, Bullet& out) {
    // The same bullet one step on: a life one shorter and the same direction. Anything else in
    // the slot is a new shot.
    if (a.life == 0 || b.life == 0 || b.life + 1 != a.life || a.yaw != b.yaw || a.pitch != b.pitch) return;
    out.pos = mix(a.pos, b.pos, f);
}

void mix_effect(const Effect& a, const Effect& b, float f, Effect& out) {
    if (a.lifetime == 0 || b.lifetime == 0 || a.texture != b.texture || !near(a.pos, b.pos)) return;
    // An endless effect has the same lifetime in both records, so the countdown test below would
    // refuse it; it is exempted here.
    const bool endless = a.lifetime == EFFECT_LIFETIME_ENDLESS && b.lifetime == EFFECT_LIFETIME_ENDLESS;
    if (!endless && b.lifetime + 1 != a.lifetime) return;
    out.pos = mix(a.pos, b.pos, f);
    out.rotation = mix_angle(a.rotation, b.rotation, f);
    out.size = mix(a.size, b.size, f);
    out.darkness = mix_byte(a.darkness, b.darkness, f);
    out.opacity = mix_byte(a.opacity, b.opacity, f);
}

}  // namespace

// The difference is brought into -PI_F..PI_F first. From 3.0 to -3.0 it is -6.0, which becomes
// about 0.283, so halfway is about 3.14 instead of 0. The result is not wrapped: at fraction 1
// this gives about 3.283, the same direction as -3.0.
float mix_angle(float a, float b, float fraction) {
    float d = b - a;
    while (d > PI_F) d -= TWO_PI_F;
    while (d < -PI_F) d += TWO_PI_F;
    return a + fraction * d;
}

// Copies whole tables, free slots included, so that slot i of two records can be compared. The
// sizes come from DrawnState, so the tables in Game must match its arrays in type and length.
void capture_drawn_state(const Game& g, DrawnState& out) {
    std::memcpy(out.humans, g.humans, sizeof out.humans);
    std::memcpy(out.bullets, g.bullets, sizeof out.bullets);
    std::memcpy(out.grenades, g.grenades, sizeof out.grenades);
    std::memcpy(out.ground_weapons, g.ground_weapons, sizeof out.ground_weapons);
    std::memcpy(out.small_objects, g.small_objects, sizeof out.small_objects);
    std::memcpy(out.effects, g.effects, sizeof out.effects);
    out.cam_pos = g.cam_pos;
    out.cam_yaw = g.cam_yaw;
    out.cam_pitch = g.cam_pitch;
    out.cam_roll = g.cam_roll;
    out.game_state = g.game_state;
    out.map_generation = g.map_generation;
}

void interpolate_drawn_state(const DrawnState& prev, const DrawnState& cur, float fraction, DrawnState& out) {
    // Starting from cur lets every test below simply skip a slot. out must not be the same object
    // as prev, which would be overwritten here before it is read.
    out = cur;
    if (!(fraction < 1.0f)) return;  // 1, more, or not a number: the current step
    if (prev.game_state != cur.game_state || prev.map_generation != cur.map_generation) return;
    // A negative fraction is held at 0, so nothing is drawn from before prev.
    const float f = fraction > 0.0f ? fraction : 0.0f;
    for (int i = 0; i < MAX_HUMANS; ++i) mix_human(prev.humans[i], cur.humans[i], f, out.humans[i]);
    for (int i = 0; i < MAX_BULLETS; ++i) mix_bullet(prev.bullets[i], cur.bullets[i], f, out.bullets[i]);
    for (int i = 0; i < MAX_GRENADES; ++i) {
        const Grenade& a = prev.grenades[i];
        const Grenade& b = cur.grenades[i];
        if (a.active == 0 || b.active == 0 || !near(a.pos, b.pos)) continue;
        out.grenades[i].pos = mix(a.pos, b.pos, f);
        out.grenades[i].draw_yaw = mix_angle(a.draw_yaw, b.draw_yaw, f);
    }
    for (int i = 0; i < MAX_GROUND_WEAPONS; ++i) {
        const GroundWeapon& a = prev.ground_weapons[i];
        const GroundWeapon& b = cur.ground_weapons[i];
        // Equality with a nonzero a.weapon also rules out an empty slot in b.
        if (a.weapon == 0 || a.weapon != b.weapon || !near(a.pos, b.pos)) continue;
        out.ground_weapons[i].pos = mix(a.pos, b.pos, f);
        out.ground_weapons[i].draw_yaw = mix_angle(a.draw_yaw, b.draw_yaw, f);
    }
    for (int i = 0; i < MAX_SMALL_OBJECTS; ++i) {
        const SmallObject& a = prev.small_objects[i];
        const SmallObject& b = cur.small_objects[i];
        if (a.hp == 0 || b.hp == 0 || a.type != b.type || !near(a.pos, b.pos)) continue;
        out.small_objects[i].pos = mix(a.pos, b.pos, f);
        out.small_objects[i].rot_x = mix_angle(a.rot_x, b.rot_x, f);
        out.small_objects[i].rot_y = mix_angle(a.rot_y, b.rot_y, f);
    }
    for (int i = 0; i < MAX_EFFECTS; ++i) mix_effect(prev.effects[i], cur.effects[i], f, out.effects[i]);
    // The camera's angles depend on the same test as its position, so a cut to another place does
    // not sweep the view round.
    if (near(prev.cam_pos, cur.cam_pos)) {
        out.cam_pos = mix(prev.cam_pos, cur.cam_pos, f);
        out.cam_yaw = mix_angle(prev.cam_yaw, cur.cam_yaw, f);
        out.cam_pitch = mix_angle(prev.cam_pitch, cur.cam_pitch, f);
        out.cam_roll = mix_angle(prev.cam_roll, cur.cam_roll, f);
    }
}

void look_ahead(const DrawnState& cur, float dx, float dy, Game& view) {
    if (view.game_state != STATE_MISSION || view.autoplay != 0 || view.first_person != 1) return;
    if (view.player_index < 0 || view.player_index >= MAX_HUMANS) return;
    Human& h = view.humans[view.player_index];
    // The turn starts from the step's own angles, not from those in view, which may already be
    // mixed with the previous step.
    const Human& now = cur.humans[view.player_index];
    if (!human_alive(now)) return;
    // The step's own arithmetic: the virtual cursor moves from the centre and stops at the
    // screen's edge, and the step takes at most 127 counts each way.
    // Whole counts come out exactly as the step's own; a stick's fractions lie between them.
    auto counts = [](float centre, float delta, float last) {
        // A move to the right comes out negative: dx = 10 gives 330 and then -10. A move of 400
        // stops at 639, gives -319 and is cut to -127.
        float at = centre + delta;
        at = at < 0.0f ? 0.0f : at > last ? last : at;
        const float v = centre - at;
        return v < -127.0f ? -127.0f : v > 127.0f ? 127.0f : v;
    };
    const float mouse_dx = counts(320.0f, dx, 639.0f);
    float mouse_dy = counts(240.0f, dy, 479.0f);
    if (view.settings.invert_mouse == 1) mouse_dy = -mouse_dy;
    const float yaw = now.yaw - mouse_dx * view.mouse_scale * DEG_TO_RAD;
    float pitch = now.pitch + mouse_dy * view.mouse_scale * DEG_TO_RAD;
    // Limited before the camera is set, so the camera's pitch stops together with the human's.
    if (pitch < -PITCH_LIMIT) pitch = -PITCH_LIMIT;
    if (pitch > PITCH_LIMIT) pitch = PITCH_LIMIT;
    h.yaw = yaw;
    h.pitch = pitch;
    // Adds only the change in angle, which keeps whatever offset the camera had from the human's
    // own yaw and pitch.
    view.cam_yaw = cur.cam_yaw + (yaw - now.yaw);
    view.cam_pitch = cur.cam_pitch + (pitch - now.pitch);
}

// game_state and map_generation are not written; they serve only to decide whether two records may
// mix.
void apply_drawn_state(const DrawnState& s, Game& view) {
    std::memcpy(view.humans, s.humans, sizeof s.humans);
    std::memcpy(view.bullets, s.bullets, sizeof s.bullets);
    std::memcpy(view.grenades, s.grenades, sizeof s.grenades);
    std::memcpy(view.ground_weapons, s.ground_weapons, sizeof s.ground_weapons);
    std::memcpy(view.small_objects, s.small_objects, sizeof s.small_objects);
    std::memcpy(view.effects, s.effects, sizeof s.effects);
    view.cam_pos = s.cam_pos;
    view.cam_yaw = s.cam_yaw;
    view.cam_pitch = s.cam_pitch;
    view.cam_roll = s.cam_roll;
}

}  // namespace korvane
