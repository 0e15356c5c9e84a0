// WAV sounds: RIFF/WAVE files of 8 or 16-bit PCM, mono or stereo. The game plays its sounds
// through the mixer; this decoder checks files and feeds tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/decode.h"

namespace korvane {

// The longest sound the game takes. Its sounds are effects of under a second, and the longest
// outside file we load lasts 14 s. The mixer holds a sound at the device's rate, so the length,
// not the file's size, is what a sound costs: half a minute at 44.1 kHz stereo is 5.3 MB, the
// game's thirteen sounds at that length 69 MB, and a file of a few bytes at 1 Hz can no longer
// ask for gigabytes.
constexpr int MAX_SOUND_SECONDS = 30;

struct Sound {
    int channels = 0;         // 1 or 2
    int sample_rate = 0;      // frames per second
    int bits_per_sample = 0;  // 8 or 16
    int block_align = 0;      // bytes per frame: channels x bits / 8
    bool extensible = false;  // the file used the extensible format header (with a PCM sub-format)
    // The samples as stored, channels interleaved: 8-bit unsigned, or 16-bit signed little-endian.
    // Always a whole number of frames.
    std::vector<uint8_t> pcm;
    std::string format;  // "PCM 16-bit stereo 44100 Hz"

    size_t frame_count() const { return block_align ? pcm.size() / static_cast<size_t>(block_align) : 0; }
    // One sample widened to signed 16 bits (8-bit samples are centred on 128 and scaled).
    int16_t sample(size_t frame, int channel) const;
};

// Fails with a reason for anything else: other encodings (float, ADPCM, mu-law ...), 24 or 32-bit
// samples, more channels, big-endian RIFX, chunks that run past the end of the file, sounds
// longer than MAX_SOUND_SECONDS.
DecodeResult decode_wav(const uint8_t* data, size_t size, Sound& out);

}  // namespace korvane
