// Sound through SDL_mixer, standing where the game's outside sound library stood: the same four
// operations (init, load, play, end) with the same contract. init fails cleanly when there is no
// audio device, and the game then stays silent; play starts a sound at once at its own volume,
// over whatever is already playing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/sound/sound.h"

struct Mix_Chunk;

namespace korvane {

class MixerSound {
   public:
    // Sounds that can play at the same time.
    static constexpr int CHANNELS = 32;

    MixerSound() = default;
    ~MixerSound();
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    // Opens the audio device; false (and nothing held) when there is none.
    bool init();
    // Makes the file playable as sound `id` (0..12), decoded by the same WAV reader that checks
    // data folders; false when it cannot be read or decoded, and that id then plays nothing.
    bool load(int id, const char* path);
    // Starts sound `id` at `volume` (0..100; outside that range it is clamped).
    void play(int id, int volume);
    // Stops everything, frees the sounds and closes the device.
    void end();

    bool active() const { return open_; }
    // Sounds started so far (for the tests).
    int played() const { return played_; }

   private:
    bool open_ = false;
    int played_ = 0;
    std::array<Mix_Chunk*, SOUND_COUNT> chunks_{};
    // The samples of each chunk in the device's format; the chunks point into them.
    std::array<std::vector<uint8_t>, SOUND_COUNT> samples_{};
};

}  // namespace korvane
