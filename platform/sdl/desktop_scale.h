// How large the desktop draws things: the dots per inch its scale setting asks for (96 at 100 %).
#pragma once

namespace korvane {

// Under X11 the desktop's setting is the Xft.dpi resource (the one GNOME, KDE and the others set
// with their scale); elsewhere, or without it, GDK_SCALE; else 96. On Wayland the compositor
// scales a window itself, so 96 there.
float desktop_dpi(const char* video_driver);

// The Xft.dpi value of an X resource string ("Xft.dpi:\t192\n..."), 0 when it has none.
float xft_dpi_of(const char* resources);

}  // namespace korvane
