#include "game/sound/sound.h"

#include <cmath>
#include <cstdint>

#include "game/math/vec3.h"
#include "game/shell/game.h"

namespace korvane {

bool sound_volume_at_distance(float distance, int volume, int& heard) {
    const float d = distance * 3.0f;
    // 100 or more is 33.3 units or farther: out of hearing. Compared as a float, since truncating
    // a distance beyond the int range (or no number at all) would give any int, even a small one.
    if (!(d < 100.0f)) return false;
    // The loudness is worked out in extended precision with the float value of 0.01
    // (0.0099999998), so a sound at the camera with base volume 100 plays at 99.
    const long double product = (100.0L - static_cast<long double>(d)) * static_cast<int8_t>(volume) *
                                static_cast<long double>(0.01f);
    heard = static_cast<int>(product);
    return true;
}

int sound_pan(float cam_roll, float cam_pitch, float cam_yaw, float dx, float dy, float dz) {
    // The camera's right-hand axis, turned as the view is (the x axis of its view matrix).
    Vec3 right = {1.0f, 0.0f, 0.0f};
    rotate_roll_pitch_yaw(right, cam_roll, cam_pitch, cam_yaw);
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(length > 1.0e-6f)) return 0;
    const float c = (dx * right.x + dy * right.y + dz * right.z) / length;
    if (!(c > -2.0f && c < 2.0f)) return 0;  // a camera turned by no number at all
    const long pan = std::lround(c * 100.0f);
    return static_cast<int>(pan < -100 ? -100 : pan > 100 ? 100 : pan);
}

void play_sound_at(Game& g, float x, float y, float z, int sound_id, int volume) {
    if (g.settings.sound == 0 || g.platform == nullptr) return;
    const float dx = x - g.cam_pos.x;
    const float dy = y - g.cam_pos.y;
    const float dz = z - g.cam_pos.z;
    int heard = 0;
    if (!sound_volume_at_distance(std::sqrt(dx * dx + dy * dy + dz * dz), volume, heard)) return;
    g.platform->play_sound(sound_id, heard, sound_pan(g.cam_roll, g.cam_pitch, g.cam_yaw, dx, dy, dz));
}

}  // namespace korvane
