/*
 * Places the camera around the player's human and derives the frame's view and projection from it.
 * camera_step turns the view mode, keypad and body angles into cam_yaw, cam_pitch and cam_pos; the
 * other functions only read that state, so it has to run before the frame is built. The offsets
 * are relative to the body's own angles and persist between frames.
 */
#include "game/render/camera.h"

#include "common/virtual_keys.h"
#include "game/human/held_weapon.h"
#include "game/human/human_tables.h"
#include "game/map/collision.h"
#include "game/math/vec3.h"
#include "game/render/draw_list.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

constexpr float THIRD_PERSON_PITCH = -0.34906578f;  // -20 degrees
constexpr float DEAD_ORBIT_STEP = 0.017453289f;     // 1 degree per frame
constexpr float DEAD_PITCH_STEP = 0.026179934f;     // 1.5 degrees per frame
constexpr float DEAD_PITCH_HIGH = -1.5533427f;      // -89 degrees
constexpr float DEAD_PITCH_LOW = -1.5882493f;       // -91 degrees
constexpr float KEYPAD_STEP = 0.034906577f;         // 2 degrees per frame
// The keypad orbit's keys.
constexpr int KEYPAD_LEFT = VK_NUMPAD0 + 4;
constexpr int KEYPAD_DOWN = VK_NUMPAD0 + 5;
constexpr int KEYPAD_RIGHT = VK_NUMPAD0 + 6;
constexpr int KEYPAD_UP = VK_NUMPAD0 + 8;
constexpr float EYE_HEIGHT = 1.9f;

const Human* player(const Game& g) {
    if (g.player_index < 0 || g.player_index >= MAX_HUMANS) return nullptr;
    return &g.humans[g.player_index];
}

}  // namespace

void camera_step(Game& g) {
    const Human* hp = player(g);
    // Without a player human the camera stays where it was.
    if (hp == nullptr) return;
    const Human& h = *hp;

    // A mode switch drops any orbit, so third person starts 20 degrees down and first person looks
    // exactly along the body's angles.
    if (g.first_person != g.last_view_mode) {
        g.last_view_mode = g.first_person;
        g.cam_yaw_offset = 0.0f;
        g.cam_pitch_offset = g.first_person == 0 ? THIRD_PERSON_PITCH : 0.0f;
    }

    if (h.state == HUMAN_DEAD) {
        // The view orbits the body and settles looking straight down at it.
        g.first_person = 0;
        g.cam_yaw_offset += DEAD_ORBIT_STEP;
        float v = g.cam_pitch_offset + h.pitch;
        wrap_angle(v);
        // The resting band from -89 to -91 degrees is wider than one 1.5 degree step, so the pitch
        // settles instead of swinging across it: -88 steps to -89.5 and stays.
        if (v > DEAD_PITCH_HIGH) g.cam_pitch_offset -= DEAD_PITCH_STEP;
        if (v < DEAD_PITCH_LOW) g.cam_pitch_offset += DEAD_PITCH_STEP;
    } else if (g.first_person == 0) {
        if (key_down(g, KEYPAD_LEFT)) g.cam_yaw_offset += KEYPAD_STEP;
        if (key_down(g, KEYPAD_RIGHT)) g.cam_yaw_offset -= KEYPAD_STEP;
        if (key_down(g, KEYPAD_UP)) g.cam_pitch_offset -= KEYPAD_STEP;
        if (key_down(g, KEYPAD_DOWN)) g.cam_pitch_offset += KEYPAD_STEP;
    }

    Vec3 o;
    if (g.first_person == 0) {
        // Behind and above, following with a fifth of the remaining turn per frame.
        o = {0.0f, 0.3f, -1.4f};
        // A 10 degree gap shrinks to 8, then 6.4; first person below copies the angles without
        // lag.
        g.cam_yaw = 0.2f * (g.cam_yaw_offset + h.yaw) + 0.8f * g.cam_yaw;
        g.cam_pitch = 0.2f * (g.cam_pitch_offset + h.pitch) + 0.8f * g.cam_pitch;
    } else {
        o = {0.0f, 0.0f, 0.01f};
        g.cam_yaw = g.cam_yaw_offset + h.yaw;
        g.cam_pitch = g.cam_pitch_offset + h.pitch;
    }
    // The offset turns with the angles just computed, so this must follow the smoothing.
    rotate_roll_pitch_yaw(o, 0.0f, g.cam_pitch, g.cam_yaw);

    // The eye never goes through a wall: it stops where the line from the head meets a block.
    const Vec3 head = {h.pos.x, h.pos.y + EYE_HEIGHT, h.pos.z};
    const Vec3 eye = head + o;
    Vec3 hit;
    if (segment_hits_blocks(g, head, eye, &hit) >= 0)
        g.cam_pos = hit;
    else
        g.cam_pos = eye;
}

Matrix view_matrix(const Game& g) {
    Vec3 forward = {0.0f, 0.0f, 1.0f};
    Vec3 up = {0.0f, 1.0f, 0.0f};
    rotate_roll_pitch_yaw(forward, g.cam_roll, g.cam_pitch, g.cam_yaw);
    // Up turns together with forward: a fixed vertical up would be parallel to the view when
    // looking straight down at a dead player, leaving no defined sideways axis.
    rotate_roll_pitch_yaw(up, g.cam_roll, g.cam_pitch, g.cam_yaw);
    return matrix_look_at_lh(g.cam_pos, g.cam_pos + forward, up);
}

void set_view(const Game& g, DrawList& list) {
    list.set_view(to_draw(view_matrix(g)));
}

float view_angle(const Game& g) {
    float degrees = 65.0f;
    const Human* h = player(g);
    // Death clears first_person, which also ends the zoom.
    if (h != nullptr && g.zoomed == 1 && g.first_person == 1) {
        const int scope = held_weapon_spec(*h).scope;
        if (scope == 2) degrees = 15.0f;
        if (scope == 1) degrees = 30.0f;
    }
    return degrees * DEG_TO_RAD;
}

Matrix projection_matrix(const Game& g) {
    // The far plane at 80 lies beyond the fog's end at 70, so geometry is fully fogged before it
    // is clipped.
    return matrix_perspective_fov_lh(view_angle(g), 1.3333334f, 0.1f, 80.0f);
}

}  // namespace korvane
