// The 28 human skins, all in the one skin layout (layout.h): soldiers in five colours, heavy
// soldiers, a bald thug, a robot, guards, police, office workers, shirts and robes, a woman,
// civilians and four zombies. Faces are painted with a light from the front: sides darker, the
// back darker still, so the unlit game still reads the shapes.
//
// The recipes, one a skin, are skin_recipes.cpp's table.
//
// Sections, each opening with a "// ---- " line (grep for it):
//   Patterns         the cloth patterns (camouflage, checks, suits, robes, metal, torn)
//   Painting a skin  face, gear, torso and limbs into the skin layout
//   The skin set     the recipes painted under the names of the human table
#include <algorithm>
#include <cmath>

#include "tools/datagen/layout.h"
#include "tools/datagen/skin_recipes.h"
#include "tools/datagen/textures.h"

namespace korvane::datagen {

namespace {

// ---- Patterns ----------------------------------------------------------------------------------

using Recipe = SkinRecipe;

// Indexed by strip column: 0 is the front, 1 and 3 the sides, 2 the back. fill_strip and
// strip_rect both use it, so a detail painted on a column is darkened as much as the cloth beneath
// it.
constexpr float SHADE[4] = {1.0f, 0.8f, 0.68f, 0.8f};
constexpr float SHADE_TOP = 1.1f, SHADE_BOTTOM = 0.6f;

// Works out one pixel of cloth from the base colours a and b. x and y are picture pixels, not
// offsets in a rectangle, so with the same seed the pattern runs on between neighbouring
// rectangles. n is the coarse noise that decides patches and folds, fine a small grain for each
// pixel. Of the recipe only the skin colour is used, for the holes in torn cloth.
Color patterned(const Recipe& r, Pattern p, Color a, Color b, int x, int y, uint32_t seed) {
    float n = fbm_tiled(static_cast<float>(x), static_cast<float>(y), 256, 8, 3, seed);
    float fine = hash01(x, y, seed + 5) * 0.06f - 0.03f;
    Color c = a;
    switch (p) {
        case Pattern::plain:
            c = a;
            break;
        case Pattern::camo: {
            float m = fbm_tiled(static_cast<float>(x), static_cast<float>(y), 256, 16, 3, seed + 11);
            // The tests are ordered, so patches of b win over the brown ones, and the half-blend
            // only shows where neither applies. With n = 0.3 and m = 0.7 the pixel turns brown,
            // though n alone would have given the blend.
            if (n > 0.58f)
                c = b;
            else if (m > 0.6f)
                c = mix(a, Color{0.15f, 0.13f, 0.08f, 1}, 0.6f);
            else if (n < 0.38f)
                c = mix(a, b, 0.45f);
            break;
        }
        case Pattern::snow_camo:
            c = n > 0.6f ? b : (n < 0.36f ? mix(a, b, 0.5f) : a);
            break;
        case Pattern::check:
            // Squares of 6 pixels, chosen by the parity of their column plus row: x = 7, y = 1
            // gives 1 + 0, odd, so a. The first row and column of a square are then pulled halfway
            // to b, which draws thin lines over the a squares.
            c = (((x / 6) + (y / 6)) & 1) ? a : b;
            if ((x % 6 == 0) || (y % 6 == 0)) c = mix(c, b, 0.5f);
            break;
        case Pattern::stripes:
            c = ((x / 4) & 1) ? a : mix(a, b, 0.7f);
            break;
        case Pattern::suit:
            c = mix(a, b, (x % 3 == 0) ? 0.15f : 0.0f);
            break;
        case Pattern::robe:
            // The share of b rises from 0 at n = 0.4 to at most a half at n = 0.9, so folds stay
            // soft: n = 0.65 gives 0.25.
            c = mix(a, b, std::clamp((n - 0.4f) * 2.0f, 0.0f, 1.0f) * 0.5f);
            break;
        case Pattern::metal: {
            c = mix(a, b, n);
            // Plates of 32 x 24 pixels with dark seams on their first row and column. The rivets
            // sit 4 pixels from the seams at each corner, at columns 4 and 28 and rows 4 and 20,
            // so no pixel is both seam and rivet.
            if (y % 24 == 0 || x % 32 == 0) c = scale(c, 0.6f);
            if ((x % 32 == 4 || x % 32 == 28) && (y % 24 == 4 || y % 24 == 20)) c = scale(c, 1.4f);
            break;
        }
        case Pattern::torn: {
            c = a;
            // The second threshold lies above the first, so blood appears only inside a hole: n =
            // 0.64 shows bare skin, n = 0.7 skin mixed half with dark red.
            if (n > 0.62f) c = r.skin;
            if (n > 0.66f) c = mix(r.skin, Color{0.45f, 0.05f, 0.05f, 1}, 0.5f);
            break;
        }
    }
    // The coarse noise also varies the brightness of every pattern, plain included: n = 0.5 leaves
    // the colour as it is, lower values darken it. The clamp is needed because the rivets' 1.4 and
    // the grain can push a channel past 1.
    float k = 0.9f + 0.2f * n;
    return Color{std::clamp(c.r * k + fine, 0.0f, 1.0f), std::clamp(c.g * k + fine, 0.0f, 1.0f),
                 std::clamp(c.b * k + fine, 0.0f, 1.0f), 1};
}

// Overwrites the rectangle pixel by pixel without blending, so it has to come before any detail on
// the same area. The right and bottom edges are exclusive, and fractions are cut off.
void fill(Image& img, const Rect& r, const Recipe& rc, Pattern p, Color a, Color b, float shade,
          uint32_t seed) {
    for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
        for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x)
            img.at(x, y) = scale(patterned(rc, p, a, b, x, y, seed), shade);
}

// Fills the four sides of a box, each with its own shade. With caps false the top and bottom
// rectangles are left untouched.
void fill_strip(Image& img, const BoxUV& uv, const Recipe& rc, Pattern p, Color a, Color b, uint32_t seed,
                bool caps = true) {
    for (int i = 0; i < 4; ++i) fill(img, uv.side[i], rc, p, a, b, SHADE[i], seed);
    if (caps) {
        fill(img, uv.top, rc, p, a, b, SHADE_TOP, seed);
        fill(img, uv.bottom, rc, p, a, b, SHADE_BOTTOM, seed);
    }
}

// ---- Painting a skin ---------------------------------------------------------------------------

// Paints a rectangle in column i of a strip with that column's shade.
void strip_rect(Image& img, const BoxUV& uv, int col, double x0, double y0, double x1, double y1, Color c) {
    // Offsets are in pixels from the column's top left corner. Nothing here clips them to the
    // column, so a caller must stay within its width and height or paint on whatever lies beside
    // it.
    const Rect& r = uv.side[col];
    Color s = scale(c, SHADE[col]);
    // Puts the caller's alpha back after scaling, so the shade changes only the colour and
    // translucent stains keep their strength.
    s.a = c.a;
    img.blend_rect(static_cast<int>(r.x0 + x0), static_cast<int>(r.y0 + y0), static_cast<int>(r.x0 + x1),
                   static_cast<int>(r.y0 + y1), s);
}

// Paints from the bottom layer up: base colour, eyes, nose and mouth, ears, then hair over them.
// For a balaclava the base is the gear colour, and real skin shows only in the eye slit.
void paint_face(Image& img, const Recipe& r) {
    const BoxUV h = skin::head();
    Color skin_c = r.face == Face::balaclava ? r.gear : r.skin;
    if (r.face == Face::robot) {
        fill_strip(img, h, r, Pattern::metal, r.top, r.top2, r.seed + 40);
        strip_rect(img, h, 0, 4, 16, 36, 25, rgb(20, 20, 24));
        strip_rect(img, h, 0, 6, 19, 34, 22, rgb(255, 40, 20));
        strip_rect(img, h, 0, 10, 32, 30, 38, rgb(40, 40, 44));
        for (int c : {1, 3}) strip_rect(img, h, c, 14, 14, 26, 30, rgb(60, 60, 66));
        // A robot stops here, so its hair style has no effect on the head and the metal crown from
        // fill_strip remains.
        return;
    }
    fill_strip(img, h, r, Pattern::plain, skin_c, skin_c, r.seed + 40);
    Color eye_white = rgb(225, 220, 210), pupil = rgb(30, 25, 20), brow = scale(r.hair, 0.8f);
    if (r.face == Face::zombie) {
        eye_white = rgb(200, 190, 120);
        pupil = rgb(120, 20, 10);
    }
    if (r.face == Face::balaclava) {
        // Eye slit showing skin, eyes inside.
        strip_rect(img, h, 0, 5, 15, 35, 25, r.skin);
        brow = scale(r.skin, 0.7f);
    }
    // Eyes, brows, nose, mouth.
    for (int side : {0, 1}) {
        // The eyes are 10 pixels wide and mirror each other in the 40 pixel column: 7 to 17 and 23
        // to 33, each 7 from its edge.
        double ex = side ? 23 : 7;
        strip_rect(img, h, 0, ex, 19, ex + 10, 23, eye_white);
        strip_rect(img, h, 0, ex + 3, 19, ex + 7, 23, pupil);
        if (r.face != Face::balaclava) strip_rect(img, h, 0, ex - 1, 16, ex + 11, 18, brow);
        // Laid over the finished eye at 35 percent, so it darkens white, pupil and brow together
        // into a sunken socket.
        if (r.face == Face::zombie)
            strip_rect(img, h, 0, ex - 1, 17, ex + 11, 25, Color{0.2f, 0.15f, 0.1f, 0.35f});
    }
    if (r.face != Face::balaclava) {
        strip_rect(img, h, 0, 18, 22, 22, 30, scale(skin_c, 0.82f));
        strip_rect(img, h, 0, 17, 29, 23, 31, scale(skin_c, 0.7f));
        Color lips = r.face == Face::female ? rgb(170, 50, 60) : scale(skin_c, 0.62f);
        if (r.face == Face::zombie) lips = rgb(90, 20, 20);
        strip_rect(img, h, 0, 13, 34, 27, 36, lips);
        if (r.face == Face::zombie) {
            strip_rect(img, h, 0, 12, 36, 30, 44, Color{0.45f, 0.03f, 0.03f, 0.7f});
            strip_rect(img, h, 0, 24, 8, 30, 14, Color{0.45f, 0.03f, 0.03f, 0.6f});
        }
        // Ears on the sides.
        for (int c : {1, 3}) strip_rect(img, h, c, 16, 18, 24, 30, scale(skin_c, 0.85f));
    } else {
        for (int c : {1, 3}) strip_rect(img, h, c, 0, 0, 40, 48, Color{0, 0, 0, 0.1f});
    }
    // Hair.
    Color hc = r.hair;
    switch (r.hair_style) {
        case Hair::bald:
            // Uses skin_c rather than the recipe's skin, so the crown matches the rest of the
            // head, even under a balaclava.
            fill(img, h.top, r, Pattern::plain, scale(skin_c, 1.05f), skin_c, SHADE_TOP, r.seed);
            strip_rect(img, h, 0, 0, 0, 40, 3, Color{1, 1, 1, 0.12f});
            break;
        case Hair::scarf:
        case Hair::beret:
        case Hair::short_cut:
        case Hair::messy:
        case Hair::long_hair: {
            Color hcol = r.hair_style == Hair::scarf ? r.gear : (r.hair_style == Hair::beret ? r.gear : hc);
            fill(img, h.top, r, Pattern::plain, hcol, hcol, SHADE_TOP, r.seed + 3);
            // The deepest fringe ends at row 14, which keeps the brows at row 16 and the eyes
            // below them visible.
            double fringe = r.hair_style == Hair::long_hair ? 12 : (r.hair_style == Hair::scarf ? 14 : 8);
            if (r.hair_style == Hair::beret) fringe = 10;
            strip_rect(img, h, 0, 0, 0, 40, fringe, hcol);
            for (int c : {1, 3}) {
                // Picks the part of each side nearest the back of the head: the right end of
                // column 1, the left end of column 3. Hair there reaches row 26 and covers the
                // upper part of the ears, which span rows 18 to 30; a scarf goes down to 48 and
                // hides them.
                double back0 = c == 1 ? 16 : 0, back1 = c == 1 ? 40 : 24;
                strip_rect(img, h, c, 0, 0, 40, fringe + 2, hcol);
                strip_rect(img, h, c, back0, 0, back1, r.hair_style == Hair::scarf ? 48 : 26, hcol);
            }
            // Scarves and long hair cover the whole back of the head; the other styles stop at row
            // 34 and leave the nape in the base colour.
            strip_rect(img, h, 2, 0, 0, 40,
                       r.hair_style == Hair::scarf || r.hair_style == Hair::long_hair ? 48 : 34, hcol);
            if (r.hair_style == Hair::scarf) {
                // The scarf frames the face and covers the chin.
                strip_rect(img, h, 0, 0, 0, 4, 48, hcol);
                strip_rect(img, h, 0, 36, 0, 40, 48, hcol);
                strip_rect(img, h, 0, 0, 38, 40, 48, scale(hcol, 0.9f));
            }
            if (r.hair_style == Hair::messy) {
                // Loose tufts just below the fringe, seeded by the recipe so that a skin comes out
                // alike each time. x is at most 36, so a tuft 3 wide stays inside the 40 pixel
                // column. Those that fall on the back vanish in the hair already there.
                Rng rng(r.seed);
                for (int i = 0; i < 12; ++i) {
                    int col = rng.below(4);
                    double x = static_cast<double>(rng.range(0, 36));
                    strip_rect(img, h, col, x, fringe, x + 3, fringe + 4, hcol);
                }
            }
            if (r.hair_style == Hair::beret) strip_rect(img, h, 0, 22, 2, 30, 8, rgb(200, 170, 40));
            break;
        }
    }
}

void paint_gear(Image& img, const Recipe& r) {
    const BoxUV g = skin::gear();
    // These four styles wear no hat, so unless the skin has a badge or is a robot, the gear box is
    // painted as hair, or as scalp for the bald, with stripes standing in for strands. Scarf and
    // beret keep the gear colour.
    bool hairy = r.hair_style == Hair::long_hair || r.hair_style == Hair::messy ||
                 r.hair_style == Hair::short_cut || r.hair_style == Hair::bald;
    Color c = r.gear;
    Pattern p = r.top_pattern == Pattern::camo || r.top_pattern == Pattern::snow_camo ? r.top_pattern
                                                                                      : Pattern::plain;
    if (r.face == Face::robot) p = Pattern::metal;
    if (hairy && r.face != Face::robot && !r.badge) {
        c = r.hair_style == Hair::bald ? scale(r.skin, 1.0f) : r.hair;
        p = Pattern::stripes;
    }
    fill_strip(img, g, r, p, c, scale(c, 0.8f), r.seed + 60);
    // A badge means a cap: the emblem and a dark band, on the front only. It is tested first
    // because a badged skin may also have a hairy style.
    if (r.badge) {
        strip_rect(img, g, 0, 15, 2, 25, 10, rgb(210, 180, 60));
        strip_rect(img, g, 0, 0, 18, 40, 24, scale(c, 0.5f));
    } else if (!hairy) {
        // A strap and a rim on helmets.
        for (int col = 0; col < 4; ++col) strip_rect(img, g, col, 0, 20, 40, 24, scale(c, 0.6f));
    }
}

void paint_torso(Image& img, const Recipe& r) {
    const BoxUV t = skin::torso();
    fill_strip(img, t, r, r.top_pattern, r.top, r.top2, r.seed + 80);
    // Turns a height on the body into a row of the 80 pixel strip: 1.66 is row 0 and 0.98 row 80.
    // For example 1.22 gives 0.44 / 0.68 * 80, about 51.8, where the tie ends.
    auto row = [](double y) { return (1.66 - y) / 0.68 * 80; };
    // Collar, opening and tie.
    if (r.face != Face::robot) {
        strip_rect(img, t, 0, 24, 0, 40, row(1.60),
                   r.lapels || r.tie ? rgb(235, 235, 230) : scale(r.top, 0.75f));
        if (r.tie) strip_rect(img, t, 0, 30, 1, 34, row(1.22), rgb(140, 20, 30));
        if (r.lapels) {
            // Each step is 2 rows high and moves 0.6 pixels outwards, so the two lapels spread
            // apart from the collar down to row 28.
            for (double k = 0; k < 14; ++k) {
                strip_rect(img, t, 0, 22 - k * 0.6, k * 2, 25 - k * 0.6, k * 2 + 2, scale(r.top, 0.7f));
                strip_rect(img, t, 0, 39 + k * 0.6, k * 2, 42 + k * 0.6, k * 2 + 2, scale(r.top, 0.7f));
            }
            strip_rect(img, t, 0, 31, row(1.30), 33, row(1.29), rgb(20, 20, 20));
        }
        // Comes after the collar and covers it whole, being 2 pixels wider on both sides and about
        // 5 rows deeper.
        if (r.skirt || r.face == Face::female) {
            strip_rect(img, t, 0, 22, 0, 42, row(1.55), r.skin);
        }
    } else {
        strip_rect(img, t, 0, 16, 12, 48, 40, rgb(50, 52, 58));
        strip_rect(img, t, 0, 20, 16, 44, 22, rgb(220, 60, 20));
        strip_rect(img, t, 0, 20, 26, 44, 28, rgb(90, 200, 220));
    }
    if (r.badge) strip_rect(img, t, 0, 44, 14, 52, 22, rgb(215, 185, 70));
    if (r.top_pattern == Pattern::camo || r.top_pattern == Pattern::snow_camo) {
        // Shoulder patch and chest pockets.
        strip_rect(img, t, 0, 8, 14, 22, 26, scale(r.top, 0.8f));
        strip_rect(img, t, 0, 42, 14, 56, 26, scale(r.top, 0.8f));
    }
    // Belt.
    if (r.top_pattern != Pattern::robe) strip_rect(img, t, 0, 0, 76, 64, 80, scale(r.bottom, 0.55f));
    for (int c = 1; c < 4; ++c)
        if (r.top_pattern != Pattern::robe) strip_rect(img, t, c, 0, 76, 64, 80, scale(r.bottom, 0.55f));
    if (r.blood) {
        // The spots may land on any of the four sides. Each takes its draws in the order side, x,
        // y, radius, so an extra draw in the loop would move all later spots.
        Rng rng(r.seed + 7);
        for (int i = 0; i < 6; ++i) {
            const Rect& rr = t.side[rng.below(4)];
            float x =
                static_cast<float>(rng.range(static_cast<float>(rr.x0 + 4), static_cast<float>(rr.x1 - 4)));
            float y =
                static_cast<float>(rng.range(static_cast<float>(rr.y0 + 4), static_cast<float>(rr.y1 - 4)));
            float radius = rng.range(2, 6);
            img.disc(x, y, radius, Color{0.4f, 0.02f, 0.02f, 0.75f});
        }
    }
    // Vest strip: webbing over the vest colour.
    const BoxUV v = skin::vest();
    fill_strip(img, v, r, Pattern::plain, r.vest, scale(r.vest, 0.8f), r.seed + 90);
    // Bands 2 pixels high at rows 8, 18, 28 and 38 run round all four sides. The lighter patch
    // below is painted afterwards, as it covers part of the first band.
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k)
            strip_rect(img, v, c, 0, 8 + k * 10, 64, 10 + k * 10, scale(r.vest, 0.7f));
    }
    strip_rect(img, v, 0, 6, 4, 22, 14, scale(r.vest, 1.15f));
}

void paint_limbs(Image& img, const Recipe& r) {
    Color sleeve = r.top;
    fill_strip(img, skin::upper_arm(), r, r.top_pattern, sleeve, r.top2, r.seed + 100);
    // This rectangle and the trouser one below are written out in pixels instead of coming from
    // skin::, so they do not follow a change in layout.h.
    fill(img, Rect{240, 240, 256, 256}, r, r.top_pattern, sleeve, r.top2, SHADE_TOP, r.seed + 100);
    const BoxUV fa = skin::forearm();
    if (r.short_sleeves) {
        fill_strip(img, fa, r, Pattern::plain, r.skin, r.skin, r.seed + 101, false);
        // Skin painted over the sleeve already filled above, so the cloth ends at row 26 of 40. It
        // must stay after that fill.
        for (int c = 0; c < 4; ++c) strip_rect(img, skin::upper_arm(), c, 0, 26, 16, 40, scale(r.skin, 1.0f));
    } else {
        fill_strip(img, fa, r, r.top_pattern, sleeve, r.top2, r.seed + 102, false);
        for (int c = 0; c < 4; ++c) strip_rect(img, fa, c, 0, 34, 16, 40, scale(sleeve, 0.75f));
    }
    Color hand = r.gloves ? rgb(30, 30, 32) : r.skin;
    if (r.face == Face::robot) hand = rgb(90, 92, 98);
    fill_strip(img, skin::hand(), r, Pattern::plain, hand, hand, r.seed + 103);
    // Legs.
    Color tr = r.bottom;
    fill_strip(img, skin::thigh(), r, r.bottom_pattern, tr, r.bottom2, r.seed + 110, false);
    fill(img, Rect{208, 240, 240, 256}, r, r.bottom_pattern, tr, r.bottom2, 0.9f, r.seed + 110);
    if (r.skirt) {
        fill_strip(img, skin::shin(), r, Pattern::plain, scale(r.skin, 0.95f), r.skin, r.seed + 111, false);
        // The hem: the thigh keeps its cloth down to row 24 and is bare below, meeting the bare
        // shin.
        for (int c = 0; c < 4; ++c) strip_rect(img, skin::thigh(), c, 0, 24, 16, 40, scale(r.skin, 0.95f));
    } else {
        fill_strip(img, skin::shin(), r, r.bottom_pattern, tr, r.bottom2, r.seed + 112, false);
        for (int c = 0; c < 4; ++c) strip_rect(img, skin::shin(), c, 0, 0, 16, 3, Color{0, 0, 0, 0.25f});
    }
    fill_strip(img, skin::pelvis(), r, r.bottom_pattern, tr, r.bottom2, r.seed + 113, false);
    if (r.bottom_pattern != Pattern::robe)
        for (int c = 0; c < 4; ++c) strip_rect(img, skin::pelvis(), c, 0, 0, 40, 4, scale(r.bottom, 0.5f));
    fill_strip(img, skin::boot(), r, Pattern::plain, r.boots, r.boots, r.seed + 114, false);
    for (int c = 0; c < 4; ++c) strip_rect(img, skin::boot(), c, 0, 12, 16, 16, scale(r.boots, 0.6f));
    fill(img, skin::SOLE, r, Pattern::plain, scale(r.boots, 0.5f), r.boots, 1.0f, r.seed);
    fill(img, skin::BOOT_SPARE, r, Pattern::plain, r.boots, r.boots, 1.0f, r.seed);
}

// Builds one 256 x 256 skin; whatever no step covers stays mid grey. All noise comes from the
// recipe's seed plus a different offset for most parts, so equal recipes give equal pictures and
// neighbouring parts do not share one pattern.
Image paint(const Recipe& r) {
    Image img(256, 256, rgb(128, 128, 128));
    paint_torso(img, r);
    paint_limbs(img, r);
    paint_face(img, r);
    paint_gear(img, r);
    // The neck has to match what the head shows at its lower edge: the gear colour under a
    // balaclava, the second metal colour for a robot, otherwise skin.
    Color neck = r.face == Face::balaclava ? r.gear : (r.face == Face::robot ? r.top2 : r.skin);
    fill(img, skin::FLESH, r, Pattern::plain, neck, neck, 0.9f, r.seed);
    fill(img, skin::DARK, r, Pattern::plain, r.dark, r.dark, 1.0f, r.seed);
    // Goggle lens: dark glass with a highlight.
    fill(img, skin::VISOR, r, Pattern::plain, rgb(25, 30, 35), rgb(25, 30, 35), 1.0f, r.seed);
    // Placed by fixed pixels and drawn after the lens, whose fill would otherwise wipe it out.
    img.fill_rect(242, 34, 247, 37, rgb(150, 170, 180));
    return img;
}

}  // namespace

// ---- The skin set ------------------------------------------------------------------------------

std::vector<NamedImage> make_skins() {
    // The result follows the order of human_skins. Recipes are matched by name, so their own order
    // does not matter; a table entry with no recipe adds no picture, and a recipe missing from the
    // table is not painted.
    std::vector<NamedImage> out;
    std::vector<Recipe> rs = skin_recipes();
    for (size_t k = 0; k < human_skins.size(); ++k) {
        // The table names the files; the recipes are kept in the same order.
        std::string file = human_skins[k];
        // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
        // The next line drops four characters unchecked, so each name must end in a dot and three
        // letters: "a/b.bmp" becomes "b".
        std::string stem = file.substr(file.rfind('/') + 1);
        stem = stem.substr(0, stem.size() - 4);
        for (const Recipe& r : rs)
            if (stem == r.name) out.push_back({"model/" + stem + ".bmp", paint(r)});
    }
    return out;
}

}  // namespace korvane::datagen
