// Sound through SDL_mixer, heard through SDL's disk audio driver (it writes what it plays to a
// file): several sounds at once, each at its own volume; no device, no sound and no fault.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/mixer_sound.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

// A 16-bit mono square wave of the given amplitude, 22050 Hz.
std::vector<uint8_t> square_wav(int ms, int amplitude) {
    const uint32_t n = static_cast<uint32_t>(22050 * ms / 1000);
    std::vector<uint8_t> b;
    auto put16 = [&](uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
    put32(36 + n * 2);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    put32(n * 2);
    for (uint32_t i = 0; i < n; ++i) put16(static_cast<uint16_t>((i / 50) % 2 ? amplitude : -amplitude));
    return b;
}

class Sound : public ::testing::Test {
   protected:
    test::TempGameDir dir;
    std::string out;
    MixerSound mixer;

    void SetUp() override {
        out = dir.file("played.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        ASSERT_TRUE(dir.write("loud.wav", square_wav(400, 8000)));
        ASSERT_TRUE(dir.write("other.wav", square_wav(400, 8000)));
        if (!mixer.init()) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
        ASSERT_TRUE(mixer.load(SOUND_BANG1, dir.file("loud.wav").c_str()));
        ASSERT_TRUE(mixer.load(SOUND_HIT1, dir.file("other.wav").c_str()));
    }
    void TearDown() override { mixer.end(); }

    size_t written() {
        std::ifstream f(out, std::ios::binary | std::ios::ate);
        return f ? static_cast<size_t>(f.tellg()) : 0;
    }
    // The loudest sample the device played after byte `from`.
    int peak_after(size_t from) {
        std::ifstream f(out, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        int peak = 0;
        for (size_t i = from & ~size_t{1}; i + 1 < bytes.size(); i += 2) {
            const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                   (static_cast<uint8_t>(bytes[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }
    int play_and_measure(const std::vector<std::pair<int, int>>& sounds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));  // everything before has ended
        const size_t from = written();
        for (const auto& [id, volume] : sounds) mixer.play(id, volume);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return peak_after(from);
    }
};

TEST_F(Sound, EachSoundAtItsOwnVolumeAndSeveralAtOnce) {
    const int full = play_and_measure({{SOUND_BANG1, 100}});
    ASSERT_GT(full, 6000) << "the sound was played";
    const int half = play_and_measure({{SOUND_BANG1, 50}});
    EXPECT_NEAR(half, full / 2, full / 10);
    // Two at once add up: each at its own volume, neither cut off by the other.
    const int both = play_and_measure({{SOUND_BANG1, 100}, {SOUND_HIT1, 50}});
    EXPECT_NEAR(both, full + full / 2, full / 8);
    EXPECT_EQ(play_and_measure({{SOUND_BANG1, 0}}), 0) << "volume 0 is silence";
    EXPECT_EQ(mixer.played(), 5);
}

TEST_F(Sound, WhatCannotPlayPlaysNothing) {
    EXPECT_EQ(play_and_measure({{SOUND_DAN, 100}}), 0) << "a sound never loaded";
    EXPECT_EQ(play_and_measure({{-1, 100}, {SOUND_COUNT, 100}}), 0) << "ids outside the table";
    ASSERT_TRUE(dir.write("bad.wav", {'R', 'I', 'F', 'F', 1, 0, 0, 0}));
    EXPECT_FALSE(mixer.load(SOUND_BANG1, dir.file("bad.wav").c_str())) << "a file that does not decode";
    EXPECT_EQ(play_and_measure({{SOUND_BANG1, 100}}), 0) << "... is a missing one";
    EXPECT_FALSE(mixer.load(SOUND_HIT1, dir.file("absent.wav").c_str()));
    EXPECT_EQ(mixer.played(), 0);
}

TEST(SoundDevice, NoDeviceMeansASilentGame) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MixerSound mixer;
    EXPECT_FALSE(mixer.init());
    EXPECT_FALSE(mixer.active());
    EXPECT_FALSE(mixer.load(SOUND_BANG1, "/dev/null"));
    mixer.play(SOUND_BANG1, 100);  // nothing, and no fault
    mixer.end();
    EXPECT_EQ(mixer.played(), 0);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace korvane
