// Weapon pictures (one shared layout, layout.h), the small objects' pictures, and the bullet.
#include <algorithm>
#include <cmath>

#include "tools/datagen/layout.h"
#include "tools/datagen/textures.h"

namespace korvane::datagen {

namespace {

// Paints a rect with cloudy noise from `seed` plus a fine per-pixel grain from `seed + 1`. The
// bounds are half-open, so rects that share an edge do not overlap. Pixels are overwritten as
// opaque, so drawn details must come after this call.
void noisy(Image& img, const Rect& r, Color c, float amount, uint32_t seed, int cells = 16,
           float shade = 1.0f) {
    for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
        for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
            float n = fbm_tiled(static_cast<float>(x), static_cast<float>(y), 256, cells, 3, seed);
            float f = hash01(x, y, seed + 1);
            // Both terms centre on 0.5, so the average stays near `shade`. With amount 0.12, n =
            // 0.75 and f = 0.5, the factor is 1 + 0.12 * 0.25 * 2 = 1.06.
            float k = shade * (1.0f + amount * (n - 0.5f) * 2.0f + amount * 0.4f * (f - 0.5f));
            img.at(x, y) = Color{c.r * k, c.g * k, c.b * k, 1};
        }
}

// Wood: grain running along u.
void wood(Image& img, const Rect& r, Color c, uint32_t seed, float shade = 1.0f) {
    for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
        for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
            // Sampling x slowly and y quickly stretches the noise into streaks along u.
            float n = fbm_tiled(static_cast<float>(x) * 0.25f, static_cast<float>(y) * 3.0f, 256, 8, 3, seed);
            // The sine alone gives a band about every 4.8 rows (2 pi / 1.3); the noise shifts its
            // phase so the bands waver. The brightness factor then runs from 0.8 to 1.1 times
            // `shade`.
            float g = 0.5f + 0.5f * std::sin(y * 1.3f + n * 9.0f);
            float k = shade * (0.8f + 0.3f * g);
            img.at(x, y) = Color{c.r * k, c.g * k, c.b * k, 1};
        }
}

// Lighter top edge and darker bottom edge, so flat faces read as bevelled.
void edges(Image& img, const Rect& r, float light = 1.25f, float dark = 0.6f) {
    for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
        Color& a = img.at(x, static_cast<int>(r.y0));
        a = scale(a, light);
        // y1 is exclusive, so the last painted row is y1 - 1.
        Color& b = img.at(x, static_cast<int>(r.y1) - 1);
        b = scale(b, dark);
    }
}

// One weapon's paint scheme. `name` becomes the file name and also selects the extra steps in
// make_weapon_textures; `seed` is a base to which weapon_picture adds 0 to 13 for its various
// regions.
struct GunColors {
    const char* name;
    Color metal, furniture, grip, mag;
    bool wooden = false;
    bool label = true;
    uint32_t seed = 1;
};

// Fills each region with noise or wood first, then draws details over it, because the fills
// overwrite what is there. Many details use bare pixel numbers, so a rect moved in layout.h needs
// the matching numbers moved here too.
Image weapon_picture(const GunColors& g) {
    Image img(256, 128, g.metal);
    noisy(img, gun::METAL_SIDE, g.metal, 0.12f, g.seed);
    // Light from above is painted in through `shade`: 1.2 for the top, 0.65 for the bottom and
    // 0.85 for the ends, against 1.0 for the side.
    noisy(img, gun::METAL_TOP, g.metal, 0.1f, g.seed + 1, 16, 1.2f);
    noisy(img, gun::METAL_BOTTOM, g.metal, 0.1f, g.seed + 2, 16, 0.65f);
    noisy(img, gun::METAL_END, g.metal, 0.1f, g.seed + 3, 16, 0.85f);
    edges(img, gun::METAL_SIDE);
    // Machined lines and pins on the receiver side.
    for (int x : {20, 52, 90})
        img.line(static_cast<float>(x), 2, static_cast<float>(x), 30, Color{0, 0, 0, 0.35f}, 1.0f);
    for (int x : {12, 70, 110}) img.disc(static_cast<float>(x), 22, 1.6f, scale(g.metal, 1.6f));
    img.line(0, 16, 128, 16, Color{1, 1, 1, 0.08f}, 1.0f);
    for (int x = 0; x < 64; ++x)
        for (int y = 32; y < 48; ++y) {
            // Half a sine wave across 16 rows makes the flat strip look round: row 32 gets 0.75
            // and row 40 gets 1.2, before the further 0.9.
            float k = 0.75f + 0.45f * std::sin((y - 32) / 16.0f * 3.14159f);
            img.at(x, y) = scale(g.metal, k * 0.9f);
        }
    img.fill_rect(64, 32, 80, 48, scale(g.metal, 0.6f));
    // A near-black disc centred in the 16-pixel square just filled, so it reads as a hole with a
    // metal rim.
    img.disc(72, 40, 4.5f, rgb(5, 5, 5));
    noisy(img, gun::BRIGHT, mix(g.metal, rgb(200, 200, 205), 0.6f), 0.08f, g.seed + 4, 16, 1.1f);
    // Both branches fill the same four rects with the same seed offsets, 5 to 8, and similar top,
    // bottom and end shades; the non-wood branch adds darker blocks along the side.
    if (g.wooden) {
        wood(img, gun::FURN_SIDE, g.furniture, g.seed + 5);
        wood(img, gun::FURN_TOP, g.furniture, g.seed + 6, 1.15f);
        wood(img, gun::FURN_BOTTOM, g.furniture, g.seed + 7, 0.7f);
        wood(img, gun::FURN_END, g.furniture, g.seed + 8, 0.85f);
    } else {
        noisy(img, gun::FURN_SIDE, g.furniture, 0.08f, g.seed + 5, 32);
        noisy(img, gun::FURN_TOP, g.furniture, 0.08f, g.seed + 6, 32, 1.18f);
        noisy(img, gun::FURN_BOTTOM, g.furniture, 0.08f, g.seed + 7, 32, 0.68f);
        noisy(img, gun::FURN_END, g.furniture, 0.08f, g.seed + 8, 32, 0.85f);
        for (int x = 8; x < 128; x += 16) img.fill_rect(x, 60, x + 8, 64, scale(g.furniture, 0.75f));
    }
    edges(img, gun::FURN_SIDE);
    // Grip: stippled, with a darker back strap.
    noisy(img, gun::GRIP, g.grip, 0.1f, g.seed + 9, 32);
    // y advances by 3, so y / 3 changes parity on each row and staggers the dots: row 82 is
    // shifted by one pixel, row 85 is not. Blending at 0.35 darkens the noise without hiding it.
    for (int y = 82; y < 110; y += 3)
        for (int x = 2; x < 62; x += 3) img.blend(x + (y / 3) % 2, y, Color{0, 0, 0, 0.35f});
    img.fill_rect(0, 80, 6, 112, scale(g.grip, 0.6f));
    // Magazine with ribs and a base plate.
    noisy(img, gun::MAG, g.mag, 0.1f, g.seed + 10, 16);
    // The ribs stop at row 106, where the base plate begins.
    for (int x = 70; x < 126; x += 10) img.fill_rect(x, 84, x + 3, 106, scale(g.mag, 0.75f));
    img.fill_rect(64, 106, 128, 112, scale(g.mag, 0.55f));
    // Sights, scope body, port with a glimpse of brass, lens.
    noisy(img, gun::SIGHT, rgb(20, 20, 22), 0.1f, g.seed + 11);
    img.fill_rect(142, 84, 146, 92, rgb(240, 240, 240));
    noisy(img, gun::SCOPE, rgb(28, 30, 32), 0.12f, g.seed + 12);
    for (int x = 176; x < 256; x += 20) img.fill_rect(x, 80, x + 2, 112, rgb(14, 14, 16));
    img.fill_rect(224, 32, 256, 48, rgb(12, 12, 12));
    img.fill_rect(232, 37, 250, 43, rgb(170, 130, 50));
    for (int y = 32; y < 48; ++y)
        for (int x = 192; x < 224; ++x) {
            // Dividing by the half width 16 and half height 8 makes d = 1 an ellipse touching the
            // sides of this 32 by 16 area. The colour darkens from the centre outwards: at x =
            // 200, y = 40, d is 0.5, halfway between the two blues.
            float dx = (x - 208) / 16.0f, dy = (y - 40) / 8.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            img.at(x, y) = d < 1 ? mix(rgb(60, 110, 140), rgb(10, 20, 30), d) : rgb(20, 20, 20);
        }
    // Stamped label strip.
    noisy(img, gun::LABEL, g.metal, 0.1f, g.seed + 13);
    // Blocks four pixels wide, seven apart, stand in for lettering. Without a label the strip
    // stays plain metal.
    if (g.label)
        for (int x = 10; x < 120; x += 7) img.fill_rect(x, 118, x + 4, 122, scale(g.metal, 1.5f));
    return img;
}

// pc.bmp: dark and pale casings, screens, tower fronts, keyboard; `lit` is pc_sw.bmp, whose
// screens show a bright console.
Image pc_picture(bool lit) {
    // Noise seeds are constants and do not depend on `lit`, so the two pictures differ just in the
    // screens and the power lights.
    Image img(256, 256, rgb(60, 60, 60));
    const Color dark = rgb(54, 56, 60), pale = rgb(196, 190, 170);
    // The dark casing comes in three brightnesses side by side, and the pale casing repeats the
    // scheme in the row below.
    noisy(img, Rect{0, 0, 64, 64}, dark, 0.06f, 11, 16, 0.82f);
    noisy(img, Rect{64, 0, 128, 64}, dark, 0.06f, 12, 16, 1.0f);
    noisy(img, Rect{128, 0, 192, 64}, dark, 0.06f, 13, 16, 1.12f);
    noisy(img, Rect{0, 64, 64, 128}, pale, 0.05f, 14, 16, 0.82f);
    noisy(img, Rect{64, 64, 128, 128}, pale, 0.05f, 15, 16, 1.0f);
    noisy(img, Rect{128, 64, 192, 128}, pale, 0.05f, 16, 16, 1.1f);
    noisy(img, Rect{192, 64, 256, 128}, dark, 0.06f, 17, 16, 0.7f);
    noisy(img, Rect{192, 128, 256, 192}, pale, 0.05f, 18, 16, 0.7f);
    for (int y = 72; y < 120; y += 6) img.fill_rect(200, y, 248, y + 2, scale(pale, 0.5f));  // vents
    for (int y = 8; y < 56; y += 6) img.fill_rect(200, y + 64, 248, y + 66, scale(dark, 0.5f));
    for (int y = 8; y < 56; y += 6) img.fill_rect(136, y, 184, y + 2, scale(dark, 0.8f));
    // Screens.
    auto screen = [&](Rect r, bool flat) {
        for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
            for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
                // Position relative to the screen's centre, from -0.5 up to just under 0.5, so the
                // same drawing code fits both screen sizes.
                float fx = static_cast<float>((x - r.x0) / (r.x1 - r.x0)) - 0.5f,
                      fy = static_cast<float>((y - r.y0) / (r.y1 - r.y0)) - 0.5f;
                // Darkens towards the corners, where fx * fx + fy * fy nears 0.5: a flat screen
                // keeps 0.85 of its brightness there, a curved one 0.3.
                float vig = 1.0f - (fx * fx + fy * fy) * (flat ? 0.3f : 1.4f);
                Color c = lit ? rgb(40, 90, 200) : rgb(20, 44, 36);
                // Unlit text: one row in five is written on, in runs three pixels long that the
                // hash switches on or off. The limit on fx leaves a right margin.
                if (!lit && (y % 5 == 1) && hash01(x / 3, y / 5, 3) > 0.45f && fx < 0.3f)
                    c = rgb(60, 200, 110);
                if (lit) {
                    // The text ends at fx = 0.1 and the red block starts at 0.15, so they never
                    // overlap.
                    if (y % 6 == 2 && fx > -0.4f && fx < 0.1f && hash01(x / 4, y / 6, 9) > 0.3f)
                        c = rgb(230, 235, 255);
                    if (fx > 0.15f && fx < 0.42f && fy > -0.3f && fy < 0.25f) c = rgb(220, 60, 40);
                }
                img.at(x, y) = scale(c, vig);
            }
    };
    screen(Rect{0, 128, 96, 200}, false);
    screen(Rect{192, 0, 256, 48}, true);
    // Tower fronts: drive bays and a power button.
    for (int k = 0; k < 2; ++k) {
        // k = 0 is the dark tower and k = 1 the pale one, in adjoining columns 48 pixels wide.
        Rect r = k == 0 ? Rect{96, 128, 144, 224} : Rect{144, 128, 192, 224};
        Color c = k == 0 ? dark : pale;
        noisy(img, r, c, 0.05f, 20 + k, 16, 1.0f);
        for (int b = 0; b < 3; ++b)
            img.fill_rect(static_cast<int>(r.x0) + 6, 136 + b * 12, static_cast<int>(r.x1) - 6, 144 + b * 12,
                          scale(c, 0.7f));
        img.disc(static_cast<float>(r.x0 + 24), 200, 3, lit ? rgb(80, 255, 80) : rgb(40, 120, 40));
    }
    // Keyboard.
    noisy(img, Rect{0, 200, 96, 232}, rgb(70, 70, 74), 0.05f, 30);
    // Keys are 5 pixels wide at a pitch of 6, so one pixel of the base shows between them. This
    // gives 5 rows of 15, the last row ending at the keyboard's lower edge, 232.
    for (int y = 203; y < 230; y += 6)
        for (int x = 3; x < 93; x += 6) img.fill_rect(x, y, x + 5, y + 5, rgb(150, 150, 156));
    noisy(img, Rect{192, 48, 256, 64}, dark, 0.06f, 31);
    return img;
}

Image can_picture() {
    // A red soda can: 12 segments around (u), top rows rim, bottom rows base; caps at (0,192).
    Image img(256, 256, rgb(190, 30, 30));
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            // Position within the current segment, 0 to 1; a segment is 256 / 12, about 21.3
            // pixels. The sine below makes it 0.8 bright at its joints and 1.1 in the middle.
            float seg = std::fmod(x / (256.0f / 12), 1.0f);
            float k = 0.8f + 0.3f * std::sin(seg * 3.14159f);
            Color c = rgb(200, 30, 35);
            // Later tests override earlier ones: white band over red, red wave over the band, then
            // metal for the rim and base rows.
            if (y > 60 && y < 120) c = rgb(235, 235, 235);
            if (y > 74 && y < 106 && std::sin(x * 0.1f) > 0.2f) c = rgb(200, 30, 35);
            if (y < 12 || y > 180) c = rgb(190, 190, 196);
            img.at(x, y) = scale(c, k);
        }
    for (int y = 192; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // x % 64 repeats the cap four times along the bottom strip, each centred in its own
            // 64-pixel square.
            float dx = (x % 64 - 32) / 32.0f, dy = (y - 224) / 32.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // The rim colour also fills the corners outside the circle, so no other colour can
            // bleed in at the cap's edge.
            img.at(x, y) = d > 0.85f ? rgb(150, 150, 156) : rgb(200, 200, 206);
            if (dx > -0.3f && dx < 0.3f && dy > 0.1f && dy < 0.5f) img.at(x, y) = rgb(90, 90, 96);
        }
    return img;
}

Image chair_picture() {
    Image img(256, 256, rgb(40, 40, 44));
    // The same blue cloth twice, at full brightness on the left and 0.7 on the right; the thin
    // lines drawn next cross the left tile alone.
    noisy(img, Rect{0, 0, 128, 128}, rgb(40, 60, 110), 0.12f, 40, 32, 1.0f);
    noisy(img, Rect{128, 0, 256, 128}, rgb(40, 60, 110), 0.12f, 41, 32, 0.7f);
    for (int y = 0; y < 128; y += 8) img.fill_rect(0, y, 128, y + 1, rgb(30, 44, 80));
    noisy(img, Rect{0, 192, 64, 256}, rgb(150, 152, 158), 0.1f, 42);
    noisy(img, Rect{64, 192, 128, 256}, rgb(34, 34, 36), 0.1f, 43);
    return img;
}

Image box_picture() {
    // Cardboard: four sides in a strip over the upper half, top and bottom below.
    Image img(256, 256, rgb(170, 130, 80));
    // Fixed lighting by side: the first is brightest, the third darkest, and the two between them
    // match. The tape is scaled by the same value so that it sits in the same light.
    const float shade[4] = {1.0f, 0.82f, 0.7f, 0.82f};
    for (int s = 0; s < 4; ++s) {
        Rect r{s * 64.0, 0, s * 64.0 + 64, 128};
        noisy(img, r, rgb(176, 136, 86), 0.08f, 50 + s, 32, shade[s]);
        img.fill_rect(s * 64, 0, s * 64 + 64, 6, scale(rgb(200, 190, 160), shade[s]));  // tape over the top
        img.fill_rect(s * 64 + 28, 0, s * 64 + 36, 40, scale(rgb(200, 190, 160), shade[s]));
        // Two opposite sides carry the printed frame and its two lines of mock text; the other two
        // stay plain.
        if (s == 0 || s == 2) {
            img.frame(s * 64 + 14, 70, s * 64 + 50, 100, Color{0.15f, 0.1f, 0.05f, 0.7f});
            img.line(static_cast<float>(s * 64 + 20), 78, static_cast<float>(s * 64 + 44), 78,
                     Color{0.15f, 0.1f, 0.05f, 0.7f}, 2);
            img.line(static_cast<float>(s * 64 + 20), 86, static_cast<float>(s * 64 + 38), 86,
                     Color{0.15f, 0.1f, 0.05f, 0.7f}, 2);
        }
    }
    noisy(img, Rect{0, 128, 128, 256}, rgb(180, 140, 90), 0.08f, 60, 32, 1.1f);
    // The tape is 8 rows high and centred on row 192, the middle of this face, where the next line
    // draws the seam between the flaps.
    img.fill_rect(0, 188, 128, 196, rgb(210, 200, 170));
    img.line(0, 192, 128, 192, Color{0.3f, 0.2f, 0.1f, 0.6f}, 1);
    noisy(img, Rect{128, 128, 256, 256}, rgb(150, 115, 70), 0.08f, 61, 32, 0.7f);
    return img;
}

Image bullet_picture() {
    // A hot tracer: white core, yellow to orange towards the tail (v runs nose to tail).
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Dividing by 63, not 64, makes the last row reach t = 1 exactly. x plays no part, so
            // each row is a single colour.
            float t = y / 63.0f;
            img.at(x, y) = mix(rgb(255, 255, 220), rgb(255, 150, 40), t);
        }
    return img;
}

}  // namespace

std::vector<NamedImage> make_weapon_textures() {
    const Color black = rgb(40, 40, 43), poly = rgb(46, 46, 48), dark_grey = rgb(64, 66, 70);
    // Values follow the field order of GunColors: name, metal, furniture, grip, mag, wooden,
    // label, seed. A new row needs its own seed if its noise is not to repeat another's.
    const std::vector<GunColors> guns = {
        {"psg1", black, rgb(36, 36, 38), rgb(30, 30, 32), black, false, true, 201},
        {"mp5", black, rgb(34, 34, 36), rgb(30, 30, 32), black, false, true, 202},
        {"glock18", rgb(48, 48, 50), poly, poly, poly, false, true, 203},
        {"m92f", rgb(150, 152, 156), rgb(30, 30, 32), rgb(30, 30, 32), rgb(60, 60, 64), false, true, 204},
        {"grenade", rgb(130, 132, 120), rgb(70, 82, 52), rgb(70, 82, 52), rgb(70, 82, 52), false, false, 205},
        {"ak47", rgb(52, 52, 56), rgb(150, 80, 40), rgb(140, 74, 36), rgb(60, 58, 56), true, true, 206},
        {"mp5sd", black, rgb(34, 34, 36), rgb(30, 30, 32), black, false, true, 207},
        {"p90", black, rgb(50, 52, 50), rgb(40, 40, 42), rgb(120, 110, 80), false, true, 208},
        {"m249", rgb(50, 50, 52), rgb(40, 40, 42), rgb(36, 36, 38), rgb(86, 90, 66), false, true, 209},
        {"m4", rgb(44, 44, 46), rgb(40, 40, 42), rgb(36, 36, 38), rgb(70, 72, 74), false, true, 210},
        {"ump", dark_grey, rgb(44, 44, 46), rgb(40, 40, 42), rgb(44, 44, 46), false, true, 211},
        {"mac10", rgb(72, 74, 78), rgb(60, 62, 66), rgb(40, 40, 42), rgb(60, 62, 66), false, true, 212},
        {"case", rgb(130, 132, 138), rgb(150, 152, 158), rgb(40, 40, 42), rgb(120, 120, 126), false, false,
         213},
        {"cg", rgb(60, 62, 72), rgb(60, 62, 72), rgb(120, 66, 34), rgb(60, 62, 72), false, true, 214},
        {"glock17", rgb(48, 48, 50), rgb(150, 130, 96), rgb(150, 130, 96), poly, false, true, 215},
        {"de", rgb(185, 186, 190), rgb(170, 172, 176), rgb(30, 30, 32), rgb(170, 172, 176), false, true, 216},
        {"aug", rgb(40, 40, 42), rgb(80, 92, 64), rgb(74, 86, 60), rgb(150, 160, 150), false, true, 217},
    };
    std::vector<NamedImage> out;
    for (const GunColors& g : guns) {
        Image img = weapon_picture(g);
        // wood() overwrites the whole grip rect, replacing the stippling weapon_picture put there.
        // The name is wrapped in std::string because == on two char pointers would compare
        // addresses.
        if (std::string(g.name) == "cg") wood(img, gun::GRIP, g.grip, 99);
        // Drawn after weapon_picture so that the ribs, two rows thick at rows 52, 59, 66 and 73,
        // lie over the finished furniture noise.
        if (std::string(g.name) == "case") {
            // An aluminium case: ribs along the sides.
            for (int y = 52; y < 80; y += 7) img.fill_rect(0, y, 128, y + 2, rgb(110, 112, 118));
        }
        // Renaming a table row changes the output path, and for "cg" and "case" it would also
        // switch off the special steps above.
        out.push_back({std::string("model/weapon/") + g.name + ".bmp", img});
    }
    return out;
}

std::vector<NamedImage> make_object_textures() {
    std::vector<NamedImage> out;
    out.push_back({"article/can.bmp", can_picture()});
    // The same function makes both states, so an edit to the casing reaches both files.
    out.push_back({"article/pc.bmp", pc_picture(false)});
    out.push_back({"article/pc_sw.bmp", pc_picture(true)});
    out.push_back({"article/isu.bmp", chair_picture()});
    out.push_back({"article/dan.bmp", box_picture()});
    out.push_back({"model/bullet.bmp", bullet_picture()});
    return out;
}

}  // namespace korvane::datagen
