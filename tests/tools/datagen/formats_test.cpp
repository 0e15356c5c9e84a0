// The writers' own round trips, and the readers' refusal of what the writers never write.
#include "tools/datagen/formats.h"

#include <gtest/gtest.h>

#include "tools/datagen/mesh.h"

namespace korvane::datagen {
namespace {

// Each channel follows its own formula, so swapped channels, rows or columns show up in a
// comparison. Pixel (3, 2) gets 120, 140, 65 and alpha 54.
Image pattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) = rgb(x * 40 % 256, y * 70 % 256, (x + y) * 13 % 256, (x * y * 9) % 256);
    return img;
}

TEST(Bmp, RoundTripKeepsPixelsAndOrderOfRowsWithPadding) {
    // Rows of 3, 6, 9, 15 and 768 bytes need 1, 2, 3, 1 and 0 bytes of padding, so every possible
    // padding length occurs.
    for (int w : {1, 2, 3, 5, 256}) {
        Image img = pattern(w, 3);
        Bytes b = encode_bmp(img);
        // A 54-byte header, then three rows rounded up to a multiple of 4: for w = 5 a row of 15
        // bytes takes 16, and the file 54 + 48 = 102.
        EXPECT_EQ(b.size(), 54u + ((w * 3 + 3) / 4 * 4) * 3u) << w;
        Rgba8 back;
        ASSERT_TRUE(decode_bmp(b, back)) << w;
        ASSERT_EQ(back.w, w);
        ASSERT_EQ(back.h, 3);
        std::vector<uint8_t> px = img.rgba8();
        for (size_t i = 0; i < px.size(); i += 4) {
            EXPECT_EQ(back.px[i], px[i]);
            EXPECT_EQ(back.px[i + 1], px[i + 1]);
            EXPECT_EQ(back.px[i + 2], px[i + 2]);
            EXPECT_EQ(back.px[i + 3], 255);  // no alpha in a 24-bit picture
        }
    }
    // The bottom row comes first in the file: pixel (0, 2) is stored at offset 54.
    Image img(1, 3, rgb(0, 0, 0));
    // Only the bottom pixel is coloured, so finding its blue, green and red at 54 to 56 proves the
    // row order and the channel order together.
    img.at(0, 2) = rgb(10, 20, 30);
    Bytes b = encode_bmp(img);
    EXPECT_EQ(b[54], 30);
    EXPECT_EQ(b[55], 20);
    EXPECT_EQ(b[56], 10);
}

TEST(Bmp, RefusesTruncatedAndOtherFlavours) {
    Bytes good = encode_bmp(pattern(4, 4));
    Rgba8 out;
    Bytes shortened(good.begin(), good.end() - 1);
    EXPECT_FALSE(decode_bmp(shortened, out));
    Bytes bits = good;
    // Byte 28 is the low byte of the header's bits-per-pixel field; the pixel data stays that of a
    // 24-bit picture.
    bits[28] = 32;
    EXPECT_FALSE(decode_bmp(bits, out));
    Bytes magic = good;
    magic[0] = 'X';
    EXPECT_FALSE(decode_bmp(magic, out));
    EXPECT_FALSE(decode_bmp(Bytes{}, out));
}

TEST(Dds, RoundTripKeepsAlpha) {
    Image img = pattern(8, 4);
    Bytes b = encode_dds(img);
    // 4 bytes of magic and a 124-byte header come before the pixels, which take 4 bytes each with
    // no row padding.
    EXPECT_EQ(b.size(), 128u + 8 * 4 * 4);
    Rgba8 back;
    ASSERT_TRUE(decode_dds(b, back));
    EXPECT_EQ(back.px, img.rgba8());
    // Stored as B, G, R, A bytes: the little-endian A8R8G8B8 word.
    EXPECT_EQ(b[128], back.px[2]);
    EXPECT_EQ(b[131], back.px[3]);
    Bytes cut(b.begin(), b.end() - 4);
    EXPECT_FALSE(decode_dds(cut, back));
}

TEST(Wav, RoundTripIsPcm16Mono22050) {
    std::vector<float> s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f};
    Bytes b = encode_wav(s);
    EXPECT_EQ(b.size(), 44u + s.size() * 2);
    Pcm16 p;
    ASSERT_TRUE(decode_wav(b, p));
    EXPECT_EQ(p.rate, 22050);
    EXPECT_EQ(p.channels, 1);
    EXPECT_EQ(p.bits, 16);
    // Samples are scaled by 32767 and rounded: 0.5 gives 16383.5, stored as 16384. Input beyond -1
    // to 1 is clamped, so 2.0 becomes 32767 and -3.0 becomes -32767; -32768 is not produced here.
    const std::vector<int16_t> want = {0, 16384, -16384, 32767, -32767, 32767, -32767};
    EXPECT_EQ(p.samples, want);
    // Two bytes are one whole sample, so the data is still evenly divided but shorter than the
    // header says.
    Bytes cut(b.begin(), b.end() - 2);
    EXPECT_FALSE(decode_wav(cut, p));
}

TEST(XFile, RoundTripOfABox) {
    Mesh m;
    BoxSpec s;
    s.size = {1, 2, 3};
    // The shift of 0.5 puts the box at x from 0 to 1, while z runs from -1.5 to 1.5; the bounds
    // checked after the round trip come from this.
    add_box(m, TexSpace{64, 64}, s, solid_uv(Rect{0, 0, 64, 64}), translate({0.5, 0, 0}));
    ASSERT_EQ(m.tris.size(), 12u);
    XMesh x = to_xmesh(m);
    std::string text = write_x(x, "box");
    EXPECT_EQ(text.compare(0, 16, "xof 0303txt 0032"), 0);
    XMesh back;
    std::string why;
    ASSERT_TRUE(read_x(text, back, &why)) << why;
    EXPECT_EQ(back.positions.size(), x.positions.size());
    EXPECT_EQ(back.faces, x.faces);
    EXPECT_EQ(back.uvs, x.uvs);
    EXPECT_EQ(back.materials, 1);
    EXPECT_EQ(back.face_materials.size(), 12u);
    Mesh again = from_xmesh(back);
    EXPECT_NEAR(again.min().x, 0.0, 1e-6);
    EXPECT_NEAR(again.max().z, 1.5, 1e-6);
    // Every face points out of the box: the normal of each face points away from its centre.
    for (const Tri& t : again.tris) {
        // Only the sign of the dot product below counts, so the normal is left unnormalised.
        // Reversed winding would flip it and fail the check.
        V3 n = cross(t.v[1].p - t.v[0].p, t.v[2].p - t.v[0].p);
        V3 mid = (t.v[0].p + t.v[1].p + t.v[2].p) * (1.0 / 3.0);
        EXPECT_GT(dot(n, mid - V3{0.5, 1, 0}), 0);
    }
}

TEST(XFile, RefusesBrokenFiles) {
    Mesh m;
    add_box(m, TexSpace{}, BoxSpec{}, solid_uv(Rect{0, 0, 1, 1}), Xform{});
    std::string text = write_x(to_xmesh(m), "box");
    XMesh out;
    struct Case {
        std::string what, from, to;
    };
    // Each case breaks one thing in a valid file. Twelve triangles have at most 36 corners, so
    // index 99 can't exist.
    const Case cases[] = {
        {"index out of range", "3;0,1,2;", "3;0,1,99;"},
        {"not triangles", "3;0,1,2;", "4;0,1,2,3;"},
        {"binary header", "txt", "bin"},
        {"unclosed", "\n}\n", "\n"},
    };
    for (const Case& c : cases) {
        std::string broken = text;
        // The closing brace is searched from the end so that the last block is the one left open;
        // the other cases change the first match.
        size_t at = c.from == "\n}\n" ? broken.rfind(c.from) : broken.find(c.from);
        // Without a match the replace below would throw, so a change in the writer's layout is
        // reported here by case name.
        ASSERT_NE(at, std::string::npos) << c.what;
        broken.replace(at, c.from.size(), c.to);
        EXPECT_FALSE(read_x(broken, out)) << c.what;
    }
    EXPECT_FALSE(read_x("", out));
}

TEST(Noise, TilesSeamlessly) {
    // The value at x and at x + size is the same, so pictures tile.
    for (int x = 0; x < 256; x += 37)
        for (int y = 0; y < 256; y += 41) {
            // The steps 37 and 41 give 7 positions each way, 49 points spread over the tile, each
            // compared with its copy one full period along x and then along y.
            EXPECT_FLOAT_EQ(fbm_tiled(x, y, 256, 8, 4, 7), fbm_tiled(x + 256.0f, y, 256, 8, 4, 7));
            EXPECT_FLOAT_EQ(fbm_tiled(x, y, 256, 8, 4, 7), fbm_tiled(x, y + 256.0f, 256, 8, 4, 7));
        }
}

}  // namespace
}  // namespace korvane::datagen
