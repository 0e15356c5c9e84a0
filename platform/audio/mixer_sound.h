// Sound through SDL_mixer, standing where the game's outside sound library stood: the same four
// operations (init, load, play, end) with the same contract. init fails cleanly when there is no
// audio device, and the game then stays silent; play starts a sound at once at its own volume,
// over whatever is already playing. Beyond that contract the player's own choices: sounds placed
// left and right (or mono), a mix that never clips, and a master volume.
#pragma once

#include <SDL_stdinc.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/sound/sound.h"

struct Mix_Chunk;

namespace korvane {

// How the mix is heard. The defaults are what a player expects; `classic` gives the mix the game
// always had: every sound in the middle, summed and cut at full scale, at full volume.
struct MixerOptions {
    bool pan = true;      // false: mono, every sound in the middle
    bool limiter = true;  // mix with headroom and a soft limiter instead of cutting
    int master = 100;     // 0..100, the loudness of the whole mix
    static MixerOptions classic() { return {false, false, 100}; }
};

class MixerSound {
   public:
    // Sounds that can play at the same time.
    static constexpr int CHANNELS = 32;

    MixerSound() = default;
    ~MixerSound();
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    // Opens the audio device, mixing as `options` say; false (and nothing held) when there is none.
    bool init(const MixerOptions& options = {});
    // Makes the file playable as sound `id` (0..12), decoded by the same WAV reader that checks
    // data folders; false when it cannot be read or decoded, and that id then plays nothing.
    bool load(int id, const char* path);
    // Starts sound `id` at `volume` (0..100; outside that range it is clamped), placed by `pan`
    // (-100 left .. 100 right, clamped): the side it comes from plays at `volume`, the other
    // side softer.
    void play(int id, int volume, int pan = 0);
    // Stops everything, frees the sounds and closes the device.
    void end();

    bool active() const { return open_; }
    // After init failed: why, in a few words, for the one line that says sound is off.
    const std::string& off_reason() const { return off_reason_; }
    // Sounds started so far (for the tests).
    int played() const { return played_; }

   private:
    static void SDLCALL post_mix(void* self, uint8_t* stream, int len);

    bool open_ = false;
    std::string off_reason_;
    MixerOptions options_{};
    float output_gain_ = 1.0f;
    int played_ = 0;
    std::array<Mix_Chunk*, SOUND_COUNT> chunks_{};
    // The samples of each chunk in the device's format; the chunks point into them.
    std::array<std::vector<uint8_t>, SOUND_COUNT> samples_{};
};

}  // namespace korvane
