/*
 * Turns images and samples into complete file contents in memory, and parses BMP, DDS and WAV
 * back. Sizes are worked out before the headers that state them are written. The image encoders
 * start from RGBA bytes, top row first, and reorder them as each format wants. The decoders rely
 * on ByteReader's ok flag, which lets a run of fields be read before one check covers them all.
 */
#include "tools/datagen/formats.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvane::datagen {

Bytes encode_bmp(const Image& img) {
    // Rounds three bytes a pixel up to a multiple of 4: width 5 gives 15, and 18 & ~3 is 16, so
    // each row ends in one zero byte.
    const uint32_t row = (static_cast<uint32_t>(img.w) * 3 + 3) & ~3u;
    const uint32_t size = row * static_cast<uint32_t>(img.h);
    std::vector<uint8_t> rgba = img.rgba8();
    ByteWriter w;
    w.text("BM");
    // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
    w.u32(54 + size);
    w.u32(0);
    w.u32(54);
    w.u32(40);  // BITMAPINFOHEADER
    w.u32(static_cast<uint32_t>(img.w));
    w.u32(static_cast<uint32_t>(img.h));  // positive: bottom-up
    w.u16(1);
    w.u16(24);
    w.u32(0);  // BI_RGB
    w.u32(size);
    w.u32(2835);  // 72 dpi
    w.u32(2835);
    w.u32(0);
    w.u32(0);
    for (int y = img.h - 1; y >= 0; --y) {
        uint32_t n = 0;
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * img.w + x) * 4];
            w.u8(p[2]);
            w.u8(p[1]);
            w.u8(p[0]);
            n += 3;
        }
        for (; n < row; ++n) w.u8(0);
    }
    return w.data;
}

bool decode_bmp(const Bytes& file, Rgba8& out) {
    ByteReader r(file);
    if (r.u8() != 'B' || r.u8() != 'M') return false;
    uint32_t file_size = r.u32();
    r.u32();
    uint32_t offset = r.u32();
    uint32_t header = r.u32();
    int32_t w = r.i32(), h = r.i32();
    uint32_t planes = r.u16(), bits = r.u16(), compression = r.u32();
    if (!r.ok || header != 40 || planes != 1 || bits != 24 || compression != 0) return false;
    // A top-down BMP has a negative height and is refused here. The 8192 limit also bounds the
    // products below: row * h is at most 24576 * 8192, about 201 million.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || file_size != file.size()) return false;
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    // Testing offset first keeps the unsigned subtraction from wrapping.
    if (offset > file.size() || file.size() - offset < row * h) return false;
    out.w = w;
    out.h = h;
    // The fill makes alpha opaque, as the loop sets only the other three bytes.
    out.px.assign(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &file[offset + row * (h - 1 - y)];
        for (int x = 0; x < w; ++x) {
            uint8_t* d = &out.px[(static_cast<size_t>(y) * w + x) * 4];
            d[0] = src[x * 3 + 2];
            d[1] = src[x * 3 + 1];
            d[2] = src[x * 3 + 0];
        }
    }
    return true;
}

Bytes encode_dds(const Image& img) {
    std::vector<uint8_t> rgba = img.rgba8();
    ByteWriter w;
    w.text("DDS ");
    w.u32(124);
    w.u32(0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
    w.u32(static_cast<uint32_t>(img.h));
    w.u32(static_cast<uint32_t>(img.w));
    w.u32(static_cast<uint32_t>(img.w) * 4);
    w.u32(0);  // depth
    w.u32(0);  // mip map count
    for (int i = 0; i < 11; ++i) w.u32(0);
    w.u32(32);          // pixel format size
    w.u32(0x40 | 0x1);  // RGB with alpha
    w.u32(0);           // no FourCC
    w.u32(32);
    // Masks apply to a little-endian 32-bit pixel: red in bits 16 to 23 is the third byte, so the
    // loop below writes blue, green, red, alpha.
    w.u32(0x00FF0000);
    w.u32(0x0000FF00);
    w.u32(0x000000FF);
    w.u32(0xFF000000);
    w.u32(0x1000);  // texture
    for (int i = 0; i < 4; ++i) w.u32(0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        w.u8(rgba[i + 2]);
        w.u8(rgba[i + 1]);
        w.u8(rgba[i + 0]);
        w.u8(rgba[i + 3]);
    }
    return w.data;
}

bool decode_dds(const Bytes& file, Rgba8& out) {
    ByteReader r(file);
    if (r.u8() != 'D' || r.u8() != 'D' || r.u8() != 'S' || r.u8() != ' ') return false;
    if (r.u32() != 124) return false;
    r.u32();
    uint32_t h = r.u32(), w = r.u32();
    // Passes over pitch, depth, mip map count and the eleven reserved words (44 bytes) without
    // checking them.
    r.skip(4 + 4 + 4 + 44);
    if (r.u32() != 32) return false;
    uint32_t flags = r.u32();
    uint32_t fourcc = r.u32();
    uint32_t bits = r.u32();
    uint32_t rm = r.u32(), gm = r.u32(), bm = r.u32(), am = r.u32();
    // Skips the five words that end the header, which leaves the reader at byte 128, the first
    // pixel.
    r.skip(20);
    if (!r.ok || !(flags & 0x40) || fourcc != 0 || bits != 32 || rm != 0x00FF0000 || gm != 0x0000FF00 ||
        bm != 0x000000FF || am != 0xFF000000)
        return false;
    if (w == 0 || h == 0 || w > 8192 || h > 8192) return false;
    // Checked before out is touched, so a truncated file causes no allocation. Bytes after the
    // pixels are accepted.
    if (!r.has(static_cast<size_t>(w) * h * 4)) return false;
    out.w = static_cast<int>(w);
    out.h = static_cast<int>(h);
    out.px.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < out.px.size(); i += 4) {
        uint32_t b = r.u8(), g = r.u8(), rr = r.u8(), a = r.u8();
        out.px[i + 0] = static_cast<uint8_t>(rr);
        out.px[i + 1] = static_cast<uint8_t>(g);
        out.px[i + 2] = static_cast<uint8_t>(b);
        out.px[i + 3] = static_cast<uint8_t>(a);
    }
    return r.ok;
}

Bytes encode_wav(const std::vector<float>& samples) {
    ByteWriter w;
    uint32_t data = static_cast<uint32_t>(samples.size()) * 2;
    w.text("RIFF");
    // Counts all that follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
    // header, then the samples.
    w.u32(36 + data);
    w.text("WAVE");
    w.text("fmt ");
    w.u32(16);
    w.u16(1);  // PCM
    w.u16(1);
    w.u32(SOUND_RATE);
    w.u32(SOUND_RATE * 2);
    w.u16(2);
    w.u16(16);
    w.text("data");
    w.u32(data);
    for (float s : samples) {
        // Scaling by 32767 keeps 1.0 within int16_t; -1.0 becomes -32767 and 0.5 becomes 16383.5,
        // which lround takes to 16384.
        float c = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
        w.i16(static_cast<int>(std::lround(c)));
    }
    return w.data;
}

bool decode_wav(const Bytes& file, Pcm16& out) {
    ByteReader r(file);
    if (r.u8() != 'R' || r.u8() != 'I' || r.u8() != 'F' || r.u8() != 'F') return false;
    uint32_t riff = r.u32();
    if (riff != file.size() - 8) return false;
    if (r.u8() != 'W' || r.u8() != 'A' || r.u8() != 'V' || r.u8() != 'E') return false;
    bool have_fmt = false;
    // Walks the chunks in file order. The data chunk is judged by the fields fmt stored in out, so
    // fmt must come first. Reading stops at the data chunk, and running out of chunks without one
    // is a failure.
    while (r.ok && r.has(8)) {
        char id[4];
        for (char& c : id) c = static_cast<char>(r.u8());
        uint32_t len = r.u32();
        if (!r.has(len)) return false;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (len < 16) return false;
            uint32_t format = r.u16();
            out.channels = static_cast<int>(r.u16());
            out.rate = static_cast<int>(r.u32());
            r.u32();
            r.u16();
            out.bits = static_cast<int>(r.u16());
            r.skip(len - 16);
            if (format != 1) return false;
            have_fmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!have_fmt || out.bits != 16 || out.channels != 1 || len % 2) return false;
            out.samples.resize(len / 2);
            for (auto& s : out.samples) s = r.i16();
            return r.ok;
        } else {
            // Chunks are padded to an even length, and the pad byte is not part of len: a length
            // of 5 skips 6.
            r.skip(len + (len & 1));
        }
    }
    return false;
}

// The length covers the body alone but the CRC covers type and body, so the two are joined before
// summing. PNG numbers are big-endian, which rules out ByteWriter's u32.
static void png_chunk(ByteWriter& w, const char* type, const Bytes& body) {
    auto be32 = [&](uint32_t v) {
        w.u8(v >> 24);
        w.u8((v >> 16) & 0xFF);
        w.u8((v >> 8) & 0xFF);
        w.u8(v & 0xFF);
    };
    be32(static_cast<uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    w.append(typed);
    be32(static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

Bytes encode_png(const Image& img) {
    std::vector<uint8_t> rgba = img.rgba8();
    Bytes raw;
    raw.reserve(rgba.size() + img.h);
    for (int y = 0; y < img.h; ++y) {
        // Each row begins with its filter type, 0 for none, so a row of 4 pixels takes 17 bytes.
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + static_cast<long>(y) * img.w * 4,
                   rgba.begin() + static_cast<long>(y + 1) * img.w * 4);
    }
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    Bytes z(len);
    // len goes in as the capacity of z and comes back as the compressed size, to which z is then
    // cut.
    compress2(z.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 9);
    z.resize(len);
    ByteWriter w;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (uint8_t b : sig) w.u8(b);
    Bytes ihdr;
    auto be = [&](Bytes& b, uint32_t v) {
        b.push_back(static_cast<uint8_t>(v >> 24));
        b.push_back(static_cast<uint8_t>((v >> 16) & 0xFF));
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        b.push_back(static_cast<uint8_t>(v & 0xFF));
    };
    be(ihdr, static_cast<uint32_t>(img.w));
    be(ihdr, static_cast<uint32_t>(img.h));
    // Bit depth 8 and colour type 6, which is RGBA; the three zeros are the compression, filter
    // and interlace methods.
    ihdr.push_back(8);
    ihdr.push_back(6);
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    png_chunk(w, "IHDR", ihdr);
    png_chunk(w, "IDAT", z);
    png_chunk(w, "IEND", {});
    return w.data;
}

}  // namespace korvane::datagen
