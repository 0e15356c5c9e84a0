// The display's part of korvane.cfg as the shell uses it: the picture's shape, the HUD's
// anchoring, smooth or classic motion, the frame cap and the window's remembered size.
#pragma once

#include <cstdint>

#include "common/ext_settings.h"

namespace korvane {

struct DisplaySettings {
    bool wide = true;
    bool anchor_hud = false;
    bool smooth = true;  // draw at the display's rate between steps; false: one picture a step
    bool vsync = true;
    bool classic_order = false;  // the draw list in its own order: the sky first, not last
    int frame_cap = 0;           // the frame_cap choice (display, 30, 60, 120, 144, unlimited)
    int window_w = 0;            // the remembered window size; 0 x 0: as the desktop's scale makes it
    int window_h = 0;
    int full_screen = -1;  // -1: as config.dat says; 0: a window; 1: full screen (Alt+Enter's last)
};

DisplaySettings display_settings_from(const ExtSettings& ext);

// The refresh rate assumed where the display does not tell its own (a virtual X server).
constexpr int UNKNOWN_REFRESH_HZ = 60;

// Pictures a second the cap allows: the display's rate (refresh_hz, or UNKNOWN_REFRESH_HZ when
// it is 0 or less), a number, or 0 for no cap.
int frame_cap_hz(int frame_cap_choice, int refresh_hz);

// Stores the full-screen state Alt+Enter chose for the next start; false when it is stored already.
bool remember_full_screen(ExtSettings& ext, bool full_screen);

// Stores the window's size for the next start; false when it is what is stored already.
bool remember_window_size(ExtSettings& ext, int w, int h);

}  // namespace korvane
