// The 640 x 480 picture in a window of any shape: the largest 4:3 rectangle centred in the
// drawable area with black bars beside or above it, and the mapping of pointer positions into the
// game's logical coordinates.
#pragma once

namespace korvane {

constexpr int LOGICAL_WIDTH = 640;
constexpr int LOGICAL_HEIGHT = 480;

struct ViewRect {
    int x = 0, y = 0;  // from the top-left of the drawable area, pixels
    int w = LOGICAL_WIDTH, h = LOGICAL_HEIGHT;

    // Real pixels per logical pixel.
    float scale() const { return static_cast<float>(w) / LOGICAL_WIDTH; }
};

// The 4:3 rectangle of a drawable area of w x h pixels (at least 1 x 1).
ViewRect letterbox(int w, int h);

// The rectangle the 3D scene fills: with `wide`, the whole of a drawable wider than 4:3;
// otherwise (and on a 4:3 or taller drawable) the letterbox.
ViewRect world_rect(int w, int h, bool wide);

// Which HUD rectangle: centred, or moved to the left or right edge of the world rectangle.
enum HudSide { HUD_CENTRE = 0, HUD_LEFT = 1, HUD_RIGHT = 2 };
// The 4:3 rectangle `screen` moved to the side of `world` (unmoved for HUD_CENTRE).
ViewRect hud_rect(const ViewRect& screen, const ViewRect& world, HudSide side);

// A pointer position in window units (which may differ from drawable pixels on a HiDPI screen)
// as a logical position, clamped to 0..639 and 0..479 as a cursor on a 640 x 480 screen is.
void window_to_logical(const ViewRect& view, int window_w, int window_h, int drawable_w, int drawable_h,
                       int wx, int wy, int& lx, int& ly);
// The window position of a logical position (the inverse, for moving the pointer there).
void logical_to_window(const ViewRect& view, int window_w, int window_h, int drawable_w, int drawable_h,
                       int lx, int ly, int& wx, int& wy);

// The size of the window in window mode: 640 x 480 times the desktop's scale (its dots per inch
// over 96, in quarter steps), made smaller if needed so that it fits the usable desktop area.
void window_size_for_desktop(float dpi, int usable_w, int usable_h, int& w, int& h);

// A window size asked for (korvane.cfg's) made to fit the usable desktop area, each side on its
// own; true when it was made smaller. A display that does not tell its area (0) changes nothing.
bool fit_window_to_display(int usable_w, int usable_h, int& w, int& h);

}  // namespace korvane
