// Sounds made in the world, attenuated by the distance to the camera.
#pragma once

#include <array>

namespace korvane {

struct Game;

constexpr int SOUND_COUNT = 13;

enum SoundId : int {
    SOUND_BANG1 = 0,  // shots, shot_sound 0
    SOUND_BANG2 = 1,  // shots, shot_sound 1
    SOUND_BANG3 = 2,  // shots, shot_sound 2
    SOUND_BANG4 = 3,  // shots, shot_sound 3; second sound of a grenade explosion
    SOUND_HIT1 = 4,   // a bullet striking a block
    SOUND_HIT2 = 5,   // a bullet or a bite hitting a human
    SOUND_HIT3 = 6,   // a bullet striking a block, one time in three
    SOUND_BANG = 7,   // a grenade exploding
    SOUND_HYU = 8,    // a bullet passing close to the camera
    SOUND_KA = 9,     // the suppressed shot
    SOUND_CAN = 10,   // cans and computers when hit
    SOUND_CCO = 11,   // a grenade bouncing
    SOUND_DAN = 12,   // the chair and the box when hit
};

struct SoundFile {
    int id;
    const char* path;
};

// The sounds the platform loads at start-up, in id order.
constexpr std::array<SoundFile, SOUND_COUNT> sound_files = {{
    {SOUND_BANG1, "./data/sound/bang1.wav"},
    {SOUND_BANG2, "./data/sound/bang2.wav"},
    {SOUND_BANG3, "./data/sound/bang3.wav"},
    {SOUND_BANG4, "./data/sound/bang4.wav"},
    {SOUND_HIT1, "./data/sound/hit1.wav"},
    {SOUND_HIT2, "./data/sound/hit2.wav"},
    {SOUND_HIT3, "./data/sound/hit3.wav"},
    {SOUND_BANG, "./data/sound/bang.wav"},
    {SOUND_HYU, "./data/sound/hyu.wav"},
    {SOUND_KA, "./data/sound/ka.wav"},
    {SOUND_CAN, "./data/sound/can.wav"},
    {SOUND_CCO, "./data/sound/cco.wav"},
    {SOUND_DAN, "./data/sound/dan.wav"},
}};
static_assert(sound_files.size() == SOUND_COUNT, "one file per sound id");

// The volume heard at the camera for a sound of base volume `volume` made `distance` world
// units away; false when it is too far to be heard at all.
bool sound_volume_at_distance(float distance, int volume, int& heard);

// Where a sound made at `offset` from the camera is heard: -100 wholly left, 0 ahead, behind,
// above or at the camera itself, 100 wholly right; the cosine of the angle between the offset
// and the camera's right-hand direction, so 45 degrees off to the right is 70.
int sound_pan(float cam_roll, float cam_pitch, float cam_yaw, float dx, float dy, float dz);

// Plays sound_id at its volume as heard at the camera, placed by its direction from it; nothing
// while sound is off in the settings.
void play_sound_at(Game& g, float x, float y, float z, int sound_id, int volume);

}  // namespace korvane
