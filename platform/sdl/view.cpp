/*
 * Pure geometry that keeps no state: a drawable size goes in, rectangles in drawable pixels come
 * out, and pointer positions pass through such a rectangle on their way to or from logical
 * coordinates. The letterbox is the base: the scene's rectangle falls back on it, and the HUD's is
 * the same shape slid sideways. The pointer mappings need the rectangle made for the current
 * drawable size, and window_to_logical divides by its width and height, so neither may be zero.
 */
#include "platform/sdl/view.h"

#include <algorithm>
#include <cmath>

namespace korvane {

ViewRect letterbox(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    ViewRect v;
    // The ratios are compared by cross-multiplying, so no rounding decides the shape. 1920 x 1080
    // gives 5760 > 4320: the height rules, the width is 1440 and x becomes 240.
    if (static_cast<long long>(w) * 3 > static_cast<long long>(h) * 4) {
        v.h = h;
        v.w = std::max(1, static_cast<int>(static_cast<long long>(h) * 4 / 3));
    } else {
        v.w = w;
        v.h = std::max(1, static_cast<int>(static_cast<long long>(w) * 3 / 4));
    }
    v.x = (w - v.w) / 2;
    v.y = (h - v.h) / 2;
    return v;
}

ViewRect world_rect(int w, int h, bool wide) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!wide || static_cast<long long>(w) * 3 <= static_cast<long long>(h) * 4) return letterbox(w, h);
    ViewRect v;
    v.w = w;
    v.h = h;
    return v;
}

ViewRect hud_rect(const ViewRect& screen, const ViewRect& world, HudSide side) {
    ViewRect v = screen;
    if (side == HUD_LEFT) v.x = world.x;
    if (side == HUD_RIGHT) v.x = world.x + world.w - screen.w;
    return v;
}

void window_to_logical(const ViewRect& view, int window_w, int window_h, int drawable_w, int drawable_h,
                       int wx, int wy, int& lx, int& ly) {
    const double sx = window_w > 0 ? static_cast<double>(drawable_w) / window_w : 1.0;
    const double sy = window_h > 0 ? static_cast<double>(drawable_h) / window_h : 1.0;
    // The centre of the pointer's pixel, so a pointer on logical pixel n reads n at any scale.
    const double px = (wx + 0.5) * sx;
    const double py = (wy + 0.5) * sy;
    // A pointer on a black bar is clamped to the nearest edge: with the view at x 240 and 1440
    // wide, px 100.5 gives -62, which becomes 0.
    const double x = (px - view.x) * LOGICAL_WIDTH / view.w;
    const double y = (py - view.y) * LOGICAL_HEIGHT / view.h;
    lx = std::clamp(static_cast<int>(std::floor(x)), 0, LOGICAL_WIDTH - 1);
    ly = std::clamp(static_cast<int>(std::floor(y)), 0, LOGICAL_HEIGHT - 1);
}

void logical_to_window(const ViewRect& view, int window_w, int window_h, int drawable_w, int drawable_h,
                       int lx, int ly, int& wx, int& wy) {
    const double sx = drawable_w > 0 ? static_cast<double>(window_w) / drawable_w : 1.0;
    const double sy = drawable_h > 0 ? static_cast<double>(window_h) / drawable_h : 1.0;
    const double px = view.x + (lx + 0.5) * view.w / LOGICAL_WIDTH;
    const double py = view.y + (ly + 0.5) * view.h / LOGICAL_HEIGHT;
    wx = static_cast<int>(std::floor(px * sx));
    wy = static_cast<int>(std::floor(py * sy));
}

void window_size_for_desktop(float dpi, int usable_w, int usable_h, int& w, int& h) {
    float scale = dpi > 0 ? dpi / 96.0f : 1.0f;
    scale = std::max(1.0f, std::round(scale * 4.0f) / 4.0f);
    if (usable_w > 0 && usable_h > 0) {
        // Room for the frame and caption the window manager adds.
        const float fit = std::min(static_cast<float>(usable_w) / LOGICAL_WIDTH,
                                   static_cast<float>(usable_h - 64) / LOGICAL_HEIGHT);
        // Rounded down, not to the nearest, so the quarter step still fits: 1366 x 768 allows 704
        // / 480 = 1.46, so a scale of 1.5 becomes 1.25.
        if (scale > fit) scale = std::max(1.0f, std::floor(fit * 4.0f) / 4.0f);
    }
    w = static_cast<int>(std::lround(LOGICAL_WIDTH * scale));
    h = static_cast<int>(std::lround(LOGICAL_HEIGHT * scale));
}

bool fit_window_to_display(int usable_w, int usable_h, int& w, int& h) {
    if (usable_w <= 0 || usable_h <= 0) return false;
    // Taken before the sides are cut, since afterwards neither can exceed the area.
    const bool larger = w > usable_w || h > usable_h;
    w = std::min(w, usable_w);
    h = std::min(h, usable_h);
    return larger;
}

}  // namespace korvane
