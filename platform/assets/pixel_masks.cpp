/*
 * Turns the bit mask of each colour channel into a shift and a width, then uses those two numbers
 * to pull the channel out of a pixel as 8 bits. PixelMasks::set has to succeed before pixels are
 * decoded, because extract relies on what it stored.
 */
#include "platform/assets/pixel_masks.h"

namespace korvane {

bool ChannelMask::set(uint32_t m) {
    mask = m;
    shift = 0;
    bits = 0;
    if (m == 0) return true;
    while (((m >> shift) & 1u) == 0) ++shift;
    uint32_t run = m >> shift;
    while (run & 1u) {
        ++bits;
        run >>= 1;
    }
    return run == 0;
}

uint8_t ChannelMask::extract(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    // Wide channels keep their top 8 bits: a 10-bit 1023 gives 1023 >> 2 = 255.
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    // Widen so that the largest value becomes 255, with rounding.
    const uint32_t max = (1u << bits) - 1;
    // For 5 bits, 16 becomes (16 * 255 + 15) / 31 = 132.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

bool PixelMasks::set(uint32_t rm, uint32_t gm, uint32_t bm, uint32_t am, int bit_count, std::string& why) {
    const uint64_t limit = bit_count >= 32 ? 0xFFFFFFFFull : ((1ull << bit_count) - 1);
    const uint32_t masks[4] = {rm, gm, bm, am};
    ChannelMask* channels[4] = {&r, &g, &b, &a};
    static const char* const names[4] = {"red", "green", "blue", "alpha"};
    for (int i = 0; i < 4; ++i) {
        if (masks[i] > limit) {
            why =
                std::string(names[i]) + " mask lies outside the " + std::to_string(bit_count) + "-bit pixel";
            return false;
        }
        if (!channels[i]->set(masks[i])) {
            why = std::string(names[i]) + " mask is not one run of bits";
            return false;
        }
    }
    if (rm == 0 && gm == 0 && bm == 0 && am == 0) {
        why = "all colour masks are zero";
        return false;
    }
    return true;
}

}  // namespace korvane
