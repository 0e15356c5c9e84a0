// The game opens its window only on a driver someone can see, unless the player asked otherwise.
#include "platform/sdl/video_driver.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(VideoDriver, OnlyADriverWithAScreenOrOneAskedForIsUsed) {
    struct Case {
        const char* driver;
        const char* asked_for;
        bool usable;
    };
    const Case cases[] = {
        {"x11", nullptr, true},
        {"wayland", nullptr, true},
        {"KMSDRM", nullptr, true},
        {"offscreen", nullptr, false},  // what SDL falls back to with no display at all
        {"dummy", nullptr, false},
        {"evdev", nullptr, false},
        {"offscreen", "offscreen", true},  // the render tests and a player who wants it
        {"offscreen", "OFFSCREEN", true},
        {"offscreen", "x11,offscreen", true},
        {"offscreen", "x11", false},
        {"offscreen", "offscreenx", false},
        {"dummy", "", false},
        {nullptr, nullptr, false},
        {"", "x11", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(video_driver_usable(c.driver, c.asked_for), c.usable)
            << (c.driver ? c.driver : "(none)") << " asked for " << (c.asked_for ? c.asked_for : "(unset)");
    }
}

}  // namespace
}  // namespace korvane
