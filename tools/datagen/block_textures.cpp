// Recipes of the block textures: a handful of tiling patterns (plaster, concrete, brick, tiles,
// planks, metal, corrugated sheet, ground) painted in each theme's palette.
//
// Sections, each opening with a "// ---- " line (grep for it):
//   Patterns  the painters: ground, plaster, concrete, bricks, tiles, planks, metal, sheet,
//             crates, windows, stripes, grass, sand, road lines, containers
//   Recipes   each theme's ten textures as calls of the painters (the long table)
//   The pack  one texture by theme and name, and the whole set
#include "tools/datagen/block_textures.h"

#include <cmath>
#include <functional>
#include <string>

#include "tools/datagen/textures.h"

namespace korvane::datagen {

namespace {

// ---- Patterns ----------------------------------------------------------------------------------

constexpr int S = 256;
const float PI = 3.14159265f;

// The painters treat the result as a fraction: they mix colours by it or compare it with cutoffs
// such as 0.6. Wood grain calls fbm_tiled directly instead, because it stretches one axis.
float fbm(int x, int y, int cells, uint32_t seed, int oct = 4) {
    return fbm_tiled(static_cast<float>(x), static_cast<float>(y), S, cells, oct, seed);
}

// Scales the brightness by k and makes the result opaque, whatever alpha c had. Nothing is clamped
// here, so a channel of 0.9 times 1.3 becomes 1.17.
Color vary(Color c, float k) {
    return Color{c.r * k, c.g * k, c.b * k, 1};
}

// Fine grain plus a large-scale cloud, the base of most surfaces.
void ground(Image& img, Color a, Color b, uint32_t seed, int cells = 4, float grain = 0.12f) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float n = fbm(x, y, cells, seed);
            float g = hash01(x, y, seed + 3);
            // Stretches the middle of the noise over the whole blend: 0.3 and below gives pure a,
            // 0.5 an even mix, 0.7 and above pure b. Without it the two colours would rarely show
            // unmixed.
            Color c = mix(a, b, std::clamp((n - 0.3f) * 2.5f, 0.0f, 1.0f));
            // The grain is centred on 1, so it does not shift the average brightness. With grain
            // 0.12 and a hash between 0 and 1 the factor runs from 0.94 to 1.06.
            img.at(x, y) = vary(c, 1.0f + grain * (g - 0.5f));
        }
}

void plaster(Image& img, Color c, uint32_t seed) {
    ground(img, c, vary(c, 0.86f), seed, 4, 0.06f);
}

// Overwrites the whole picture through ground, then adds 60 dark specks and, on request, the
// seams. Recipes that add markings of their own do so after this call.
void concrete(Image& img, Color c, uint32_t seed, bool seams) {
    ground(img, c, vary(c, 0.8f), seed, 8, 0.16f);
    Rng rng(seed);
    for (int i = 0; i < 60; ++i) {
        int x = rng.below(S), y = rng.below(S);
        // Takes the speck from the base colour c, not from the pixel already there, so two specks
        // on the same spot are no darker than one.
        img.wrap(x, y) = vary(c, 0.6f);
    }
    // Seams are drawn at row 0, row 128 and column 0 but not at the far edges, because the next
    // repeat of the tile brings its own. Repeated, they outline slabs 256 wide and 128 high. Where
    // lines cross both factors apply: the corner pixel ends at 0.7 times 0.7, or 0.49.
    if (seams) {
        for (int x = 0; x < S; ++x) {
            img.at(x, 0) = vary(img.at(x, 0), 0.7f);
            img.at(x, 128) = vary(img.at(x, 128), 0.8f);
        }
        for (int y = 0; y < S; ++y) img.at(0, y) = vary(img.at(0, y), 0.7f);
    }
}

void bricks(Image& img, Color brick, Color mortar, uint32_t seed, int bw = 64, int bh = 32,
            float spread = 0.18f) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            int row = y / bh;
            // Odd rows are shifted by half a brick. The remainder in the next line gives a brick
            // cut by the right edge the same number, and so the same shade, as its other half on
            // the left: with bw 64 in row 1, x 240 gives xs 272 and column 0, as does x 0 with xs
            // 32. This needs a width that divides 256; the recipes use 64 and 128.
            int xs = x + ((row & 1) ? bw / 2 : 0);
            int col = (xs / bw) % (S / bw);
            int lx = xs % bw, ly = y % bh;
            float n = fbm(x, y, 16, seed, 3);
            // Mortar is taken only from the left and top of each cell. The next brick supplies the
            // other two sides, so a joint is 3 pixels wide and not 6.
            if (lx < 3 || ly < 3) {
                img.at(x, y) = vary(mortar, 0.9f + 0.2f * n);
            } else {
                // One shade per brick, from 1 - spread to 1 + spread: the default 0.18 gives 0.82
                // to 1.18.
                float k = 1.0f + spread * (hash01(col, row, seed) - 0.5f) * 2.0f;
                // Darkens the two pixels next to the mortar at the left and top, and more weakly
                // the last two rows, which makes the brick look rounded. With bh 32 those rows are
                // 30 and 31.
                float edge = (lx < 5 || ly < 5) ? 0.85f : (ly > bh - 3 ? 0.9f : 1.0f);
                img.at(x, y) = vary(brick, k * edge * (0.85f + 0.3f * n));
            }
        }
}

// A negative red in `alt` means there is no second colour. Any real colour there turns the tiles
// into a checkerboard, which matches across the picture's edges only when an even number of tiles
// fits in 256, as with the sizes 32, 64 and 128.
void tiles(Image& img, Color tile, Color grout, int size, uint32_t seed, Color alt = Color{-1, 0, 0, 0}) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            int tx = x / size, ty = y / size, lx = x % size, ly = y % size;
            float n = fbm(x, y, 16, seed, 2);
            if (lx < 2 || ly < 2) {
                img.at(x, y) = vary(grout, 0.9f + 0.2f * n);
                continue;
            }
            Color c = (alt.r >= 0 && ((tx + ty) & 1)) ? alt : tile;
            float k = 0.95f + 0.1f * hash01(tx, ty, seed) + 0.06f * (n - 0.5f);
            // The first line of tile beside the grout, at the left and top, is lightened like a
            // bevel catching light.
            if (lx == 2 || ly == 2) k *= 1.1f;
            img.at(x, y) = vary(c, k);
        }
}

// Paints boards running across the picture when `horizontal` is set, otherwise down it. `gaps`
// controls both the dark joints and the nail heads, so floors that pass false get plain boards
// told apart by their shade and grain.
void planks(Image& img, Color wood, int width, uint32_t seed, bool horizontal, bool gaps = true) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // From here on a is the position across the boards and b the position along them, so
            // the shading below needs no second version for the other direction.
            int a = horizontal ? y : x, b = horizontal ? x : y;
            int plank = a / width, la = a % width;
            // The position across the boards is multiplied by four and the one along them is not,
            // so the noise changes four times as fast across as along and is drawn out into grain.
            // Adding the plank number to the seed gives each board a pattern of its own.
            float n = fbm_tiled(static_cast<float>(horizontal ? b : a) * (horizontal ? 1.0f : 4.0f),
                                static_cast<float>(horizontal ? a * 4 : b), S * (horizontal ? 1 : 4), 8, 3,
                                seed + plank);
            // A wave across the board makes the grain lines, the noise bends them, and plank * 7
            // shifts the wave so that neighbouring boards do not line up. The result lies between
            // 0 and 1.
            float grain = 0.5f + 0.5f * std::sin((la + plank * 7) * 0.9f + n * 10.0f);
            float k = 0.82f + 0.22f * grain + 0.2f * (hash01(plank, 0, seed) - 0.5f);
            if (gaps && la < 2) k *= 0.45f;
            // Nail heads where planks cross the joists.
            int lb = (b + plank * 37) % 128;
            // A nail is 2 by 2 pixels in the middle of the board and repeats every 128 pixels
            // along it. The shift of 37 per board staggers them: board 0 has nails from 10 and
            // 138, board 1 from 101 and 229.
            if (gaps && (lb == 10 || lb == 11) && (la == width / 2 || la == width / 2 + 1)) k *= 0.5f;
            img.at(x, y) = vary(wood, k);
        }
}

// Lays a grained surface and then changes it in place with grooves, studs and rivets. A panel of
// 256 gives one plate for the whole picture, 128 gives four.
void metal_plate(Image& img, Color c, uint32_t seed, int panel = 128, bool diamond = false) {
    ground(img, c, vary(c, 0.85f), seed, 8, 0.08f);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            int lx = x % panel, ly = y % panel;
            // A reference, so the factors below multiply on the same pixel. Where the dark line of
            // one groove meets the light line of another, 0.55 times 1.25 leaves about 0.69.
            Color& p = img.at(x, y);
            if (lx == 0 || ly == 0) p = vary(p, 0.55f);
            if (lx == 1 || ly == 1) p = vary(p, 1.25f);
            if (diamond) {
                // Every other band of 16 rows is shifted by 8 pixels, which staggers the studs.
                // Each stud is a small diamond around (8, 8) in its cell, dark in its right part
                // and bright elsewhere, so it seems to stand out.
                int dx = (x + (y / 16 % 2) * 8) % 16, dy = y % 16;
                if (std::abs(dx - 8) + std::abs(dy - 8) < 3) p = vary(p, dx > 8 ? 0.75f : 1.3f);
            }
            // Rivets are single pixels 8 in from the left and right side of a panel, every 32
            // rows. A panel of 128 has them in columns 8 and 120, at rows 16, 48, 80 and 112.
            bool rivet = (lx == 8 || lx == panel - 8) && (ly % 32 == 16);
            if (rivet) p = vary(p, 1.5f);
        }
}

void corrugated(Image& img, Color c, uint32_t seed, int pitch = 16, bool rust = false) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // One full wave per `pitch` pixels, ridge then valley. With pitch 32 the brightest
            // column is 8, at about 1.07, and the darkest is 24, at about 0.63, before the noise
            // is added.
            float w = std::sin(2 * PI * x / pitch);
            float n = fbm(x, y, 8, seed);
            Color base = c;
            // The mix starts from zero at the cutoff, so rust fades in without a hard edge: noise
            // of 0.7 gives a quarter rust, 0.8 a half.
            if (rust && n > 0.6f) base = mix(c, Color{0.45f, 0.25f, 0.12f, 1}, (n - 0.6f) * 2.5f);
            img.at(x, y) = vary(base, 0.85f + 0.22f * w + 0.1f * (n - 0.5f));
        }
}

// Shades a border inward from the rectangle's edge; x1 and y1 lie just outside it. It multiplies
// the colours already there, so the surface must be painted first. With light above dark the panel
// looks raised; recipes pass the two the other way round to make it look sunken.
void frame_panel(Image& img, int x0, int y0, int x1, int y1, float light, float dark, int width = 3) {
    for (int k = 0; k < width; ++k) {
        // Each ring starts one pixel further in, which cuts the corners at a slant. A corner pixel
        // is in both this loop and the next one and takes both factors: 1.2 twice gives 1.44 at
        // the top left.
        for (int x = x0 + k; x < x1 - k; ++x) {
            img.wrap(x, y0 + k) = vary(img.wrap(x, y0 + k), light);
            img.wrap(x, y1 - 1 - k) = vary(img.wrap(x, y1 - 1 - k), dark);
        }
        for (int y = y0 + k; y < y1 - k; ++y) {
            img.wrap(x0 + k, y) = vary(img.wrap(x0 + k, y), light);
            img.wrap(x1 - 1 - k, y) = vary(img.wrap(x1 - 1 - k, y), dark);
        }
    }
}

void crate(Image& img, Color wood, uint32_t seed) {
    planks(img, wood, 32, seed, true);
    // The frame and the brace come from a second picture of upright boards, since planks always
    // fills a whole picture. The boards are 28 wide like the frame, so the left side of the frame
    // is exactly one board.
    Image board(S, S);
    planks(board, vary(wood, 1.1f), 28, seed + 9, false, false);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            bool edge = x < 28 || x >= S - 28 || y < 28 || y >= S - 28;
            // The brace follows the diagonal where x equals y, from top left to bottom right, and
            // is cut off where the frame begins. The limit of 20 makes it 39 pixels wide along a
            // row.
            float d = std::abs(static_cast<float>(x - y));
            bool brace = d < 20 && !edge;
            if (edge || brace) img.at(x, y) = board.at(x, y);
            // On the brace only d of 19 passes, as `brace` already requires d below 20. That
            // leaves a dark line one pixel wide along each side.
            if ((edge && (x == 28 || y == 28 || x == S - 29 || y == S - 29)) ||
                (brace && std::abs(d - 20) < 1.5f))
                img.at(x, y) = vary(img.at(x, y), 0.5f);
        }
    // One nail head in each corner, centred at 14, the middle of the 28-pixel frame.
    for (int cx : {14, S - 14})
        for (int cy : {14, S - 14})
            img.disc(static_cast<float>(cx), static_cast<float>(cy), 3, rgb(60, 60, 60));
}

void window(Image& img, Color frame, Color glass, uint32_t seed, int panes = 2) {
    int pw = S / panes;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            int lx = x % pw, ly = y % pw;
            // Each pane brings 10 pixels of frame on every side, so two neighbours form a bar of
            // 20. The same happens across the picture's edge when the texture repeats.
            bool bar = lx < 10 || ly < 10 || lx >= pw - 10 || ly >= pw - 10;
            if (bar) {
                img.at(x, y) = vary(frame, 0.9f + 0.1f * hash01(x, y, seed));
            } else {
                float t = static_cast<float>(ly) / pw;
                float streak = std::sin((lx + ly) * 0.05f) * 0.5f + 0.5f;
                // The glass goes from light at the top to dark at the bottom, with slanting
                // streaks over it. The weights 0.8 and 0.2 add up to 1, so the mix stays between
                // the two shades.
                img.at(x, y) = mix(vary(glass, 1.25f), vary(glass, 0.7f), t * 0.8f + streak * 0.2f);
            }
        }
    // Shades each column of panes over the full height, last, because it multiplies the frame
    // colour painted above.
    for (int k = 0; k < panes; ++k) frame_panel(img, k * pw, 0, k * pw + pw, S, 1.2f, 0.6f, 2);
}

void stripes(Image& img, Color a, Color b, int width) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Diagonal bands, since x + y is constant along a slant. A pair of bands has to divide
            // 256 to carry on across the edges; the recipes' width of 32 gives a pair of 64. The
            // noise seed below is fixed, so the recipes using this ignore their own seed.
            bool on = ((x + y) / width) % 2 == 0;
            float n = hash01(x, y, 77);
            img.at(x, y) = vary(on ? a : b, 0.92f + 0.12f * n);
        }
}

void grass(Image& img, uint32_t seed) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float n = fbm(x, y, 8, seed), g = hash01(x, y, seed + 1);
            Color c = mix(rgb(62, 92, 40), rgb(96, 120, 52), n);
            img.at(x, y) = vary(c, 0.75f + 0.5f * g);
        }
}

void sand(Image& img, Color c, uint32_t seed, bool ripples) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float n = fbm(x, y, 4, seed), g = hash01(x, y, seed + 1);
            // Eight ripples fit the height exactly, so the wave itself meets at the top and
            // bottom. The noise shifts it by up to 40/256, about a sixth of a wave, which bends
            // the ripples.
            float r = ripples ? 0.05f * std::sin(2 * PI * (y * 8 + n * 40) / S) : 0.0f;
            img.at(x, y) = vary(c, 0.9f + 0.15f * n + 0.08f * g + r);
        }
}

// Covers rows y0 up to but not including y1. The mix of 0.85 lets a little of the floor show
// through the paint, and dashes are 32 pixels on and 32 off.
void lines_across(Image& img, int y0, int y1, Color c, bool dashed) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < S; ++x)
            if (!dashed || (x / 32) % 2 == 0) img.at(x, y) = mix(img.at(x, y), c, 0.85f);
}

// A shipping container's side: corrugated sheet in its colour inside a heavy frame.
void container(Image& img, Color c, uint32_t seed) {
    // Has to come first: corrugated overwrites every pixel, while frame_panel only shades what is
    // there.
    corrugated(img, c, seed, 24, true);
    frame_panel(img, 0, 0, S, S, 1.2f, 0.5f, 8);
}

// ---- Recipes -----------------------------------------------------------------------------------

// How one texture is painted: into a fresh 256 x 256 picture, from the seed of its place in the
// pack.
using Paint = void (*)(Image& img, uint32_t seed);

// make runs over exactly this many entries in each table, as ThemeRecipes holds a pointer without
// a length. The static_assert after each table stops the build if a recipe is added or dropped.
constexpr int RECIPES_PER_THEME = 10;

// `name` is what make compares, so it has to match the name in block_themes letter for letter.
// `paint` is a plain function pointer, so a recipe's lambda cannot capture anything.
struct Recipe {
    const char* name;
    Paint paint;
};

constexpr Recipe office_recipes[] = {
    {"wall", [](Image& img, uint32_t seed) { plaster(img, rgb(206, 200, 186), seed); }},
    {"panel",
     [](Image& img, uint32_t seed) {
         plaster(img, rgb(206, 200, 186), seed);
         // planks fills a whole picture, so the wood goes into one of its own and only rows 128
         // and below are copied over the plaster. Painting it straight into img would wipe out the
         // upper half.
         Image wood(S, S);
         planks(wood, rgb(120, 84, 52), 32, seed, false, true);
         for (int y = 128; y < S; ++y)
             for (int x = 0; x < S; ++x) img.at(x, y) = wood.at(x, y);
         for (int x = 0; x < S; ++x) img.at(x, 128) = img.at(x, 129) = rgb(80, 56, 34);
     }},
    {"carpet",
     [](Image& img, uint32_t seed) { ground(img, rgb(70, 80, 100), rgb(60, 66, 86), seed, 16, 0.3f); }},
    {"ceiling",
     [](Image& img, uint32_t seed) {
         tiles(img, rgb(222, 220, 212), rgb(160, 160, 156), 128, seed);
         Rng rng(seed);
         for (int i = 0; i < 900; ++i) {
             // The two declarations run in order, so x takes the first random number and y the
             // second. Drawing both as arguments of one call would leave that order to the
             // compiler, and the picture could differ between builds.
             int x = rng.below(S), y = rng.below(S);
             img.wrap(x, y) = rgb(170, 168, 160);
         }
     }},
    {"lino",
     [](Image& img, uint32_t seed) {
         tiles(img, rgb(170, 168, 156), rgb(140, 138, 128), 64, seed, rgb(130, 130, 124));
     }},
    {"wood", [](Image& img, uint32_t seed) { planks(img, rgb(140, 96, 58), 64, seed, true, false); }},
    {"window", [](Image& img, uint32_t seed) { window(img, rgb(90, 94, 100), rgb(110, 140, 170), seed); }},
    {"concrete", [](Image& img, uint32_t seed) { concrete(img, rgb(150, 150, 146), seed, true); }},
    {"steel", [](Image& img, uint32_t seed) { metal_plate(img, rgb(140, 144, 150), seed, 256); }},
    {"tiles",
     [](Image& img, uint32_t seed) { tiles(img, rgb(230, 230, 226), rgb(180, 180, 176), 32, seed); }},
};
static_assert(std::size(office_recipes) == RECIPES_PER_THEME);

constexpr Recipe snow_recipes[] = {
    {"snow",
     [](Image& img, uint32_t seed) { ground(img, rgb(236, 240, 246), rgb(206, 214, 226), seed, 4, 0.05f); }},
    {"track",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(214, 218, 226), rgb(170, 174, 180), seed, 8, 0.1f);
         for (int y = 0; y < S; ++y)
             for (int x : {70, 186})
                 for (int dx = -14; dx <= 14; ++dx) {
                     // The factor depends on the row only, between 0.80 and 0.90 with a period of
                     // about 8 rows, which leaves tread marks across both tracks. Each track is 29
                     // pixels wide, 14 either side of its centre.
                     float k = 0.85f + 0.05f * std::sin(y * 0.8f);
                     img.wrap(x + dx, y) = vary(img.wrap(x + dx, y), k);
                 }
     }},
    {"rock",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(110, 112, 118), rgb(70, 72, 78), seed, 8, 0.2f);
         // Snow lies where a second noise, with a seed of its own, passes 0.62, so the drifts do
         // not follow the pattern of the rock beneath.
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x)
                 if (fbm(x, y, 4, seed + 5) > 0.62f)
                     img.at(x, y) = mix(img.at(x, y), rgb(235, 238, 244), 0.8f);
     }},
    {"planks", [](Image& img, uint32_t seed) { planks(img, rgb(110, 84, 60), 42, seed, true); }},
    {"roof", [](Image& img, uint32_t seed) { corrugated(img, rgb(120, 128, 120), seed, 32, true); }},
    {"concrete", [](Image& img, uint32_t seed) { concrete(img, rgb(160, 164, 168), seed, true); }},
    {"metal", [](Image& img, uint32_t seed) { metal_plate(img, rgb(96, 110, 96), seed, 128); }},
    {"fence",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(200, 206, 214), rgb(170, 176, 186), seed, 4, 0.05f);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 // Adding S keeps the second value from going negative. In C++ the remainder of a
                 // negative number is negative or zero, so it would pass the test b < 2 and fill
                 // everything below the diagonal with wire.
                 int a = (x + y) % 32, b = (x - y + S) % 32;
                 if (a < 2 || b < 2) img.at(x, y) = rgb(70, 74, 80);
             }
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < 10; ++x) img.at(x, y) = rgb(60, 64, 70);
     }},
    {"crate", [](Image& img, uint32_t seed) { crate(img, rgb(130, 116, 80), seed); }},
    {"window", [](Image& img, uint32_t seed) { window(img, rgb(110, 84, 60), rgb(150, 170, 190), seed, 2); }},
};
static_assert(std::size(snow_recipes) == RECIPES_PER_THEME);

constexpr Recipe desert_recipes[] = {
    {"sand", [](Image& img, uint32_t seed) { sand(img, rgb(206, 176, 124), seed, true); }},
    {"street",
     [](Image& img, uint32_t seed) {
         sand(img, rgb(180, 156, 116), seed, false);
         Rng rng(seed);
         for (int i = 0; i < 40; ++i) {
             float x = static_cast<float>(rng.below(S)), y = static_cast<float>(rng.below(S));
             float r = rng.range(2, 5);
             // Each stone draws its place and its radius from the same generator, so changing the
             // count only adds or removes stones at the end of the sequence.
             img.disc(x, y, r, Color{0.45f, 0.38f, 0.3f, 0.6f});
         }
     }},
    {"adobe", [](Image& img, uint32_t seed) { plaster(img, rgb(214, 190, 150), seed); }},
    {"adobe_red", [](Image& img, uint32_t seed) { plaster(img, rgb(186, 120, 86), seed); }},
    {"mudbrick",
     [](Image& img, uint32_t seed) {
         bricks(img, rgb(176, 140, 96), rgb(150, 120, 84), seed, 64, 32, 0.12f);
     }},
    {"stone", [](Image& img,
                 uint32_t seed) { bricks(img, rgb(190, 176, 150), rgb(120, 110, 96), seed, 128, 64, 0.1f); }},
    {"wood", [](Image& img, uint32_t seed) { planks(img, rgb(120, 86, 56), 32, seed, false); }},
    {"roof", [](Image& img, uint32_t seed) { concrete(img, rgb(196, 178, 146), seed, false); }},
    {"awning", [](Image& img, uint32_t) { stripes(img, rgb(190, 60, 40), rgb(230, 220, 200), 32); }},
    {"tiles",
     [](Image& img, uint32_t seed) {
         tiles(img, rgb(60, 110, 150), rgb(220, 210, 190), 32, seed, rgb(220, 210, 180));
     }},
};
static_assert(std::size(desert_recipes) == RECIPES_PER_THEME);

constexpr Recipe base_recipes[] = {
    {"concrete", [](Image& img, uint32_t seed) { concrete(img, rgb(146, 146, 138), seed, true); }},
    {"asphalt",
     [](Image& img, uint32_t seed) { ground(img, rgb(64, 64, 66), rgb(50, 50, 52), seed, 16, 0.35f); }},
    {"hangar", [](Image& img, uint32_t seed) { corrugated(img, rgb(110, 120, 104), seed, 32, false); }},
    {"floorplate", [](Image& img, uint32_t seed) { metal_plate(img, rgb(120, 122, 124), seed, 128, true); }},
    {"crate", [](Image& img, uint32_t seed) { crate(img, rgb(96, 110, 70), seed); }},
    {"console",
     [](Image& img, uint32_t seed) {
         // Panels of 128 make four plates, and the loops below put a screen and a row of buttons
         // on each, 16 pixels in from its corner.
         metal_plate(img, rgb(80, 86, 90), seed, 128);
         Rng rng(seed);
         for (int py = 0; py < 2; ++py)
             for (int px = 0; px < 2; ++px) {
                 int x0 = px * 128 + 16, y0 = py * 128 + 16;
                 img.fill_rect(x0, y0, x0 + 96, y0 + 56, rgb(20, 40, 30));
                 // Six text lines of uneven length, 8 rows apart. They start 6 pixels in and are
                 // shorter than 80, so they end within the screen's 96.
                 for (int l = 0; l < 6; ++l)
                     img.fill_rect(x0 + 6, y0 + 6 + l * 8, x0 + 6 + rng.below(80), y0 + 9 + l * 8,
                                   rgb(70, 200, 110));
                 for (int b = 0; b < 8; ++b)
                     img.fill_rect(x0 + b * 12, y0 + 70, x0 + b * 12 + 8, y0 + 78,
                                   b % 3 == 0 ? rgb(200, 50, 40)
                                              : (b % 3 == 1 ? rgb(220, 200, 60) : rgb(60, 160, 220)));
             }
     }},
    {"lino", [](Image& img, uint32_t seed) { tiles(img, rgb(120, 130, 120), rgb(100, 108, 100), 64, seed); }},
    {"brick",
     [](Image& img, uint32_t seed) {
         bricks(img, rgb(150, 150, 144), rgb(110, 110, 106), seed, 64, 32, 0.08f);
     }},
    {"hazard", [](Image& img, uint32_t) { stripes(img, rgb(220, 180, 30), rgb(30, 30, 30), 32); }},
    {"camo",
     [](Image& img, uint32_t seed) {
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 float n = fbm(x, y, 4, seed), m = fbm(x, y, 8, seed + 9);
                 // The order decides where patches overlap: the large dark ones from n win over
                 // the smaller ones from m, and the base colour fills what is left.
                 Color c = n > 0.55f ? rgb(70, 80, 50) : (m > 0.55f ? rgb(110, 96, 70) : rgb(96, 108, 72));
                 img.at(x, y) = vary(c, 0.95f + 0.1f * hash01(x, y, seed));
             }
     }},
};
static_assert(std::size(base_recipes) == RECIPES_PER_THEME);

constexpr Recipe sewer_recipes[] = {
    {"brick",
     [](Image& img, uint32_t seed) {
         bricks(img, rgb(120, 70, 50), rgb(70, 66, 56), seed, 64, 24, 0.2f);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 float n = fbm(x, y, 4, seed + 4);
                 // The growth starts from nothing at the cutoff and thickens with the noise: 0.75
                 // gives a mix of 0.4. That avoids a hard rim on the bricks.
                 if (n > 0.55f) img.at(x, y) = mix(img.at(x, y), rgb(50, 60, 40), (n - 0.55f) * 2.0f);
             }
     }},
    {"stone", [](Image& img,
                 uint32_t seed) { bricks(img, rgb(100, 100, 92), rgb(60, 60, 54), seed, 128, 64, 0.15f); }},
    {"concrete", [](Image& img, uint32_t seed) { concrete(img, rgb(110, 112, 104), seed, true); }},
    {"water",
     [](Image& img, uint32_t seed) {
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 // Four waves of 64 pixels fit the width, so the wave lines up from tile to tile.
                 // The noise moves it by up to 60 pixels, nearly a full wave, which breaks the
                 // straight bands into ripples.
                 float n = fbm(x, y, 4, seed), w = std::sin(2 * PI * (x + n * 60) / 64);
                 img.at(x, y) = vary(rgb(40, 60, 46), 0.85f + 0.15f * w + 0.1f * n);
             }
     }},
    {"grate",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(20, 22, 20), rgb(10, 10, 10), seed);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x)
                 if (x % 32 < 8 || y % 64 < 6)
                     img.at(x, y) = vary(rgb(90, 80, 70), 0.8f + 0.4f * fbm(x, y, 16, seed));
     }},
    {"pipe", [](Image& img, uint32_t seed) { corrugated(img, rgb(120, 90, 60), seed, 64, true); }},
    {"slime",
     [](Image& img, uint32_t seed) { ground(img, rgb(70, 90, 40), rgb(40, 56, 30), seed, 8, 0.2f); }},
    {"tiles",
     [](Image& img, uint32_t seed) {
         tiles(img, rgb(190, 196, 186), rgb(110, 110, 100), 32, seed);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 // Grime uses a slower noise than the tiles, so stains spread over several of
                 // them. The clamp stops at 0.6, reached at noise 0.85, and keeps the tile pattern
                 // visible under the dirt.
                 float n = fbm(x, y, 4, seed + 2);
                 img.at(x, y) =
                     mix(img.at(x, y), rgb(90, 90, 60), std::clamp((n - 0.45f) * 1.5f, 0.0f, 0.6f));
             }
     }},
    {"metal", [](Image& img, uint32_t seed) { metal_plate(img, rgb(90, 86, 80), seed, 128, true); }},
    {"mud", [](Image& img, uint32_t seed) { ground(img, rgb(80, 66, 46), rgb(56, 46, 34), seed, 8, 0.2f); }},
};
static_assert(std::size(sewer_recipes) == RECIPES_PER_THEME);

constexpr Recipe subway_recipes[] = {
    {"tiles",
     [](Image& img, uint32_t seed) { tiles(img, rgb(226, 226, 218), rgb(150, 150, 144), 32, seed); }},
    {"platform",
     [](Image& img, uint32_t seed) {
         concrete(img, rgb(150, 150, 146), seed, false);
         // The top 40 rows become a warning strip that replaces the concrete. Squares of 8 pixels
         // differ by only 8 percent in brightness, like raised studs.
         for (int y = 0; y < 40; ++y)
             for (int x = 0; x < S; ++x)
                 img.at(x, y) = vary(rgb(230, 190, 30), (x / 8 + y / 8) % 2 ? 0.92f : 1.0f);
     }},
    {"track",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(90, 84, 76), rgb(60, 56, 52), seed, 32, 0.5f);
         for (int y = 0; y < S; ++y)
             if (y % 64 < 18)
                 for (int x = 0; x < S; ++x)
                     img.at(x, y) = vary(rgb(90, 70, 50), 0.9f + 0.1f * hash01(x, y, seed));
         // The rails come after the sleepers so that they lie on top of them. Each is 11 pixels
         // wide, with its left three brighter as a lit edge.
         for (int x : {64, 192})
             for (int y = 0; y < S; ++y)
                 for (int dx = -5; dx <= 5; ++dx)
                     img.at(x + dx, y) = vary(rgb(150, 150, 156), dx < -2 ? 1.2f : 0.9f);
     }},
    {"concrete", [](Image& img, uint32_t seed) { concrete(img, rgb(136, 136, 132), seed, true); }},
    {"pillar", [](Image& img, uint32_t seed) { tiles(img, rgb(50, 90, 150), rgb(30, 40, 60), 32, seed); }},
    {"floor",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(170, 166, 156), rgb(140, 136, 128), seed, 8, 0.1f);
         Rng rng(seed);
         for (int i = 0; i < 2500; ++i) {
             int x = rng.below(S), y = rng.below(S);
             // Every chip takes three random numbers: x, y and its colour. Taking out the third
             // would move all the chips after the first.
             bool dark = rng.below(2) != 0;
             img.wrap(x, y) = dark ? rgb(90, 90, 90) : rgb(220, 220, 210);
         }
         frame_panel(img, 0, 0, S, S, 0.9f, 0.9f, 2);
     }},
    {"ceiling", [](Image& img, uint32_t seed) { concrete(img, rgb(100, 100, 98), seed, true); }},
    {"metal", [](Image& img, uint32_t seed) { metal_plate(img, rgb(150, 150, 156), seed, 128); }},
    {"poster",
     [](Image& img, uint32_t seed) {
         tiles(img, rgb(226, 226, 218), rgb(150, 150, 144), 32, seed);
         // Built in layers from back to front: each rectangle covers part of the one before,
         // leaving a dark border of 8 pixels. The text bars at the end get shorter line by line,
         // 144, 124, 104 and 84 wide.
         img.fill_rect(32, 24, 224, 232, rgb(30, 30, 34));
         img.fill_rect(40, 32, 216, 224, rgb(200, 70, 40));
         img.fill_rect(40, 150, 216, 224, rgb(240, 220, 180));
         img.disc(128, 90, 40, Color{1, 0.85f, 0.3f, 1});
         for (int l = 0; l < 4; ++l)
             img.fill_rect(56, 162 + l * 14, 200 - l * 20, 170 + l * 14, rgb(40, 40, 40));
     }},
    {"steps",
     [](Image& img, uint32_t seed) {
         concrete(img, rgb(150, 150, 146), seed, false);
         for (int y = 0; y < S; ++y)
             if (y % 64 < 8)
                 for (int x = 0; x < S; ++x) img.at(x, y) = vary(rgb(210, 180, 40), y % 64 < 2 ? 0.7f : 1.0f);
     }},
};
static_assert(std::size(subway_recipes) == RECIPES_PER_THEME);

constexpr Recipe depot_recipes[] = {
    {"floor",
     [](Image& img, uint32_t seed) {
         concrete(img, rgb(140, 140, 134), seed, true);
         // The yellow line covers rows 120 to 135 and so lies over the slab seam at row 128, which
         // still shows faintly through it.
         lines_across(img, 120, 136, rgb(220, 190, 40), false);
     }},
    {"corrugated", [](Image& img, uint32_t seed) { corrugated(img, rgb(150, 156, 160), seed, 32, false); }},
    {"cont_red", [](Image& img, uint32_t seed) { container(img, rgb(150, 50, 36), seed); }},
    {"cont_blue", [](Image& img, uint32_t seed) { container(img, rgb(40, 80, 130), seed); }},
    {"dock",
     [](Image& img, uint32_t seed) {
         concrete(img, rgb(130, 130, 124), seed, false);
         for (int y = 0; y < 48; ++y)
             for (int x = 0; x < S; ++x)
                 img.at(x, y) = vary(((x + y) / 24) % 2 ? rgb(30, 30, 30) : rgb(220, 180, 30), 1.0f);
     }},
    {"crate", [](Image& img, uint32_t seed) { crate(img, rgb(160, 124, 80), seed); }},
    {"asphalt",
     [](Image& img, uint32_t seed) { ground(img, rgb(70, 70, 72), rgb(52, 52, 54), seed, 16, 0.35f); }},
    {"shutter",
     [](Image& img, uint32_t seed) {
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 // A wave of 16 rows gives 16 slats over the height, with brightness between 0.5
                 // and 1.1 before the noise.
                 float k = 0.8f + 0.3f * std::sin(2 * PI * y / 16);
                 img.at(x, y) = vary(rgb(130, 134, 140), k + 0.06f * fbm(x, y, 8, seed));
             }
     }},
    {"brick", [](Image& img, uint32_t seed) { bricks(img, rgb(140, 76, 56), rgb(120, 110, 100), seed); }},
    {"metal", [](Image& img, uint32_t seed) { metal_plate(img, rgb(110, 114, 118), seed, 128, true); }},
};
static_assert(std::size(depot_recipes) == RECIPES_PER_THEME);

constexpr Recipe urban_recipes[] = {
    {"asphalt",
     [](Image& img, uint32_t seed) { ground(img, rgb(66, 66, 70), rgb(48, 48, 52), seed, 16, 0.35f); }},
    {"sidewalk",
     [](Image& img, uint32_t seed) { tiles(img, rgb(170, 166, 158), rgb(120, 118, 112), 64, seed); }},
    {"brick", [](Image& img, uint32_t seed) { bricks(img, rgb(150, 70, 50), rgb(180, 170, 150), seed); }},
    {"plaster", [](Image& img, uint32_t seed) { plaster(img, rgb(190, 186, 170), seed); }},
    {"shopfront",
     [](Image& img, uint32_t seed) {
         window(img, rgb(40, 40, 44), rgb(90, 120, 140), seed, 2);
         for (int y = 0; y < 40; ++y)
             for (int x = 0; x < S; ++x)
                 img.at(x, y) = vary(rgb(170, 40, 40), 0.95f + 0.1f * hash01(x, y, seed));
         // Nine light blocks stand for the lettering, 14 wide and 22 apart, from x 30 to 220. They
         // need the red band painted first.
         for (int x = 30; x < 226; x += 22) img.fill_rect(x, 12, x + 14, 28, rgb(240, 230, 200));
     }},
    {"grass", [](Image& img, uint32_t seed) { grass(img, seed); }},
    {"concrete", [](Image& img, uint32_t seed) { concrete(img, rgb(150, 150, 146), seed, true); }},
    {"roof",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(80, 76, 74), rgb(60, 58, 56), seed, 16, 0.3f);
         Rng rng(seed);
         for (int i = 0; i < 3000; ++i) {
             int x = rng.below(S), y = rng.below(S);
             img.wrap(x, y) = rgb(130, 126, 120);
         }
     }},
    {"parking",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(80, 80, 84), rgb(62, 62, 66), seed, 16, 0.3f);
         // The line is on the left edge only, so repeating the texture marks one bay per 256
         // pixels.
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < 8; ++x) img.at(x, y) = rgb(230, 230, 220);
     }},
    {"metal", [](Image& img, uint32_t seed) { metal_plate(img, rgb(120, 124, 128), seed, 128); }},
};
static_assert(std::size(urban_recipes) == RECIPES_PER_THEME);

constexpr Recipe arena_recipes[] = {
    {"concrete", [](Image& img, uint32_t seed) { concrete(img, rgb(160, 160, 156), seed, true); }},
    {"grid",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(70, 76, 84), rgb(60, 64, 70), seed, 8, 0.1f);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x)
                 if (x % 64 < 2 || y % 64 < 2) img.at(x, y) = rgb(200, 200, 60);
     }},
    {"panel", [](Image& img, uint32_t seed) { metal_plate(img, rgb(130, 136, 142), seed, 128); }},
    {"stripe",
     [](Image& img, uint32_t seed) {
         plaster(img, rgb(200, 200, 196), seed);
         for (int y = 96; y < 160; ++y)
             for (int x = 0; x < S; ++x)
                 img.at(x, y) = vary(rgb(180, 40, 40), 0.95f + 0.1f * hash01(x, y, seed));
     }},
    {"crate", [](Image& img, uint32_t seed) { crate(img, rgb(150, 110, 66), seed); }},
    {"metal", [](Image& img, uint32_t seed) { metal_plate(img, rgb(100, 104, 110), seed, 64, true); }},
    {"rubber",
     [](Image& img, uint32_t seed) { ground(img, rgb(44, 46, 50), rgb(36, 38, 42), seed, 32, 0.2f); }},
    {"tiles",
     [](Image& img, uint32_t seed) {
         tiles(img, rgb(200, 200, 196), rgb(60, 60, 60), 64, seed, rgb(60, 60, 64));
     }},
    {"wood", [](Image& img, uint32_t seed) { planks(img, rgb(170, 126, 80), 32, seed, true, true); }},
    {"target",
     [](Image& img, uint32_t seed) {
         plaster(img, rgb(220, 216, 200), seed);
         // Painted from the largest ring to the smallest, since each disc covers the middle of the
         // one before. The radii go 110, 88, 66, 44, 22, and odd rings are red, so the centre is
         // too.
         for (int r = 5; r >= 1; --r)
             img.disc(128, 128, r * 22.0f, r % 2 ? rgb(200, 30, 30) : rgb(240, 236, 226));
     }},
};
static_assert(std::size(arena_recipes) == RECIPES_PER_THEME);

constexpr Recipe alley_recipes[] = {
    {"brick",
     [](Image& img, uint32_t seed) { bricks(img, rgb(126, 66, 50), rgb(90, 86, 80), seed, 64, 28, 0.22f); }},
    {"brick_dark",
     [](Image& img, uint32_t seed) { bricks(img, rgb(70, 50, 46), rgb(50, 48, 46), seed, 64, 28, 0.22f); }},
    {"asphalt",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(54, 56, 60), rgb(40, 42, 46), seed, 16, 0.35f);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 float n = fbm(x, y, 4, seed + 6);
                 if (n > 0.6f) img.at(x, y) = mix(img.at(x, y), rgb(90, 100, 110), (n - 0.6f) * 2.0f);
             }
     }},
    {"concrete", [](Image& img, uint32_t seed) { concrete(img, rgb(120, 120, 116), seed, true); }},
    {"plaster",
     [](Image& img, uint32_t seed) {
         plaster(img, rgb(170, 160, 140), seed);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 float n = fbm(x, y, 8, seed + 1);
                 // Stains begin at noise 0.5 and are capped at an even mix, reached at 0.75, so
                 // the plaster never disappears under them.
                 img.at(x, y) = mix(img.at(x, y), rgb(80, 76, 66), std::clamp((n - 0.5f) * 2.0f, 0.0f, 0.5f));
             }
     }},
    {"fire_escape",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(30, 30, 30), rgb(20, 20, 20), seed);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x)
                 if (x % 16 < 4 || y % 64 < 6)
                     img.at(x, y) = vary(rgb(40, 60, 50), 0.8f + 0.4f * fbm(x, y, 16, seed));
     }},
    {"door",
     [](Image& img, uint32_t seed) {
         metal_plate(img, rgb(80, 100, 90), seed, 256);
         // Two raised panels on a single plate. They end at row 120 and start again at 136, which
         // leaves a rail of 16 pixels between them.
         frame_panel(img, 16, 16, 240, 120, 1.2f, 0.6f, 4);
         frame_panel(img, 16, 136, 240, 240, 1.2f, 0.6f, 4);
     }},
    {"window", [](Image& img, uint32_t seed) { window(img, rgb(60, 50, 44), rgb(60, 70, 80), seed, 2); }},
    {"dumpster",
     [](Image& img, uint32_t seed) {
         corrugated(img, rgb(40, 90, 60), seed, 32, true);
         frame_panel(img, 0, 0, S, S, 1.2f, 0.5f, 6);
     }},
    {"graffiti",
     [](Image& img, uint32_t seed) {
         bricks(img, rgb(126, 66, 50), rgb(90, 86, 80), seed, 64, 28, 0.22f);
         Rng rng(seed);
         Color cols[3] = {rgb(40, 160, 220), rgb(230, 60, 160), rgb(240, 220, 40)};
         for (int s = 0; s < 3; ++s) {
             float x = rng.range(30, 90), y = rng.range(60, 200);
             // Each colour is one stroke of 40 short segments that wander to the right, every
             // segment starting where the last one stopped.
             for (int k = 0; k < 40; ++k) {
                 float nx = x + rng.range(0, 12), ny = y + rng.range(-10, 10);
                 img.line(x, y, nx, ny, cols[s], 7);
                 // Past 230 the stroke starts again at 30. This comes after the line is drawn, so
                 // no segment runs back across the picture; the clamp below keeps the stroke away
                 // from the top and bottom.
                 x = nx > 230 ? 30 : nx;
                 y = std::clamp(ny, 40.0f, 216.0f);
             }
         }
     }},
};
static_assert(std::size(alley_recipes) == RECIPES_PER_THEME);

constexpr Recipe school_recipes[] = {
    {"parquet",
     [](Image& img, uint32_t seed) {
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 int bx = x / 64, by = y / 64;
                 // Blocks of 64 pixels alternate between strips lying across and strips standing
                 // up, four strips of 16 to a block. In the next line l is the position across a
                 // strip, and l of 0 later becomes the dark joint.
                 bool horiz = (bx + by) % 2 == 0;
                 int l = horiz ? y % 16 : x % 16;
                 float n = fbm_tiled(static_cast<float>(horiz ? x : y), static_cast<float>(horiz ? y : x) * 4,
                                     S, 8, 3, seed);
                 float k = 0.85f + 0.2f * std::sin(l * 0.8f + n * 8.0f);
                 if (l == 0) k *= 0.6f;
                 img.at(x, y) = vary(rgb(170, 120, 70), k);
             }
     }},
    {"lino",
     [](Image& img, uint32_t seed) {
         tiles(img, rgb(150, 160, 150), rgb(130, 140, 130), 128, seed, rgb(200, 200, 190));
     }},
    {"wall", [](Image& img, uint32_t seed) { plaster(img, rgb(226, 216, 180), seed); }},
    {"wall_low",
     [](Image& img, uint32_t seed) {
         plaster(img, rgb(226, 216, 180), seed);
         for (int y = 120; y < S; ++y)
             for (int x = 0; x < S; ++x)
                 img.at(x, y) = vary(rgb(90, 130, 110), 0.95f + 0.1f * fbm(x, y, 8, seed));
         // Comes after the green paint, because it covers its top two rows as a dividing line.
         for (int x = 0; x < S; ++x) img.at(x, 120) = img.at(x, 121) = rgb(60, 80, 70);
     }},
    {"board",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(40, 70, 50), rgb(34, 60, 44), seed, 8, 0.06f);
         frame_panel(img, 0, 0, S, S, 1.0f, 1.0f, 1);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < 10; ++x) img.at(x, y) = rgb(140, 100, 60);
         Rng rng(seed);
         for (int l = 0; l < 6; ++l) {
             float y = 40.0f + l * 30, x = 30;
             // Writes dashes like words, 6 to 24 long with gaps of 4 to 10. A dash starts before
             // 220, so even the longest ends by 244, inside the picture.
             while (x < 220) {
                 float w = rng.range(6, 24);
                 img.line(x, y, x + w, y + rng.range(-2, 2), Color{0.9f, 0.9f, 0.9f, 0.7f}, 2);
                 x += w + rng.range(4, 10);
             }
         }
     }},
    {"gym",
     [](Image& img, uint32_t seed) {
         planks(img, rgb(196, 150, 90), 32, seed, true, false);
         for (int x = 0; x < S; ++x)
             for (int y = 124; y < 132; ++y) img.at(x, y) = rgb(200, 50, 40);
     }},
    {"ceiling",
     [](Image& img, uint32_t seed) {
         tiles(img, rgb(230, 228, 220), rgb(170, 170, 166), 128, seed);
         Rng rng(seed);
         for (int i = 0; i < 800; ++i) {
             int x = rng.below(S), y = rng.below(S);
             img.wrap(x, y) = rgb(180, 178, 170);
         }
     }},
    {"tiles",
     [](Image& img, uint32_t seed) { tiles(img, rgb(200, 210, 220), rgb(150, 150, 150), 32, seed); }},
    {"locker",
     [](Image& img, uint32_t seed) {
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x)
                 img.at(x, y) = vary(rgb(80, 110, 150), 0.95f + 0.08f * fbm(x, y, 8, seed));
         // Four lockers of 64 pixels, each with its own shaded edge, five vent slots and a handle
         // on the right. The shading comes before the fittings, so those keep their plain colours.
         for (int k = 0; k < 4; ++k) {
             frame_panel(img, k * 64, 0, k * 64 + 64, S, 1.25f, 0.55f, 3);
             for (int v = 0; v < 5; ++v)
                 img.fill_rect(k * 64 + 16, 20 + v * 8, k * 64 + 48, 23 + v * 8, rgb(40, 56, 80));
             img.fill_rect(k * 64 + 50, 120, k * 64 + 56, 136, rgb(190, 190, 196));
         }
     }},
    {"door",
     [](Image& img, uint32_t seed) {
         // A board as wide as the picture gives one piece of upright grain, without joints.
         planks(img, rgb(150, 110, 70), 256, seed, false, false);
         frame_panel(img, 0, 0, S, S, 1.2f, 0.6f, 8);
         img.fill_rect(90, 40, 166, 110, rgb(140, 170, 190));
         // Dark at the top left and light at the bottom right makes the glass look set into the
         // door. The 4-pixel frame starts at 86 and 36, so it ends exactly where the glass begins.
         frame_panel(img, 86, 36, 170, 114, 0.6f, 1.2f, 4);
     }},
};
static_assert(std::size(school_recipes) == RECIPES_PER_THEME);

constexpr Recipe tunnel_recipes[] = {
    {"road",
     [](Image& img, uint32_t seed) {
         ground(img, rgb(62, 62, 66), rgb(46, 46, 50), seed, 16, 0.35f);
         for (int y = 0; y < S; ++y)
             if ((y / 64) % 2 == 0)
                 for (int x = 122; x < 134; ++x) img.at(x, y) = rgb(226, 226, 216);
     }},
    {"wall", [](Image& img, uint32_t seed) { concrete(img, rgb(130, 128, 120), seed, true); }},
    {"tiles", [](Image& img, uint32_t seed) { tiles(img, rgb(220, 206, 150), rgb(120, 110, 90), 32, seed); }},
    {"ceiling",
     [](Image& img, uint32_t seed) {
         concrete(img, rgb(90, 88, 84), seed, false);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 float n = fbm(x, y, 4, seed + 3);
                 // Multiplies the finished concrete by a slow noise, from 0.6 to 1.1, so broad
                 // patches look sooty while specks stay visible.
                 img.at(x, y) = vary(img.at(x, y), 0.6f + 0.5f * n);
             }
     }},
    {"curb",
     [](Image& img, uint32_t seed) {
         concrete(img, rgb(170, 170, 164), seed, false);
         for (int x = 0; x < S; ++x)
             for (int y = 0; y < S; ++y)
                 if ((x / 64) % 2 == 0) img.at(x, y) = vary(img.at(x, y), 0.75f);
     }},
    {"barrier",
     [](Image& img, uint32_t seed) {
         metal_plate(img, rgb(170, 172, 176), seed, 256);
         for (int y = 80; y < 176; ++y)
             for (int x = 0; x < S; ++x)
                 img.at(x, y) = vary(rgb(190, 192, 196), 0.85f + 0.3f * std::sin(2 * PI * (y - 80) / 96));
     }},
    {"car",
     [](Image& img, uint32_t seed) {
         metal_plate(img, rgb(40, 70, 130), seed, 256);
         img.fill_rect(20, 20, 236, 100, rgb(40, 50, 60));  // a window
         frame_panel(img, 20, 20, 236, 100, 0.6f, 1.2f, 3);
         img.fill_rect(200, 150, 230, 160, rgb(30, 30, 30));
     }},
    {"car_rust",
     [](Image& img, uint32_t seed) {
         corrugated(img, rgb(120, 70, 40), seed, 128, true);
         for (int y = 0; y < S; ++y)
             for (int x = 0; x < S; ++x) {
                 float n = fbm(x, y, 8, seed + 5);
                 if (n > 0.6f) img.at(x, y) = rgb(30, 24, 20);
             }
     }},
    {"niche",
     [](Image& img, uint32_t seed) {
         concrete(img, rgb(130, 128, 120), seed, false);
         // The door reaches the bottom of the picture so that it seems to stand on the ground.
         // Frame and handle follow, as the fill would cover them.
         img.fill_rect(48, 24, 208, 256, rgb(200, 120, 30));
         frame_panel(img, 48, 24, 208, 256, 1.2f, 0.6f, 6);
         img.fill_rect(180, 130, 192, 150, rgb(50, 50, 50));
     }},
    {"lamp",
     [](Image& img, uint32_t seed) {
         concrete(img, rgb(90, 88, 84), seed, false);
         img.fill_rect(32, 96, 224, 160, rgb(60, 60, 60));
         img.fill_rect(40, 104, 216, 152, rgb(255, 230, 160));
     }},
};
static_assert(std::size(tunnel_recipes) == RECIPES_PER_THEME);

// Holds no length, so each table it points to must have RECIPES_PER_THEME entries.
struct ThemeRecipes {
    const char* theme;
    const Recipe* recipes;
};

// Searched by name, so the order need not match block_themes. The check below compares only the
// number of themes, not how they are spelled.
constexpr ThemeRecipes theme_recipes[] = {
    {"office", office_recipes}, {"snow", snow_recipes},     {"desert", desert_recipes},
    {"base", base_recipes},     {"sewer", sewer_recipes},   {"subway", subway_recipes},
    {"depot", depot_recipes},   {"urban", urban_recipes},   {"arena", arena_recipes},
    {"alley", alley_recipes},   {"school", school_recipes}, {"tunnel", tunnel_recipes},
};
static_assert(std::size(theme_recipes) == BLOCK_THEME_COUNT);

// ---- The pack ----------------------------------------------------------------------------------

// One theme's texture by name.
Image make(const std::string& theme, const std::string& name, uint32_t seed) {
    Image img(S, S);
    // Compares the theme, then the recipe names inside it, and returns at the first match. An
    // unknown theme or name does not stop the run; it falls through to the magenta plaster at the
    // end.
    for (const ThemeRecipes& t : theme_recipes) {
        if (theme != t.theme) continue;
        for (int i = 0; i < RECIPES_PER_THEME; ++i) {
            if (name != t.recipes[i].name) continue;
            t.recipes[i].paint(img, seed);
            return img;
        }
    }
    plaster(img, rgb(255, 0, 255), seed);  // a missing recipe shows up at once
    return img;
}

}  // namespace

// Paints every name in block_themes, in that order, and returns the pictures with their paths, for
// example tex/office/wall.bmp.
std::vector<NamedImage> make_block_textures() {
    std::vector<NamedImage> out;
    // Seeds follow the place in the list: 1000, 1017, 1034 and so on. Inserting or moving a name
    // in block_themes therefore changes the look of the pictures after it, while adding one at the
    // very end leaves the others alone.
    uint32_t seed = 1000;
    for (const BlockTheme& t : block_themes)
        for (const char* n : t.names) {
            out.push_back({std::string("tex/") + t.theme + "/" + n + ".bmp", make(t.theme, n, seed)});
            seed += 17;
        }
    return out;
}

}  // namespace korvane::datagen
