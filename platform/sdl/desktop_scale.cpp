/*
 * Finds the desktop's dots per inch by asking X resources first, then the environment, and settles
 * on 96. A 0 from the resource parser means no answer, so the search goes on.
 */
#include "platform/sdl/desktop_scale.h"

#if !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#endif

#include <cstdlib>
#include <cstring>

namespace korvane {

float xft_dpi_of(const char* resources) {
    if (resources == nullptr) return 0;
    const char* key = "Xft.dpi:";
    for (const char* line = resources; *line != '\0';) {
        // Matches only at the start of a line. strtof skips the tab before the number and gives 0
        // for text that is not one.
        if (std::strncmp(line, key, std::strlen(key)) == 0) {
            const float dpi = std::strtof(line + std::strlen(key), nullptr);
            return dpi > 0 ? dpi : 0;
        }
        const char* next = std::strchr(line, '\n');
        if (next == nullptr) break;
        line = next + 1;
    }
    return 0;
}

float desktop_dpi(const char* video_driver) {
#if !defined(__EMSCRIPTEN__)
    if (video_driver != nullptr && std::strcmp(video_driver, "x11") == 0) {
        if (Display* d = XOpenDisplay(nullptr)) {
            // The string belongs to the display connection, so it is parsed before closing.
            const float dpi = xft_dpi_of(XResourceManagerString(d));
            XCloseDisplay(d);
            if (dpi > 0) return dpi;
        }
    }
#endif
    if (video_driver != nullptr && std::strcmp(video_driver, "wayland") == 0) return 96.0f;
    if (const char* gdk = std::getenv("GDK_SCALE")) {
        // Text that is not a number becomes 0 and fails the range check; 2 gives 192.
        const int scale = std::atoi(gdk);
        if (scale >= 1 && scale <= 8) return 96.0f * static_cast<float>(scale);
    }
    return 96.0f;
}

}  // namespace korvane
