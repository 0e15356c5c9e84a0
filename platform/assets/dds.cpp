// DDS textures: our own reading of the container, block decompression by libsquish.
#include <squish.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/assets/byte_reader.h"
#include "platform/assets/image.h"
#include "platform/assets/pixel_masks.h"

namespace korvane {
namespace {

// Excludes the 4 signature bytes, so the header offsets used in decode_dds count from just after
// "DDS ".
constexpr size_t HEADER_SIZE = 124;
constexpr size_t DX10_HEADER_SIZE = 20;

constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_DEPTH = 0x800000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_YUV = 0x200;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDPF_BUMPDUDV = 0x80000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

// The first character goes into the lowest byte, matching what load_u32 returns for the same four
// bytes in a file: "DXT1" becomes 0x31545844. The casts through uint8_t stop a negative char from
// spreading its sign into the higher bytes.
constexpr uint32_t fourcc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

DecodeResult fail(const std::string& why) {
    return DecodeResult::failure("DDS: " + why);
}

// Gives an error message a readable code. A value with a byte outside printable ASCII is shown in
// decimal instead: 113 has three zero bytes, so it appears as 113 and not as quoted control
// characters.
std::string fourcc_text(uint32_t cc) {
    std::string s;
    bool printable = true;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((cc >> (8 * i)) & 0xFF);
        if (c < 32 || c > 126) printable = false;
        s += c;
    }
    if (printable) return "\"" + s + "\"";
    return std::to_string(cc);
}

// How the pixels of every level are stored.
struct Layout {
    bool compressed = false;
    // This and block_bytes have meaning only when compressed is true; bit_count and masks serve
    // the other case.
    int squish_flags = 0;
    int block_bytes = 0;
    int bit_count = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    // The grey value is decoded through the red mask, then copied to green and blue by
    // decode_masked.
    bool luminance = false;
    bool alpha = false;
    std::string name;
};

// Leaves the layout untouched when the code is not in the table, so decode_dds can go on to try
// d3d_format_layout with the same object.
bool compressed_layout(uint32_t cc, Layout& l) {
    struct Entry {
        uint32_t cc;
        int flags;
        int bytes;
        const char* name;
        bool alpha;
    };
    // DXT2 and DXT4 store their blocks exactly as DXT3 and DXT5 do and so share their decoder
    // flags. The byte count is the size of one 4 x 4 block, which level_bytes and decode_blocks
    // use to find their way through the data.
    static const Entry entries[] = {
        {fourcc('D', 'X', 'T', '1'), squish::kDxt1, 8, "DXT1", true},
        {fourcc('D', 'X', 'T', '2'), squish::kDxt3, 16, "DXT2", true},
        {fourcc('D', 'X', 'T', '3'), squish::kDxt3, 16, "DXT3", true},
        {fourcc('D', 'X', 'T', '4'), squish::kDxt5, 16, "DXT4", true},
        {fourcc('D', 'X', 'T', '5'), squish::kDxt5, 16, "DXT5", true},
        {fourcc('A', 'T', 'I', '1'), squish::kBc4, 8, "BC4", false},
        {fourcc('B', 'C', '4', 'U'), squish::kBc4, 8, "BC4", false},
        {fourcc('A', 'T', 'I', '2'), squish::kBc5, 16, "BC5", false},
        {fourcc('B', 'C', '5', 'U'), squish::kBc5, 16, "BC5", false},
    };
    for (const Entry& e : entries) {
        if (e.cc == cc) {
            l.compressed = true;
            l.squish_flags = e.flags;
            l.block_bytes = e.bytes;
            l.name = e.name;
            l.alpha = e.alpha;
            return true;
        }
    }
    return false;
}

// Returns true in every case so that d3d_format_layout can return the call directly. It leaves
// compressed and luminance alone: a caller with grey pixels has to set luminance itself. A mask of
// 0 means the channel is absent, and alpha is reported only for a nonzero alpha mask.
bool set_masked(Layout& l, int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a, const char* name) {
    l.bit_count = bits;
    l.masks[0] = r;
    l.masks[1] = g;
    l.masks[2] = b;
    l.masks[3] = a;
    l.alpha = a != 0;
    l.name = name;
    return true;
}

// Some writers put the Direct3D format number in the FourCC field instead of masks.
// clang-format off
bool d3d_format_layout(uint32_t cc, Layout& l) {
    // These small numbers cannot clash with the four-letter codes of compressed_layout, whose
    // bytes are all printable characters.
    switch (cc) {
        case 20: return set_masked(l, 24, 0xFF0000, 0xFF00, 0xFF, 0, "R8G8B8");
        case 21: return set_masked(l, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, "A8R8G8B8");
        case 22: return set_masked(l, 32, 0xFF0000, 0xFF00, 0xFF, 0, "X8R8G8B8");
        case 23: return set_masked(l, 16, 0xF800, 0x07E0, 0x001F, 0, "R5G6B5");
        case 24: return set_masked(l, 16, 0x7C00, 0x03E0, 0x001F, 0, "X1R5G5B5");
        case 25: return set_masked(l, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, "A1R5G5B5");
        case 26: return set_masked(l, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, "A4R4G4B4");
        case 28: return set_masked(l, 8, 0, 0, 0, 0xFF, "A8");
        case 32: return set_masked(l, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, "A8B8G8R8");
        case 33: return set_masked(l, 32, 0xFF, 0xFF00, 0xFF0000, 0, "X8B8G8R8");
        case 50:
            l.luminance = true;
            return set_masked(l, 8, 0xFF, 0, 0, 0, "L8");
        case 51:
            l.luminance = true;
            return set_masked(l, 16, 0xFF, 0, 0, 0xFF00, "A8L8");
        default: return false;
    }
}
// clang-format on

DecodeResult dx10_layout(uint32_t dxgi, uint32_t dimension, uint32_t array_size, Layout& l) {
    if (dimension != 3) return fail("DX10 header: only 2D textures are supported");
    // An array size of 0 passes and is treated like a single texture.
    if (array_size > 1) return fail("DX10 header: texture arrays are not supported");
    // Numbers that share a case have the same byte layout; which of them the file used is not kept
    // in the layout.
    switch (dxgi) {
        case 71:
        case 72:
            // The result can be ignored here and in the cases below, because every code passed is
            // an entry of the table.
            compressed_layout(fourcc('D', 'X', 'T', '1'), l);
            break;
        case 74:
        case 75:
            compressed_layout(fourcc('D', 'X', 'T', '3'), l);
            break;
        case 77:
        case 78:
            compressed_layout(fourcc('D', 'X', 'T', '5'), l);
            break;
        case 80:
            compressed_layout(fourcc('A', 'T', 'I', '1'), l);
            break;
        case 83:
            compressed_layout(fourcc('A', 'T', 'I', '2'), l);
            break;
        case 28:
        case 29:
            set_masked(l, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, "R8G8B8A8");
            break;
        case 87:
        case 91:
            set_masked(l, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, "B8G8R8A8");
            break;
        case 88:
        case 93:
            set_masked(l, 32, 0xFF0000, 0xFF00, 0xFF, 0, "B8G8R8X8");
            break;
        default:
            return fail("DX10 header: DXGI format " + std::to_string(dxgi) + " is not supported");
    }
    // Added after the shared helpers have set the plain name, so a DXT1 file with this header ends
    // up described as "DDS DX10 DXT1".
    l.name = "DX10 " + l.name;
    return DecodeResult::success();
}

// The usual name of an uncompressed layout, or its kind and size.
std::string masked_name(const Layout& l, uint32_t pf_flags) {
    struct Known {
        int bits;
        uint32_t r, g, b, a;
        const char* name;
    };
    static const Known known[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, "A8R8G8B8"},
        {32, 0xFF0000, 0xFF00, 0xFF, 0, "X8R8G8B8"},
        {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, "A8B8G8R8"},
        {32, 0xFF, 0xFF00, 0xFF0000, 0, "X8B8G8R8"},
        {24, 0xFF0000, 0xFF00, 0xFF, 0, "R8G8B8"},
        {16, 0xF800, 0x07E0, 0x001F, 0, "R5G6B5"},
        {16, 0x7C00, 0x03E0, 0x001F, 0, "X1R5G5B5"},
        {16, 0x7C00, 0x03E0, 0x001F, 0x8000, "A1R5G5B5"},
        {16, 0x0F00, 0x00F0, 0x000F, 0xF000, "A4R4G4B4"},
    };
    // decode_dds has already zeroed the alpha mask if no alpha flag was set, so equal colour masks
    // are named A8R8G8B8 or X8R8G8B8 according to the flags, not to what the mask field held.
    if (pf_flags & DDPF_RGB) {
        for (const Known& k : known) {
            if (k.bits == l.bit_count && k.r == l.masks[0] && k.g == l.masks[1] && k.b == l.masks[2] &&
                k.a == l.masks[3]) {
                return k.name;
            }
        }
        return "RGB " + std::to_string(l.bit_count) + "-bit";
    }
    return (l.luminance ? "luminance " : "alpha ") + std::to_string(l.bit_count) + "-bit";
}

// The stored size of one level, with no padding between rows. Block counts are rounded up: a 5 x 5
// DXT1 level takes 2 x 2 blocks of 8 bytes, 32 in all, and even a 1 x 1 level takes a whole block.
// The same 5 x 5 level at 32 bits takes 100 bytes. The product is 64-bit so that it can be
// compared with the remaining input without overflowing.
uint64_t level_bytes(const Layout& l, int w, int h) {
    if (l.compressed) {
        return static_cast<uint64_t>((w + 3) / 4) * static_cast<uint64_t>((h + 3) / 4) * l.block_bytes;
    }
    return static_cast<uint64_t>(w) * h * (l.bit_count / 8);
}

// Block-compressed pixels, one 4 x 4 block at a time; blocks at the right and bottom edges of
// a picture whose size is not a multiple of 4 are cut.
void decode_blocks(const Layout& l, const uint8_t* src, ImageLevel& level) {
    const int bw = (level.width + 3) / 4;
    const int bh = (level.height + 3) / 4;
    // Every block is decoded whole into this scratch area, since writing 16 pixels straight into
    // the level would run past its edges when a side is not a multiple of 4.
    uint8_t block_rgba[16 * 4];
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            // Blocks are stored row by row: with two 8-byte blocks per row, the second block of
            // the second row starts at (1 * 2 + 1) * 8 = 24.
            const uint8_t* block = src + (static_cast<size_t>(by) * bw + bx) * l.block_bytes;
            if (l.squish_flags == squish::kBc4 || l.squish_flags == squish::kBc5) {
                // libsquish decodes BC4/BC5 as colour blocks; their channels are DXT5 alpha blocks,
                // so each is decoded as the alpha of a DXT5 block: BC4 is red, BC5 red and green.
                uint8_t red[16 * 4], green[16 * 4];
                // Only the first 8 bytes, the alpha half, are ever filled. The colour half stays
                // zero, and the colours it yields are ignored because just byte 3 of each decoded
                // pixel is used.
                uint8_t dxt5[16] = {};
                std::memcpy(dxt5, block, 8);
                squish::Decompress(red, dxt5, squish::kDxt5);
                if (l.squish_flags == squish::kBc5) {
                    std::memcpy(dxt5, block + 8, 8);
                    squish::Decompress(green, dxt5, squish::kDxt5);
                }
                for (int i = 0; i < 16; ++i) {
                    block_rgba[i * 4] = red[i * 4 + 3];
                    // The green array is written only for BC5, so it must not be read for BC4.
                    block_rgba[i * 4 + 1] = l.squish_flags == squish::kBc5 ? green[i * 4 + 3] : 0;
                    block_rgba[i * 4 + 2] = 0;
                    block_rgba[i * 4 + 3] = 255;
                }
            } else {
                squish::Decompress(block_rgba, block, l.squish_flags);
            }
            for (int py = 0; py < 4; ++py) {
                const int y = by * 4 + py;
                // For a height of 5, the second row of blocks keeps its first pixel row (y = 4)
                // and stops at y = 5.
                if (y >= level.height) break;
                for (int px = 0; px < 4; ++px) {
                    const int x = bx * 4 + px;
                    if (x >= level.width) break;
                    std::memcpy(&level.rgba[(static_cast<size_t>(y) * level.width + x) * 4],
                                &block_rgba[(py * 4 + px) * 4], 4);
                }
            }
        }
    }
}

// Checks no bounds itself. It relies on decode_dds having limited bit_count to 8, 16, 24 or 32,
// prepared the masks, and confirmed that width * height * bpp bytes are present.
void decode_masked(const Layout& l, const PixelMasks& masks, const uint8_t* src, ImageLevel& level) {
    const int bpp = l.bit_count / 8;
    const size_t count = static_cast<size_t>(level.width) * level.height;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = src + i * bpp;
        uint32_t v = 0;
        // Builds the pixel value low byte first, the order the masks assume: bytes 00 F8 of an
        // R5G6B5 pixel give 0xF800, which is full red.
        for (int k = 0; k < bpp; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
        uint8_t* px = &level.rgba[i * 4];
        masks.decode(v, px);
        if (l.luminance) px[1] = px[2] = px[0];
    }
}

}  // namespace

// Works in stages: check the header, settle on one Layout from the FourCC or the masks, then
// decode levels from largest to smallest while their data lasts. The cursor has to stand on the
// first pixel byte when the level loop starts, so each header is skipped as soon as its address
// has been taken.
DecodeResult decode_dds(const uint8_t* data, size_t size, Image& out) {
    out = Image{};
    ByteReader in(data, size);
    uint8_t magic[4] = {};
    if (!in.bytes(magic, 4) || magic[0] != 'D' || magic[1] != 'D' || magic[2] != 'S' || magic[3] != ' ') {
        return fail("no \"DDS \" signature");
    }
    if (in.remaining() < HEADER_SIZE) return fail("file ends inside the header");
    // Points into the caller's buffer and so stays valid after the skip. The length check above
    // covers all the fixed offsets below, the furthest of which ends at byte 112.
    const uint8_t* hd = in.here();
    in.skip(HEADER_SIZE);
    const uint32_t flags = load_u32(hd + 4);
    const uint32_t height = load_u32(hd + 8);
    const uint32_t width = load_u32(hd + 12);
    const uint32_t depth = load_u32(hd + 20);
    const uint32_t mip_count = load_u32(hd + 24);
    const uint32_t pf_flags = load_u32(hd + 76);
    const uint32_t pf_fourcc = load_u32(hd + 80);
    const uint32_t pf_bits = load_u32(hd + 84);
    const uint32_t pf_masks[4] = {load_u32(hd + 88), load_u32(hd + 92), load_u32(hd + 96),
                                  load_u32(hd + 100)};
    const uint32_t caps2 = load_u32(hd + 108);

    if (width == 0 || height == 0) return fail("width or height is 0");
    // Compared while still unsigned, so a huge value is refused before the later casts to int
    // could make it negative. Both limits matter: 16384 x 16384 passes the side limit but exceeds
    // the pixel limit, while 8192 x 2048 meets the pixel limit exactly and is accepted.
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
        static_cast<int64_t>(width) * height > MAX_IMAGE_PIXELS) {
        return fail(std::to_string(width) + " x " + std::to_string(height) +
                    " is larger than the loader accepts");
    }
    if (caps2 & DDSCAPS2_CUBEMAP) return fail("cube maps are not supported");
    // The depth field counts only when its flag is set, and a depth of 1 is still a flat picture.
    if ((caps2 & DDSCAPS2_VOLUME) || ((flags & DDSD_DEPTH) && depth > 1))
        return fail("volume textures are not supported");

    Layout layout;
    // A FourCC with the FourCC flag, or a FourCC alone when no other kind of pixel is flagged.
    const bool use_fourcc = (pf_flags & DDPF_FOURCC) ||
                            (pf_fourcc != 0 && (pf_flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA)) == 0);
    if (use_fourcc) {
        if (pf_fourcc == fourcc('D', 'X', '1', '0')) {
            if (in.remaining() < DX10_HEADER_SIZE) return fail("file ends inside the DX10 header");
            const uint8_t* dx = in.here();
            // The extra header lies between the main one and the pixels, so it has to be skipped
            // for the first level to be read from the right place.
            in.skip(DX10_HEADER_SIZE);
            if (DecodeResult r = dx10_layout(load_u32(dx), load_u32(dx + 4), load_u32(dx + 12), layout); !r)
                return r;
        } else if (!compressed_layout(pf_fourcc, layout) && !d3d_format_layout(pf_fourcc, layout)) {
            return fail("unsupported FourCC " + fourcc_text(pf_fourcc));
        }
    } else if (pf_flags & (DDPF_YUV | DDPF_BUMPDUDV)) {
        return fail("YUV and bump-map pixel formats are not supported");
    } else if (pf_flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA)) {
        // Only whole bytes per pixel are allowed, because level_bytes and decode_masked divide the
        // bit count by 8.
        if (pf_bits != 8 && pf_bits != 16 && pf_bits != 24 && pf_bits != 32) {
            return fail("unsupported bit count " + std::to_string(pf_bits));
        }
        const bool has_alpha = (pf_flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) != 0;
        const bool colour = (pf_flags & (DDPF_RGB | DDPF_LUMINANCE)) != 0;
        layout.luminance = (pf_flags & DDPF_LUMINANCE) != 0;
        // Masks are kept only for the channels the flags announce, so leftover values in other
        // fields have no effect: luminance uses the first mask alone, and an alpha-only picture
        // gets no colour masks.
        set_masked(layout, static_cast<int>(pf_bits), colour ? pf_masks[0] : 0,
                   (pf_flags & DDPF_RGB) ? pf_masks[1] : 0, (pf_flags & DDPF_RGB) ? pf_masks[2] : 0,
                   has_alpha ? pf_masks[3] : 0, "");
        // Has to follow set_masked, since the name is looked up from the bit count and masks just
        // stored.
        layout.name = masked_name(layout, pf_flags);
    } else {
        return fail("no pixel format flags");
    }

    PixelMasks masks;
    if (!layout.compressed) {
        std::string why;
        // Done once before any level is allocated, so unusable masks fail the file early and every
        // level shares the same prepared masks.
        if (!masks.set(layout.masks[0], layout.masks[1], layout.masks[2], layout.masks[3], layout.bit_count,
                       why)) {
            return fail(why);
        }
    }

    // The mip count is a claim: at most a full chain, and only the levels whose bytes are there.
    int levels = 1;
    if ((flags & DDSD_MIPMAPCOUNT) || mip_count > 1)
        levels = mip_count == 0 ? 1 : static_cast<int>(std::min<uint32_t>(mip_count, 32));
    levels = std::min(levels, full_mip_chain_length(static_cast<int>(width), static_cast<int>(height)));

    int w = static_cast<int>(width);
    int h = static_cast<int>(height);
    for (int i = 0; i < levels; ++i) {
        // Measured before the level's pixels are allocated, so a header promising more data than
        // the file holds costs no memory for the absent level.
        const uint64_t bytes = level_bytes(layout, w, h);
        if (bytes > in.remaining()) {
            if (i == 0) {
                out = Image{};
                return fail("pixel data is shorter than " + std::to_string(w) + " x " + std::to_string(h) +
                            " " + layout.name);
            }
            break;  // a mip count larger than the levels present: keep the complete ones
        }
        ImageLevel level;
        level.width = w;
        level.height = h;
        level.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        if (layout.compressed) {
            decode_blocks(layout, in.here(), level);
        } else {
            decode_masked(layout, masks, in.here(), level);
        }
        // Levels follow one another without gaps, so this lands on the next one. The cast loses
        // nothing, as the size was just found to be no more than what remains.
        in.skip(static_cast<size_t>(bytes));
        out.levels.push_back(std::move(level));
        // Halves with rounding down but never reaches 0: 5 x 2 is followed by 2 x 1, then 1 x 1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // Taken from the format, not from the decoded pixels, so a DXT1 picture counts as having alpha
    // even if every pixel is opaque.
    out.file_has_alpha = layout.alpha;
    out.format = "DDS " + layout.name;
    // Counts the levels actually decoded, which may be fewer than the header claimed.
    if (out.levels.size() > 1) out.format += ", " + std::to_string(out.levels.size()) + " levels";
    return DecodeResult::success();
}

}  // namespace korvane
