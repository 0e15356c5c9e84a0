// The game's icon for the desktop's menus: a sight's ring and cross over a dark shield.
#pragma once

#include "tools/datagen/image.h"

namespace korvane::datagen {

constexpr int ICON_SIZE_MIN = 16;
constexpr int ICON_SIZE_MAX = 512;

// The icon at size x size pixels, with a transparent surround. Drawn four times larger and
// scaled down, so the small sizes stay smooth; the same size always gives the same pixels.
Image draw_icon(int size);

}  // namespace korvane::datagen
