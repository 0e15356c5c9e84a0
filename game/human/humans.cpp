// One frame of every human: turning, moving, the body against the blocks, gravity, and the
// weapon, contact and death steps at their fixed places.
#include "game/human/humans.h"

#include <cmath>
#include <cstdint>

#include "game/human/human_steps.h"
#include "game/human/human_tables.h"
#include "game/map/collision.h"
#include "game/mission/mission_tables.h"
#include "game/shell/game.h"
#include "game/world/sound_events.h"

namespace korvane {

namespace {

constexpr float TURN_STEP = 0.013962631f;  // 0.8 degrees
constexpr float QUARTER_PI = 0.785398f;

struct MoveMode {
    uint8_t mode;  // 0 standing, 1 running, 2 walking
    float speed;   // velocity added along `angle`
    float angle;   // also where the legs turn
    int step;      // added to anim_step
    int spread;    // move_spread
    float noise;   // sound-event radius, 0 for none
};

// The first match wins, so forward beats back when both are held. Backing up uses a negative
// speed, so the legs still face roughly forward: back and left gives yaw + 45 degrees at -0.04,
// which carries the body toward yaw - 135 degrees.
MoveMode move_mode_of(uint16_t in, float yaw) {
    const bool fwd = in & IN_MOVE_FORWARD, back = in & IN_MOVE_BACK;
    const bool left = in & IN_MOVE_LEFT, right = in & IN_MOVE_RIGHT;
    // Walking overrides everything and always goes forward; left beats right.
    if (in & IN_WALK) return {2, 0.035f, yaw, 1, 4, 0.0f};
    if (fwd && left) return {1, 0.06f, yaw - QUARTER_PI, 4, 8, 4.0f};
    if (fwd && right) return {1, 0.06f, yaw + QUARTER_PI, 4, 8, 4.0f};
    if (fwd) return {1, 0.07f, yaw, 4, 8, 4.0f};
    if (back && left) return {1, -0.04f, yaw + QUARTER_PI, -2, 6, 3.0f};
    if (back && right) return {1, -0.04f, yaw - QUARTER_PI, -2, 6, 3.0f};
    if (back) return {1, -0.04f, yaw, -2, 6, 3.0f};
    if (left) return {1, 0.05f, yaw - HALF_PI_F, 3, 7, 3.5f};
    if (right) return {1, 0.05f, yaw + HALF_PI_F, 3, 7, 3.5f};
    return {0, 0.0f, yaw, 0, 0, 0.0f};
}

// A held key adds 0.8 degrees per frame to a speed that keeps 0.8 of itself, so the turn grows
// 0.8, 1.44, 1.95 and levels off near 4 degrees a frame.
void turn(Game& g, int i) {
    Human& h = g.humans[i];
    const uint16_t in = h.input;
    if (in & IN_TURN_UP) h.pitch_speed += TURN_STEP;
    if (in & IN_TURN_DOWN) h.pitch_speed -= TURN_STEP;
    // Equal bits mean neither key or both: the turn stops dead instead of coasting on the kept
    // speed.
    if (((in & IN_TURN_UP) != 0) == ((in & IN_TURN_DOWN) != 0)) h.pitch_speed = 0.0f;
    if (in & IN_TURN_LEFT) h.yaw_speed -= TURN_STEP;
    if (in & IN_TURN_RIGHT) h.yaw_speed += TURN_STEP;
    if (((in & IN_TURN_LEFT) != 0) == ((in & IN_TURN_RIGHT) != 0)) h.yaw_speed = 0.0f;
    h.yaw += h.yaw_speed;
    h.pitch += h.pitch_speed;
    h.yaw_speed *= TURN_KEEP;
    h.pitch_speed *= TURN_KEEP;

    if (i == g.player_index) {
        // The mouse moves the angle directly and leaves yaw_speed alone, so it has no run-up.
        // mouse_dx is positive to the left, hence the minus.
        h.yaw -= static_cast<float>(g.mouse_dx) * g.mouse_scale * DEG_TO_RAD;
        h.pitch += static_cast<float>(g.mouse_dy) * g.mouse_scale * DEG_TO_RAD;
    }
    // Clamped last, so keys and mouse together cannot pass the limit.
    if (h.pitch < -PITCH_LIMIT) h.pitch = -PITCH_LIMIT;
    if (h.pitch > PITCH_LIMIT) h.pitch = PITCH_LIMIT;
}

void move(Game& g, Human& h) {
    const MoveMode m = move_mode_of(h.input, h.yaw);
    h.move_mode = m.mode;
    if (m.mode != 0) {
        h.anim_step = static_cast<int8_t>(h.anim_step + m.step);
        h.move_spread = static_cast<int8_t>(m.spread);
        // Adds to what is left of the last push. With half kept each frame, a forward run of 0.07
        // settles at 0.14 units per frame.
        h.vel_x += m.speed * float_sin(m.angle);
        h.vel_z += m.speed * float_cos(m.angle);
        if (m.noise != 0.0f) add_sound_event(g, h.pos.x, h.pos.y, h.pos.z, m.noise, h.team + 1);
    }
    // When standing, m.angle is the yaw, so the legs also ease round under a human that only
    // turns.
    h.body_yaw = h.body_yaw * 0.85f + m.angle * 0.15f;
}

// A pose outside the cycle (standing, or a walking pose when running starts) wraps into it, so
// the leg mesh drawn always exists.
void animate_legs(Human& h) {
    if (h.move_mode == 1) {
        // A forward run adds 4 a frame, so the pose changes every fourth frame (4, 8, 12, 16);
        // backing up counts down and runs the cycle in reverse.
        if (h.anim_step > 12) {
            h.anim_frame = static_cast<int8_t>(h.anim_frame + 1);
            if (h.anim_frame < 0 || h.anim_frame > 5) h.anim_frame = 0;
            h.anim_step = 0;
        }
        if (h.anim_step < 0) {
            h.anim_frame = static_cast<int8_t>(h.anim_frame - 1);
            if (h.anim_frame < 0 || h.anim_frame > 5) h.anim_frame = 5;
            h.anim_step = 12;
        }
    } else if (h.move_mode == 2) {
        // Exact matches work because walking adds 1 a frame and running leaves anim_step within
        // 0..12. Another walking step size could jump over a case and miss the reset at 24.
        switch (h.anim_step) {
            case 6:
                h.anim_frame = 15;
                break;
            case 12:
                h.anim_frame = 16;
                break;
            case 18:
                h.anim_frame = 17;
                break;
            case 24:
                h.anim_frame = 18;
                h.anim_step = 0;
                break;
            default:
                break;
        }
    } else {
        h.anim_frame = ANIM_FRAME_STANDING;
    }
}

// The mission last set up decides: behind the menu that is the demo, not the hovered entry.
bool extra_body_probes(const Game& g) {
    const int row = world_mission(g);
    if (row < 0 || row >= MISSION_COUNT) return false;
    return missions[row].probe_flag[0] != '0';
}

void collide_with_blocks(Game& g, int i, const Vec3& start) {
    Human& h = g.humans[i];
    const float mx = h.pos.x - start.x;
    const float mz = h.pos.z - start.z;
    // fall leaves vel_y at 0 on the ground, so a human standing still skips the probes.
    if (std::sqrt(mx * mx + mz * mz) == 0.0f && h.vel_y == 0.0f) return;
    Vec3 d{mx, h.pos.y - start.y, mz};
    vec3_normalize(d);

    Vec3& p = h.pos;
    // Seven numbers per human, one for each probe k 0..6: human 2 has 14..20.
    const int slot = 7 * i;
    // Each probe point inside a block moves the position out of it.
    auto probe = [&](int k, float x, float y, float z, int mode) {
        const SlideResult slid = slide_out_of_block(g, {x, y, z}, p, start, slot + k, mode);
        p = slid.pos;
        return slid.inside;
    };
    if (probe(0, p.x, p.y + 2.0f, p.z, SLIDE_NEVER_RAISE) && h.vel_y > 0.0f) h.vel_y = 0.0f;  // the head
    probe(2, p.x, p.y, p.z, SLIDE_ANY_HEIGHT);                                                // the feet
    probe(3, p.x + 0.3f * d.x, p.y + 1.0f, p.z + 0.3f * d.z, SLIDE_KEEP_HEIGHT);              // ahead
    probe(4, p.x + 0.3f * d.z, p.y + 1.0f, p.z + 0.3f * d.x, SLIDE_KEEP_HEIGHT);
    probe(5, p.x - 0.3f * d.z, p.y + 1.0f, p.z - 0.3f * d.x, SLIDE_KEEP_HEIGHT);
    if (extra_body_probes(g)) {
        probe(1, p.x, p.y + 0.9f, p.z, SLIDE_KEEP_HEIGHT);
        probe(6, p.x, p.y + 1.3f, p.z, SLIDE_KEEP_HEIGHT);
    }

    // death_check at the end of the same living_update acts on this.
    if (p.y < -10.0f) h.hp = 0;  // fell out of the map

    // Step-up: something at the feet just ahead, nothing a little higher.
    const float ax = p.x + 0.2f * d.x;
    const float az = p.z + 0.2f * d.z;
    const bool low = point_in_blocks(g, ax, p.y, az) != 0;
    const bool high = point_in_blocks(g, ax, p.y + 0.32f, az) != 0;
    // The velocities were already halved this frame. The lift is 0.04 a frame, so a step is
    // climbed over several frames, and clearing vel_y keeps an earlier fall from eating the lift.
    if (low && !high && (std::fabs(h.vel_x) >= 0.02f || std::fabs(h.vel_z) >= 0.02f)) {
        p.y += 0.04f;
        h.vel_y = 0.0f;
    }
}

void fall(Game& g, Human& h) {
    for (int sub = 0; sub < 3; ++sub) {
        // The first third of a jump lifts 0.22 * 0.33 = 0.073, more than FOOT_DEPTH; a slower jump
        // would find the ground again at once and be cancelled.
        h.pos.y += h.vel_y * FALL_THIRD_STEP;
        const float y = h.pos.y - FOOT_DEPTH;
        const bool under = point_in_blocks(g, h.pos.x, y, h.pos.z) != 0;
        const bool behind = point_in_blocks(g, h.pos.x - FOOT_DEPTH * float_sin(h.yaw), y,
                                            h.pos.z - FOOT_DEPTH * float_cos(h.yaw)) != 0;
        if (under || behind) {
            if (h.vel_y < -HURTING_FALL_SPEED) {
                // Landing at 0.5 costs (0.5 - 0.38) * 375 = 45 health plus the random part; at the
                // fall limit of 0.7 it is 120 plus that part.
                const float hurt =
                    (-h.vel_y - HURTING_FALL_SPEED) * FALL_HURT + static_cast<float>(g.rng.rand() % 5);
                h.hp = static_cast<int16_t>(static_cast<int>(static_cast<float>(h.hp) - hurt));
            }
            h.vel_y = 0.0f;
            // Jumping is only possible here, on ground contact; the rise begins with the next
            // frame's fall.
            if (h.input & IN_JUMP) h.vel_y = JUMP_SPEED;
            return;
        }
        h.vel_y -= HUMAN_GRAVITY;
        if (h.vel_y < -HUMAN_FALL_LIMIT) h.vel_y = -HUMAN_FALL_LIMIT;
        // Replaces the spread set by move, so being in the air outweighs running (8) for the
        // weapon step that follows.
        h.move_spread = 12;  // airborne
    }
}

void living_update(Game& g, int i) {
    Human& h = g.humans[i];
    const Vec3 start = h.pos;
    h.move_spread = 0;
    turn(g, i);
    move(g, h);
    animate_legs(h);
    // The position moves before the speed is halved, and contact_step comes after both, so its
    // push acts in full on the next frame.
    h.pos.x += h.vel_x;
    h.pos.z += h.vel_z;
    h.vel_x *= WALK_KEEP;
    h.vel_z *= WALK_KEEP;
    contact_step(g, i);
    collide_with_blocks(g, i, start);
    fall(g, h);
    const float dx = h.pos.x - start.x, dy = h.pos.y - start.y, dz = h.pos.z - start.z;
    // Only the position goes back; velocities and lost health stay. A run and a fall at the limit
    // together cover about 0.7, well below 1.2.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1.2f) h.pos = start;  // undo a jump from a bad correction
    update_human_weapons(g, i);
    // Runs last so that health lost to contacts, a landing or leaving the map counts in the same
    // frame.
    death_check(g, i);
}

}  // namespace

// Humans are updated in index order, so a later one meets the earlier ones already moved. One that
// starts dying in living_update gets its first dying_step next frame.
void update_humans(Game& g) {
    for (int i = 0; i < MAX_HUMANS; ++i) {
        Human& h = g.humans[i];
        if (h.state == HUMAN_FREE) continue;
        h.weapon_kick *= 0.5f;
        if (h.state == HUMAN_DYING) {
            dying_step(g, i);
        } else if (human_alive(h)) {
            living_update(g, i);
        }
        // Counts for the dead as well and wraps from 255 to 0.
        h.state_time = static_cast<uint8_t>(h.state_time + 1);
    }
}

}  // namespace korvane
