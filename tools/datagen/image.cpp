/*
 * Pictures are painted into one flat array of float pixels whose colour is not multiplied by
 * alpha. Shapes such as line and disc work out how much of each pixel they cover and hand it to
 * blend, which clips and composites, while fill_rect and blit overwrite pixels outright. A
 * finished picture can be shrunk with resized and turned into bytes with rgba8. The noise builds
 * up from hash3 through hash01 and value_noise_tiled to fbm_tiled, and depends on its arguments
 * alone.
 */
#include "tools/datagen/image.h"

#include <algorithm>
#include <cmath>

namespace korvane::datagen {

Color mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color scale(Color c, float k) {
    return Color{c.r * k, c.g * k, c.b * k, c.a};
}

Image::Image(int width, int height, Color fill)
    : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}

// The remainder keeps the sign of its left side, so -1 in a width of 8 stays -1 and then becomes
// 7. The image must not be empty, or the remainder divides by zero.
Color& Image::wrap(int x, int y) {
    x %= w;
    y %= h;
    if (x < 0) x += w;
    if (y < 0) y += h;
    return at(x, y);
}

void Image::fill_rect(int x0, int y0, int x1, int y1, Color c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w);
    y1 = std::min(y1, h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) at(x, y) = c;
}

void Image::blend(int x, int y, Color c) {
    if (!inside(x, y)) return;
    Color& d = at(x, y);
    float a = c.a;
    float out = a + d.a * (1 - a);
    // Clear over clear would divide by zero below; the pixel takes the new colour but stays clear.
    if (out <= 0) {
        d = Color{c.r, c.g, c.b, 0};
        return;
    }
    // Each colour counts by its share of the final alpha: half-opaque over opaque gives out = 1
    // and both shares 0.5.
    float kd = d.a * (1 - a) / out, kc = a / out;
    d.r = c.r * kc + d.r * kd;
    d.g = c.g * kc + d.g * kd;
    d.b = c.b * kc + d.b * kd;
    d.a = out;
}

void Image::blend_rect(int x0, int y0, int x1, int y1, Color c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blend(x, y, c);
}

void Image::frame(int x0, int y0, int x1, int y1, Color c) {
    for (int x = x0; x < x1; ++x) {
        blend(x, y0, c);
        blend(x, y1 - 1, c);
    }
    // The rows above already hold the corners; blending them again would make a translucent frame
    // heavier there.
    for (int y = y0 + 1; y < y1 - 1; ++y) {
        blend(x0, y, c);
        blend(x1 - 1, y, c);
    }
}

void Image::line(float x0, float y0, float x1, float y1, Color c, float width) {
    float minx = std::min(x0, x1) - width - 1, maxx = std::max(x0, x1) + width + 1;
    float miny = std::min(y0, y1) - width - 1, maxy = std::max(y0, y1) + width + 1;
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    for (int y = static_cast<int>(std::floor(miny)); y <= static_cast<int>(maxy); ++y) {
        for (int x = static_cast<int>(std::floor(minx)); x <= static_cast<int>(maxx); ++x) {
            float px0 = x + 0.5f - x0, py0 = y + 0.5f - y0;
            // Nearest point on the segment, held between its ends, which rounds them; a
            // zero-length line becomes a dot.
            float t = len2 > 0 ? std::clamp((px0 * dx + py0 * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float ex = px0 - t * dx, ey = py0 - t * dy;
            float d = std::sqrt(ex * ex + ey * ey);
            // At width 1 a pixel centre on the line is covered fully, one half a pixel away by 0.5
            // and one a whole pixel away not at all.
            float cover = std::clamp(width * 0.5f + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) blend(x, y, Color{c.r, c.g, c.b, c.a * cover});
        }
    }
}

void Image::disc(float cx, float cy, float r, Color c) {
    for (int y = static_cast<int>(std::floor(cy - r - 1)); y <= static_cast<int>(cy + r + 1); ++y) {
        for (int x = static_cast<int>(std::floor(cx - r - 1)); x <= static_cast<int>(cx + r + 1); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) blend(x, y, Color{c.r, c.g, c.b, c.a * cover});
        }
    }
}

void Image::blit(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            if (inside(dx + x, dy + y)) at(dx + x, dy + y) = src.at(x, y);
}

Image Image::resized(int nw, int nh) const {
    Image out(nw, nh);
    // Source pixels per target pixel. Going from 8 to 2, target 1 takes sources 4 to 7; going from
    // 2 to 4, sources repeat.
    float sx = static_cast<float>(w) / nw, sy = static_cast<float>(h) / nh;
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            // Average the source pixels the target pixel covers (at least one).
            int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
            Color acc{0, 0, 0, 0};
            int n = 0;
            for (int yy = y0; yy < std::min(y1, h); ++yy)
                for (int xx = x0; xx < std::min(x1, w); ++xx) {
                    const Color& c = at(xx, yy);
                    // Weighted by alpha, so clear pixels lend no colour: one opaque red and three
                    // clear ones average to pure red at alpha 0.25.
                    acc.r += c.r * c.a;
                    acc.g += c.g * c.a;
                    acc.b += c.b * c.a;
                    acc.a += c.a;
                    ++n;
                }
            if (acc.a > 0) {
                out.at(x, y) = Color{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / std::max(n, 1)};
            } else {
                out.at(x, y) = Color{0, 0, 0, 0};
            }
        }
    }
    return out;
}

static uint8_t to8(float v) {
    // Clamping comes first so the cast stays within a byte; 1.0 becomes 255.5 and is cut to 255.
    float c = std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<uint8_t>(c);
}

std::vector<uint8_t> Image::rgba8() const {
    std::vector<uint8_t> out;
    out.reserve(px.size() * 4);
    for (const Color& c : px) {
        out.push_back(to8(c.r));
        out.push_back(to8(c.g));
        out.push_back(to8(c.b));
        out.push_back(to8(c.a));
    }
    return out;
}

uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    h *= 0x27D4EB2Du;
    h ^= h >> 16;
    return h;
}

float hash01(int x, int y, uint32_t seed) {
    // 24 bits fit a float exactly, so the result stays below 1.
    return (hash3(x, y, seed) & 0xFFFFFF) / 16777216.0f;
}

float value_noise_tiled(float x, float y, int period, uint32_t seed) {
    int cells = std::max(period, 1);
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // Corners wrap at the period: with period 4, x = 3.5 mixes corners 3 and 0, which closes the
    // seam.
    auto cell = [&](int cx, int cy) {
        cx %= cells;
        cy %= cells;
        if (cx < 0) cx += cells;
        if (cy < 0) cy += cells;
        return hash01(cx, cy, seed);
    };
    float a = cell(ix, iy), b = cell(ix + 1, iy), c = cell(ix, iy + 1), d = cell(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm_tiled(float x, float y, int size, int cells, int octaves, uint32_t seed) {
    float sum = 0, norm = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Frequency and period double together, so every octave repeats after size pixels: 4 cells
        // over 256 are 64 pixels wide, then 32.
        float f = static_cast<float>(cells) / size;
        sum += amp * value_noise_tiled(x * f, y * f, cells, seed + 977u * o);
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    // Divides by the summed weights, 1.75 for three octaves; octaves must be at least 1.
    return sum / norm;
}

}  // namespace korvane::datagen
