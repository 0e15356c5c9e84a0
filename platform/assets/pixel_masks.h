// Pixels described by bit masks (BMP bit fields, uncompressed DDS): each channel is the bits
// under its mask, widened to 8 bits.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;  // 0: the channel is absent

    // Sets the mask; false when its bits are not one contiguous run.
    bool set(uint32_t m);
    uint8_t extract(uint32_t pixel) const;
};

struct PixelMasks {
    ChannelMask r, g, b, a;

    // False (with a reason) when a mask is not contiguous or lies outside bit_count bits.
    bool set(uint32_t rm, uint32_t gm, uint32_t bm, uint32_t am, int bit_count, std::string& why);
    // Writes RGBA; a missing alpha channel gives 255, a missing colour channel 0.
    void decode(uint32_t pixel, uint8_t* rgba) const {
        rgba[0] = r.extract(pixel);
        rgba[1] = g.extract(pixel);
        rgba[2] = b.extract(pixel);
        rgba[3] = a.bits ? a.extract(pixel) : 255;
    }
};

}  // namespace korvane
