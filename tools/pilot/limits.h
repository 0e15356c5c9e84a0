// What a careful person at the keyboard and mouse can do, as one table: what they see and hear,
// how soon they react, how fast and how exactly their hands move. The pilot plays inside these
// numbers and korvane-solve --check holds a recorded run to them; docs/pilot.md says why each
// number is what it is.
#pragma once

namespace korvane {

struct PilotLimits {
    // The game's step.
    int frame_ms;
    // Sight: the view the game draws on a 16:9 display (the vertical field kept, the
    // horizontal one widened), and no further than the fog lets a figure stand out.
    float view_vertical_degrees;
    float view_aspect;
    float sight_distance;
    // Reaction: frames from an enemy's first sighting to the first shot at it, and from a
    // sound to the first turn towards it.
    int first_shot_frames;
    int sound_turn_frames;
    // A figure out of sight for at most this many frames (behind a post, a flicker between
    // crates) and seen again is the same sighting; longer, and it is seen anew.
    int sight_gap_frames;
    // Hearing: a sound is heard within its own radius times this.
    float hearing_scale;
    // Hands: the fastest turn, the aim error a new target starts with and how much of it is
    // left after each frame, the gaps between presses of fire, how long a movement key stays
    // down at least.
    float max_turn_degrees_per_second;
    float first_aim_error_degrees;
    float aim_error_kept_per_frame;
    float steady_aim_error_degrees;
    int fire_gap_min_frames;
    int fire_gap_max_frames;
    int burst_min_frames;
    int burst_max_frames;
    int min_key_frames;

    constexpr float max_turn_degrees_per_frame() const {
        return max_turn_degrees_per_second * static_cast<float>(frame_ms) / 1000.0f;
    }
};

constexpr PilotLimits PILOT_LIMITS = {
    .frame_ms = 30,
    .view_vertical_degrees = 65.0f,
    .view_aspect = 16.0f / 9.0f,
    .sight_distance = 60.0f,
    .first_shot_frames = 10,  // 300 ms
    .sound_turn_frames = 9,   // 250 ms, rounded up to whole frames
    .sight_gap_frames = 2,    // 60 ms
    .hearing_scale = 1.0f,
    .max_turn_degrees_per_second = 400.0f,  // 12 degrees a frame
    .first_aim_error_degrees = 4.0f,
    .aim_error_kept_per_frame = 0.7f,
    .steady_aim_error_degrees = 0.3f,
    .fire_gap_min_frames = 4,
    .fire_gap_max_frames = 11,
    .burst_min_frames = 3,
    .burst_max_frames = 9,
    .min_key_frames = 3,
};

}  // namespace korvane
