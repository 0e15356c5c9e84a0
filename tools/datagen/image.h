// A floating-point RGBA picture with the few painting operations the recipes use, and the
// deterministic noise they are textured with (no clock, no global random state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::datagen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

constexpr Color rgb(int r, int g, int b, int a = 255) {
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
Color mix(Color a, Color b, float t);
Color scale(Color c, float k);  // brightness, alpha kept

struct Image {
    int w = 0, h = 0;
    std::vector<Color> px;
    Image() = default;
    Image(int width, int height, Color fill = Color{});
    Color& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Color& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // Tiling access: coordinates wrap around the edges.
    Color& wrap(int x, int y);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    void fill_rect(int x0, int y0, int x1, int y1, Color c);   // [x0,x1) x [y0,y1), clipped
    void blend_rect(int x0, int y0, int x1, int y1, Color c);  // alpha blend of c over
    void blend(int x, int y, Color c);                         // one pixel, clipped
    void line(float x0, float y0, float x1, float y1, Color c, float width = 1.0f);
    void disc(float cx, float cy, float r, Color c);      // soft-edged disc, blended
    void frame(int x0, int y0, int x1, int y1, Color c);  // one-pixel outline
    void blit(const Image& src, int dx, int dy);          // copies, clipped
    Image resized(int nw, int nh) const;                  // box/bilinear resample
    std::vector<uint8_t> rgba8() const;                   // row-major, top row first
};

// Deterministic hashing noise. All "tiled" functions repeat with the given period in pixels.
uint32_t hash3(int x, int y, uint32_t seed);
float hash01(int x, int y, uint32_t seed);
float value_noise_tiled(float x, float y, int period, uint32_t seed);
// Octaves of value noise over a tile of `size` pixels, starting with `cells` cells across and
// doubling; result roughly in [0, 1] and seamless at the tile's edges.
float fbm_tiled(float x, float y, int size, int cells, int octaves, uint32_t seed);

// A small seeded generator for recipes that scatter things (rivets, cracks, stars).
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s >> 16);
    }
    float uniform() { return (next() & 0xFFFFFF) / 16777216.0f; }
    float range(float a, float b) { return a + (b - a) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

}  // namespace korvane::datagen
