// The camera (also the sound listener) and the screen's own state: the camera's orbit offsets and
// the table of timed on-screen messages.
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
};

}  // namespace korvane
