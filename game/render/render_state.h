// The camera (also the sound listener) and the screen's own state: the camera's orbit offsets,
// the table of timed on-screen messages and what the 2D screen lays over this frame's picture.
#pragma once

#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

constexpr int MAX_MESSAGES = 5;
constexpr int MESSAGE_TEXT_SIZE = 64;  // 63 characters and the terminating zero

// One timed message: it fades in, stays and fades out over 127 drawn frames.
struct ScreenMessage {
    float x = 0, y = 0;  // top-left of the first glyph, pixels
    float w = 0, h = 0;  // glyph box (w is also the advance)
    char text[MESSAGE_TEXT_SIZE] = {};
    uint8_t r = 0, g = 0, b = 0;
    int16_t age = -1;  // frames shown so far; -1 = free entry
};

// What this frame's 2D screen lays over the picture. screen_step sets it from the counters as the
// game's steps left them, just before it advances them, so that build_frame, which only reads,
// draws what the counters showed when drawing still advanced them itself.
struct ScreenOverlay {
    // Black over everything while the menu or a mission fades in.
    bool fade_in = false;
    int fade_in_alpha = 0;
    // Black growing over a mission once it has its result.
    bool result_fade = false;
    int result_fade_alpha = 0;
    // The player was hit this frame: the screen flashes red.
    bool hit_flash = false;
    // The age each message is drawn at this frame (a message is still drawn in the frame that
    // frees it); -1 = not drawn.
    int16_t message_age[MAX_MESSAGES] = {-1, -1, -1, -1, -1};
};
static_assert(MAX_MESSAGES == 5, "ScreenOverlay::message_age starts with one -1 per message");

// How many frames the mark of a hit on the player stays: about a second of 30 ms steps.
constexpr int HIT_MARK_FRAMES = 34;

// The mark at the edge of the view that points to where the last hit on the player came from.
// screen_step notes a hit before the flash forgets it; no rule reads the mark.
struct HitMark {
    int bearing = 0;  // degrees, from the player toward the hit's source, as hit_from has it
    int age = -1;     // frames since the hit; -1: no mark
    // The player's hit points when the mark was noted: a killing hit is never forgotten by the
    // flash, so it is noted once, and again only when the hit points change.
    int hp = 0;
};

struct RenderState {
    Vec3 cam_pos;
    float cam_yaw = 0;
    float cam_pitch = 0;
    float cam_roll = 0;
    // Added to the player's yaw and pitch: the keypad orbit and the orbit over a dead player.
    float cam_yaw_offset = 0;
    float cam_pitch_offset = 0;
    // first_person as the previous camera_step saw it, to notice a change of view.
    int last_view_mode = 0;

    ScreenMessage screen_messages[MAX_MESSAGES] = {};
    ScreenOverlay screen_overlay;
    HitMark hit_mark;
};

}  // namespace korvane
