// The whole pack: every file the game loads is there, reads back with our readers in the
// flavour the game expects, the block texture names fit the map files, and two runs write the
// same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "game/human/human_tables.h"
#include "pack_fixture.h"
#include "tools/datagen/block_textures.h"

namespace korvane::datagen {
namespace {

// The fixed texture files the game loads into its slots, and the sounds by id.
const char* const FIXED_TEXTURES[] = {
    "scope.dds",
    "model/weapon/psg1.bmp",
    "smoke.dds",
    "mflash.dds",
    "blood.dds",
    "yakkyou.dds",
    "model/weapon/mp5.bmp",
    "model/weapon/glock18.bmp",
    "model/bullet.bmp",
    "model/weapon/m92f.bmp",
    "char.dds",
    "title.dds",
    "model/weapon/grenade.bmp",
    "model/weapon/ak47.bmp",
    "model/weapon/mp5sd.bmp",
    "model/weapon/p90.bmp",
    "model/weapon/m249.bmp",
    "model/weapon/m4.bmp",
    "model/weapon/ump.bmp",
    "model/weapon/mac10.bmp",
    "article/can.bmp",
    "model/weapon/case.bmp",
    "model/weapon/cg.bmp",
    "article/pc.bmp",
    "article/isu.bmp",
    "model/weapon/glock17.bmp",
    "article/dan.bmp",
    "model/weapon/de.bmp",
    "model/weapon/aug.bmp",
    "article/pc_sw.bmp",
};
// Bare names: the tests add "sound/" and ".wav". The order matters to the sound test, which uses
// the same index for its decoded samples and for the name in a failure message.
const char* const SOUNDS[] = {"bang1", "bang2", "bang3", "bang4", "hit1", "hit2", "hit3",
                              "bang",  "hyu",   "ka",    "can",   "cco",  "dan"};

// The length is tested first because the subtraction is unsigned: for a name shorter than the
// ending it would wrap to a huge position.
bool ends_with(const std::string& s, const char* e) {
    std::string t(e);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Builds the wanted list from the game's tables and the lists above, then looks each name up in
// the report. The lookup finds missing files, and the total at the end finds extra ones.
TEST(Pack, WritesEveryFileTheGameLoads) {
    ASSERT_TRUE(pack().ok) << pack().report.error;
    std::set<std::string> written(pack().report.files.begin(), pack().report.files.end());
    // The set drops duplicates, so it is smaller than the list when a name was reported twice.
    EXPECT_EQ(written.size(), pack().report.files.size()) << "a file was written twice";
    std::vector<std::string> wanted;
    for (const char* f : mesh_files) wanted.push_back(f);
    for (const char* f : FIXED_TEXTURES) wanted.push_back(f);
    for (const char* f : human_skins) wanted.push_back(std::string(f).substr(7));  // "./data/"
    for (int i = 1; i <= 4; ++i) wanted.push_back("sky/sky" + std::to_string(i) + ".bmp");
    for (const char* s : SOUNDS) wanted.push_back(std::string("sound/") + s + ".wav");
    for (const BlockTheme& t : block_themes)
        for (const char* n : t.names) wanted.push_back(std::string("tex/") + t.theme + "/" + n + ".bmp");
    for (const std::string& w : wanted) EXPECT_TRUE(written.count(w)) << w;
    // 30 fixed textures, 28 skins, 4 skies, 13 sounds and 120 block textures make 195, which
    // leaves 47 for the meshes.
    EXPECT_EQ(written.size(), 242u);
}

TEST(Pack, EveryPictureReadsBackAtItsSize) {
    ASSERT_TRUE(pack().ok);
    int pictures = 0;
    for (const std::string& f : pack().report.files) {
        bool dds = ends_with(f, ".dds"), bmp = ends_with(f, ".bmp");
        if (!dds && !bmp) continue;
        Bytes b;
        ASSERT_TRUE(read_file(pack().file(f), b)) << f;
        Rgba8 img;
        ASSERT_TRUE(dds ? decode_dds(b, img) : decode_bmp(b, img)) << f;
        ++pictures;
        // 256 x 256 is the default and the lines below override it by name, so a picture of
        // another size needs its own line here.
        int w = 256, h = 256;
        // rfind with position 0 can match at the start alone, which makes it a prefix test. Weapon
        // pictures keep the width of 256 and halve the height.
        if (f.rfind("model/weapon/", 0) == 0) h = 128;
        if (f == "model/bullet.bmp" || f == "yakkyou.dds") w = h = 64;
        if (f == "smoke.dds" || f == "mflash.dds" || f == "blood.dds") w = h = 128;
        if (f == "char.dds" || f == "scope.dds") w = h = 512;
        if (f == "title.dds") {
            w = 512;
            h = 128;
        }
        EXPECT_EQ(img.w, w) << f;
        EXPECT_EQ(img.h, h) << f;
        // Power-of-two sizes for every picture; nothing left in the magenta of a missing recipe.
        EXPECT_EQ(img.w & (img.w - 1), 0) << f;
        // For a positive n, n & (n - 1) clears the lowest set bit and so gives 0 just for powers
        // of two: 128 & 127 is 0, while 96 & 95 is 64.
        EXPECT_EQ(img.h & (img.h - 1), 0) << f;
        size_t magenta = 0;
        for (size_t i = 0; i < img.px.size(); i += 4)
            if (img.px[i] > 240 && img.px[i + 1] < 20 && img.px[i + 2] > 240) ++magenta;
        // px holds four bytes a pixel, so the limit is one pixel in fifty: a 256 x 256 picture has
        // 65536 pixels and must have fewer than 1310 magenta ones. A few pixels of that colour are
        // therefore allowed.
        EXPECT_LT(magenta, img.px.size() / 4 / 50) << f;
    }
    // 28 skins, 17 weapon pictures, 6 object and bullet pictures, 120 block textures, 4 skies,
    // 5 effect sprites, the title and the glyph sheet.
    EXPECT_EQ(pictures, 182);
}

TEST(Pack, EffectPicturesHaveAlphaAndTheScopeAHole) {
    ASSERT_TRUE(pack().ok);
    for (const char* f : {"smoke.dds", "mflash.dds", "blood.dds", "yakkyou.dds", "scope.dds", "title.dds"}) {
        Bytes b;
        ASSERT_TRUE(read_file(pack().file(f), b));
        Rgba8 img;
        ASSERT_TRUE(decode_dds(b, img));
        // Alpha is the last of a pixel's four bytes, and rows follow each other without padding.
        auto alpha = [&](int x, int y) { return img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3]; };
        // The scope is the reverse of the sprites: opaque at the corner and clear in the centre,
        // where they are clear at the corner and solid in the centre. The title is tested at its
        // corner only.
        EXPECT_EQ(alpha(0, 0), std::string(f) == "scope.dds" ? 255 : 0) << f << " corner";
        if (std::string(f) != "title.dds") {
            if (std::string(f) == "scope.dds") {
                EXPECT_EQ(alpha(img.w / 2, img.h / 2), 0) << f << " centre";
            } else {
                EXPECT_GT(alpha(img.w / 2, img.h / 2), 150) << f << " centre";
            }
        }
    }
    // The scope's hole is a circle of 230 pixels on the 640 x 480 screen it is stretched over.
    Bytes b;
    ASSERT_TRUE(read_file(pack().file("scope.dds"), b));
    Rgba8 img;
    ASSERT_TRUE(decode_dds(b, img));
    // Scales a screen position to a picture pixel: on the 512 x 512 scope, screen (500, 240)
    // becomes pixel (400, 256). The two axes scale differently, so a circle on the screen is an
    // ellipse in the picture.
    auto alpha_at_screen = [&](double sx, double sy) {
        int x = static_cast<int>(sx / 640 * img.w), y = static_cast<int>(sy / 480 * img.h);
        return img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3];
    };
    // 180 pixels from the centre lies well inside the radius of 230, and 240 lies just outside it.
    // The gap between the two leaves room for a soft edge.
    EXPECT_LT(alpha_at_screen(320 + 180, 240), 40);
    EXPECT_LT(alpha_at_screen(320, 240 + 180), 40);
    EXPECT_EQ(alpha_at_screen(320 + 240, 240), 255);
    // The 1 is taken off because y = 480 would map to row 512, one past the last row; 479 maps to
    // row 510.
    EXPECT_EQ(alpha_at_screen(320, 240 + 240 - 1), 255);
}

TEST(Pack, GlyphSheetHasTextAndTheHudGlyphs) {
    ASSERT_TRUE(pack().ok);
    Bytes b;
    ASSERT_TRUE(read_file(pack().file("char.dds"), b));
    Rgba8 img;
    ASSERT_TRUE(decode_dds(b, img));
    // Counts the pixels of a glyph's cell that are more than half opaque. The sheet has 16 cells
    // of 32 x 32 in a row, so "A" (65) is column 1 of row 4 and its cell starts at x 32, y 128.
    auto coverage = [&](int code) {
        int cx = (code % 16) * 32, cy = (code / 16) * 32, n = 0;
        for (int y = cy; y < cy + 32; ++y)
            for (int x = cx; x < cx + 32; ++x)
                n += img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3] > 128;
        return n;
    };
    for (int c = 33; c < 127; ++c) EXPECT_GT(coverage(c), 8) << "glyph " << c;
    // The space and the codes 0 and 0xFF must be empty cells, since a stray pixel there would show
    // up wherever they are drawn.
    EXPECT_EQ(coverage(' '), 0);
    EXPECT_EQ(coverage(0), 0);
    EXPECT_EQ(coverage(0xFF), 0);
    const int hud[] = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBD, 0xBE,
                       0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD0, 0xD1, 0xD2};
    for (int c : hud) EXPECT_GT(coverage(c), 20) << std::hex << c;
    // The ammunition panel's bottom row (drawn at y 407) leaves its lower part clear, so it does
    // not cover the status panel drawn from y 425 on.
    for (int c : {0xC3, 0xC4, 0xC5}) {
        int cx = (c % 16) * 32, cy = (c / 16) * 32;
        // Row 18 of a cell drawn at y 407 lands on y 407 + 18 = 425, the first line of the status
        // panel, so rows 18 to 31 must have no alpha at all.
        for (int y = cy + 18; y < cy + 32; ++y)
            for (int x = cx; x < cx + 32; ++x)
                EXPECT_EQ(img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3], 0);
    }
    // "[" opens on the left of its cell and "]" on the right, so the two part as the spread grows.
    auto column_has = [&](int code, int col) {
        int cx = (code % 16) * 32 + col, cy = (code / 16) * 32;
        for (int y = cy; y < cy + 32; ++y)
            if (img.px[(static_cast<size_t>(y) * img.w + cx) * 4 + 3] > 128) return true;
        return false;
    };
    // Columns 3 and 28 mirror each other in a 32-pixel cell (31 - 3 = 28), so each bracket must be
    // solid near its own edge and clear near the other.
    EXPECT_TRUE(column_has(0xBD, 3));
    EXPECT_FALSE(column_has(0xBD, 28));
    EXPECT_TRUE(column_has(0xBE, 28));
    EXPECT_FALSE(column_has(0xBE, 3));
}

TEST(Pack, SoundsArePcm16Mono22050ShortAndAudible) {
    ASSERT_TRUE(pack().ok);
    std::vector<std::vector<int16_t>> all;
    for (const char* s : SOUNDS) {
        Bytes b;
        std::string f = std::string("sound/") + s + ".wav";
        ASSERT_TRUE(read_file(pack().file(f), b)) << f;
        Pcm16 p;
        ASSERT_TRUE(decode_wav(b, p)) << f;
        EXPECT_EQ(p.rate, 22050) << f;
        EXPECT_EQ(p.channels, 1) << f;
        EXPECT_EQ(p.bits, 16) << f;
        // One channel makes samples and frames the same, so the limits of 0.15 and 1.0 seconds
        // mean 3308 to 22050 samples.
        double seconds = p.samples.size() / 22050.0;
        EXPECT_GE(seconds, 0.15) << f;
        EXPECT_LE(seconds, 1.0) << f;
        int peak = 0;
        // The peak is taken as an int, where the magnitude of -32768 fits; it would not fit in 16
        // bits.
        for (int16_t v : p.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 16000) << f;
        EXPECT_LT(peak, 32767) << f << " clips";
        // Starts at once (a shot or a hit has no silence before it) and ends in silence.
        int first = 0;
        while (first < static_cast<int>(p.samples.size()) && std::abs(p.samples[first]) < 1000) ++first;
        // At 22050 samples a second, 220 samples are about 10 ms; "hyu" may take 2205, or 100 ms,
        // to rise. A sound that stays below 1000 throughout leaves first at the sample count and
        // fails too.
        EXPECT_LT(first, std::string(s) == "hyu" ? 2205 : 220) << f;
        EXPECT_LT(std::abs(static_cast<int>(p.samples.back())), 200) << f;
        all.push_back(p.samples);
    }
    // Starting j after i compares each pair once and no sound with itself: 78 pairs for 13 sounds.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_NE(all[i], all[j]) << SOUNDS[i] << " " << SOUNDS[j];
}

TEST(Pack, BlockTextureNamesFitTheMapFilesAndAreDocumented) {
    // If the file cannot be opened the text stays empty, and the search for each reference below
    // fails.
    std::ifstream readme(std::string(KORVANE_SOURCE_DIR) + "/tools/datagen/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    std::set<std::string> themes;
    for (const BlockTheme& t : block_themes) {
        EXPECT_TRUE(themes.insert(t.theme).second) << t.theme;
        std::set<std::string> names;
        for (const char* n : t.names) {
            EXPECT_TRUE(names.insert(n).second) << t.theme << "/" << n;
            std::string ref = std::string("../tex/") + t.theme + "/" + n + ".bmp";
            // "../tex/", the inner slash and ".bmp" take 12 characters, so theme and name together
            // may have at most 18.
            EXPECT_LE(ref.size(), 30u) << ref;  // a map file holds 31 bytes with the terminator
            EXPECT_NE(text.str().find(ref), std::string::npos) << ref << " is not in README.md";
        }
        EXPECT_EQ(names.size(), 10u) << t.theme;
    }
    // Twelve themes of ten names give the 120 block textures that the file and picture totals
    // count on; a new theme changes those totals as well.
    EXPECT_EQ(themes.size(), 12u);
}

TEST(Pack, TwoRunsWriteTheSameBytes) {
    ASSERT_TRUE(pack().ok);
    // The tag must differ from the "pack" of the shared fixture. TempDir empties its folder when
    // it is built, so the same tag in the same process would delete the shared pack.
    TempDir second("again");
    PackReport again;
    ASSERT_TRUE(write_data_pack(second.path, again)) << again.error;
    // Compared as lists, so the second run must also report its files in the same order. The loop
    // can then use one list for both folders.
    ASSERT_EQ(again.files, pack().report.files);
    for (const std::string& f : again.files) {
        Bytes a, b;
        ASSERT_TRUE(read_file(pack().file(f), a));
        ASSERT_TRUE(read_file(second.path + "/data/" + f, b));
        EXPECT_TRUE(a == b) << f << " differs between two runs";
    }
}

}  // namespace
}  // namespace korvane::datagen
