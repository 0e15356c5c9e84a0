// Turning a decoded picture into what a texture slot asks for.
#include <algorithm>

#include "platform/assets/image.h"

namespace korvane {
namespace {

// Half of a level, each destination pixel from the 2 x 2 (or, at an odd edge, smaller) square
// of source pixels under it.
ImageLevel half_level(const ImageLevel& src, bool box) {
    // Halving rounds down but never below 1, the same step full_mip_chain_length counts with, so a
    // 5 x 1 level gives 2 x 1.
    ImageLevel dst;
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    dst.rgba.resize(static_cast<size_t>(dst.width) * dst.height * 4);
    for (int y = 0; y < dst.height; ++y) {
        // The clamps matter once a side is down to one pixel: for a source one row high, row 1
        // does not exist, so y0 and y1 both become 0 and that row counts twice in the average.
        const int y0 = std::min(2 * y, src.height - 1);
        const int y1 = std::min(2 * y + 1, src.height - 1);
        for (int x = 0; x < dst.width; ++x) {
            const int x0 = std::min(2 * x, src.width - 1);
            const int x1 = std::min(2 * x + 1, src.width - 1);
            uint8_t* out = &dst.rgba[(static_cast<size_t>(y) * dst.width + x) * 4];
            const uint8_t* p00 = &src.rgba[(static_cast<size_t>(y0) * src.width + x0) * 4];
            // Without box filtering the pixel at the top left of the square is copied as it is, so
            // no colour appears that the source did not have.
            if (!box) {
                for (int c = 0; c < 4; ++c) out[c] = p00[c];
                continue;
            }
            const uint8_t* p01 = &src.rgba[(static_cast<size_t>(y0) * src.width + x1) * 4];
            const uint8_t* p10 = &src.rgba[(static_cast<size_t>(y1) * src.width + x0) * 4];
            const uint8_t* p11 = &src.rgba[(static_cast<size_t>(y1) * src.width + x1) * 4];
            for (int c = 0; c < 4; ++c) {
                // The sum is done in int, so it cannot overflow a byte, and the + 2 rounds to
                // nearest: 10, 10, 11 and 11 give 44 / 4 = 11 where plain division would give 10.
                out[c] = static_cast<uint8_t>((p00[c] + p01[c] + p10[c] + p11[c] + 2) / 4);
            }
        }
    }
    return dst;
}

}  // namespace

// Counts the level given and each halving down to 1 x 1: 8 x 2 goes through 4 x 1, 2 x 1 and 1 x
// 1, so it has 4 levels.
int full_mip_chain_length(int width, int height) {
    int levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

DecodeResult decode_image(const uint8_t* data, size_t size, Image& out) {
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return decode_bmp(data, size, out);
    if (size >= 4 && data[0] == 'D' && data[1] == 'D' && data[2] == 'S' && data[3] == ' ') {
        return decode_dds(data, size, out);
    }
    out = Image{};
    return DecodeResult::failure("neither a BMP nor a DDS file");
}

void apply_texture_params(Image& image, const TextureParams& params) {
    if (image.levels.empty()) return;
    // The key is packed as alpha, red, green, blue from the top byte down, and pixels are stored
    // as RGBA, hence the shifts. All four bytes must match, alpha included. A key of 0 turns
    // keying off.
    if (params.color_key != 0) {
        const uint8_t key[4] = {
            static_cast<uint8_t>(params.color_key >> 16), static_cast<uint8_t>(params.color_key >> 8),
            static_cast<uint8_t>(params.color_key), static_cast<uint8_t>(params.color_key >> 24)};
        for (ImageLevel& level : image.levels) {
            for (size_t i = 0; i + 3 < level.rgba.size(); i += 4) {
                uint8_t* p = &level.rgba[i];
                if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2] && p[3] == key[3])
                    p[0] = p[1] = p[2] = p[3] = 0;
            }
        }
    }
    // Runs after keying, which compares the alpha the file gave. A keyed pixel of a texture
    // without alpha therefore ends as opaque black.
    if (!params.has_alpha) {
        for (ImageLevel& level : image.levels) {
            for (size_t i = 3; i < level.rgba.size(); i += 4) level.rgba[i] = 255;
        }
    }
    // Levels are made last, so they are averaged from pixels already keyed. A request of 0 or less
    // means the full chain, and a longer request is cut to it; levels the file brought are kept up
    // to that number.
    const int full = full_mip_chain_length(image.levels[0].width, image.levels[0].height);
    const int wanted = params.mip_levels <= 0 ? full : std::min(params.mip_levels, full);
    if (static_cast<int>(image.levels.size()) > wanted) image.levels.resize(static_cast<size_t>(wanted));
    while (static_cast<int>(image.levels.size()) < wanted) {
        image.levels.push_back(half_level(image.levels.back(), params.linear_filter));
    }
}

DecodeResult load_texture_file(const char* path, const TextureParams& params, Image& out) {
    std::vector<uint8_t> bytes;
    if (DecodeResult r = read_file_bytes(path, PICTURE_FILE, bytes); !r) {
        out = Image{};
        return r;
    }
    DecodeResult r = decode_image(bytes.data(), bytes.size(), out);
    if (r) apply_texture_params(out, params);
    return r;
}

}  // namespace korvane
