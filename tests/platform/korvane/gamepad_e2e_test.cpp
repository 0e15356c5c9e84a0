// The real game with a game controller: SDL's virtual joystick lives only inside the process
// that makes it, so the game runs here, on this thread, under an X server of the test's own,
// while a second thread plugs the pad in during a mission, plays with it and pulls it out again,
// watching the screen as the other end-to-end tests do.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/shell.h"
#include "platform/sdl/view.h"
#include "tests/platform/korvane/e2e_support.h"
#include "tests/platform/korvane/fixture_game.h"
#include "tests/platform/korvane/virtual_pad.h"
#include "tests/support/map_builder.h"

namespace korvane::test {
namespace {

// The player's other hand: the screen, the mouse for the menus, and the pad.
class Driver {
   public:
    // The X server is held by reference and must outlive the driver. The stats path names the file
    // whose lines play() counts to see whether frames run.
    Driver(XServer& x, const std::string& stats) : x_(x), stats_(stats) {}

    void run() {
        // A failed ASSERT in play() returns from play() alone, so the lines after it still run and
        // the pad is put away on that path too.
        play();
        unplug();
        // Whatever happened, the game is asked to end, so the test never hangs on it.
        if (::testing::Test::HasFailure()) {
            // The game's loop runs on the other thread. SDL_PushEvent may be called from any
            // thread, so the request travels through SDL's own queue.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

   private:
    XServer& x_;
    std::string stats_;
    unsigned long window_ = 0;
    // The window's place on the X screen and its size, filled in once by play(). Every grab, pixel
    // lookup and mouse move depends on them, so the window must not move afterwards.
    int wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
    // -1 stands for no device and a null pad_ for no open handle. unplug() puts both back, which
    // makes a second call do nothing but wait.
    int device_ = -1;
    SDL_Joystick* pad_ = nullptr;

    Shot shot() {
        Shot s;
        x_.grab(wx_, wy_, ww_, wh_, s);
        return s;
    }
    // Takes a point of the game's 640 by 480 picture and finds the window pixel that shows it, so
    // the checks below do not depend on the window's size or its black borders.
    Rgb8 pixel(const Shot& s, int lx, int ly) const {
        int px = 0, py = 0;
        logical_to_window(letterbox(ww_, wh_), ww_, wh_, ww_, wh_, lx, ly, px, py);
        return s.at(px, py);
    }
    // Looks about every 50 ms until the picture matches. A timeout records a failure but does not
    // leave the caller, which is why play() wraps the calls in ASSERT_TRUE.
    bool wait_for(const char* what, const std::function<bool(const Shot&)>& seen, int timeout_ms = 15000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            if (seen(shot())) return true;
            sleep_ms(50);
        }
        ADD_FAILURE() << "never saw " << what;
        return false;
    }
    void move_to(int lx, int ly) {
        int px = 0, py = 0;
        logical_to_window(letterbox(ww_, wh_), ww_, wh_, ww_, wh_, lx, ly, px, py);
        // xdotool moves the pointer in screen coordinates, so the window's corner is added to the
        // point inside it.
        x_.xdotool({"mousemove", std::to_string(wx_ + px), std::to_string(wy_ + py)});
    }
    void click() {
        x_.xdotool({"mousedown", "1"});
        // The button stays down for 120 ms, about four frames of 30 ms, so that a game reading the
        // button's state once a frame finds it down.
        sleep_ms(120);
        x_.xdotool({"mouseup", "1"});
    }

    static bool bright(Rgb8 c) { return c.r > 120 && c.g > 120 && c.b > 120; }
    // Near black at the top with something lit in the centre. The second half keeps a wholly black
    // screen from passing for the opening.
    bool opening(const Shot& s) const {
        const Rgb8 top = pixel(s, 320, 20), middle = pixel(s, 320, 240);
        return top.r < 25 && top.g < 25 && top.b < 25 && (middle.r > 25 || middle.g > 25 || middle.b > 25);
    }
    // Two points tell the menu from the other screens: yellow at the left one and cyan at the
    // right one.
    bool menu(const Shot& s) const {
        const Rgb8 a = pixel(s, 100, 60), b = pixel(s, 400, 60);
        return a.r > 150 && a.g > 150 && a.b < 100 && b.r < 100 && b.g > 150 && b.b > 150;
    }
    bool hud(const Shot& s) const { return bright(pixel(s, 18, 378)); }
    // Six points in a row, from x = 220 to 420, must be bright together, so one bright spot of the
    // scene is not enough.
    bool paused(const Shot& s) const {
        for (int i = 0; i < 6; ++i)
            if (!bright(pixel(s, 220 + 40 * i, 229))) return false;
        return true;
    }
    bool question(const Shot& s) const {
        const Rgb8 c = pixel(s, 34, 277);
        return c.r > 150 && c.g > 150 && c.b < 100;
    }
    // Counts changed points on a grid of 35 rows by 80 columns, 2800 in all. A point counts when
    // its three channels differ by more than 60 together, so slight changes of shade are ignored.
    // The rows end above y = 300 and leave out the lower part of the screen, where hud() looks.
    int view_difference(const Shot& a, const Shot& b) const {
        int changed = 0;
        for (int ly = 20; ly < 300; ly += 8)
            for (int lx = 0; lx < 640; lx += 8) {
                const Rgb8 p = pixel(a, lx, ly), q = pixel(b, lx, ly);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        return changed;
    }

    void plug() {
        device_ = test::attach_virtual_pad();
        ASSERT_GE(device_, 0) << SDL_GetError();
        // A handle of the test's own, needed to set the virtual buttons and axes.
        pad_ = SDL_JoystickOpen(device_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        sleep_ms(300);  // found at the game's next passes
    }
    void unplug() {
        if (pad_ != nullptr) SDL_JoystickClose(pad_);
        pad_ = nullptr;
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        device_ = -1;
        sleep_ms(300);
    }
    // The values set here reach SDL's joystick state at its next update, on the game's thread, so
    // both the press and the release need time. Without the second wait, two calls in a row could
    // look like one long press.
    void button(SDL_GameControllerButton b, int ms = 150) {
        SDL_JoystickSetVirtualButton(pad_, b, 1);
        sleep_ms(ms);
        SDL_JoystickSetVirtualButton(pad_, b, 0);
        sleep_ms(150);
    }
    void tilt(SDL_GameControllerAxis a, int16_t v, int ms) {
        SDL_JoystickSetVirtualAxis(pad_, a, v);
        sleep_ms(ms);
        SDL_JoystickSetVirtualAxis(pad_, a, 0);
        sleep_ms(300);
    }
    // The right stick at full tilt for a while: the view turns.
    void expect_the_stick_turns(const char* when) {
        const Shot before = shot();
        tilt(SDL_CONTROLLER_AXIS_RIGHTX, 32767, 400);
        EXPECT_GT(view_difference(before, shot()), 200) << "the right stick turned the view " << when;
    }

    void play() {
        window_ = x_.find_window("Korvane", 15000);
        ASSERT_NE(window_, 0u) << "no game window";
        ASSERT_TRUE(x_.window_rect(window_, wx_, wy_, ww_, wh_));
        ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) { return opening(s); }));
        move_to(320, 240);
        click();
        ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
        sleep_ms(2200);
        move_to(300, 190);
        sleep_ms(300);
        click();
        sleep_ms(1000);
        click();
        ASSERT_TRUE(wait_for(
            "the mission", [&](const Shot& s) { return hud(s) && !paused(s); }, 20000));
        sleep_ms(2500);

        // Plugged in during the mission.
        plug();
        expect_the_stick_turns("once plugged in");
        // Taken after the turn has ended, so the difference measured next comes from walking
        // alone.
        const Shot before_walk = shot();
        tilt(SDL_CONTROLLER_AXIS_LEFTY, -32768, 700);
        EXPECT_GT(view_difference(before_walk, shot()), 200) << "the left stick walked forward";

        button(SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(wait_for("PAUSED by START", [&](const Shot& s) { return paused(s); }));
        sleep_ms(300);
        // About 1.9 seconds lie between the two counts, some 63 frames of 30 ms. A running game
        // writing a line a frame would pass the limit of 32, while a few late lines are allowed.
        const long frozen_at = count_lines(stats_);
        const Shot frozen = shot();
        tilt(SDL_CONTROLLER_AXIS_RIGHTX, 32767, 400);  // no turning while paused
        sleep_ms(1200);
        EXPECT_LE(count_lines(stats_) - frozen_at, 32) << "no frames run while paused";
        EXPECT_EQ(view_difference(frozen, shot()), 0) << "the stick does nothing while paused";
        button(SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(wait_for("the mission going on", [&](const Shot& s) { return !paused(s) && hud(s); }));

        // Pulled out, nothing turns; plugged back, it is found again.
        unplug();
        plug();
        expect_the_stick_turns("once plugged back");

        // BACK asks, as Escape does; BACK again leaves.
        button(SDL_CONTROLLER_BUTTON_BACK);
        ASSERT_TRUE(wait_for("the question", [&](const Shot& s) { return question(s); }));
        button(SDL_CONTROLLER_BUTTON_BACK);
        ASSERT_TRUE(wait_for("the menu again", [&](const Shot& s) { return menu(s); }));
        unplug();
        sleep_ms(500);
        // With the pad gone, Escape from the keyboard in the menu ends the game, and run_korvane()
        // returns on the main thread.
        x_.xdotool({"key", "Escape"});
    }
};

TEST(GamepadInTheGame, PluggedInDuringAMissionItTurnsWalksPausesAndAsks) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    XServer x;
    if (!x.start(1280, 1024)) GTEST_SKIP() << "no X server could be started";
    TempGameDir dir;
    std::string why;
    ASSERT_TRUE(write_fixture_game(dir.path(), {}, why)) << why;
    // The environment is set before the second thread exists and before the game starts SDL, which
    // reads these variables as it starts up.
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_MOUSE_RELATIVE_MODE_WARP", "1", 1);

    ShellOptions options;
    options.game_dir = dir.path();
    options.frame_stats = dir.path() + "/frames.txt";
    options.full_screen = 0;
    Driver driver(x, options.frame_stats);
    // The driver starts first and waits up to 15 seconds for the window, because run_korvane()
    // holds this thread until the game ends. No ASSERT may stand between here and join(): leaving
    // early would destroy a running std::thread and end the process.
    std::thread hands([&] { driver.run(); });
    const int status = run_korvane(options);
    hands.join();
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace korvane::test
