#include "platform/sdl/motion_clock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/display_settings.h"
#include "platform/sdl/view.h"

namespace korvane {
namespace {

TEST(StepClock, StepsEvery30MsOnAGridAndTheFractionBetween) {
    StepClock c;
    EXPECT_TRUE(c.take_step(1000)) << "the first step at once";
    EXPECT_EQ(c.fraction(1000), 0.0f);
    EXPECT_FLOAT_EQ(c.fraction(16000), 0.5f);
    EXPECT_FALSE(c.take_step(30999));
    EXPECT_EQ(c.fraction(31000), 1.0f);
    EXPECT_EQ(c.fraction(50000), 1.0f) << "never beyond the current step";
    // Taken 4 ms late, the step still sits on the grid: the one after is due at 61000.
    EXPECT_TRUE(c.take_step(35000));
    EXPECT_EQ(c.step_at, 31000);
    EXPECT_FALSE(c.take_step(60999));
    EXPECT_TRUE(c.take_step(61000));
    // A picture that took 70 ms: the steps it held up follow at once, and the grid holds.
    EXPECT_TRUE(c.take_step(161000));
    EXPECT_EQ(c.step_at, 91000);
    EXPECT_TRUE(c.take_step(161000));
    EXPECT_TRUE(c.take_step(161000));
    EXPECT_EQ(c.step_at, 151000);
    EXPECT_FALSE(c.take_step(161000));
    // A stall of five steps or more: one step, and the grid starts again from then.
    EXPECT_TRUE(c.take_step(400000));
    EXPECT_EQ(c.step_at, 400000);
    EXPECT_FALSE(c.take_step(400000));
    EXPECT_FALSE(c.take_step(429999));
    EXPECT_TRUE(c.take_step(430000));
}

// The loop wakes for whichever is due first, the next step or the next picture, a little late
// each time, and takes every step that is due: the steps stay at 33.3 a second whatever the
// picture rate, also when each picture takes longer than a step.
TEST(StepClock, HoldsTheStepRateAtAnyPictureRate) {
    struct Case {
        int hz;           // the cap; 0 none
        int64_t draw_us;  // what a picture takes
        long pictures;    // expected in 30 s (each wake a little late)
    };
    const Case cases[] = {{30, 0, 900},   {60, 0, 1800},    {120, 0, 3600},
                          {144, 0, 4320}, {0, 2500, 11300}, {0, 45000, 664}};
    for (const Case& k : cases) {
        StepClock c;
        PresentPace pace(k.hz);
        long steps = 0, pictures = 0;
        int64_t t = 0;
        for (int wake = 0; t < 30000000; ++wake) {
            while (c.take_step(t)) ++steps;
            if (pace.take_present(t)) {
                ++pictures;
                t += k.draw_us;
            }
            const int64_t next = k.hz == 0 ? t : std::min(c.next_step, pace.next);
            t = std::max(t + 1, next) + wake % 3 * 150;
        }
        EXPECT_NEAR(steps, 1000, 2) << k.hz << " Hz, pictures of " << k.draw_us << " us";
        EXPECT_NEAR(pictures, k.pictures, k.pictures / 25)
            << k.hz << " Hz, pictures of " << k.draw_us << " us";
    }
}

TEST(PresentPace, TheCapSpacesPicturesAndNoCapNever) {
    PresentPace none(0);
    EXPECT_TRUE(none.take_present(5));
    EXPECT_TRUE(none.take_present(5));
    PresentPace sixty(60);
    EXPECT_TRUE(sixty.take_present(0));
    EXPECT_FALSE(sixty.take_present(16000));
    EXPECT_TRUE(sixty.take_present(16700));
    EXPECT_FALSE(sixty.take_present(33000));
    EXPECT_TRUE(sixty.take_present(33400)) << "on the grid, though the last one was late";
    EXPECT_TRUE(sixty.take_present(200000));
    EXPECT_FALSE(sixty.take_present(210000)) << "a long gap starts the grid again";
}

TEST(DisplaySettingsFromFile, CapChoicesAndTheUnknownRefreshRate) {
    EXPECT_EQ(frame_cap_hz(0, 75), 75) << "the display's own rate";
    EXPECT_EQ(frame_cap_hz(0, 0), 60) << "a display that does not say (a virtual X server)";
    EXPECT_EQ(frame_cap_hz(1, 75), 30);
    EXPECT_EQ(frame_cap_hz(2, 75), 60);
    EXPECT_EQ(frame_cap_hz(3, 75), 120);
    EXPECT_EQ(frame_cap_hz(4, 75), 144);
    EXPECT_EQ(frame_cap_hz(5, 75), 0) << "unlimited";
    ExtSettingsFile ext;
    set_default_ext_settings(ext);
    DisplaySettings d = display_settings_from(ext);
    EXPECT_TRUE(d.wide);
    EXPECT_TRUE(d.smooth);
    EXPECT_FALSE(d.anchor_hud);
    EXPECT_EQ(d.window_w, 0) << "never set: the desktop's size";
    std::string error;
    ASSERT_TRUE(set_ext_setting_from_text(ext, "aspect", "4:3", &error)) << error;
    ASSERT_TRUE(set_ext_setting_from_text(ext, "motion", "classic", &error)) << error;
    ASSERT_TRUE(set_ext_setting_from_text(ext, "hud_anchor", "edges", &error)) << error;
    EXPECT_TRUE(remember_window_size(ext, 1200, 500));
    EXPECT_FALSE(remember_window_size(ext, 1200, 500)) << "nothing new to store";
    d = display_settings_from(ext);
    EXPECT_FALSE(d.wide);
    EXPECT_FALSE(d.smooth);
    EXPECT_TRUE(d.anchor_hud);
    EXPECT_EQ(d.window_w, 1200);
    EXPECT_EQ(d.window_h, 500);
    EXPECT_NE(ext_settings_to_text(ext).find("window_width = 1200"), std::string::npos);
}

// korvane.cfg's window size is held to the screen, each side on its own.
TEST(DisplaySettingsFromFile, TheWindowFitsTheScreen) {
    struct Case {
        int usable_w, usable_h, w, h;
        bool smaller;
        int fit_w, fit_h;
    };
    const Case cases[] = {
        {1920, 1050, 16384, 16384, true, 1920, 1050}, {1920, 1050, 1200, 16384, true, 1200, 1050},
        {1920, 1050, 1920, 1050, false, 1920, 1050},  {1920, 1050, 800, 600, false, 800, 600},
        {0, 0, 16384, 16384, false, 16384, 16384},  // a display that does not say
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        EXPECT_EQ(fit_window_to_display(c.usable_w, c.usable_h, w, h), c.smaller) << c.w << " x " << c.h;
        EXPECT_EQ(w, c.fit_w);
        EXPECT_EQ(h, c.fit_h);
    }
}

}  // namespace
}  // namespace korvane
