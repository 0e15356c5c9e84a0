#include "game/sound/sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "game/shell/game.h"
#include "game/shell/null_platform.h"

namespace korvane {
namespace {

struct Fixture {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    NullPlatform platform;
    Fixture() {
        platform.record = true;
        g->platform = &platform;
        g->settings.sound = 1;
        g->cam_pos = {2.0f, 1.5f, -4.0f};
    }
};

TEST(Sound, VolumeByDistance) {
    struct Case {
        float distance;
        int volume;
        bool heard;
        int expected;
    };
    const Case cases[] = {
        {10.0f, 80, true, 55},  // 70 x 80 x 0.0099999998 = 55.99999...
        {0.0f, 100, true, 99},  // 99.999998
        {0.0f, 65, true, 64},
        {5.0f, 100, true, 84},   // 85 x 100 x 0.0099999998
        {33.3f, 100, true, 0},   // 99.9 still heard, at nothing
        {33.4f, 100, false, 0},  // 100.2: out of hearing
        {33.34f, 100, false, 0},
        {100.0f, 100, false, 0},
        // Far beyond the int range once tripled, and no distance at all: never heard.
        {1.0e10f, 100, false, 0},
        {std::numeric_limits<float>::infinity(), 100, false, 0},
        {std::numeric_limits<float>::quiet_NaN(), 100, false, 0},
    };
    for (const Case& c : cases) {
        int heard = -7;
        EXPECT_EQ(sound_volume_at_distance(c.distance, c.volume, heard), c.heard) << c.distance;
        if (c.heard) {
            EXPECT_EQ(heard, c.expected) << c.distance << " " << c.volume;
        }
    }
}

TEST(Sound, PlaysAtTheCameraDistance) {
    Fixture f;
    play_sound_at(*f.g, 2.0f + 6.0f, 1.5f, -4.0f + 8.0f, SOUND_HIT2, 80);  // 10 units away
    play_sound_at(*f.g, 2.0f, 1.5f, -4.0f, SOUND_BANG4, 100);
    play_sound_at(*f.g, 2.0f, 1.5f + 33.4f, -4.0f, SOUND_BANG, 100);
    ASSERT_EQ(f.platform.sounds.size(), 2u);
    EXPECT_EQ(f.platform.sounds[0].id, SOUND_HIT2);
    EXPECT_EQ(f.platform.sounds[0].volume, 55);
    EXPECT_EQ(f.platform.sounds[1].id, SOUND_BANG4);
    EXPECT_EQ(f.platform.sounds[1].volume, 99);
}

TEST(Sound, PanByTheDirectionFromTheCamera) {
    constexpr float QUARTER = 1.5707964f;
    struct Case {
        float roll, pitch, yaw;
        float dx, dy, dz;
        int pan;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 5, 0},           // ahead
        {0, 0, 0, 0, 0, -5, 0},          // behind
        {0, 0, 0, 3, 0, 0, 100},         // right of a camera looking along +z
        {0, 0, 0, -3, 0, 0, -100},       // left
        {0, 0, 0, 4, 0, 4, 71},          // 45 degrees to the right
        {0, 0, 0, 0, 7, 0, 0},           // straight above
        {0, 0, 0, 0, 0, 0, 0},           // at the camera
        {0, 0, QUARTER, 0, 0, 5, -100},  // turned right by a quarter, +z is on the left
        {0, 0, QUARTER, 0, 0, -5, 100},
        {0, 0, -QUARTER, 0, 0, 5, 100},
        {0, 0.7f, 0, 3, 2, 1, 80},    // looking up does not move what is to the side
        {QUARTER, 0, 0, 3, 0, 0, 0},  // rolled on its side: right is now up or down
        {0, 0, std::numeric_limits<float>::quiet_NaN(), 3, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sound_pan(c.roll, c.pitch, c.yaw, c.dx, c.dy, c.dz), c.pan)
            << c.roll << " " << c.pitch << " " << c.yaw << " / " << c.dx << " " << c.dy << " " << c.dz;
}

TEST(Sound, PlaysPannedAtTheSameVolume) {
    Fixture f;
    f.g->cam_yaw = 0.0f;
    play_sound_at(*f.g, 2.0f + 6.0f, 1.5f, -4.0f + 8.0f, SOUND_HIT2, 80);  // 10 units, ahead and right
    play_sound_at(*f.g, 2.0f - 6.0f, 1.5f, -4.0f + 8.0f, SOUND_HIT2, 80);  // mirrored to the left
    f.g->cam_yaw = 3.1415927f;  // turned round: the same spot is now on the left
    play_sound_at(*f.g, 2.0f + 6.0f, 1.5f, -4.0f + 8.0f, SOUND_HIT2, 80);
    ASSERT_EQ(f.platform.sounds.size(), 3u);
    EXPECT_EQ(f.platform.sounds[0].pan, 60);
    EXPECT_EQ(f.platform.sounds[1].pan, -60);
    EXPECT_EQ(f.platform.sounds[2].pan, -60);
    for (const NullPlatform::SoundCall& s : f.platform.sounds)
        EXPECT_EQ(s.volume, 55) << "the pan leaves the volume";
}

TEST(Sound, SilentWhileSoundIsOff) {
    Fixture f;
    f.g->settings.sound = 0;
    play_sound_at(*f.g, 2.0f, 1.5f, -4.0f, SOUND_BANG4, 100);
    EXPECT_EQ(f.platform.sound_count, 0);
}

TEST(Sound, FileTableInIdOrder) {
    ASSERT_EQ(sound_files.size(), 13u);
    for (size_t i = 0; i < sound_files.size(); ++i) EXPECT_EQ(sound_files[i].id, static_cast<int>(i));
    EXPECT_STREQ(sound_files[0].path, "./data/sound/bang1.wav");
    EXPECT_STREQ(sound_files[5].path, "./data/sound/hit2.wav");
    EXPECT_STREQ(sound_files[8].path, "./data/sound/hyu.wav");
    EXPECT_STREQ(sound_files[9].path, "./data/sound/ka.wav");
    EXPECT_STREQ(sound_files[12].path, "./data/sound/dan.wav");
}

}  // namespace
}  // namespace korvane
