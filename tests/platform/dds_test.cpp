// DDS reading on small hand-made files: channel order, DXT blocks, mip levels and broken headers.
#include <gtest/gtest.h>

#include "bytes.h"
#include "platform/assets/image.h"

namespace korvane {
namespace {

using test::Bytes;

// Builds DDS files in memory, feeds them to decode_dds and compares pixels, level counts or
// failure reasons. A test fills a DdsSpec, make_dds turns it into a 128-byte header followed by
// the pixel data, and rgba_at reads single pixels back as one 0xRRGGBBAA number. The defaults
// describe a 4 x 4 DXT1 picture without pixel data, so a test sets its data and whatever else
// differs.
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;

struct DdsSpec {
    uint32_t width = 4;
    uint32_t height = 4;
    // Zero also keeps DDSD_MIPMAPCOUNT out of the header flags; any other value sets it.
    uint32_t mip_count = 0;
    uint32_t flags = 0x1007;  // caps, height, width, pixel format
    uint32_t pf_flags = DDPF_FOURCC;
    // Written only when it is exactly four characters long; otherwise the header field is zero.
    std::string fourcc = "DXT1";
    uint32_t bits = 0;
    // Red, green, blue, alpha, in header order.
    uint32_t masks[4] = {0, 0, 0, 0};
    uint32_t caps2 = 0;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> make_dds(const DdsSpec& s) {
    Bytes f;
    // The header stores height before width. Its size field, 124, leaves out the four signature
    // bytes.
    f.text("DDS ").u32(124).u32(s.flags | (s.mip_count ? DDSD_MIPMAPCOUNT : 0)).u32(s.height).u32(s.width);
    f.u32(0).u32(0).u32(s.mip_count).zeros(44);
    f.u32(32).u32(s.pf_flags);
    if (s.fourcc.size() == 4) {
        f.text(s.fourcc);
    } else {
        f.u32(0);
    }
    f.u32(s.bits).u32(s.masks[0]).u32(s.masks[1]).u32(s.masks[2]).u32(s.masks[3]);
    f.u32(0x1000).u32(s.caps2).u32(0).u32(0).u32(0);
    f.raw(s.data);
    return f.b;
}

uint32_t rgba_at(const ImageLevel& level, int x, int y) {
    const uint8_t* p = &level.rgba[(static_cast<size_t>(y) * level.width + x) * 4];
    // Red is widened to unsigned before the shift, because a value of 0x80 or more moved up by 24
    // bits does not fit a signed int.
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// One DXT1 block: two RGB565 end colours and 2-bit indices, row 0 in the first byte.
std::vector<uint8_t> dxt1_block(uint16_t c0, uint16_t c1, uint32_t indices) {
    Bytes b;
    b.u16(c0).u16(c1).u32(indices);
    return b.b;
}

TEST(Dds, A8R8G8B8ChannelOrder) {
    DdsSpec s;
    s.width = 2;
    s.height = 1;
    s.pf_flags = DDPF_RGB | DDPF_ALPHAPIXELS;
    s.fourcc = "";
    s.bits = 32;
    s.masks[0] = 0x00FF0000;
    s.masks[1] = 0x0000FF00;
    s.masks[2] = 0x000000FF;
    s.masks[3] = 0xFF000000;
    s.data = {0x30, 0x20, 0x10, 0x80, 0xFF, 0x00, 0x00, 0x00};  // BGRA in memory
    Image im;
    const std::vector<uint8_t> file = make_dds(s);
    ASSERT_TRUE(decode_dds(file.data(), file.size(), im).ok);
    // The bytes 30 20 10 80 form the little-endian pixel 0x80102030, from which the masks take red
    // 10, green 20, blue 30 and alpha 80.
    EXPECT_EQ(rgba_at(im.levels[0], 0, 0), 0x10203080u);
    // Blue FF with alpha 0: the colour of a fully transparent pixel is kept.
    EXPECT_EQ(rgba_at(im.levels[0], 1, 0), 0x0000FF00u);
    EXPECT_TRUE(im.file_has_alpha);

    // Without the alpha flag (X8R8G8B8) the fourth byte is ignored.
    s.pf_flags = DDPF_RGB;
    // masks[3] still holds 0xFF000000, so this shows that the flag decides about alpha, not the
    // mask.
    const std::vector<uint8_t> x8 = make_dds(s);
    ASSERT_TRUE(decode_dds(x8.data(), x8.size(), im).ok);
    EXPECT_EQ(rgba_at(im.levels[0], 0, 0), 0x102030FFu);
    EXPECT_FALSE(im.file_has_alpha);
}

TEST(Dds, Dxt1BlocksFourAndThreeColourModes) {
    DdsSpec s;
    // c0 > c1: four colours; index 0 = c0 (red), 1 = c1 (blue). Row 0 is all index 1.
    s.data = dxt1_block(0xF800, 0x001F, 0x00000055);
    Image im;
    std::vector<uint8_t> file = make_dds(s);
    ASSERT_TRUE(decode_dds(file.data(), file.size(), im).ok);
    // The low index byte 0x55 is 01 01 01 01 in binary, index 1 for all four pixels of row 0. The
    // other index bytes are zero, so the pixel at (3, 1) is c0.
    EXPECT_EQ(rgba_at(im.levels[0], 0, 0), 0x0000FFFFu);
    EXPECT_EQ(rgba_at(im.levels[0], 3, 1), 0xFF0000FFu);
    // c0 <= c1: three colours and index 3 is transparent black.
    s.data = dxt1_block(0x001F, 0xF800, 0xFFFFFFFF);
    file = make_dds(s);
    ASSERT_TRUE(decode_dds(file.data(), file.size(), im).ok);
    EXPECT_EQ(rgba_at(im.levels[0], 2, 2), 0x00000000u);
}

TEST(Dds, PartialBlocksAtOddSizes) {
    // 5 x 5 needs 2 x 2 blocks; the pixels past the picture are dropped.
    DdsSpec s;
    s.width = 5;
    s.height = 5;
    for (int i = 0; i < 4; ++i) {
        // Index 0 everywhere paints the block in c0. Blocks run left to right and then down, so
        // block 3 covers x and y from 4 to 7, of which only (4, 4) lies in the picture.
        const auto block = dxt1_block(i == 3 ? 0x07E0 : 0xF800, 0, 0);  // block 3 green, others red
        s.data.insert(s.data.end(), block.begin(), block.end());
    }
    const std::vector<uint8_t> file = make_dds(s);
    Image im;
    ASSERT_TRUE(decode_dds(file.data(), file.size(), im).ok);
    // The level is stored at its true size, 100 bytes, not at the padded 8 x 8.
    ASSERT_EQ(im.levels[0].rgba.size(), 5u * 5 * 4);
    EXPECT_EQ(rgba_at(im.levels[0], 3, 3), 0xFF0000FFu);
    EXPECT_EQ(rgba_at(im.levels[0], 4, 4), 0x00FF00FFu);
}

TEST(Dds, MipLevelsAreReadAsFarAsTheFileHoldsThem) {
    // 8 x 4 DXT1: levels 8x4 (2 blocks), 4x2, 2x1, 1x1 (1 block each).
    DdsSpec s;
    s.width = 8;
    s.height = 4;
    // Two red blocks for level 0, then green, blue and white for levels 1 to 3, so a wrong offset
    // into the data shows up as a wrong colour.
    const uint16_t colours[5] = {0xF800, 0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (uint16_t c : colours) {
        const auto block = dxt1_block(c, 0, 0);
        s.data.insert(s.data.end(), block.begin(), block.end());
    }
    struct Case {
        uint32_t mip_count;
        size_t bytes_dropped;
        size_t levels;
    };
    const Case cases[] = {
        {0, 0, 1},           // no count: one level
        {4, 0, 4},           // the full chain
        {0xFFFFFFFF, 0, 4},  // an absurd count stops at the full chain
        {4, 8, 3},           // the last level missing: the complete ones are kept
    };
    for (const Case& c : cases) {
        s.mip_count = c.mip_count;
        std::vector<uint8_t> file = make_dds(s);
        // Eight bytes are one whole DXT1 block, here the white 1 x 1 level, which leaves three
        // complete levels.
        file.resize(file.size() - c.bytes_dropped);
        Image im;
        ASSERT_TRUE(decode_dds(file.data(), file.size(), im).ok) << c.mip_count;
        ASSERT_EQ(im.levels.size(), c.levels) << c.mip_count;
        if (c.levels >= 3) {
            EXPECT_EQ(im.levels[1].width, 4);
            EXPECT_EQ(im.levels[1].height, 2);
            EXPECT_EQ(rgba_at(im.levels[1], 0, 0), 0x00FF00FFu);
            EXPECT_EQ(im.levels[2].width, 2);
            EXPECT_EQ(im.levels[2].height, 1);
            EXPECT_EQ(rgba_at(im.levels[2], 1, 0), 0x0000FFFFu);
        }
    }
}

TEST(Dds, RejectsBrokenFiles) {
    DdsSpec good;
    good.data = dxt1_block(0xF800, 0, 0);
    DdsSpec huge = good;
    // Only 8 bytes of pixels follow, so the size limit has to be reported ahead of the short data.
    huge.width = 1u << 20;
    DdsSpec zero = good;
    zero.height = 0;
    DdsSpec cube = good;
    cube.caps2 = 0x200 | 0xFC00;
    DdsSpec fourcc = good;
    fourcc.fourcc = "BC7X";
    DdsSpec no_fourcc = good;
    no_fourcc.fourcc = "";
    DdsSpec short_data = good;
    // One byte less than the single 8-byte block a 4 x 4 picture needs.
    short_data.data.resize(7);
    DdsSpec bits = good;
    bits.pf_flags = DDPF_RGB;
    bits.fourcc = "";
    bits.bits = 12;
    // The data is still 8 bytes although 4 x 4 pixels of 16 bits need 32, so the mask has to be
    // reported ahead of the missing data.
    DdsSpec masks = bits;
    masks.bits = 16;
    masks.masks[0] = 0x10000;  // outside a 16-bit pixel
    DdsSpec no_flags = good;
    no_flags.pf_flags = 0;
    no_flags.fourcc = "";

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason_part;
    };
    std::vector<uint8_t> header_only = make_dds(good);
    // Signature and dimensions survive, but the file stops inside the 128-byte header.
    header_only.resize(100);
    const Case cases[] = {
        {"huge", make_dds(huge), "larger"},
        {"zero height", make_dds(zero), "0"},
        {"cube map", make_dds(cube), "cube"},
        {"unknown FourCC", make_dds(fourcc), "\"BC7X\""},
        {"FourCC flag without FourCC", make_dds(no_fourcc), "FourCC 0"},
        {"short pixel data", make_dds(short_data), "shorter"},
        {"bit count", make_dds(bits), "bit count 12"},
        {"mask", make_dds(masks), "outside"},
        {"no pixel format", make_dds(no_flags), "pixel format"},
        {"truncated header", header_only, "header"},
        {"not a dds", {'D', 'D', 'S', 'X'}, "signature"},
    };
    for (const Case& c : cases) {
        Image im;
        const DecodeResult r = decode_dds(c.file.data(), c.file.size(), im);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(im.levels.empty()) << c.name;
        EXPECT_NE(r.reason.find(c.reason_part), std::string::npos) << c.name << ": " << r.reason;
    }
}

TEST(Dds, EveryTruncationFailsCleanly) {
    DdsSpec s;
    s.data = dxt1_block(0xF800, 0, 0);
    const std::vector<uint8_t> file = make_dds(s);
    // The whole file is 128 + 8 = 136 bytes. The lengths tried run from 0 to 135, so both a cut
    // header and a cut block are covered.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        Image im;
        EXPECT_FALSE(decode_dds(file.data(), cut, im).ok) << cut;
    }
}

}  // namespace
}  // namespace korvane
