// Pictures: BMP and DDS files decoded to RGBA8, and the load parameters the texture tables ask
// for (mip levels, filters, colour key, alpha).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/platform.h"
#include "platform/assets/decode.h"

namespace korvane {

// Limits on a picture, checked before anything is allocated.
constexpr int MAX_IMAGE_SIDE = 16384;
constexpr int64_t MAX_IMAGE_PIXELS = int64_t{4096} * 4096;

// One level of a picture: RGBA8, 4 bytes per pixel, rows from the top of the picture down
// (row 0 is texture coordinate v = 0), no padding between rows.
struct ImageLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct Image {
    // levels[0] is the picture itself; further entries are its mip levels, each half the size
    // of the one before (rounded down, never below 1).
    std::vector<ImageLevel> levels;
    // A short description of what the file held: "BMP 8-bit RLE8", "DDS DXT5, 8 levels".
    std::string format;
    // The file carried an alpha channel (DXT3/5, DXT1 with transparent blocks possible,
    // A8R8G8B8, a BMP with an alpha mask); otherwise every alpha byte is 255.
    bool file_has_alpha = false;

    int width() const { return levels.empty() ? 0 : levels[0].width; }
    int height() const { return levels.empty() ? 0 : levels[0].height; }
    const uint8_t* pixels() const { return levels.empty() ? nullptr : levels[0].rgba.data(); }
};

// BMP: Windows 3 to 5 and OS/2 headers; 1/2/4/8-bit paletted (RLE4 and RLE8 too), 16 and 32-bit
// with or without bit fields, 24-bit; bottom-up and top-down. Always one level.
DecodeResult decode_bmp(const uint8_t* data, size_t size, Image& out);

// DDS: DXT1, DXT3, DXT5 (and DXT2/4, BC4, BC5), uncompressed RGB/RGBA/luminance/alpha by bit
// masks, the DX10 header for the same formats; with the mip levels the file holds.
DecodeResult decode_dds(const uint8_t* data, size_t size, Image& out);

// Either of the two, chosen by the file's own magic bytes ("BM" or "DDS "), not its name.
DecodeResult decode_image(const uint8_t* data, size_t size, Image& out);

// Applies a texture slot's load parameters to a decoded picture, in this order: the colour key
// (pixels equal to it, compared as ARGB, become transparent black), the alpha format (without
// alpha every alpha byte becomes 255), then the mip chain: params.mip_levels levels (0 = the full
// chain down to 1 x 1), keeping the file's own levels and making the missing ones from the last
// one, by a 2 x 2 box filter (linear) or by taking the top-left pixel of each 2 x 2 (point).
void apply_texture_params(Image& image, const TextureParams& params);

// The number of levels of a full chain for a picture of that size (1 for 1 x 1).
int full_mip_chain_length(int width, int height);

// Reads, decodes and prepares a texture file in one go, as a texture slot loads it.
DecodeResult load_texture_file(const char* path, const TextureParams& params, Image& out);

}  // namespace korvane
