// The load parameters of the texture tables applied to decoded pictures: mip chains, filters,
// colour key and alpha format.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/assets/image.h"

namespace korvane {
namespace {

Image picture(int w, int h, const std::vector<uint32_t>& rgba) {
    Image im;
    im.levels.resize(1);
    im.levels[0].width = w;
    im.levels[0].height = h;
    for (uint32_t p : rgba) {
        for (int s : {24, 16, 8, 0}) im.levels[0].rgba.push_back(static_cast<uint8_t>(p >> s));
    }
    return im;
}

uint32_t rgba_at(const ImageLevel& level, int x, int y) {
    const uint8_t* p = &level.rgba[(static_cast<size_t>(y) * level.width + x) * 4];
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

TEST(TextureParams, FullChainLengths) {
    struct Case {
        int w, h, levels;
    };
    const Case cases[] = {{1, 1, 1},    {2, 2, 2},  {2, 1, 2},     {256, 256, 9},
                          {129, 66, 8}, {1, 64, 7}, {640, 480, 10}};
    for (const Case& c : cases) EXPECT_EQ(full_mip_chain_length(c.w, c.h), c.levels) << c.w << "x" << c.h;
}

TEST(TextureParams, LevelCounts) {
    struct Case {
        int mip_levels;
        int w, h;
        size_t want;
    };
    // clang-format off
    const Case cases[] = {
        {0, 8, 4, 4},  // 0 = full chain: 8x4 4x2 2x1 1x1
        {1, 8, 4, 1},  {2, 8, 4, 2}, {4, 8, 4, 4},
        {9, 8, 4, 4},  // never more than the chain
        {4, 1, 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        Image im = picture(c.w, c.h, std::vector<uint32_t>(static_cast<size_t>(c.w) * c.h, 0x808080FF));
        TextureParams p;
        p.mip_levels = c.mip_levels;
        apply_texture_params(im, p);
        ASSERT_EQ(im.levels.size(), c.want) << c.mip_levels << " " << c.w << "x" << c.h;
        int w = c.w, h = c.h;
        for (const ImageLevel& level : im.levels) {
            EXPECT_EQ(level.width, w);
            EXPECT_EQ(level.height, h);
            EXPECT_EQ(level.rgba.size(), static_cast<size_t>(w) * h * 4);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
    }
}

TEST(TextureParams, BoxAndPointFilters) {
    // 4 x 2: the left 2 x 2 square averages to (0 + 4 + 8 + 14) / 4 = 6.5, rounded to 7; the
    // right one is uniform.
    const Image source = picture(4, 2,
                                 {0x00000000, 0x04040404, 0xFF0000FF, 0xFF0000FF,  //
                                  0x08080808, 0x0E0E0E0E, 0xFF0000FF, 0xFF0000FF});
    Image box = source;
    TextureParams linear;
    linear.mip_levels = 2;
    apply_texture_params(box, linear);
    ASSERT_EQ(box.levels.size(), 2u);
    EXPECT_EQ(rgba_at(box.levels[1], 0, 0), 0x07070707u);
    EXPECT_EQ(rgba_at(box.levels[1], 1, 0), 0xFF0000FFu);

    Image point = source;
    TextureParams nearest = linear;
    nearest.linear_filter = false;
    apply_texture_params(point, nearest);
    EXPECT_EQ(rgba_at(point.levels[1], 0, 0), 0x00000000u);  // the top-left pixel of the square
}

TEST(TextureParams, OddSizesAverageWhatIsThere) {
    // 3 x 1 -> 1 x 1: the square under the one pixel is columns 0 and 1.
    Image im = picture(3, 1, {0x10101010, 0x20202020, 0xF0F0F0F0});
    TextureParams p;
    p.mip_levels = 0;
    apply_texture_params(im, p);
    ASSERT_EQ(im.levels.size(), 2u);
    EXPECT_EQ(rgba_at(im.levels[1], 0, 0), 0x18181818u);
}

TEST(TextureParams, FileLevelsAreKeptAndTheRestMade) {
    // A file level that differs from what the filter would make stays as the file has it.
    Image im = picture(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    ImageLevel own;
    own.width = own.height = 2;
    own.rgba.assign(16, 0x40);
    im.levels.push_back(own);
    TextureParams p;
    p.mip_levels = 0;
    apply_texture_params(im, p);
    ASSERT_EQ(im.levels.size(), 3u);
    EXPECT_EQ(rgba_at(im.levels[1], 1, 1), 0x40404040u);
    EXPECT_EQ(rgba_at(im.levels[2], 0, 0), 0x40404040u);  // made from the file's level 1

    // Fewer levels asked than the file holds: the extra ones go.
    p.mip_levels = 1;
    apply_texture_params(im, p);
    EXPECT_EQ(im.levels.size(), 1u);
}

TEST(TextureParams, ColourKeyAndAlphaFormat) {
    const Image source = picture(2, 1, {0xFF00FFFF, 0xFF00FF80});
    Image keyed = source;
    TextureParams p;
    p.color_key = 0xFFFF00FF;  // ARGB: opaque magenta
    apply_texture_params(keyed, p);
    EXPECT_EQ(rgba_at(keyed.levels[0], 0, 0), 0x00000000u);  // becomes transparent black
    EXPECT_EQ(rgba_at(keyed.levels[0], 1, 0), 0xFF00FF80u);  // alpha differs: not the key

    Image opaque = source;
    TextureParams no_alpha;
    no_alpha.has_alpha = false;
    apply_texture_params(opaque, no_alpha);
    EXPECT_EQ(rgba_at(opaque.levels[0], 1, 0), 0xFF00FFFFu);

    // Key 0 means no keying: black stays black.
    Image black = picture(1, 1, {0x00000000});
    apply_texture_params(black, TextureParams{});
    EXPECT_EQ(rgba_at(black.levels[0], 0, 0), 0x00000000u);
}

TEST(TextureParams, LoadTextureFileReportsMissingAndBrokenFiles) {
    Image im;
    DecodeResult r = load_texture_file("/nonexistent/korvane/scope.dds", TextureParams{}, im);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("cannot open"), std::string::npos) << r.reason;
    EXPECT_TRUE(im.levels.empty());

    const std::string path =
        (std::filesystem::temp_directory_path() / "korvane_texture_params_test.bmp").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("BM not really", f);
    std::fclose(f);
    r = load_texture_file(path.c_str(), TextureParams{}, im);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("BMP"), std::string::npos) << r.reason;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace korvane
