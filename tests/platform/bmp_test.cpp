// BMP reading on small hand-made files: orientation, bit layouts, RLE runs and the faults a
// broken file can carry.
#include <gtest/gtest.h>

#include "bytes.h"
#include "platform/assets/image.h"

namespace korvane {
namespace {

using test::Bytes;

struct BmpSpec {
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t colours_used = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint32_t> masks;    // after a 40-byte header (bit fields)
    std::vector<uint8_t> pixels;
    uint16_t planes = 1;
};

// A BITMAPINFOHEADER file: file header, 40-byte header, masks, palette, pixels.
std::vector<uint8_t> make_bmp(const BmpSpec& s) {
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(s.masks.size() * 4 + s.palette.size() * 4);
    Bytes f;
    f.text("BM").u32(offset + static_cast<uint32_t>(s.pixels.size())).u32(0).u32(offset);
    f.u32(40).i32(s.width).i32(s.height).u16(s.planes).u16(s.bits).u32(s.compression);
    f.u32(static_cast<uint32_t>(s.pixels.size())).u32(2835).u32(2835).u32(s.colours_used).u32(0);
    for (uint32_t m : s.masks) f.u32(m);
    for (uint32_t c : s.palette) f.u8(c).u8(c >> 8).u8(c >> 16).u8(0);
    f.raw(s.pixels);
    return f.b;
}

uint32_t rgba_at(const Image& im, int x, int y) {
    const uint8_t* p = &im.levels[0].rgba[(static_cast<size_t>(y) * im.width() + x) * 4];
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

Image decode_ok(const std::vector<uint8_t>& file) {
    Image im;
    const DecodeResult r = decode_bmp(file.data(), file.size(), im);
    EXPECT_TRUE(r.ok) << r.reason;
    return im;
}

std::string decode_fail(const std::vector<uint8_t>& file) {
    Image im;
    const DecodeResult r = decode_bmp(file.data(), file.size(), im);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(im.levels.empty());
    return r.reason;
}

// 24-bit rows of 2 pixels (6 bytes + 2 padding), stored bottom row first: red green / blue white.
BmpSpec two_by_two() {
    BmpSpec s;
    s.pixels = {0,   0, 255, 0,   255, 0,   0, 0,   // first stored row: red, green
                255, 0, 0,   255, 255, 255, 0, 0};  // second stored row: blue, white
    return s;
}

TEST(Bmp, BottomUpRowsComeOutTopFirst) {
    const Image im = decode_ok(make_bmp(two_by_two()));
    ASSERT_EQ(im.width(), 2);
    ASSERT_EQ(im.height(), 2);
    EXPECT_EQ(rgba_at(im, 0, 0), 0x0000FFFFu);  // top-left: blue (the last row stored)
    EXPECT_EQ(rgba_at(im, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(rgba_at(im, 0, 1), 0xFF0000FFu);  // bottom-left: red
    EXPECT_EQ(rgba_at(im, 1, 1), 0x00FF00FFu);
    EXPECT_FALSE(im.file_has_alpha);
}

TEST(Bmp, TopDownRowsKeepTheirOrder) {
    BmpSpec s = two_by_two();
    s.height = -2;
    const Image im = decode_ok(make_bmp(s));
    EXPECT_EQ(rgba_at(im, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(rgba_at(im, 0, 1), 0x0000FFFFu);
}

TEST(Bmp, PalettedBitOrderAndPadding) {
    // 1-bit, 10 pixels wide: the leftmost pixel is the highest bit; rows padded to 4 bytes.
    BmpSpec s;
    s.width = 10;
    s.height = 1;
    s.bits = 1;
    s.palette = {0x000000, 0xFF8000};
    s.pixels = {0b10100000, 0b01000000, 0, 0};
    const Image im = decode_ok(make_bmp(s));
    const uint32_t black = 0x000000FF, orange = 0xFF8000FF;
    const uint32_t want[10] = {orange, black, orange, black, black, black, black, black, black, orange};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(rgba_at(im, x, 0), want[x]) << x;

    // 4-bit: high nibble first; an index past the palette's end is black.
    s.bits = 4;
    s.width = 3;
    s.palette = {0x112233, 0x445566};
    s.colours_used = 2;
    s.pixels = {0x10, 0x70, 0, 0};
    const Image im4 = decode_ok(make_bmp(s));
    EXPECT_EQ(rgba_at(im4, 0, 0), 0x445566FFu);
    EXPECT_EQ(rgba_at(im4, 1, 0), 0x112233FFu);
    EXPECT_EQ(rgba_at(im4, 2, 0), 0x000000FFu);
}

TEST(Bmp, PaletteWithoutCountEndsWhereThePixelsStart) {
    // No colour count and only two entries before the pixels: the palette is those two.
    BmpSpec s;
    s.width = 2;
    s.height = 1;
    s.bits = 8;
    s.palette = {0x0000FF, 0x00FF00};
    s.pixels = {1, 0, 0, 0};
    const Image im = decode_ok(make_bmp(s));
    EXPECT_EQ(rgba_at(im, 0, 0), 0x00FF00FFu);
    EXPECT_EQ(rgba_at(im, 1, 0), 0x0000FFFFu);
}

TEST(Bmp, SixteenAndThirtyTwoBitMasks) {
    struct Case {
        const char* name;
        uint16_t bits;
        uint32_t compression;
        std::vector<uint32_t> masks;
        std::vector<uint8_t> pixel;
        uint32_t want;
    };
    const Case cases[] = {
        // Plain 16-bit is X1R5G5B5: 0x7C00 is full red.
        {"555", 16, 0, {}, {0x00, 0x7C, 0, 0}, 0xFF0000FF},
        {"565 green", 16, 3, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0, 0}, 0x00FF00FF},
        {"565 mid blue", 16, 3, {0xF800, 0x07E0, 0x001F}, {0x10, 0x00, 0, 0}, 0x000084FF},
        // Plain 32-bit: the fourth byte is not alpha.
        {"32 unused byte", 32, 0, {}, {0x30, 0x20, 0x10, 0x05}, 0x102030FF},
        // Alpha bit fields: the alpha mask is honoured.
        {"32 alpha",
         32,
         6,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
         {0x30, 0x20, 0x10, 0x05},
         0x10203005},
        // Masks in an unusual order.
        {"32 swapped", 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x30, 0x20, 0x10, 0x05}, 0x302010FF},
    };
    for (const Case& c : cases) {
        BmpSpec s;
        s.width = 1;
        s.height = 1;
        s.bits = c.bits;
        s.compression = c.compression;
        s.masks = c.masks;
        s.pixels = c.pixel;
        const Image im = decode_ok(make_bmp(s));
        ASSERT_FALSE(im.levels.empty()) << c.name;
        EXPECT_EQ(rgba_at(im, 0, 0), c.want) << c.name;
    }
}

TEST(Bmp, RejectsBrokenHeaders) {
    BmpSpec bad_mask;
    bad_mask.width = bad_mask.height = 1;
    bad_mask.bits = 16;
    bad_mask.compression = 3;
    bad_mask.masks = {0xF0F0, 0x0F00, 0x000F};  // red is not one run of bits
    bad_mask.pixels = {0, 0, 0, 0};

    BmpSpec zero_width = two_by_two();
    zero_width.width = 0;
    BmpSpec huge = two_by_two();
    huge.width = 1 << 20;
    huge.height = 1 << 20;
    BmpSpec too_many_pixels = two_by_two();
    too_many_pixels.width = 16384;
    too_many_pixels.height = 16384;
    BmpSpec planes = two_by_two();
    planes.planes = 2;
    BmpSpec bits = two_by_two();
    bits.bits = 7;
    BmpSpec palette = two_by_two();
    palette.bits = 8;
    palette.colours_used = 0x40000000;  // a palette larger than the file
    BmpSpec rle_bits = two_by_two();
    rle_bits.compression = 1;  // RLE8 at 24 bits
    BmpSpec fields_24 = two_by_two();
    fields_24.compression = 3;
    fields_24.masks = {0xFF0000, 0xFF00, 0xFF};

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason_part;
    };
    const Case cases[] = {
        {"bad mask", make_bmp(bad_mask), "one run"},
        {"zero width", make_bmp(zero_width), "width"},
        {"huge", make_bmp(huge), "larger"},
        {"too many pixels", make_bmp(too_many_pixels), "larger"},
        {"planes", make_bmp(planes), "plane"},
        {"bit count", make_bmp(bits), "bit count"},
        {"palette", make_bmp(palette), "palette"},
        {"rle at 24 bits", make_bmp(rle_bits), "RLE8"},
        {"bit fields at 24 bits", make_bmp(fields_24), "bit fields"},
        {"not a bmp", {'G', 'I', 'F', '8', '9', 'a'}, "signature"},
    };
    for (const Case& c : cases) {
        const std::string why = decode_fail(c.file);
        EXPECT_NE(why.find(c.reason_part), std::string::npos) << c.name << ": " << why;
    }
}

TEST(Bmp, EveryTruncationOfAFileFailsCleanly) {
    const std::vector<uint8_t> file = make_bmp(two_by_two());
    // The last row may lack its padding (some writers drop it); one byte less is a short file.
    for (size_t cut = 0; cut + 2 < file.size(); ++cut) {
        Image im;
        const DecodeResult r = decode_bmp(file.data(), cut, im);
        EXPECT_FALSE(r.ok) << "cut at " << cut;
        EXPECT_FALSE(r.reason.empty());
    }
    Image im;
    EXPECT_TRUE(decode_bmp(file.data(), file.size() - 2, im).ok);
    EXPECT_FALSE(decode_bmp(nullptr, 0, im).ok);
}

// An RLE8 picture 4 x 3 with palette i -> grey level 10 * i.
BmpSpec rle8(std::vector<uint8_t> stream) {
    BmpSpec s;
    s.width = 4;
    s.height = 3;
    s.bits = 8;
    s.compression = 1;
    for (uint32_t i = 0; i < 16; ++i) s.palette.push_back((10 * i) * 0x010101u);
    s.colours_used = 16;
    s.pixels = std::move(stream);
    return s;
}

uint32_t grey(int index) {
    return (static_cast<uint32_t>(10 * index) * 0x01010100u) | 0xFF;
}

TEST(Bmp, Rle8RunsEscapesAndDeltas) {
    // Bottom row: a run of three 5s and a run of one 9. Middle row: a delta of (2, 0), then two
    // 7s. Top row: an absolute run 1, 2, 3 (padded to an even byte count), then end of picture.
    const Image im = decode_ok(make_bmp(rle8({3, 5,              // 5 5 5
                                              1, 9,              // 9
                                              0, 0,              // end of line
                                              0, 2, 2, 0,        // delta: skip two pixels
                                              2, 7,              // 7 7
                                              0, 0,              // end of line
                                              0, 3, 1, 2, 3, 0,  // absolute 1 2 3 + pad
                                              0, 1})));          // end of picture
    const uint32_t want[3][4] = {
        {grey(1), grey(2), grey(3), grey(0)},  // top row (stored last); pixel 3 never written
        {grey(0), grey(0), grey(7), grey(7)},  // skipped pixels take palette entry 0
        {grey(5), grey(5), grey(5), grey(9)},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(rgba_at(im, x, y), want[y][x]) << x << "," << y;
    }
}

TEST(Bmp, Rle4AlternatesNibbles) {
    BmpSpec s = rle8({5, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1});
    s.bits = 4;
    s.compression = 2;
    s.width = 5;
    s.height = 2;
    const Image im = decode_ok(make_bmp(s));
    const uint32_t bottom[5] = {grey(1), grey(2), grey(1), grey(2), grey(1)};
    const uint32_t top[5] = {grey(3), grey(4), grey(5), grey(6), grey(0)};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(rgba_at(im, x, 1), bottom[x]) << x;
        EXPECT_EQ(rgba_at(im, x, 0), top[x]) << x;
    }
}

TEST(Bmp, BadRleRuns) {
    // Runs past the right edge are cut, a delta past the top ends the picture, a missing
    // end-of-picture mark keeps what was decoded.
    const Image wide = decode_ok(make_bmp(rle8({255, 4, 0, 0, 1, 1, 0, 1})));
    EXPECT_EQ(rgba_at(wide, 3, 2), grey(4));
    EXPECT_EQ(rgba_at(wide, 0, 1), grey(1));
    const Image far = decode_ok(make_bmp(rle8({1, 3, 0, 2, 0, 250, 1, 6})));
    EXPECT_EQ(rgba_at(far, 0, 2), grey(3));
    const Image open_end = decode_ok(make_bmp(rle8({4, 8})));
    EXPECT_EQ(rgba_at(open_end, 3, 2), grey(8));

    // An absolute run or a delta whose bytes are missing is a broken file.
    EXPECT_NE(decode_fail(make_bmp(rle8({0, 9, 1, 2}))).find("absolute run"), std::string::npos);
    EXPECT_NE(decode_fail(make_bmp(rle8({0, 2, 1}))).find("delta"), std::string::npos);

    // RLE cannot be stored top-down.
    BmpSpec s = rle8({4, 1, 0, 1});
    s.height = -3;
    EXPECT_NE(decode_fail(make_bmp(s)).find("top-down"), std::string::npos);
}

TEST(Bmp, RlePicturesAreNoLargerThanTheirDataCanFill) {
    // A two-byte run writes at most 255 pixels: a picture of more than 128 pixels a byte of data
    // is refused before anything is allocated for it, in RLE8 and RLE4 alike.
    for (const bool four : {false, true}) {
        SCOPED_TRACE(four ? "RLE4" : "RLE8");
        std::vector<uint8_t> stream(64, 0);
        stream[0] = 255;
        stream[1] = four ? 0x11 : 1;  // colour 1
        stream[2] = 0;
        stream[3] = 1;  // a run, then the end of the picture; the rest is padding
        BmpSpec s = rle8(stream);
        s.bits = four ? 4 : 8;
        s.compression = four ? 2 : 1;
        s.width = 128;
        s.height = 64;  // 128 pixels for each of the 64 bytes: loads
        const Image im = decode_ok(make_bmp(s));
        EXPECT_EQ(rgba_at(im, 127, 63), grey(1));  // the run, cut at the right edge
        EXPECT_EQ(rgba_at(im, 0, 62), grey(0));
        s.height = 65;
        EXPECT_NE(decode_fail(make_bmp(s)).find("RLE data of 64 bytes cannot fill 128 x 65"),
                  std::string::npos);
    }
    // The files that made a small pack take gigabytes: an end-of-picture mark claiming
    // 2048 x 2048, and 16384 x 1024.
    for (const auto& [w, h] : {std::pair{2048, 2048}, std::pair{16384, 1024}}) {
        BmpSpec s = rle8({0, 1});
        s.width = w;
        s.height = h;
        EXPECT_NE(decode_fail(make_bmp(s)).find("cannot fill"), std::string::npos) << w << " x " << h;
    }
}

TEST(Bmp, DecodeImageSniffsTheMagic) {
    const std::vector<uint8_t> file = make_bmp(two_by_two());
    Image im;
    EXPECT_TRUE(decode_image(file.data(), file.size(), im).ok);
    EXPECT_EQ(im.format, "BMP 24-bit");
    const uint8_t junk[] = {'X', 'Y', 'Z', 0};
    const DecodeResult r = decode_image(junk, sizeof junk, im);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.empty());
}

}  // namespace
}  // namespace korvane
