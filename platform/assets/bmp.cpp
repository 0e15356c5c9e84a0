// BMP pictures, read field by field. Every header version a paint program writes is accepted
// (OS/2 1.x and 2.x, Windows 3, 52/56-byte, V4, V5); pixels may be paletted at 1, 2, 4 or 8 bits
// (RLE4 and RLE8 compressed too), 16 or 32 bits under bit masks, or 24-bit BGR.
#include <string>

#include "platform/assets/byte_reader.h"
#include "platform/assets/image.h"
#include "platform/assets/pixel_masks.h"

namespace korvane {
namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_JPEG = 4;
constexpr uint32_t BI_PNG = 5;
constexpr uint32_t BI_ALPHABITFIELDS = 6;
// An RLE picture is only as large as its runs can fill: a two-byte run writes at most 255
// pixels, so the data must hold a byte for every 128 pixels. Pictures left mostly to the skips
// (end of line, delta) would have their declared size for the cost of a few bytes: 1 KB asking
// for 2048 x 2048 took 20 MB. Real RLE pictures hold a byte for every one to twenty pixels.
constexpr uint64_t MAX_RLE_PIXELS_PER_BYTE = 128;

// The fields of whichever header version the file has, in common types. What a shorter header
// lacks keeps its default, so a 12-byte header means no compression and no colour count.
struct Header {
    uint32_t header_size = 0;
    // 64 bits wide, so that negating the lowest 32-bit height cannot overflow.
    int64_t width = 0;
    int64_t height = 0;  // negative: rows stored top-down
    uint32_t planes = 0;
    uint32_t bit_count = 0;
    uint32_t compression = BI_RGB;
    uint32_t colours_used = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool has_masks = false;
    bool has_alpha_mask = false;
    bool os2 = false;  // OS/2 headers: 3-byte palette entries (1.x) and other compression codes (2.x)
};

DecodeResult fail(const std::string& why) {
    return DecodeResult::failure("BMP: " + why);
}

// Paletted pixels to RGBA through the palette; indices past its end are black.
struct Palette {
    uint8_t rgba[256][4] = {};
    int count = 0;

    // The pixel is opaque either way. Callers pass values of at most 255 and count is at most 256,
    // so the lookup stays inside the table.
    void put(int index, uint8_t* out) const {
        if (index < count) {
            out[0] = rgba[index][0];
            out[1] = rgba[index][1];
            out[2] = rgba[index][2];
            out[3] = 255;
        } else {
            out[0] = out[1] = out[2] = 0;
            out[3] = 255;
        }
    }
};

// The first field is the header's own size, and it decides which fields follow. On success the
// reader stands just past the header, where bit masks or the palette begin.
DecodeResult read_header(ByteReader& in, Header& h) {
    if (!in.u32(h.header_size)) return fail("file ends inside the header");
    const uint32_t hs = h.header_size;
    if (hs == 12) {
        uint16_t w = 0, hgt = 0, planes = 0, bits = 0;
        if (!in.u16(w) || !in.u16(hgt) || !in.u16(planes) || !in.u16(bits))
            return fail("file ends inside the header");
        h.width = w;
        // The height is taken as signed and the width as unsigned: 0xFF9C is -100, meaning 100
        // rows stored top-down.
        h.height = static_cast<int16_t>(hgt);
        h.planes = planes;
        h.bit_count = bits;
        h.os2 = true;
        return DecodeResult::success();
    }
    if (hs != 16 && hs != 40 && hs != 52 && hs != 56 && hs != 64 && hs != 108 && hs != 124) {
        return fail("unknown header size " + std::to_string(hs));
    }
    const size_t start = in.pos() - 4;
    // This one check covers the whole header, which is why the reads below ignore their results.
    // The 4 bytes of the size field are already consumed.
    if (in.remaining() < hs - 4) return fail("file ends inside the header");
    int32_t w = 0, hgt = 0;
    uint16_t planes = 0, bits = 0;
    in.i32(w);
    in.i32(hgt);
    in.u16(planes);
    in.u16(bits);
    h.width = w;
    h.height = hgt;
    h.planes = planes;
    h.bit_count = bits;
    h.os2 = hs == 16 || hs == 64;
    // A 16-byte header ends after the bit count, so its compression and colour count stay at their
    // defaults.
    if (hs >= 40) {
        uint32_t size_image = 0, xppm = 0, yppm = 0, important = 0;
        in.u32(h.compression);
        in.u32(size_image);
        in.u32(xppm);
        in.u32(yppm);
        in.u32(h.colours_used);
        in.u32(important);
    }
    // The 64-byte OS/2 header is long enough to pass the size test but has other fields here, so
    // it is kept out.
    if (hs >= 52 && !h.os2) {
        in.u32(h.masks[0]);
        in.u32(h.masks[1]);
        in.u32(h.masks[2]);
        h.has_masks = true;
    }
    if (hs >= 56 && !h.os2) {
        in.u32(h.masks[3]);
        h.has_alpha_mask = true;
    }
    // Steps over the fields that were not read, such as the last 68 bytes of a 124-byte header.
    in.seek(start + hs);
    return DecodeResult::success();
}

// RLE8 and RLE4: runs and escapes, bottom row first. Writes palette indices into `index`
// (width x height, row 0 = bottom row), clipping what falls outside the picture.
DecodeResult decode_rle(ByteReader& in, int width, int height, bool four_bit, std::vector<uint8_t>& index) {
    int x = 0;
    int y = 0;
    auto put = [&](int value) {
        // x moves on even when the write is clipped, so a run that is too long is cut at the right
        // edge and does not spill into the next row.
        if (x < width && y < height) index[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(value);
        ++x;
    };
    while (y < height) {
        uint8_t count = 0, value = 0;
        if (!in.u8(count) || !in.u8(value)) break;  // no end-of-picture marker: keep what was decoded
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                // In RLE4 the byte holds two colours that alternate, high half first: count 5 with
                // 0x1A gives 1, A, 1, A, 1.
                put(four_bit ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // delta
            uint8_t dx = 0, dy = 0;
            if (!in.u8(dx) || !in.u8(dy)) return fail("RLE data ends inside a delta");
            // Skips right and, as row 0 is the bottom one, upward. A jump past the top row ends
            // the loop.
            x += dx;
            y += dy;
        } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
            const int pixels = value;
            // Two pixels share a byte in RLE4, with an odd one rounded up: 5 pixels take 3 bytes,
            // and the odd byte count then calls for one byte of padding.
            const size_t bytes =
                four_bit ? (static_cast<size_t>(pixels) + 1) / 2 : static_cast<size_t>(pixels);
            if (in.remaining() < bytes) return fail("RLE data ends inside an absolute run");
            const uint8_t* run = in.here();
            for (int i = 0; i < pixels; ++i) {
                put(four_bit ? ((i & 1) ? (run[i / 2] & 0x0F) : (run[i / 2] >> 4)) : run[i]);
            }
            in.skip(bytes);
            if (bytes & 1) in.skip(1);
        }
    }
    return DecodeResult::success();
}

}  // namespace

DecodeResult decode_bmp(const uint8_t* data, size_t size, Image& out) {
    out = Image{};
    ByteReader in(data, size);
    uint8_t b = 0, m = 0;
    if (!in.u8(b) || !in.u8(m) || b != 'B' || m != 'M') return fail("no \"BM\" signature");
    uint32_t file_size = 0, reserved = 0, pixel_offset = 0;
    if (!in.u32(file_size) || !in.u32(reserved) || !in.u32(pixel_offset))
        return fail("file ends inside the file header");

    Header h;
    if (DecodeResult r = read_header(in, h); !r) return r;

    if (h.width <= 0) return fail("width " + std::to_string(h.width) + " is not positive");
    if (h.height == 0) return fail("height is 0");
    const bool top_down = h.height < 0;
    const int64_t height64 = top_down ? -h.height : h.height;
    if (h.width > MAX_IMAGE_SIDE || height64 > MAX_IMAGE_SIDE || h.width * height64 > MAX_IMAGE_PIXELS) {
        return fail(std::to_string(h.width) + " x " + std::to_string(height64) +
                    " is larger than the loader accepts");
    }
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(height64);
    if (h.planes != 1) return fail("plane count " + std::to_string(h.planes) + " (must be 1)");

    const uint32_t compression = h.compression;
    if (h.os2 && (compression == 3 || compression == 4)) {
        return fail(compression == 3 ? "OS/2 Huffman compression is not supported"
                                     : "OS/2 RLE24 compression is not supported");
    }
    if (compression == BI_JPEG) return fail("embedded JPEG pictures are not supported");
    if (compression == BI_PNG) return fail("embedded PNG pictures are not supported");
    if (compression > BI_ALPHABITFIELDS) return fail("unknown compression " + std::to_string(compression));
    const uint32_t bits = h.bit_count;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return fail("unsupported bit count " + std::to_string(bits));
    }
    if (compression == BI_RLE8 && bits != 8) return fail("RLE8 needs 8 bits per pixel");
    if (compression == BI_RLE4 && bits != 4) return fail("RLE4 needs 4 bits per pixel");
    if ((compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) && bits != 16 && bits != 32) {
        return fail("bit fields need 16 or 32 bits per pixel");
    }
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (rle && top_down) return fail("RLE pictures cannot be stored top-down");

    // Bit masks that follow a 40-byte header.
    if ((compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) && !h.has_masks) {
        if (!in.u32(h.masks[0]) || !in.u32(h.masks[1]) || !in.u32(h.masks[2]))
            return fail("file ends inside the bit masks");
        if (compression == BI_ALPHABITFIELDS) {
            if (!in.u32(h.masks[3])) return fail("file ends inside the bit masks");
            h.has_alpha_mask = true;
        }
        h.has_masks = true;
    }

    // The palette of a paletted picture; pictures of more bits may carry one that is not used.
    Palette palette;
    if (bits <= 8) {
        const uint32_t max_colours = 1u << bits;
        const size_t entry_size = h.header_size == 12 ? 3 : 4;
        uint32_t declared = h.colours_used == 0 ? max_colours : h.colours_used;
        // Without a count the palette is full-sized, unless the pixels start before its end
        // (writers of the older headers store only the colours they use).
        if (h.colours_used == 0 && pixel_offset > in.pos()) {
            const size_t gap_entries = (pixel_offset - in.pos()) / entry_size;
            if (gap_entries < declared) declared = static_cast<uint32_t>(gap_entries);
        }
        const uint64_t palette_bytes = static_cast<uint64_t>(declared) * entry_size;
        if (palette_bytes > in.remaining()) {
            return fail("palette of " + std::to_string(declared) + " colours runs past the end of the file");
        }
        palette.count = static_cast<int>(declared < 256 ? declared : 256);
        for (int i = 0; i < palette.count; ++i) {
            const uint8_t* e = in.here() + static_cast<size_t>(i) * entry_size;
            palette.rgba[i][0] = e[2];
            palette.rgba[i][1] = e[1];
            palette.rgba[i][2] = e[0];
        }
        in.skip(palette_bytes);
    }

    // Pixel data starts where the file header says; a zero offset means right after the palette.
    if (pixel_offset != 0) {
        if (pixel_offset > size) return fail("pixel data offset lies past the end of the file");
        in.seek(pixel_offset);
    }

    // The picture is allocated only once the data is known to be able to fill it.
    auto make_level = [&]() -> ImageLevel& {
        out.levels.resize(1);
        ImageLevel& level = out.levels[0];
        level.width = width;
        level.height = height;
        level.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
        return level;
    };

    if (rle) {
        const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        if (pixels > static_cast<uint64_t>(in.remaining()) * MAX_RLE_PIXELS_PER_BYTE) {
            return fail("RLE data of " + std::to_string(in.remaining()) + " bytes cannot fill " +
                        std::to_string(width) + " x " + std::to_string(height) + " pixels");
        }
        ImageLevel& level = make_level();
        std::vector<uint8_t> index(static_cast<size_t>(pixels), 0);
        if (DecodeResult r = decode_rle(in, width, height, compression == BI_RLE4, index); !r) {
            out = Image{};
            return r;
        }
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = &index[static_cast<size_t>(y) * width];
            uint8_t* dst = &level.rgba[static_cast<size_t>(height - 1 - y) * width * 4];
            for (int x = 0; x < width; ++x) palette.put(src[x], dst + x * 4);
        }
        out.format = compression == BI_RLE8 ? "BMP 8-bit RLE8" : "BMP 4-bit RLE4";
        return DecodeResult::success();
    }

    const uint64_t row_bits = static_cast<uint64_t>(width) * bits;
    const uint64_t row_size = (row_bits + 31) / 32 * 4;
    const uint64_t last_row = (row_bits + 7) / 8;  // the last row may lack its padding
    if (row_size * (height - 1) + last_row > in.remaining()) {
        out = Image{};
        return fail("pixel data is shorter than " + std::to_string(width) + " x " + std::to_string(height) +
                    " at " + std::to_string(bits) + " bits");
    }

    ImageLevel& level = make_level();
    PixelMasks masks;
    if (bits == 16 || bits == 32) {
        uint32_t rm, gm, bm, am = 0;
        if (h.has_masks && compression != BI_RGB) {
            rm = h.masks[0];
            gm = h.masks[1];
            bm = h.masks[2];
            am = h.has_alpha_mask ? h.masks[3] : 0;
        } else if (bits == 16) {
            rm = 0x7C00;
            gm = 0x03E0;
            bm = 0x001F;
        } else {
            // The fourth byte of a plain 32-bit BMP is unused, not alpha.
            rm = 0x00FF0000;
            gm = 0x0000FF00;
            bm = 0x000000FF;
        }
        std::string why;
        if (!masks.set(rm, gm, bm, am, static_cast<int>(bits), why)) {
            out = Image{};
            return fail(why);
        }
        out.file_has_alpha = am != 0;
    }

    const uint8_t* base = in.here();
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = base + row_size * row;
        const int y = top_down ? row : height - 1 - row;
        uint8_t* dst = &level.rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            uint8_t* px = dst + x * 4;
            switch (bits) {
                case 1:
                case 2:
                case 4: {
                    const int bit = x * static_cast<int>(bits);
                    const int shift = 8 - static_cast<int>(bits) - (bit & 7);
                    palette.put((src[bit >> 3] >> shift) & ((1 << bits) - 1), px);
                    break;
                }
                case 8:
                    palette.put(src[x], px);
                    break;
                case 16:
                    masks.decode(load_u16(src + x * 2), px);
                    break;
                case 24:
                    px[0] = src[x * 3 + 2];
                    px[1] = src[x * 3 + 1];
                    px[2] = src[x * 3];
                    px[3] = 255;
                    break;
                default:
                    masks.decode(load_u32(src + x * 4), px);
                    break;
            }
        }
    }
    out.format = "BMP " + std::to_string(bits) + "-bit";
    if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) out.format += " bit fields";
    if (top_down) out.format += " top-down";
    return DecodeResult::success();
}

}  // namespace korvane
