// The pictures: PNG and BMP bytes that other readers accept, and previews that show what the
// mission places where it places it.
#include <gtest/gtest.h>
#include <zlib.h>

#include "tools/mapc/mapc.h"

namespace korvane::mapc {
namespace {

// PNG stores its numbers high byte first, so bytes 00 00 00 0D read as 13. The caller must leave
// four bytes from `at`, as nothing here checks the range.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
// The mirror of be32 for BMP, which stores the low byte first: 36 00 00 00 reads as 54.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Each channel follows a different rule, so a swapped channel, row or column changes the bytes.
// Pixel (12, 6) is (84, 30, 18). At the sizes used here no value passes 255 and wraps.
Image gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(x + y);
        }
    return img;
}

TEST(Pictures, PngChunksCarryTheRowsAndTheirChecksums) {
    // Width and height differ, so exchanging them shows. A row is 13 * 3 = 39 bytes, or 40 with
    // its leading filter byte.
    const Image img = gradient(13, 7);
    const std::vector<uint8_t> png = png_bytes(img);
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), sig, 8), 0);
    size_t at = 8;
    std::vector<uint8_t> idat;
    std::vector<std::string> order;
    // Twelve bytes is the smallest chunk: length, type and checksum with no data between them.
    while (at + 12 <= png.size()) {
        const uint32_t len = be32(png, at);
        const std::string type(png.begin() + static_cast<long>(at + 4),
                               png.begin() + static_cast<long>(at + 8));
        order.push_back(type);
        // The checksum covers the type and the data but not the length field, hence a start at `at
        // + 4` and `len + 4` bytes.
        const uLong crc = crc32(0L, png.data() + at + 4, len + 4);
        EXPECT_EQ(be32(png, at + 8 + len), static_cast<uint32_t>(crc)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(be32(png, at + 8), 13u);
            EXPECT_EQ(be32(png, at + 12), 7u);
            // Eight bits a channel and colour type 2, which is plain RGB without palette or alpha.
            EXPECT_EQ(png[at + 16], 8);
            EXPECT_EQ(png[at + 17], 2);
        }
        if (type == "IDAT")
            idat.insert(idat.end(), png.begin() + static_cast<long>(at + 8),
                        png.begin() + static_cast<long>(at + 8 + len));
        at += 12 + len;
    }
    // The loop also stops with 1 to 11 bytes left over, so this is what rules out a tail after
    // IEND.
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    std::vector<uint8_t> raw(7 * (13 * 3 + 1));
    uLongf size = static_cast<uLongf>(raw.size());
    // The buffer has exactly the expected 280 bytes. Longer data makes uncompress fail, and
    // shorter data shows in `size`, which it sets to the length written.
    ASSERT_EQ(uncompress(raw.data(), &size, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    ASSERT_EQ(size, raw.size());
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(raw[static_cast<size_t>(y) * 40], 0);  // no filter
        EXPECT_EQ(
            std::memcmp(&raw[static_cast<size_t>(y) * 40 + 1], &img.rgb[static_cast<size_t>(y) * 39], 39), 0)
            << y;
    }
}

TEST(Pictures, BmpRowsRunBottomUpInBgrPaddedToFourBytes) {
    const Image img = gradient(5, 3);
    const std::vector<uint8_t> bmp = bmp_bytes(img);
    const size_t row = 16;  // 15 bytes padded
    // The headers take 14 + 40 = 54 bytes, and three padded rows add 48, so the file has 102.
    ASSERT_EQ(bmp.size(), 54 + row * 3);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    EXPECT_EQ(le32(bmp, 10), 54u);
    EXPECT_EQ(le32(bmp, 18), 5u);
    // The height is stored positive, which in a BMP means that the rows run bottom up.
    EXPECT_EQ(le32(bmp, 22), 3u);
    EXPECT_EQ(bmp[28], 24);
    // The first stored row is the picture's last; blue first.
    const uint8_t* last = &img.rgb[2 * 15];
    // Pixel (0, 2) is red 0, green 10, blue 2, so the file must hold 2, 10, 0 here.
    EXPECT_EQ(bmp[54], last[2]);
    EXPECT_EQ(bmp[55], last[1]);
    EXPECT_EQ(bmp[56], last[0]);
}

TEST(Pictures, PreviewShowsBlocksByHeightAndHumansByTeam) {
    CompiledMap map;
    Report r;
    ASSERT_TRUE(compile_map(Json::parse(R"({"textures": ["a.bmp"], "blocks": [
        {"box": [-100, -10, -100, 100, 0, 100], "tex": 0},
        {"box": [40, 0, 40, 80, 40, 80], "tex": 0}]})"),
                            map, r));
    CompiledMission m;
    ASSERT_TRUE(compile_mission(Json::parse(R"({"points": [
        {"human": "player", "player": true, "at": [-50, 0, -50], "type": 9, "team": 0},
        {"human": "enemy", "at": [-50, 0, 50], "type": 2, "team": 1}]})"),
                                m, r));
    PreviewOptions o;
    o.size = 208;  // 1 pixel a map unit, with the margin of 8 on each side... near enough
    const Image img = render_preview(map, &m, o);
    ASSERT_GT(img.width, 100);
    // Repeats the preview's projection: x grows to the right and z upward, so z is subtracted from
    // 100. With s = 192 / 200 = 0.96, the tower's (60, 60) falls on pixel (161, 46).
    auto pixel = [&](float x, float z) {
        const float s = (static_cast<float>(o.size) - 16) / 200.0f;
        const int px = static_cast<int>(8 + (x + 100) * s), py = static_cast<int>(8 + (100 - z) * s);
        const uint8_t* p = &img.rgb[(static_cast<size_t>(py) * img.width + px) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Both humans are sampled two units south of their points, so their marks must reach that far.
    const auto floor = pixel(0, 0), tower = pixel(60, 60), player = pixel(-50, -52), enemy = pixel(-50, 48);
    EXPECT_GT(tower[0] + tower[1] + tower[2], floor[0] + floor[1] + floor[2] + 100);  // higher is lighter
    EXPECT_GT(player[2], player[0] + 80);                                             // team 0 blue
    EXPECT_GT(enemy[0], enemy[2] + 80);                                               // team 1 red
}

}  // namespace
}  // namespace korvane::mapc
