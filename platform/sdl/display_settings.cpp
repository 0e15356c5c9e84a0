/*
 * Translates stored settings into the values the display uses, and writes window changes back. The
 * two remember functions return true only when they changed a setting.
 */
#include "platform/sdl/display_settings.h"

namespace korvane {

namespace {

// The frame_cap choices after "display", in their order.
constexpr int CAP_HZ[] = {30, 60, 120, 144, 0};
// Six choices, 0 to 5, with 0 standing for the display's own rate.
constexpr int CAP_CHOICES = 1 + static_cast<int>(sizeof CAP_HZ / sizeof CAP_HZ[0]);

}  // namespace

DisplaySettings display_settings_from(const ExtSettings& ext) {
    DisplaySettings d;
    d.wide = ext.get(EXT_ASPECT) == 0;
    d.anchor_hud = ext.get(EXT_HUD_ANCHOR) == 1;
    d.smooth = ext.get(EXT_MOTION) == 0;
    d.vsync = ext.on(EXT_VSYNC);
    d.classic_order = ext.get(EXT_DRAW_ORDER) == 1;
    d.frame_cap = ext.get(EXT_FRAME_CAP);
    // Stored 0, 1 and 2 become -1, 0 and 1, so a setting never made reads as -1.
    d.full_screen = ext.get(EXT_WINDOW_MODE) - 1;
    // 0 (never set): the window follows the desktop's scale, as a first start does.
    if (ext.get(EXT_WINDOW_WIDTH) > 0 && ext.get(EXT_WINDOW_HEIGHT) > 0) {
        d.window_w = ext.get(EXT_WINDOW_WIDTH);
        d.window_h = ext.get(EXT_WINDOW_HEIGHT);
    }
    return d;
}

// Choice 3 gives CAP_HZ[2], 120; choice 5 gives 0, no cap. A choice out of range counts as the
// display's rate.
int frame_cap_hz(int frame_cap_choice, int refresh_hz) {
    if (frame_cap_choice <= 0 || frame_cap_choice >= CAP_CHOICES)
        return refresh_hz > 0 ? refresh_hz : UNKNOWN_REFRESH_HZ;
    return CAP_HZ[frame_cap_choice - 1];
}

bool remember_full_screen(ExtSettings& ext, bool full_screen) {
    const int choice = full_screen ? 2 : 1;
    if (ext.get(EXT_WINDOW_MODE) == choice) return false;
    ext.set(EXT_WINDOW_MODE, choice);
    return true;
}

bool remember_window_size(ExtSettings& ext, int w, int h) {
    // Sizes of 0 or less are refused, as a stored 0 means no size is remembered.
    if (w <= 0 || h <= 0 || (ext.get(EXT_WINDOW_WIDTH) == w && ext.get(EXT_WINDOW_HEIGHT) == h)) return false;
    ext.set(EXT_WINDOW_WIDTH, w);
    ext.set(EXT_WINDOW_HEIGHT, h);
    return true;
}

}  // namespace korvane
