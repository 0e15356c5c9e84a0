// The picture in windows of every shape and the cursor in the game's 640 x 480 layout.
#include "platform/sdl/view.h"

#include <gtest/gtest.h>

#include "platform/sdl/desktop_scale.h"

namespace korvane {
namespace {

TEST(Letterbox, KeepsFourByThreeCentred) {
    struct Case {
        int w, h;
        ViewRect want;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {800, 1000, {0, 200, 800, 600}},     // bars above and below
        {641, 480, {0, 0, 640, 480}},        // an odd pixel stays black at the right
        {1, 1, {0, 0, 1, 1}},
        {0, -5, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const ViewRect v = letterbox(c.w, c.h);
        EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(v.h, c.want.h) << c.w << "x" << c.h;
    }
}

TEST(Cursor, WindowToLogicalInEveryShape) {
    struct Case {
        const char* what;
        int ww, wh, dw, dh;  // window and drawable sizes
        int wx, wy;          // pointer in window units
        int lx, ly;          // what the game reads
    } cases[] = {
        {"640 x 480", 640, 480, 640, 480, 320, 240, 320, 240},
        {"top-left", 640, 480, 640, 480, 0, 0, 0, 0},
        {"bottom-right", 640, 480, 640, 480, 639, 479, 639, 479},
        {"twice the size", 1280, 960, 1280, 960, 601, 381, 300, 190},
        {"HiDPI: points are half the pixels", 640, 480, 1280, 960, 300, 190, 300, 190},
        {"wide: centre", 1920, 1080, 1920, 1080, 960, 540, 320, 240},
        {"wide: the picture's left edge", 1920, 1080, 1920, 1080, 240, 0, 0, 0},
        {"wide: in the left bar the cursor stops at 0", 1920, 1080, 1920, 1080, 10, 540, 0, 240},
        {"wide: in the right bar it stops at 639", 1920, 1080, 1920, 1080, 1910, 540, 639, 240},
        {"tall: above the picture", 800, 1000, 800, 1000, 400, 50, 320, 0},
        {"tall: a point inside", 800, 1000, 800, 1000, 400, 500, 320, 240},
    };
    for (const Case& c : cases) {
        int lx = -1, ly = -1;
        window_to_logical(letterbox(c.dw, c.dh), c.ww, c.wh, c.dw, c.dh, c.wx, c.wy, lx, ly);
        EXPECT_EQ(lx, c.lx) << c.what;
        EXPECT_EQ(ly, c.ly) << c.what;
    }
}

TEST(Cursor, LogicalToWindowAndBack) {
    const int shapes[][4] = {{640, 480, 640, 480},     {1280, 960, 1280, 960},   {640, 480, 1280, 960},
                             {1920, 1080, 1920, 1080}, {1000, 1400, 1000, 1400}, {700, 500, 700, 500}};
    for (const auto& s : shapes) {
        const ViewRect v = letterbox(s[2], s[3]);
        for (int ly = 0; ly < 480; ly += 7) {
            for (int lx = 0; lx < 640; lx += 9) {
                int wx = 0, wy = 0, bx = 0, by = 0;
                logical_to_window(v, s[0], s[1], s[2], s[3], lx, ly, wx, wy);
                window_to_logical(v, s[0], s[1], s[2], s[3], wx, wy, bx, by);
                // A window smaller than the layout cannot tell neighbours apart.
                const int slack = v.w < 640 * s[0] / s[2] ? 1 : 0;
                ASSERT_NEAR(bx, lx, slack) << s[0] << "x" << s[1] << " at " << lx << "," << ly;
                ASSERT_NEAR(by, ly, slack) << s[0] << "x" << s[1] << " at " << lx << "," << ly;
            }
        }
    }
}

TEST(WindowSize, ScaledToTheDesktop) {
    struct Case {
        float dpi;
        int uw, uh;
        int w, h;
    } cases[] = {
        {96, 1920, 1080, 640, 480},   {0, 1920, 1080, 640, 480},  // unknown: no scaling
        {192, 3840, 2160, 1280, 960},                             // a 200 % desktop
        {144, 2560, 1440, 960, 720},                              // 150 %
        {120, 1920, 1080, 800, 600},                              // 125 %
        {72, 1920, 1080, 640, 480},                               // never below 640 x 480
        {192, 1280, 800, 960, 720},  // too small for 200 %: the largest quarter step that fits
        {192, 1024, 600, 640, 480},  // nothing larger fits
        {192, 1920, 1080, 1280, 960}, {288, 1920, 1080, 1280, 960},  // 300 % does not fit 1080 rows: 200 %
        {96, 0, 0, 640, 480},                                        // no desktop size known
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        window_size_for_desktop(c.dpi, c.uw, c.uh, w, h);
        EXPECT_EQ(w, c.w) << c.dpi << " dpi on " << c.uw << "x" << c.uh;
        EXPECT_EQ(h, c.h) << c.dpi << " dpi on " << c.uw << "x" << c.uh;
    }
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(DesktopScale, XftDpiFromTheResources) {
    EXPECT_EQ(xft_dpi_of("Xft.dpi:\t192\nXft.antialias:\t1\n"), 192.0f);
    EXPECT_EQ(xft_dpi_of("Xcursor.size:\t24\nXft.dpi:  144\n"), 144.0f);
    EXPECT_EQ(xft_dpi_of("Xft.dpi:\t120"), 120.0f);  // no line end after the last one
    EXPECT_EQ(xft_dpi_of("Xcursor.size:\t24\n"), 0.0f);
    EXPECT_EQ(xft_dpi_of("Xft.dpi:\tlarge\n"), 0.0f);
    EXPECT_EQ(xft_dpi_of(""), 0.0f);
    EXPECT_EQ(xft_dpi_of(nullptr), 0.0f);
}

}  // namespace
}  // namespace korvane
