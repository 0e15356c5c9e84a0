// Effect sprites, the scope overlay, the skies, the title and the glyph sheet.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/datagen/font.h"
#include "tools/datagen/textures.h"

namespace korvane::datagen {

namespace {

const float PI = 3.14159265f;

Image smoke() {
    const int n = 128;
    Image img(n, n, Color{0.8f, 0.8f, 0.8f, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float cloud = fbm_tiled(static_cast<float>(x), static_cast<float>(y), n, 4, 4, 71);
            float fall = std::clamp(1.0f - r * (0.9f + 0.5f * cloud), 0.0f, 1.0f);
            float a = fall * fall * (0.55f + 0.6f * cloud);
            float g = 0.72f + 0.25f * cloud;
            img.at(x, y) = Color{g, g, g * 0.98f, std::clamp(a, 0.0f, 1.0f)};
        }
    return img;
}

Image muzzle_flash() {
    const int n = 128;
    Image img(n, n, Color{1, 0.8f, 0.3f, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float ang = std::atan2(dy, dx);
            // Five uneven spikes round a hot core.
            float spikes =
                std::pow(std::abs(std::cos(ang * 2.5f)), 6.0f) * (0.75f + 0.25f * std::sin(ang * 7.0f));
            float reach = 0.35f + 0.6f * spikes;
            float a = std::clamp(1.0f - r / reach, 0.0f, 1.0f);
            float core = std::clamp(1.0f - r / 0.3f, 0.0f, 1.0f);
            a = std::max(a * a, core);
            Color c = mix(rgb(255, 140, 30), rgb(255, 250, 220),
                          std::clamp(core * 1.5f + (1 - r) * 0.3f, 0.0f, 1.0f));
            img.at(x, y) = Color{c.r, c.g, c.b, a};
        }
    return img;
}

Image blood() {
    const int n = 128;
    Image img(n, n, Color{0.5f, 0.02f, 0.02f, 0});
    Rng rng(81);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float blob = fbm_tiled(static_cast<float>(x), static_cast<float>(y), n, 8, 3, 82);
            float a = std::clamp((0.75f - r) * 3.0f + (blob - 0.5f) * 1.6f, 0.0f, 1.0f);
            float k = 0.55f + 0.45f * blob;
            img.at(x, y) = Color{0.55f * k, 0.02f, 0.02f, a};
        }
    // Droplets round the splash.
    for (int i = 0; i < 10; ++i) {
        float ang = rng.range(0, 2 * PI), d = rng.range(0.6f, 0.9f);
        img.disc(64 + std::cos(ang) * d * 60, 64 + std::sin(ang) * d * 60, rng.range(2, 5),
                 Color{0.5f, 0.02f, 0.02f, 1});
    }
    return img;
}

Image cartridge_case() {
    // A spent 5.56 mm rifle case lying across the sprite, lit from above. The game draws the
    // sprite as a square 2 x 0.0006 x the weapon's damage across; the rifles deal about 60, so the
    // 64 pixels span 72 mm, and the case is drawn as long (44.7 mm) and as thick (9.6 mm) as a
    // real one: rim, extractor groove, a body tapering a little, the shoulder and the neck.
    const int n = 64;
    const float mm = 72.0f / n;  // millimetres per pixel
    const float length = 44.7f;
    const float base = (n - length / mm) * 0.5f;  // the base's column, the case centred
    const float middle = n * 0.5f;
    auto radius = [](float s) {  // s: millimetres from the base
        if (s < 0.0f || s > 44.7f) return 0.0f;
        if (s < 0.8f) return 4.8f;                               // rim
        if (s < 2.0f) return 4.2f;                               // extractor groove
        if (s < 36.5f) return 4.8f - 0.3f * (s - 2.0f) / 34.5f;  // body
        if (s < 39.6f) return 4.5f - 1.3f * (s - 36.5f) / 3.1f;  // shoulder
        return 3.2f;                                             // neck
    };
    Image img(n, n, Color{0.8f, 0.6f, 0.2f, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Four by four samples a pixel give the edges their coverage.
            int in = 0;
            float light = 0.0f;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const float s = (x + (i + 0.5f) / 4 - base) * mm;
                    const float dy = (y + (j + 0.5f) / 4 - middle) * mm;
                    const float r = radius(s);
                    if (r <= 0.0f || std::fabs(dy) >= r) continue;
                    ++in;
                    const float t = dy / r;  // -1 top .. 1 bottom of the round side
                    light += 0.55f + 0.55f * std::sqrt(1.0f - t * t) - 0.15f * t;
                }
            if (in == 0) continue;
            const float s = (x + 0.5f - base) * mm;
            Color c = s < 2.0f ? rgb(175, 125, 55) : s > 43.5f ? rgb(150, 105, 45) : rgb(215, 170, 70);
            const float k = light / in;
            img.at(x, y) =
                Color{std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), in / 16.0f};
        }
    return img;
}

Image scope_overlay() {
    // Drawn over the whole 640 x 480 screen: the hole is an ellipse in the picture so that it is a
    // circle of 230 pixels radius on the screen.
    const int n = 512;
    Image img(n, n, Color{0, 0, 0, 1});
    const float rx = 230.0f / 640 * n, ry = 230.0f / 480 * n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f - n / 2.0f) / rx, dy = (y + 0.5f - n / 2.0f) / ry;
            float r = std::sqrt(dx * dx + dy * dy);
            float a;
            if (r < 0.86f)
                a = 0.0f;
            else if (r < 1.0f)
                a = std::pow((r - 0.86f) / 0.14f, 2.0f) * 0.9f;  // darkening rim of the lens
            else
                a = 1.0f;
            Color c{0.02f, 0.03f, 0.03f, a};
            if (r > 0.985f && r < 1.0f) c.a = 1.0f;
            img.at(x, y) = c;
        }
    return img;
}

// Sky pictures: rows 0..191 from the zenith to the horizon, rows 192..255 below it. The horizon
// is exactly the fog colour of that sky number, so that fogged walls melt into it.
Image sky(int number) {
    const int n = 256;
    Image img(n, n);
    struct Palette {
        Color zenith, horizon, cloud;
        float cover;
        bool stars;
    };
    const Palette p[4] = {
        {rgb(78, 120, 128), rgb(60, 90, 80), rgb(150, 172, 160), 0.52f, false},
        {rgb(14, 14, 20), rgb(25, 25, 30), rgb(52, 52, 62), 0.45f, false},
        {rgb(2, 5, 16), rgb(10, 20, 30), rgb(22, 30, 44), 0.62f, true},
        {rgb(14, 4, 8), rgb(30, 10, 10), rgb(96, 34, 18), 0.5f, false},
    };
    const Palette& s = p[number - 1];
    Rng rng(300 + number);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (y >= 192) {
                img.at(x, y) = s.horizon;
                continue;
            }
            float t = y / 191.0f;  // 0 zenith, 1 horizon
            Color c = mix(s.zenith, s.horizon, std::pow(t, 1.6f));
            // Clouds: stretched along u, thinning towards the horizon so it stays the fog colour.
            float cl = fbm_tiled(static_cast<float>(x), static_cast<float>(y) * 2.0f, n, 4, 5, 310 + number);
            float amount = std::clamp((cl - s.cover) * 3.0f, 0.0f, 1.0f) * (1.0f - t * t);
            c = mix(c, s.cloud, amount * 0.8f);
            img.at(x, y) = c;
        }
    if (s.stars) {
        for (int i = 0; i < 260; ++i) {
            int x = rng.below(n), y = rng.below(170);
            float b = rng.range(0.35f, 1.0f) * (1.0f - y / 200.0f);
            Color& d = img.at(x, y);
            d = mix(d, Color{0.85f, 0.9f, 1.0f, 1}, b);
        }
        img.disc(190, 40, 7, rgb(230, 230, 210));
    }
    return img;
}

}  // namespace

std::vector<NamedImage> make_effect_textures() {
    return {{"smoke.dds", smoke()},
            {"mflash.dds", muzzle_flash()},
            {"blood.dds", blood()},
            {"yakkyou.dds", cartridge_case()},
            {"scope.dds", scope_overlay()}};
}

std::vector<NamedImage> make_skies() {
    std::vector<NamedImage> out;
    for (int i = 1; i <= 4; ++i) out.push_back({"sky/sky" + std::to_string(i) + ".bmp", sky(i)});
    return out;
}

Image make_title() {
    // 512 x 128, shown 480 x 80 in the menu: the letters are drawn narrow so that they look
    // right when the menu stretches them sideways.
    const int w = 512, h = 128;
    Image img(w, h, Color{0.5f, 0.05f, 0.05f, 0});
    auto font = Font::open("DejaVu Sans:bold");
    if (!font) throw std::runtime_error("no font for the title (fontconfig found no DejaVu Sans)");
    const std::string text = "KORVANE";
    font->set_size(72, 108);
    Image mask(w, h, Color{1, 1, 1, 0});
    int width = font->draw_text(mask, text, 0, 0, Color{1, 1, 1, 1});
    mask = Image(w, h, Color{1, 1, 1, 0});
    int x0 = (w - width) / 2, base = 100;
    font->draw_text(mask, text, x0, base, Color{1, 1, 1, 1});
    // Shadow and outline from the letter mask, then the letters with a steel gradient.
    auto cover = [&](int x, int y) { return mask.inside(x, y) ? mask.at(x, y).a : 0.0f; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float outline = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (dx * dx + dy * dy <= 10) outline = std::max(outline, cover(x + dx, y + dy));
            float shadow = cover(x - 5, y - 5);
            Color c{0, 0, 0, shadow * 0.6f};
            if (outline > 0) c = mix(c, Color{0.45f, 0.02f, 0.02f, 1}, outline);
            float a = cover(x, y);
            if (a > 0) {
                float t = static_cast<float>(y - (base - 78)) / 80.0f;
                Color steel = t < 0.5f ? mix(rgb(250, 250, 255), rgb(170, 176, 186), t * 2)
                                       : mix(rgb(120, 124, 132), rgb(210, 214, 222), (t - 0.5f) * 2);
                c = mix(c, steel, a);
                c.a = std::max(c.a, a);
            }
            img.at(x, y) = c;
        }
    return img;
}

namespace {

// The HUD's panel glyphs, 32 x 32 cells: frame lines in light green-grey, a dark glassy fill.
const Color LINE{0.78f, 0.92f, 0.84f, 1.0f};
const Color FILL{0.06f, 0.1f, 0.08f, 0.62f};
const Color BAR{0.16f, 0.26f, 0.2f, 0.75f};

void cell_fill(Image& s, int code, int x0, int y0, int x1, int y1, Color c) {
    int cx = (code % 16) * 32, cy = (code / 16) * 32;
    s.fill_rect(cx + x0, cy + y0, cx + x1, cy + y1, c);
}

// A panel piece: `top` and `bottom` are the rows of the frame lines inside the cell (-1: none),
// `left` and `right` the columns; the fill covers the rows between them.
void panel(Image& s, int code, int top, int bottom, int left, int right, Color fill = FILL) {
    int y0 = top >= 0 ? top : 0, y1 = bottom >= 0 ? bottom + 1 : 32;
    int x0 = left >= 0 ? left : 0, x1 = right >= 0 ? right + 1 : 32;
    cell_fill(s, code, x0, y0, x1, y1, fill);
    if (top >= 0) cell_fill(s, code, x0, top, x1, top + 2, LINE);
    if (bottom >= 0) cell_fill(s, code, x0, bottom - 1, x1, bottom + 1, LINE);
    if (left >= 0) cell_fill(s, code, left, y0, left + 2, y1, LINE);
    if (right >= 0) cell_fill(s, code, right - 1, y0, right + 1, y1, LINE);
}

void panel_glyphs(Image& s) {
    // Ammunition and status panels: top row B3 (corner) B4 (edge) B5 (corner); bottom row
    // C3 C4 C5 with the bottom line 8 pixels down, so the status panel 18 pixels lower shows.
    panel(s, 0xB3, 4, -1, 4, -1);
    panel(s, 0xB4, 4, -1, -1, -1);
    panel(s, 0xB5, 4, -1, -1, 28);
    panel(s, 0xC3, -1, 8, 4, -1);
    panel(s, 0xC4, -1, 8, -1, -1);
    panel(s, 0xC5, -1, 8, -1, 28);
    // Status panel: B6/C6 divide the label from the value, B7/C7 the value's edges, B8/C8 edges
    // with a tick, B9/C9 the right end.
    panel(s, 0xB6, 4, -1, -1, -1);
    cell_fill(s, 0xB6, 16, 4, 18, 32, LINE);
    panel(s, 0xC6, -1, 8, -1, -1);
    cell_fill(s, 0xC6, 16, 0, 18, 8, LINE);
    panel(s, 0xB7, 4, -1, -1, -1, BAR);
    panel(s, 0xC7, -1, 8, -1, -1, BAR);
    panel(s, 0xB8, 4, -1, -1, -1, BAR);
    cell_fill(s, 0xB8, 24, 6, 26, 10, LINE);
    panel(s, 0xC8, -1, 8, -1, -1, BAR);
    panel(s, 0xB9, 4, -1, -1, 28, BAR);
    panel(s, 0xC9, -1, 8, -1, 28, BAR);
    // Weapon panel, three rows: a name bar at the top, the view below.
    for (int code : {0xB0, 0xB1, 0xB2}) {
        int l = code == 0xB0 ? 4 : -1, r = code == 0xB2 ? 26 : -1;
        panel(s, code, 2, -1, l, r);
        int cx = (code % 16) * 32, cy = (code / 16) * 32;
        s.fill_rect(cx + (l >= 0 ? l + 2 : 0), cy + 4, cx + (r >= 0 ? r - 1 : 32), cy + 26, BAR);
        s.fill_rect(cx + (l >= 0 ? l : 0), cy + 26, cx + (r >= 0 ? r + 1 : 32), cy + 28, LINE);
    }
    panel(s, 0xC0, -1, -1, 4, -1);
    panel(s, 0xC1, -1, -1, -1, -1);
    panel(s, 0xC2, -1, -1, -1, 26);
    panel(s, 0xD0, -1, 28, 4, -1);
    panel(s, 0xD1, -1, 28, -1, -1);
    panel(s, 0xD2, -1, 28, -1, 26);
    // Crosshair brackets: a "[" at the left of its cell and a "]" at the right.
    const Color W{1, 1, 1, 1};
    cell_fill(s, 0xBD, 2, 5, 5, 28, W);
    cell_fill(s, 0xBD, 2, 5, 9, 8, W);
    cell_fill(s, 0xBD, 2, 25, 9, 28, W);
    cell_fill(s, 0xBE, 27, 5, 30, 28, W);
    cell_fill(s, 0xBE, 23, 5, 30, 8, W);
    cell_fill(s, 0xBE, 23, 25, 30, 28, W);
    // 0xBB a round, 0xBA a magazine (shown before the spare rounds).
    {
        int cx = (0xBB % 16) * 32, cy = (0xBB / 16) * 32;
        s.fill_rect(cx + 12, cy + 12, cx + 20, cy + 28, rgb(220, 175, 70));
        s.fill_rect(cx + 11, cy + 27, cx + 21, cy + 29, rgb(180, 135, 50));
        for (int y = 4; y < 12; ++y) {
            float half = 4.0f * std::sqrt(std::max(0.0f, (y - 3.5f) / 8.0f));
            s.fill_rect(cx + 16 - static_cast<int>(std::ceil(half)), cy + y,
                        cx + 16 + static_cast<int>(std::ceil(half)), cy + y + 1, rgb(200, 120, 60));
        }
    }
    {
        int cx = (0xBA % 16) * 32, cy = (0xBA / 16) * 32;
        s.fill_rect(cx + 9, cy + 8, cx + 23, cy + 29, rgb(150, 156, 160));
        s.fill_rect(cx + 11, cy + 10, cx + 21, cy + 27, rgb(90, 94, 100));
        s.fill_rect(cx + 12, cy + 3, cx + 20, cy + 8, rgb(220, 175, 70));
        s.fill_rect(cx + 8, cy + 27, cx + 24, cy + 30, rgb(120, 124, 130));
    }
}

}  // namespace

Image make_glyph_sheet() {
    const int cell = 32, n = cell * 16;
    Image sheet(n, n, Color{1, 1, 1, 0});
    auto font = Font::open("DejaVu Sans Mono:bold");
    if (!font) throw std::runtime_error("no monospace font (fontconfig found no DejaVu Sans Mono)");
    // Wide glyphs that nearly fill their cell, since the game draws text in boxes narrower than
    // they are tall and advances by the whole box.
    font->set_size(54, 27);
    const int baseline = 25;
    for (unsigned code = 33; code < 127; ++code) {
        // Rasterise wide, then centre the ink in the cell.
        Image wide(96, cell, Color{1, 1, 1, 0});
        font->draw(wide, code, 32, baseline, Color{1, 1, 1, 1});
        int x0 = wide.w, x1 = -1;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < wide.w; ++x)
                if (wide.at(x, y).a > 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
        Image g(cell, cell, Color{1, 1, 1, 0});
        int shift = (cell - (x1 - x0 + 1)) / 2 - x0;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                if (x - shift >= 0 && x - shift < wide.w) g.at(x, y) = wide.at(x - shift, y);
        // A soft dark rim keeps light text readable over bright walls.
        Image out(cell, cell, Color{0, 0, 0, 0});
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                float rim = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (g.inside(x + dx, y + dy)) rim = std::max(rim, g.at(x + dx, y + dy).a);
                float a = g.at(x, y).a;
                float out_a = a + rim * 0.45f * (1 - a);
                float white = out_a > 0 ? a / out_a : 1.0f;
                Color c{white, white, white, out_a};
                out.at(x, y) = c;
            }
        sheet.blit(out, static_cast<int>(code % 16) * cell, static_cast<int>(code / 16) * cell);
    }
    panel_glyphs(sheet);
    return sheet;
}

}  // namespace korvane::datagen
