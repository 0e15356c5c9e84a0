// Pictures of the shared corpus that hold the same image in different encodings must decode to
// the same pixels: this checks orientation, palettes, RLE, bit fields and DXT against each other.
#include <gtest/gtest.h>

#include <cstdlib>

#include "corpus.h"
#include "platform/assets/image.h"

namespace korvane {
namespace {

Image load(const std::string& path) {
    const std::vector<uint8_t> bytes = test::read_corpus_file(path);
    Image im;
    const DecodeResult r = decode_image(bytes.data(), bytes.size(), im);
    EXPECT_TRUE(r.ok) << path << ": " << r.reason;
    return im;
}

struct Difference {
    double mean_colour = 0;  // mean absolute difference of the red, green and blue bytes
    int max_colour = 0;
    int max_alpha = 0;
};

Difference compare(const ImageLevel& a, const ImageLevel& b) {
    Difference d;
    long sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        const int diff = std::abs(a.rgba[i] - b.rgba[i]);
        if (i % 4 == 3) {
            d.max_alpha = std::max(d.max_alpha, diff);
        } else {
            sum += diff;
            d.max_colour = std::max(d.max_colour, diff);
        }
    }
    d.mean_colour =
        a.rgba.empty() ? 0 : static_cast<double>(sum) / static_cast<double>(a.rgba.size() / 4 * 3);
    return d;
}

struct Pair {
    const char* reference;
    const char* other;
    double max_mean;  // 0: must be identical
    bool compare_alpha;
    bool all_levels;
};

TEST(PictureCorpus, SameImageInOtherEncodings) {
    SKIP_WITHOUT_CORPUS();
    const Pair pairs[] = {
        // The 8-bit reference picture of the BMP suite in every header, order and compression.
        {"bmp/g_pal8.bmp", "bmp/g_pal8-0.bmp", 0, true, false},
        {"bmp/g_pal8.bmp", "bmp/g_pal8os2.bmp", 0, true, false},
        {"bmp/g_pal8.bmp", "bmp/g_pal8rle.bmp", 0, true, false},
        {"bmp/g_pal8.bmp", "bmp/g_pal8topdown.bmp", 0, true, false},
        {"bmp/g_pal8.bmp", "bmp/g_pal8v4.bmp", 0, true, false},
        {"bmp/g_pal8.bmp", "bmp/g_pal8v5.bmp", 0, true, false},
        {"bmp/g_pal8.bmp", "bmp/q_pal8offs.bmp", 0, true, false},
        {"bmp/g_pal8.bmp", "bmp/q_pal8os2v2.bmp", 0, true, false},
        {"bmp/g_pal8.bmp", "bmp/q_pal8oversizepal.bmp", 0, true, false},
        {"bmp/g_pal4.bmp", "bmp/g_pal4rle.bmp", 0, true, false},
        // The true-colour picture at 24 and 32 bits, with and without masks, and at 16 bits.
        {"bmp/g_rgb24.bmp", "bmp/g_rgb32.bmp", 0, true, false},
        {"bmp/g_rgb24.bmp", "bmp/g_rgb32bf.bmp", 0, true, false},
        {"bmp/g_rgb24.bmp", "bmp/g_rgb24pal.bmp", 0, true, false},
        {"bmp/g_rgb24.bmp", "bmp/q_rgb24largepal.bmp", 0, true, false},
        {"bmp/g_rgb24.bmp", "bmp/q_rgb32fakealpha.bmp", 0, true, false},
        {"bmp/g_rgb24.bmp", "bmp/q_rgb32h52.bmp", 0, true, false},
        {"bmp/g_rgb24.bmp", "bmp/q_rgb32-111110.bmp", 0.2, true, false},
        {"bmp/g_rgb24.bmp", "bmp/g_rgb16.bmp", 1.5, true, false},
        {"bmp/g_rgb24.bmp", "bmp/g_rgb16-565.bmp", 1.5, true, false},
        {"bmp/g_rgb24.bmp", "bmp/g_rgb16-565pal.bmp", 1.5, true, false},
        {"bmp/irs_Info_8_Bit.bmp", "bmp/irs_Info_8_Bit_Top_Down.bmp", 0, true, false},
        {"bmp/irs_Info_8_Bit.bmp", "bmp/irs_Info_4_Bit.bmp", 0, true, false},
        {"bmp/irs_Info_8_Bit.bmp", "bmp/irs_Info_R8_G8_B8.bmp", 0, true, false},
        {"bmp/irs_Info_8_Bit.bmp", "bmp/irs_Info_R8_G8_B8_Top_Down.bmp", 0, true, false},
        {"bmp/irs_Info_8_Bit.bmp", "bmp/irs_Info_A8_R8_G8_B8.bmp", 0, true, false},
        {"bmp/irs_Info_8_Bit.bmp", "bmp/irs_V3_X8_R8_G8_B8.bmp", 0, true, false},
        // DDS: the same picture with every level, uncompressed in three channel orders and the
        // DX10 header, and block-compressed.
        {"dds/a8r8g8b8_mips_129x66.dds", "dds/a8b8g8r8_mips_129x66.dds", 0, true, true},
        {"dds/a8r8g8b8_mips_129x66.dds", "dds/dx10_b8g8r8a8_mips_129x66.dds", 0, true, true},
        {"dds/a8r8g8b8_mips_129x66.dds", "dds/x8r8g8b8_mips_129x66.dds", 0, false, false},
        {"dds/a8r8g8b8_mips_129x66.dds", "dds/r5g6b5_mips_129x66.dds", 2.0, false, false},
        {"dds/a8r8g8b8_mips_129x66.dds", "dds/dxt3_mips_129x66.dds", 8.0, false, false},
        {"dds/a8r8g8b8_mips_129x66.dds", "dds/dxt5_mips_129x66.dds", 8.0, false, false},
        {"dds/dxt1_mips_129x66.dds", "dds/dx10_bc1_mips_129x66.dds", 0, true, true},
        {"dds/a8r8g8b8_nomip_64.dds", "dds/dxt1_nomip_64.dds", 1.0, false, false},
        {"dds/a8r8g8b8_nomip_64.dds", "dds/dxt3_nomip_64.dds", 1.0, false, false},
        {"dds/a8r8g8b8_nomip_64.dds", "dds/dxt5_nomip_64.dds", 1.0, false, false},
        {"dds/a8r8g8b8_nomip_5x9.dds", "dds/dxt5_5x9.dds", 1.0, false, false},
    };
    for (const Pair& p : pairs) {
        const Image a = load(p.reference);
        const Image b = load(p.other);
        ASSERT_FALSE(a.levels.empty());
        ASSERT_FALSE(b.levels.empty()) << p.other;
        ASSERT_EQ(a.width(), b.width()) << p.other;
        ASSERT_EQ(a.height(), b.height()) << p.other;
        const size_t levels = p.all_levels ? a.levels.size() : 1;
        if (p.all_levels) {
            ASSERT_EQ(a.levels.size(), b.levels.size()) << p.other;
        }
        for (size_t i = 0; i < levels; ++i) {
            const Difference d = compare(a.levels[i], b.levels[i]);
            if (p.max_mean == 0) {
                EXPECT_EQ(d.max_colour, 0) << p.other << " level " << i;
            } else {
                EXPECT_LE(d.mean_colour, p.max_mean) << p.other << " level " << i;
            }
            if (p.compare_alpha) {
                EXPECT_EQ(d.max_alpha, 0) << p.other << " level " << i;
            }
        }
    }
}

// The BMP suite's reference picture has known corners: red at the top left, black at the bottom
// left (a picture read upside down or mirrored would move them).
TEST(PictureCorpus, ReferencePictureIsUpright) {
    SKIP_WITHOUT_CORPUS();
    for (const char* path : {"bmp/g_pal8.bmp", "bmp/g_pal8topdown.bmp", "bmp/g_pal8rle.bmp"}) {
        const Image im = load(path);
        ASSERT_EQ(im.width(), 127) << path;
        ASSERT_EQ(im.height(), 64) << path;
        auto corner = [&](int x, int y) {
            const uint8_t* p = im.pixels() + (static_cast<size_t>(y) * im.width() + x) * 4;
            return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
        };
        EXPECT_EQ(corner(0, 0), 0xFF0000u) << path;
        EXPECT_EQ(corner(126, 0), 0x99AACCu) << path;
        EXPECT_EQ(corner(0, 63), 0x000000u) << path;
        EXPECT_EQ(corner(126, 63), 0x665566u) << path;
    }
}

}  // namespace
}  // namespace korvane
