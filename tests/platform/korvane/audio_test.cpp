// Sound through SDL_mixer, heard through SDL's disk audio driver (it writes what it plays to a
// file): several sounds at once, each at its own volume; placed left and right; a loud mix that
// never reaches full scale; the master volume; no device, no sound and no fault.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

#include "platform/assets/sound.h"
#include "platform/audio/mixer_sound.h"
#include "platform/audio/soft_limiter.h"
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

// What the device played: the loudest sample of each side and how many samples sat at full
// scale (a clipped mix).
struct Heard {
    int left = 0, right = 0;
    long full_scale = 0;
    int peak() const { return std::max(left, right); }
};

class Sound : public ::testing::Test {
   protected:
    test::TempGameDir dir;
    std::string out;
    MixerSound mixer;
    MixerOptions options;

    void SetUp() override {
        out = dir.file("played.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        ASSERT_TRUE(dir.write("loud.wav", square_wav(400, 8000)));
        ASSERT_TRUE(dir.write("other.wav", square_wav(400, 8000)));
        ASSERT_TRUE(dir.write("bang.wav", square_wav(400, 30000)));
        if (!mixer.init(options)) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
        load_sounds();
    }
    void load_sounds() {
        ASSERT_TRUE(mixer.load(SOUND_BANG1, dir.file("loud.wav").c_str()));
        ASSERT_TRUE(mixer.load(SOUND_HIT1, dir.file("other.wav").c_str()));
        ASSERT_TRUE(mixer.load(SOUND_BANG, dir.file("bang.wav").c_str()));
    }
    // The device closed and opened again, mixing another way.
    void reopen(const MixerOptions& o) {
        mixer.end();
        ASSERT_TRUE(mixer.init(o));
        load_sounds();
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
    // Waits until the device has played `ms` more milliseconds of sound. The disk driver plays at
    // the pace of the clock only while it gets the processor, so the test counts what it wrote.
    void play_for(int ms) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
        const size_t want = written() + static_cast<size_t>(rate) * channels * 2 * ms / 1000;
        for (int i = 0; i < 3000 && written() < want; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GE(written(), want) << "the disk audio device played nothing for 30 s";
    }
    int play_and_measure(const std::vector<std::pair<int, int>>& sounds) {
        play_for(600);  // everything before has ended
        const size_t from = written();
        for (const auto& [id, volume] : sounds) mixer.play(id, volume);
        play_for(300);
        return peak_after(from);
    }
    // Plays each {id, volume, pan} at once and hears the device's stereo samples after them.
    Heard hear(const std::vector<std::array<int, 3>>& sounds) {
        play_for(600);  // everything before has ended
        const size_t from = written();
        for (const auto& [id, volume, pan] : sounds) mixer.play(id, volume, pan);
        play_for(300);
        std::ifstream f(out, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        Heard h;
        // Stereo frames of two 16-bit samples, left first.
        for (size_t i = from & ~size_t{3}; i + 3 < bytes.size(); i += 4) {
            for (int side = 0; side < 2; ++side) {
                const size_t b = i + 2 * static_cast<size_t>(side);
                const int v = static_cast<int16_t>(static_cast<uint8_t>(bytes[b]) |
                                                   (static_cast<uint8_t>(bytes[b + 1]) << 8));
                int& peak = side == 0 ? h.left : h.right;
                peak = std::max(peak, std::abs(v));
                h.full_scale += v >= 32767 || v <= -32768;
            }
        }
        return h;
    }
};

// The same device, mixed another way.
class ClassicSound : public Sound {
   protected:
    ClassicSound() { options = MixerOptions::classic(); }
};
class MonoSound : public Sound {
   protected:
    MonoSound() { options.pan = false; }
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

TEST_F(Sound, PannedBySide) {
    const Heard middle = hear({{SOUND_BANG1, 100, 0}});
    ASSERT_GT(middle.left, 6000) << "the sound was played";
    EXPECT_NEAR(middle.right, middle.left, 100) << "straight ahead: both sides alike";
    const Heard left = hear({{SOUND_BANG1, 100, -100}});
    EXPECT_NEAR(left.left, middle.left, 100) << "the near side keeps the sound's volume";
    EXPECT_NEAR(left.right, middle.left / 5, 200) << "the far side at a fifth";
    const Heard right = hear({{SOUND_BANG1, 100, 100}});
    EXPECT_NEAR(right.left, middle.left / 5, 200);
    EXPECT_NEAR(right.right, middle.left, 100);
    const Heard half_right = hear({{SOUND_BANG1, 100, 50}});
    EXPECT_NEAR(half_right.right, middle.left, 100);
    EXPECT_NEAR(half_right.left, middle.left * 6 / 10, 200) << "half way: the far side at 60 %";
    // A channel that played to one side plays the next sound in the middle again.
    const Heard again = hear({{SOUND_BANG1, 100, 0}});
    EXPECT_NEAR(again.left, again.right, 100);
}

TEST_F(MonoSound, EverySoundInTheMiddle) {
    const Heard left = hear({{SOUND_BANG1, 100, -100}});
    ASSERT_GT(left.left, 6000);
    EXPECT_NEAR(left.right, left.left, 100);
}

TEST_F(Sound, AGunfightNeverReachesFullScale) {
    // Six full-scale shots at once, as in a fight next to the player.
    const std::vector<std::array<int, 3>> fight(6, {SOUND_BANG, 100, 0});
    const Heard one = hear({{SOUND_BANG, 100, 0}});
    EXPECT_EQ(one.full_scale, 0);
    EXPECT_GT(one.peak(), 16000) << "a single loud sound stays loud";
    const Heard all = hear(fight);
    EXPECT_EQ(all.full_scale, 0) << "not one sample clipped";
    EXPECT_LE(all.peak(), static_cast<int>(LIMITER_CEILING * 32768.0f) + 1);
    EXPECT_GT(all.peak(), one.peak()) << "the fight is louder than one shot";
}

TEST_F(ClassicSound, TheOldMixClipsAGunfight) {
    const std::vector<std::array<int, 3>> fight(6, {SOUND_BANG, 100, 0});
    const Heard all = hear(fight);
    EXPECT_GT(all.full_scale, 1000) << "summed and cut at full scale, as the game always mixed";
    const Heard left = hear({{SOUND_BANG1, 100, -100}});
    EXPECT_NEAR(left.right, left.left, 100) << "classic is mono";
}

TEST_F(Sound, TheMasterVolumeScalesTheMix) {
    const int full = hear({{SOUND_BANG1, 100, 0}}).peak();
    ASSERT_GT(full, 6000);
    for (const int master : {50, 10, 0}) {
        MixerOptions o;
        o.master = master;
        reopen(o);
        EXPECT_NEAR(hear({{SOUND_BANG1, 100, 0}}).peak(), full * master / 100, full / 50) << master;
    }
    // Classic at a lower master volume: the old cut mix, only quieter.
    MixerOptions quiet = MixerOptions::classic();
    quiet.master = 50;
    reopen(quiet);
    EXPECT_NEAR(hear({{SOUND_BANG1, 100, 0}}).peak(), full / 2, full / 50);
}

TEST(SoundLimiter, SoftCurve) {
    EXPECT_EQ(soft_limit(0.0f), 0.0f);
    EXPECT_EQ(soft_limit(0.3f), 0.3f);
    EXPECT_EQ(soft_limit(-LIMITER_KNEE), -LIMITER_KNEE);
    float last = LIMITER_KNEE;
    for (float x = LIMITER_KNEE + 0.05f; x < 8.0f; x += 0.05f) {
        const float y = soft_limit(x);
        EXPECT_GT(y, last - 1e-6f) << x << ": rising";
        EXPECT_LT(y, LIMITER_CEILING + 1e-6f) << x << ": below the ceiling";
        EXPECT_EQ(soft_limit(-x), -y) << "symmetric";
        last = y;
    }
    EXPECT_GT(soft_limit(4.0f), 0.94f);
    EXPECT_EQ(soft_limit(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    int16_t samples[] = {32767, -32768, 8000, -8000, 100};
    apply_output_gain(samples, 5, 4.0f, true);
    EXPECT_LT(samples[0], 32767);
    EXPECT_GT(samples[1], -32768);
    EXPECT_EQ(samples[4], 400);
    EXPECT_EQ(samples[2], -samples[3]);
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

// A 16-bit stereo silence of `frames` frames at `rate`.
std::vector<uint8_t> silent_wav(uint32_t rate, uint32_t frames) {
    std::vector<uint8_t> b = square_wav(0, 0);  // the header of a 22050 Hz mono file, no samples
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(4, 36 + frames * 4);
    b[22] = 2;  // channels
    put32(24, rate);
    put32(28, rate * 4);
    b[32] = 4;  // block align
    put32(40, frames * 4);
    b.resize(44 + static_cast<size_t>(frames) * 4, 0);
    return b;
}

TEST_F(Sound, WhatASoundCostsIsBoundedBeforeItIsConverted) {
    // At 1 Hz a sound of the longest length becomes 5 MB at the device's rate: it loads. A second
    // more and it is refused before anything is converted.
    ASSERT_TRUE(dir.write("slow.wav", silent_wav(1, MAX_SOUND_SECONDS)));
    EXPECT_TRUE(mixer.load(SOUND_DAN, dir.file("slow.wav").c_str()));
    ASSERT_TRUE(dir.write("slower.wav", silent_wav(1, MAX_SOUND_SECONDS + 1)));
    EXPECT_FALSE(mixer.load(SOUND_DAN, dir.file("slower.wav").c_str()));
    // At 192 kHz stereo the converter's buffer is four times the file: 15 s fit in its budget,
    // 25 s do not, though they are not too long.
    ASSERT_TRUE(dir.write("fine.wav", silent_wav(192000, 192000 * 15)));
    EXPECT_TRUE(mixer.load(SOUND_CCO, dir.file("fine.wav").c_str()));
    ASSERT_TRUE(dir.write("fine_long.wav", silent_wav(192000, 192000 * 25)));
    EXPECT_FALSE(mixer.load(SOUND_CCO, dir.file("fine_long.wav").c_str()));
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

// What reaches standard error while `work` runs.
template <typename Work>
std::string stderr_of(Work work) {
    char name[] = "/tmp/korvane-stderr-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return "(no temporary file)";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    char chunk[512];
    ssize_t got = 0;
    lseek(fd, 0, SEEK_SET);
    while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
    close(fd);
    std::remove(name);
    return text;
}

// A machine without a sound card: the sound driver's library has its own say on standard
// error (ALSA's lines); the game keeps that out and knows why sound is off, to say it once.
TEST(SoundDevice, NoCardKeepsTheDriversNoiseOutAndSaysWhy) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    MixerSound mixer;
    bool opened = false;
    const std::string noise = stderr_of([&] { opened = mixer.init(); });
    unsetenv("SDL_AUDIODRIVER");
    if (opened) {
        mixer.end();
        GTEST_SKIP() << "this machine has a sound card";
    }
    EXPECT_EQ(noise, "") << "the driver's own lines";
    EXPECT_FALSE(mixer.off_reason().empty());
}

}  // namespace
}  // namespace korvane
