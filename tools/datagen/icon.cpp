#include "tools/datagen/icon.h"

#include <cmath>

namespace korvane::datagen {

namespace {

// A ring as a chain of short strokes: the image has discs and lines, no arcs.
void ring(Image& img, float cx, float cy, float r, float width, Color c) {
    constexpr int steps = 96;
    constexpr float turn = 6.2831853f;
    for (int i = 0; i < steps; ++i) {
        const float a0 = turn * i / steps, a1 = turn * (i + 1) / steps;
        img.line(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1),
                 c, width);
    }
}

}  // namespace

Image draw_icon(int size) {
    const int big = size * 4;
    const float s = static_cast<float>(big);
    Image img(big, big, Color{0, 0, 0, 0});
    const float c = s * 0.5f;

    // The shield: a dark disc with a lighter rim, so it reads on dark and light panels alike.
    img.disc(c, c, s * 0.47f, rgb(196, 150, 64));
    img.disc(c, c, s * 0.43f, rgb(34, 38, 44));
    // A lit band across the upper half, the horizon of the view through the sight.
    for (int y = static_cast<int>(s * 0.10f); y < static_cast<int>(c); ++y) {
        for (int x = 0; x < big; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            if (dx * dx + dy * dy < (s * 0.42f) * (s * 0.42f))
                img.blend(x, y, Color{0.35f, 0.42f, 0.50f, 0.45f * (1.0f - (c - y) / (s * 0.42f))});
        }
    }

    const Color amber = rgb(236, 176, 52);
    const float w = std::fmax(s * 0.035f, 2.0f);
    ring(img, c, c, s * 0.27f, w, amber);
    // The cross, broken in the middle so the aim point stays clear.
    const float in = s * 0.08f, out = s * 0.38f;
    img.line(c - out, c, c - in, c, amber, w);
    img.line(c + in, c, c + out, c, amber, w);
    img.line(c, c - out, c, c - in, amber, w);
    img.line(c, c + in, c, c + out, amber, w);
    img.disc(c, c, s * 0.03f, rgb(220, 60, 40));
    return img.resized(size, size);
}

}  // namespace korvane::datagen
