// Our own writers of the data pack's file formats, each with the reader that checks it.
//   BMP: 24-bit uncompressed, bottom-up rows padded to four bytes.
//   DDS: uncompressed 32-bit A8R8G8B8, one level (the game builds its own mip chain).
//   WAV: PCM, 16-bit, mono, 22050 Hz.
//   PNG: 8-bit RGBA, for the contact sheets in docs/ (not read by the game).
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/bytes.h"
#include "tools/datagen/image.h"

namespace korvane::datagen {

constexpr int SOUND_RATE = 22050;

Bytes encode_bmp(const Image& img);  // alpha is dropped
Bytes encode_dds(const Image& img);
Bytes encode_wav(const std::vector<float>& samples);  // samples in [-1, 1], clipped
Bytes encode_png(const Image& img);

// Readers return false for anything that is not the exact flavour written above.
struct Rgba8 {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA, top row first
};
bool decode_bmp(const Bytes& file, Rgba8& out);
bool decode_dds(const Bytes& file, Rgba8& out);
struct Pcm16 {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};
bool decode_wav(const Bytes& file, Pcm16& out);

}  // namespace korvane::datagen
