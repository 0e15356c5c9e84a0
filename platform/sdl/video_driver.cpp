/*
 * Turns away a missing driver, accepts one outside a fixed set of screenless names, and accepts a
 * screenless one only if the player's comma list holds it, ignoring case.
 */
#include "platform/sdl/video_driver.h"

#include <strings.h>

#include <cstring>

namespace korvane {

namespace {

bool shows_nothing(const char* driver) {
    return strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0 ||
           strcasecmp(driver, "evdev") == 0;
}

// Whether the comma-separated `list` names `driver`.
bool names(const char* list, const char* driver) {
    const size_t len = std::strlen(driver);
    for (const char* p = list; *p != '\0';) {
        const char* end = std::strchr(p, ',');
        const size_t n = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        // Equal lengths make this a whole-item match: "dummy" is not found in "dummy2", nor in an
        // empty item.
        if (n == len && strncasecmp(p, driver, len) == 0) return true;
        p += n;
        if (*p == ',') ++p;
    }
    return false;
}

}  // namespace

bool video_driver_usable(const char* driver, const char* asked_for) {
    if (driver == nullptr || driver[0] == '\0') return false;
    if (!shows_nothing(driver)) return true;
    return asked_for != nullptr && names(asked_for, driver);
}

}  // namespace korvane
