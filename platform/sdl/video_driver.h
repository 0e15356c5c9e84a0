// Whether the video driver SDL settled on can show the game to anyone.
#pragma once

namespace korvane {

// True for a driver with a screen (x11, wayland, kmsdrm, ...). A driver that shows nothing
// ("offscreen", "dummy"), which SDL falls back to when there is no display at all, counts only
// when the player asked for it by name in `asked_for` (SDL_VIDEODRIVER: one name or a comma list;
// nullptr when unset). False when there is no driver.
bool video_driver_usable(const char* driver, const char* asked_for);

}  // namespace korvane
