// The real korvane under an X server of its own, played with xdotool as a player would, and
// watched through the screen's pixels. Each test skips when no X server can be made; every
// process has a deadline and is killed past it.
//
// Sections, each opening with a "// ---- " line (grep for it):
//   Helpers                 the records written, the colours the tests look for
//   The fixture             a game folder, an X server, the game and its pictures
//   Starting and ending     the opening, a mission, the focus, config.dat, missing maps
//   The window              full screen, wide, resized, Alt+Enter, a HiDPI desktop
//   Missing devices         no audio, no usable OpenGL, no display
//   The default data pack   and the screenshot key
//   Placed sound            what is heard from which side, and how loud
//   The first click         brightness, the menu and briefing by keys
//   Comfort in play         pause, the question before leaving, the map, the wheel, Escape
//   The mouse's flick       and the turn scale
//   A recorded game         played again; the wheel and side buttons
//   Help                    and unknown options
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "common/settings_file.h"
#include "game/shell/input_record.h"
#include "game/shell/run_header.h"
#include "platform/runs/run_file.h"
#include "platform/sdl/view.h"
#include "tests/platform/korvane/e2e_support.h"
#include "tests/platform/korvane/fixture_game.h"
#include "tests/platform/korvane/png_io.h"
#include "tests/support/map_builder.h"

namespace korvane::test {
namespace {

// ---- Helpers: the records written, the colours the tests look for.

// The records korvane --record wrote so far (after the run's header), and all of them.
long records_written(const std::string& path) {
    std::error_code failed;
    const auto bytes = std::filesystem::file_size(path, failed);
    return failed || bytes < RUN_HEADER_SIZE
               ? 0
               : static_cast<long>((bytes - RUN_HEADER_SIZE) / INPUT_RECORD_SIZE);
}
std::vector<InputRecord> read_records(const std::string& path) {
    RunFile run;
    std::string error;
    EXPECT_TRUE(read_run_file(path, run, error)) << error;
    EXPECT_TRUE(run.has_header) << path;
    return run.records;
}

bool reddish(Rgb8 c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}
bool yellowish(Rgb8 c) {
    return c.r > 150 && c.g > 150 && c.b < 100;
}
bool cyanish(Rgb8 c) {
    return c.r < 100 && c.g > 150 && c.b > 150;
}
bool blackish(Rgb8 c) {
    return c.r < 25 && c.g < 25 && c.b < 25;
}

// ---- The fixture: a game folder, an X server, the game and its pictures.

class KorvaneGame : public ::testing::Test {
   protected:
    XServer x;
    TempGameDir dir;
    Process game;
    std::string log, stats, audio;
    unsigned long window = 0;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    int failures_saved = 0;

    void SetUp() override {
        if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
        if (!x.start(1280, 1024)) GTEST_SKIP() << "no X server could be started";
        log = dir.path() + "/stderr.txt";
        stats = dir.path() + "/frames.txt";
        audio = dir.path() + "/audio.raw";
    }

    void TearDown() override {
        if (HasFailure()) save_shot("at-the-end");
    }

    void write_game(const FixtureOptions& o) {
        std::string why;
        ASSERT_TRUE(write_fixture_game(dir.path(), o, why)) << why;
    }
    // korvane.cfg beside config.dat.
    void write_ext_settings(const std::string& text) {
        std::ofstream out(dir.path() + "/korvane.cfg");
        out << text;
    }

    void start_game(const std::string& mode = "--window", const std::vector<std::string>& more_env = {},
                    const std::vector<std::string>& more_args = {}) {
        std::vector<std::string> env = {x.env(), "SDL_MOUSE_RELATIVE_MODE_WARP=1", "SDL_AUDIODRIVER=disk",
                                        "SDL_DISKAUDIOFILE=" + audio, "SDL_DISKAUDIODELAY=20"};
        env.insert(env.end(), more_env.begin(), more_env.end());
        // An empty mode: as config.dat and korvane.cfg say.
        std::vector<std::string> argv = {KORVANE_PROGRAM, "--dir", dir.path(), "--frame-stats", stats};
        if (!mode.empty()) argv.push_back(mode);
        argv.insert(argv.end(), more_args.begin(), more_args.end());
        ASSERT_TRUE(game.start(argv, env, log));
    }
    // Into the menu, faded in, with the pointer over the first row (the training).
    void to_menu_hovering_the_first_row() {
        ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) { return opening(s, *this); }));
        move_to(320, 240);
        click();
        ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
        sleep_ms(2200);
        move_to(300, 190);
        ASSERT_TRUE(
            wait_for("the hovered row in red", [&](const Shot& s) { return reddish(pixel(s, 290, 177)); }));
    }
    void expect_black_outside_the_picture(const Shot& s) {
        const ViewRect v = letterbox(ww, wh);
        int bars = 0;
        for (int py = 0; py < wh; py += 37)
            for (int px = 0; px < ww; px += 37) {
                const bool inside = px >= v.x && px < v.x + v.w && py >= v.y && py < v.y + v.h;
                if (inside) continue;
                const Rgb8 c = s.at(px, py);
                ASSERT_TRUE(c.r == 0 && c.g == 0 && c.b == 0) << "bar pixel " << px << "," << py;
                ++bars;
            }
        EXPECT_GT(bars, 0) << "the window has bars";
    }

    void find_game_window() {
        window = x.find_window("Korvane", 15000);
        ASSERT_NE(window, 0u) << "no game window; the game said: " << read_text(log);
        ASSERT_TRUE(x.window_rect(window, wx, wy, ww, wh));
    }

    Shot shot() {
        Shot s;
        x.grab(wx, wy, ww, wh, s);
        return s;
    }
    // The window pixel at the centre of a pixel of the 640 x 480 layout, in whatever shape the
    // window has.
    void to_window(int lx, int ly, int& px, int& py) const {
        logical_to_window(letterbox(ww, wh), ww, wh, ww, wh, lx, ly, px, py);
    }
    Rgb8 pixel(const Shot& s, int lx, int ly) const {
        int px = 0, py = 0;
        to_window(lx, ly, px, py);
        return s.at(px, py);
    }
    // The pixels of the logical rectangle (x1, y1)-(x2, y2) that pass `test`.
    template <class Test>
    int count_pixels(const Shot& s, int x1, int y1, int x2, int y2, Test test) const {
        int n = 0;
        for (int ly = y1; ly < y2; ++ly)
            for (int lx = x1; lx < x2; ++lx) n += test(pixel(s, lx, ly));
        return n;
    }
    // Bright pixels in the band at the top left where the screenshot's message line goes.
    int bright_in_message_band(const Shot& s) const {
        return count_pixels(s, 10, 10, 300, 24, [](Rgb8 c) { return c.r > 200 && c.g > 200 && c.b > 90; });
    }

    void save_shot(const std::string& what) {
        if (ww == 0) return;
        const std::string name =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(++failures_saved) + "-" + what + ".png";
        const std::string path = std::string(KORVANE_FAILED_FRAMES_DIR) + "/" + name;
        std::filesystem::create_directories(KORVANE_FAILED_FRAMES_DIR);
        if (shot().save_png(path)) std::fprintf(stderr, "saved the screen as %s\n", path.c_str());
    }

    // Waits until the screen shows what `seen` looks for.
    bool wait_for(const char* what, const std::function<bool(const Shot&)>& seen, int timeout_ms = 15000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            if (seen(shot())) return true;
            sleep_ms(50);
        }
        ADD_FAILURE() << "never saw " << what << "; the game said: " << read_text(log)
                      << "; frames run: " << count_lines(stats);
        save_shot(what);
        return false;
    }

    void move_to(int lx, int ly) {
        int px = 0, py = 0;
        to_window(lx, ly, px, py);
        x.xdotool({"mousemove", std::to_string(wx + px), std::to_string(wy + py)});
    }
    // A press that lasts as long as a player's: the game reads its keys once a frame.
    void click() {
        x.xdotool({"mousedown", "1"});
        sleep_ms(120);
        x.xdotool({"mouseup", "1"});
    }
    void press(const std::string& key, int ms = 120) {
        x.xdotool({"keydown", key});
        sleep_ms(ms);
        x.xdotool({"keyup", key});
    }
    void answer_error_box(const std::string& caption) {
        const unsigned long box = x.find_window(caption, 15000);
        ASSERT_NE(box, 0u) << "no message box; the game said: " << read_text(log)
                           << "; frames run: " << count_lines(stats);
        x.focus(box);
        sleep_ms(200);
        x.xdotool({"key", "Return"});
    }
    int exit_status(int timeout_ms) {
        int status = -1;
        if (!game.wait(timeout_ms, status)) {
            ADD_FAILURE() << "the game did not end";
            game.kill_now();
        }
        return status;
    }

    static bool opening(const Shot& s, const KorvaneGame& t) {
        // Black bands above and below the scene.
        return blackish(t.pixel(s, 320, 20)) && blackish(t.pixel(s, 320, 460)) &&
               !blackish(t.pixel(s, 320, 240));
    }
    bool menu(const Shot& s) const { return yellowish(pixel(s, 100, 60)) && cyanish(pixel(s, 400, 60)); }
    // Escape in a mission asks, a second Escape goes back to the menu, and Escape there ends the
    // game cleanly.
    // From the opening: Escape to the menu, Escape again to end the game, which ends well.
    void quit_from_the_opening() {
        ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) { return opening(s, *this); }));
        press("Escape");
        ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
        press("Escape");
        EXPECT_EQ(exit_status(5000), 0);
    }
    void escape_to_the_menu_and_quit() {
        press("Escape");  // the question
        press("Escape");  // the menu
        ASSERT_TRUE(wait_for("the menu again", [&](const Shot& s) { return menu(s); }));
        press("Escape");
        EXPECT_EQ(exit_status(5000), 0);
    }
    bool briefing(const Shot& s) const {
        const Rgb8 heading = pixel(s, 110, 50);
        const Rgb8 click_line = pixel(s, 259, 432);
        return heading.r > 50 && heading.b < heading.r / 2 && click_line.r > 200 && click_line.g > 200 &&
               click_line.b > 200;
    }
    bool mission(const Shot& s) const {
        // The red crosshair and the panel of the HUD.
        const Rgb8 panel = pixel(s, 18, 378);
        return reddish(pixel(s, 310, 240)) && panel.r > 120 && panel.g > 120 && panel.b > 120;
    }
};

// ---- Starting and ending: the opening, a mission, the focus, config.dat, missing maps.

TEST_F(KorvaneGame, OpeningThenAClickToTheMenuAndEscapeQuits) {
    write_game({});
    start_game();
    find_game_window();
    EXPECT_EQ(ww * 480, wh * 640) << "the window keeps the 4:3 shape";
    wait_for("the opening", [&](const Shot& s) { return opening(s, *this); });
    move_to(320, 240);
    click();
    wait_for("the menu", [&](const Shot& s) { return menu(s); });
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
    EXPECT_EQ(read_text(log), "") << "a normal run says nothing";
}

TEST_F(KorvaneGame, PlayAMission) {
    write_game({.sound = true});
    start_game();
    find_game_window();
    wait_for("the opening", [&](const Shot& s) { return opening(s, *this); });
    move_to(320, 240);
    click();
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    sleep_ms(2200);  // the menu's fade-in

    // The first row is the training; the pointer over it turns it red.
    move_to(300, 190);
    ASSERT_TRUE(
        wait_for("the hovered row in red", [&](const Shot& s) { return reddish(pixel(s, 290, 177)); }));
    const Shot hovered = shot();
    const Rgb8 second_row = pixel(hovered, 290, 207);
    EXPECT_TRUE(second_row.r > 150 && second_row.b > 150 && second_row.g < 90)
        << "the next row stays magenta";
    const Rgb8 line = pixel(hovered, 100, 190);
    EXPECT_TRUE(reddish(line)) << "the cursor's line crosses the screen: " << line.r << " " << line.g << " "
                               << line.b;
    click();
    ASSERT_TRUE(wait_for("the briefing", [&](const Shot& s) { return briefing(s); }));
    click();
    ASSERT_TRUE(wait_for(
        "the mission", [&](const Shot& s) { return mission(s); }, 20000));
    sleep_ms(2500);  // the fade-in, and the menu's sounds die away

    // Walking forward changes the view.
    const Shot before_walk = shot();
    press("w", 700);
    sleep_ms(300);
    const Shot after_walk = shot();
    int changed = 0;
    for (int ly = 40; ly < 360; ly += 8)
        for (int lx = 0; lx < 640; lx += 8) {
            const Rgb8 a = pixel(before_walk, lx, ly), b = pixel(after_walk, lx, ly);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        }
    EXPECT_GT(changed, 200) << "walking forward moved the view";

    // Turning: the mouse held by the window still turns the view.
    const Shot before_turn = shot();
    for (int i = 0; i < 4; ++i) {
        move_to(420, 240);
        sleep_ms(60);
    }
    sleep_ms(300);
    const Shot after_turn = shot();
    changed = 0;
    for (int ly = 40; ly < 360; ly += 8)
        for (int lx = 0; lx < 640; lx += 8) {
            const Rgb8 a = pixel(before_turn, lx, ly), b = pixel(after_turn, lx, ly);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        }
    EXPECT_GT(changed, 200) << "moving the mouse turned the view";
    EXPECT_TRUE(mission(after_turn)) << "still in the mission, crosshair in the middle";

    // Firing makes sound: the disk audio driver writes what the mixer plays.
    sleep_ms(500);
    struct stat st {};
    ASSERT_EQ(stat(audio.c_str(), &st), 0) << "the disk audio driver wrote nothing";
    const std::string quiet_part = read_text(audio);
    x.xdotool({"mousedown", "1"});
    sleep_ms(600);
    x.xdotool({"mouseup", "1"});
    sleep_ms(600);
    const std::string after_fire = read_text(audio);
    ASSERT_GT(after_fire.size(), quiet_part.size());
    size_t loud_before = 0, loud_after = 0;
    const size_t tail = std::min<size_t>(quiet_part.size(), 44100 * 4 / 2);  // the last half second
    for (size_t i = quiet_part.size() - tail; i < quiet_part.size(); ++i) loud_before += quiet_part[i] != 0;
    for (size_t i = quiet_part.size(); i < after_fire.size(); ++i) loud_after += after_fire[i] != 0;
    EXPECT_EQ(loud_before, 0u) << "the training is quiet before the shot";
    EXPECT_GT(loud_after, 1000u) << "firing played a sound";

    escape_to_the_menu_and_quit();
}

TEST_F(KorvaneGame, NoFramesWithoutTheFocus) {
    write_game({});
    start_game();
    find_game_window();
    wait_for("the opening", [&](const Shot& s) { return opening(s, *this); });
    x.open_other_window();
    sleep_ms(300);
    const long frozen_at = count_lines(stats);
    sleep_ms(1500);
    const long later = count_lines(stats);
    // The stats are written out about once a second: at most the lines still in the buffer.
    EXPECT_LE(later - frozen_at, 32) << "no frames run while another window has the focus";
    x.focus(window);
    sleep_ms(1500);
    EXPECT_GT(count_lines(stats), later + 20) << "frames run again with the focus back";
}

TEST_F(KorvaneGame, MissingConfigIsWrittenWithTheDefaultsOnTheFirstStart) {
    write_game({.config = false});
    start_game();
    find_game_window();
    wait_for("the opening", [&](const Shot& s) { return opening(s, *this); });
    const std::string file = dir.path() + "/config.dat";
    const std::string bytes = read_text(file);
    Settings defaults{};
    set_default_settings(defaults);
    uint8_t want[SETTINGS_FILE_SIZE];
    settings_to_bytes(defaults, want);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(want), sizeof want));
    move_to(320, 240);
    click();
    wait_for("the menu", [&](const Shot& s) { return menu(s); });
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
    // The defaults have sound on: SDL's disk driver says so after the game's own line.
    const std::string said = read_text(log);
    EXPECT_EQ(said.substr(0, said.find('\n') + 1), "korvane: wrote the default settings to " + file + "\n");
}

TEST_F(KorvaneGame, UnreadableConfigShowsItsMessageAndNoWindow) {
    write_game({.config = false});
    // A folder where config.dat belongs: there, but it cannot be read (whoever runs the test).
    std::filesystem::create_directory(dir.path() + "/config.dat");
    start_game();
    answer_error_box("error");
    EXPECT_FALSE(x.window_exists("Korvane")) << "no game window before the settings are read";
    EXPECT_EQ(exit_status(5000), 1);
    EXPECT_EQ(read_text(log),
              dir.path() + "/config.dat: a folder, not a file\nerror: config data open failed\n");
}

TEST_F(KorvaneGame, MissingMapShowsItsMessageAndEnds) {
    write_game({});
    std::filesystem::remove(dir.path() + "/data/map10/temp.bd1");  // the opening's map
    start_game();
    find_game_window();
    answer_error_box("error");
    EXPECT_EQ(exit_status(5000), 1);
    EXPECT_EQ(
        read_text(log),
        dir.path() + "/./data/map10/temp.bd1: No such file or directory\nerror: block data open failed\n");
}

TEST_F(KorvaneGame, MissingMapOfTheChosenMissionEndsTheGame) {
    write_game({});
    std::filesystem::remove(dir.path() + "/data/map9/temp.bd1");  // the training's map
    start_game();
    find_game_window();
    wait_for("the opening", [&](const Shot& s) { return opening(s, *this); });
    move_to(320, 240);
    click();
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    move_to(300, 190);
    sleep_ms(200);
    click();
    ASSERT_TRUE(wait_for("the briefing", [&](const Shot& s) { return briefing(s); }));
    click();
    answer_error_box("error");
    EXPECT_EQ(exit_status(5000), 0) << "the game ends normally after the frame";
    EXPECT_EQ(
        read_text(log),
        dir.path() + "/./data/map9/temp.bd1: No such file or directory\nerror: block data open failed\n");
}

// ---- The window: full screen, wide, resized, Alt+Enter, a HiDPI desktop.

TEST_F(KorvaneGame, FullScreenTakesTheDesktopWithBarsBesideThePicture) {
    // A wide screen of its own for this test.
    x.stop();
    if (!x.start(1920, 1080)) GTEST_SKIP() << "no X server of 1920 x 1080";
    write_game({});
    write_ext_settings("aspect = 4:3\n");
    start_game("--fullscreen");
    find_game_window();
    EXPECT_EQ(ww, 1920) << "the desktop's size, no change of video mode";
    EXPECT_EQ(wh, 1080);
    to_menu_hovering_the_first_row();
    const Shot s = shot();
    expect_black_outside_the_picture(s);
    EXPECT_TRUE(yellowish(pixel(s, 100, 60)) && cyanish(pixel(s, 400, 60)))
        << "the title in its place, scaled";
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
}

// The wide picture (the default): the menu's scene goes on beside the 4:3 layout, which keeps
// its place in the middle.
TEST_F(KorvaneGame, FullScreenWideShowsTheSceneAcrossTheDesktop) {
    x.stop();
    if (!x.start(1920, 1080)) GTEST_SKIP() << "no X server of 1920 x 1080";
    write_game({});
    start_game("--fullscreen");
    find_game_window();
    to_menu_hovering_the_first_row();
    const Shot s = shot();
    int lit = 0;
    for (int y = 400; y < 1000; y += 20) lit += !blackish(s.at(80, y)) + !blackish(s.at(1840, y));
    EXPECT_GT(lit, 30) << "the scene beside the layout";
    EXPECT_TRUE(yellowish(pixel(s, 100, 60)) && cyanish(pixel(s, 400, 60))) << "the title in its place";
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
}

TEST_F(KorvaneGame, AResizedWindowKeepsThePictureAndTheCursor) {
    write_game({});
    write_ext_settings("aspect = 4:3\n");
    start_game();
    find_game_window();
    ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) { return opening(s, *this); }));
    x.xdotool({"windowmove", std::to_string(window), "0", "0"});
    x.xdotool({"windowsize", std::to_string(window), "1200", "500"});
    sleep_ms(500);
    ASSERT_TRUE(x.window_rect(window, wx, wy, ww, wh));
    ASSERT_EQ(ww, 1200);
    ASSERT_EQ(wh, 500);
    to_menu_hovering_the_first_row();
    expect_black_outside_the_picture(shot());
    click();
    ASSERT_TRUE(wait_for("the briefing", [&](const Shot& s) { return briefing(s); }));
    press("Escape");
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
    // The size is kept for the next start, and the file keeps the player's own line.
    const std::string cfg = read_text(dir.path() + "/korvane.cfg");
    EXPECT_NE(cfg.find("aspect = 4:3"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("window_width = 1200"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("window_height = 500"), std::string::npos) << cfg;
    start_game();
    find_game_window();
    EXPECT_EQ(ww, 1200);
    EXPECT_EQ(wh, 500);
    quit_from_the_opening();
}

// A resized window's size that cannot be kept (a folder stands where korvane.cfg goes by the
// time the game ends) is a failed write: said on standard error and the exit status is 1.
TEST_F(KorvaneGame, AKorvaneCfgThatCannotBeSavedIsAFailedWrite) {
    write_game({});
    start_game();
    find_game_window();
    ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) { return opening(s, *this); }));
    x.xdotool({"windowmove", std::to_string(window), "0", "0"});
    x.xdotool({"windowsize", std::to_string(window), "1100", "600"});
    sleep_ms(500);
    ASSERT_TRUE(x.window_rect(window, wx, wy, ww, wh));
    ASSERT_EQ(ww, 1100);
    std::filesystem::remove(dir.path() + "/korvane.cfg");
    std::filesystem::create_directory(dir.path() + "/korvane.cfg");
    press("Escape");
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    press("Escape");
    EXPECT_EQ(exit_status(5000), 1);
    EXPECT_NE(read_text(log).find("korvane: cannot write " + dir.path() + "/korvane.cfg"), std::string::npos)
        << read_text(log);
}

// Alt+Enter switches between a window and full screen on the desktop, the game never sees its
// Enter (in the menu that would start the hovered mission), korvane.cfg keeps the choice for the
// next start, and config.dat stays as it was.
TEST_F(KorvaneGame, AltEnterSwitchesFullScreenAndTheNextStartKeepsIt) {
    write_game({});
    const std::string config_before = read_text(dir.path() + "/config.dat");
    ASSERT_EQ(config_before.size(), 45u);
    auto alt_enter = [&] {
        x.xdotool({"keydown", "alt"});
        press("Return");
        x.xdotool({"keyup", "alt"});
    };
    // Waits until the window has the size (the switch is the window manager's business).
    auto wait_for_size = [&](int w, int h) {
        for (int i = 0; i < 200; ++i) {
            if (x.window_rect(window, wx, wy, ww, wh) && ww == w && wh == h) return true;
            sleep_ms(50);
        }
        return false;
    };
    start_game();
    find_game_window();
    const int window_w = ww, window_h = wh;
    ASSERT_LT(window_w, 1280);
    to_menu_hovering_the_first_row();
    alt_enter();
    ASSERT_TRUE(wait_for_size(1280, 1024))
        << "full screen on the desktop; the window is " << ww << " x " << wh;
    // Frames run on after the switch, and the menu is still there: the Enter did not start the
    // hovered mission's briefing.
    const long frames_at_switch = count_lines(stats);
    for (int i = 0; i < 400 && count_lines(stats) < frames_at_switch + 40; ++i) sleep_ms(50);
    ASSERT_GE(count_lines(stats), frames_at_switch + 40) << "frames after the switch";
    EXPECT_TRUE(wait_for("the menu in full screen", [&](const Shot& sh) { return menu(sh); }));
    EXPECT_FALSE(briefing(shot()));
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
    std::string cfg = read_text(dir.path() + "/korvane.cfg");
    EXPECT_NE(cfg.find("window_mode = full"), std::string::npos) << cfg;

    // The next start is full screen; Alt+Enter brings the window back at its size.
    start_game("");
    find_game_window();
    EXPECT_EQ(ww, 1280);
    EXPECT_EQ(wh, 1024);
    ASSERT_TRUE(wait_for("the opening", [&](const Shot& sh) { return opening(sh, *this); }));
    alt_enter();
    EXPECT_TRUE(wait_for_size(window_w, window_h)) << "the window is " << ww << " x " << wh;
    press("Escape");
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& sh) { return menu(sh); }));
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
    cfg = read_text(dir.path() + "/korvane.cfg");
    EXPECT_NE(cfg.find("window_mode = window"), std::string::npos) << cfg;
    EXPECT_EQ(read_text(dir.path() + "/config.dat"), config_before) << "config.dat is never written";

    // --fullscreen still decides for one start.
    start_game("--fullscreen");
    find_game_window();
    EXPECT_EQ(ww, 1280);
    EXPECT_EQ(wh, 1024);
    quit_from_the_opening();
}

TEST_F(KorvaneGame, HiDpiDesktopOpensTheWindowAtItsScale) {
    x.stop();
    if (!x.start(2560, 2048)) GTEST_SKIP() << "no X server of 2560 x 2048";
    x.set_resources("Xft.dpi:\t192\n");  // a desktop at 200 %
    write_game({});
    start_game();
    find_game_window();
    EXPECT_EQ(ww, 1280);
    EXPECT_EQ(wh, 960);
    to_menu_hovering_the_first_row();
    // Each logical pixel is 2 x 2: the cursor's line is two rows thick.
    const Shot s = shot();
    EXPECT_TRUE(reddish(s.at(200, 380)) && reddish(s.at(200, 381)));
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
}

// ---- Missing devices: no audio, no usable OpenGL, no display.

TEST_F(KorvaneGame, WithoutAnAudioDeviceTheGameIsSilentAndSaysSoOnce) {
    write_game({.sound = true});
    start_game("--window", {"SDL_AUDIODRIVER=no-such-driver"});
    find_game_window();
    to_menu_hovering_the_first_row();
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
    const std::string said = read_text(log);
    EXPECT_EQ(said.rfind("korvane: sound is off: no sound device could be opened (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
}

TEST_F(KorvaneGame, NoUsableOpenGLShowsTheDeviceMessage) {
    write_game({});
    // Mesa offering no more than OpenGL 3.0: no 3.3 core context can be made. The driver that
    // refused is unloaded before the sanitizer's leak check, so what it keeps shows up without a
    // library's name that the suppressions could match: leaks are not checked in this run.
    start_game("--window", {"MESA_GL_VERSION_OVERRIDE=3.0", "ASAN_OPTIONS=detect_leaks=0"});
    answer_error_box("ERROR");
    EXPECT_EQ(exit_status(5000), 1);
    EXPECT_EQ(read_text(log), "ERROR: Direct3Dの初期化に失敗しました\n");
}

// Where no box can be shown (here: no display at all) the notice still reaches the player on
// standard error, and the game ends as it does after the box.
TEST(KorvaneWithoutADisplay, AFailedStartIsToldOnStandardError) {
    TempGameDir dir;
    std::string why;
    ASSERT_TRUE(write_fixture_game(dir.path(), {.config = false}, why)) << why;
    std::filesystem::create_directory(dir.path() + "/config.dat");  // a start that fails at once
    const std::string log = dir.path() + "/stderr.txt";
    Process game;
    ASSERT_TRUE(game.start({KORVANE_PROGRAM, "--dir", dir.path(), "--window"},
                           {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, log));
    int status = -1;
    ASSERT_TRUE(game.wait(10000, status)) << "the game did not end";
    EXPECT_EQ(status, 1);
    const std::string text = read_text(log);
    EXPECT_EQ(
        text.rfind(dir.path() + "/config.dat: a folder, not a file\nerror: config data open failed\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("(no message box could be shown: "), std::string::npos) << text;
}

// A start that would otherwise succeed, with no display at all: SDL falls back to a driver that
// shows nothing, where the window never gets the focus. The game says so and ends instead of
// waiting unseen.
TEST(KorvaneWithoutADisplay, AStartWithNowhereToShowEndsAndSaysSo) {
    TempGameDir dir;
    std::string why;
    ASSERT_TRUE(write_fixture_game(dir.path(), {}, why)) << why;
    const std::string log = dir.path() + "/stderr.txt";
    Process game;
    ASSERT_TRUE(game.start({KORVANE_PROGRAM, "--dir", dir.path(), "--window"},
                           {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"},
                           log));
    int status = -1;
    ASSERT_TRUE(game.wait(60000, status)) << "the game did not end";
    EXPECT_EQ(status, 1);
    EXPECT_NE(read_text(log).find("korvane: no display to open the game window on"), std::string::npos)
        << read_text(log);
}

#if defined(KORVANE_DATAGEN) && defined(KORVANE_MAPC) && defined(KORVANE_CONFIG)
// ---- The default data pack and the screenshot key.

// The road of scripts/play: the default data pack and a default config.dat, made by the tools,
// and the game played in it.
TEST_F(KorvaneGame, TheDefaultDataPackPlays) {
    const std::string pack = dir.path();
    // The tools' own leak reports belong to their own tests; here only their output counts.
    const std::vector<std::string> tools_env = {"ASAN_OPTIONS=detect_leaks=0"};
    ASSERT_EQ(run_program({KORVANE_DATAGEN, pack}, tools_env, 120000), 0);
    ASSERT_EQ(run_program({KORVANE_MAPC, "build", KORVANE_CONTENT_DIR, pack}, tools_env, 120000), 0);
    ASSERT_EQ(run_program({KORVANE_CONFIG, "--defaults", "--file", pack + "/config.dat"}, tools_env, 60000),
              0);
    start_game("--window", {"SDL_AUDIODRIVER=dummy"});
    find_game_window();
    static auto magenta = [](Rgb8 c) { return c.r > 180 && c.b > 180 && c.g < 90; };
    static auto green = [](Rgb8 c) { return c.g > 180 && c.r < 90 && c.b < 90; };
    ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) { return opening(s, *this); }));
    move_to(320, 240);
    click();
    // The menu: its rows in magenta, the one under the pointer in red.
    ASSERT_TRUE(wait_for("the menu's rows",
                         [&](const Shot& s) { return count_pixels(s, 280, 200, 500, 225, magenta) > 300; }));
    sleep_ms(2200);
    move_to(300, 190);
    ASSERT_TRUE(wait_for("the hovered row",
                         [&](const Shot& s) { return count_pixels(s, 280, 170, 500, 195, reddish) > 300; }));
    click();
    // The briefing: the heading's yellow letters.
    ASSERT_TRUE(wait_for("the briefing",
                         [&](const Shot& s) { return count_pixels(s, 80, 30, 560, 70, yellowish) > 800; }));
    click();
    // The mission: the green "STATE" of the HUD and the red crosshair.
    ASSERT_TRUE(wait_for(
        "the mission's HUD",
        [&](const Shot& s) {
            return count_pixels(s, 20, 432, 120, 460, green) > 100 &&
                   count_pixels(s, 300, 220, 340, 260, reddish) > 20;
        },
        20000));
    press("w", 500);
    x.xdotool({"mousedown", "1"});
    sleep_ms(400);
    x.xdotool({"mouseup", "1"});
    press("Escape");
    sleep_ms(300);
    press("Escape");
    ASSERT_TRUE(wait_for("the menu again",
                         [&](const Shot& s) { return count_pixels(s, 280, 200, 500, 225, magenta) > 300; }));
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
}
#endif

TEST_F(KorvaneGame, ScreenshotKeySavesThePictureAndSaysWhere) {
    write_game({});
    const std::string pictures = dir.path() + "/pictures";
    start_game("--window", {"XDG_PICTURES_DIR=" + pictures, "HOME=" + dir.path()});
    find_game_window();
    wait_for("the opening", [&](const Shot& s) { return opening(s, *this); });
    move_to(320, 240);
    click();
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    sleep_ms(300);
    const int before = bright_in_message_band(shot());
    press("F10");

    const std::string folder = pictures + "/korvane";
    std::string file;
    for (int i = 0; i < 100 && file.empty(); ++i) {
        sleep_ms(50);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) file = e.path().string();
    }
    ASSERT_FALSE(file.empty()) << "no picture in " << folder << "; the game said: " << read_text(log);
    const std::string name = std::filesystem::path(file).filename().string();
    EXPECT_EQ(name.size(), std::string("2026-12-20_17-05-12_menu.png").size()) << name;
    EXPECT_EQ(name.substr(name.size() - 9), "_menu.png") << name;
    sleep_ms(300);  // the file is written in one go; let the encoder finish before reading it
    Frame png;
    ASSERT_TRUE(load_png(file, png)) << file;
    EXPECT_EQ(png.w, ww);
    EXPECT_EQ(png.h, wh);
    // The picture is the menu as drawn, the right way up, without the message line.
    int px = 0, py = 0;
    to_window(100, 60, px, py);
    const size_t at = (static_cast<size_t>(py) * static_cast<size_t>(png.w) + static_cast<size_t>(px)) * 4;
    ASSERT_LT(at + 2, png.rgba.size());
    EXPECT_TRUE(yellowish({png.rgba[at], png.rgba[at + 1], png.rgba[at + 2]}))
        << png.rgba[at] + 0 << " " << png.rgba[at + 1] + 0 << " " << png.rgba[at + 2] + 0;

    EXPECT_TRUE(wait_for(
        "the message line", [&](const Shot& s) { return bright_in_message_band(s) > before + 40; }, 3000));
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
}

// ---- Placed sound: what is heard from which side, and how loud.

// What the disk audio driver wrote from byte `from` on: how loud each side was and how many
// samples sat at full scale. The device plays signed 16-bit stereo, left first.
struct Heard {
    double left = 0, right = 0;  // the sum of the samples' sizes
    long full_scale = 0;
    long frames = 0;
};
Heard heard_since(const std::string& audio, size_t from) {
    const std::string bytes = read_text(audio);
    Heard h;
    for (size_t i = from & ~size_t{3}; i + 3 < bytes.size(); i += 4, ++h.frames) {
        for (int side = 0; side < 2; ++side) {
            const size_t b = i + 2 * static_cast<size_t>(side);
            const int v = static_cast<int16_t>(static_cast<uint8_t>(bytes[b]) |
                                               (static_cast<uint8_t>(bytes[b + 1]) << 8));
            (side == 0 ? h.left : h.right) += std::abs(v);
            h.full_scale += v >= 32767 || v <= -32768;
        }
    }
    return h;
}

class PlacedSound : public KorvaneGame {
   protected:
    void write_cfg(const std::string& cfg) { std::ofstream(dir.path() + "/korvane.cfg") << cfg; }
    void into_mission(int menu_y) {
        write_game({.sound = true});
        start_game();
        find_game_window();
        to_menu_hovering_the_first_row();
        move_to(300, menu_y);
        sleep_ms(200);
        click();
        ASSERT_TRUE(wait_for("the briefing", [&](const Shot& s) { return briefing(s); }));
        click();
        ASSERT_TRUE(wait_for(
            "the mission", [&](const Shot& s) { return mission(s); }, 20000));
    }
    // A burst of fire and what was heard from its start until it died away.
    Heard burst() {
        sleep_ms(800);  // what played before has ended
        const size_t from = read_text(audio).size();
        x.xdotool({"mousedown", "1"});
        sleep_ms(500);
        x.xdotool({"mouseup", "1"});
        sleep_ms(500);
        return heard_since(audio, from);
    }
    // The second row's mission: the player faces two enemies across the room, one either side of
    // straight ahead. What the fight sounds like for a while.
    Heard fight() {
        into_mission(215);
        sleep_ms(300);
        const size_t from = read_text(audio).size();
        sleep_ms(2500);
        const Heard h = heard_since(audio, from);
        press("Escape");  // the question
        press("Escape");  // the menu
        press("Escape");  // the end
        return h;
    }
};

// In the training the player is alone and hits a wall with every shot. Seen from the side (the
// camera behind the player, turned round him with the keypad), the wall he hits is to one side
// of the camera, and the impacts are heard on that side; turned the other way, on the other.
TEST_F(PlacedSound, ImpactsAreHeardFromTheirSide) {
    into_mission(190);
    move_to(420, 240);  // turned away from the corridor, towards a near wall
    sleep_ms(300);
    press("F1");
    // About a quarter of a turn round the player at 2 degrees a frame; a busy machine runs fewer
    // frames and turns less, which still leaves the wall to the same side.
    press("KP_6", 1500);
    sleep_ms(500);
    const Heard one_side = burst();
    press("KP_4", 3000);  // the same the other way
    sleep_ms(500);
    const Heard other_side = burst();
    std::fprintf(stderr, "one side: left %.0f right %.0f; the other: left %.0f right %.0f\n", one_side.left,
                 one_side.right, other_side.left, other_side.right);
    ASSERT_GT(one_side.left + one_side.right, 1e6) << "the shots were heard";
    ASSERT_GT(other_side.left + other_side.right, 1e6);
    const double a = one_side.left / one_side.right, b = other_side.left / other_side.right;
    EXPECT_LT((a - 1) * (b - 1), 0) << "the balance swaps sides: " << a << " then " << b;
    EXPECT_GT(std::max(a / b, b / a), 1.2) << "and clearly: " << a << " then " << b;
    EXPECT_EQ(one_side.full_scale + other_side.full_scale, 0);
    press("Escape");  // the question
    press("Escape");  // the menu
    press("Escape");  // the end
    EXPECT_EQ(exit_status(5000), 0);
}

TEST_F(PlacedSound, AFightNeverReachesFullScale) {
    const Heard h = fight();
    ASSERT_GT(h.frames, 44100) << "the device played on";
    ASSERT_GT(h.left + h.right, 1e7) << "the enemies fired";
    EXPECT_EQ(h.full_scale, 0) << "not one sample at full scale";
    std::fprintf(stderr, "fight: left %.0f right %.0f, %ld samples at full scale\n", h.left, h.right,
                 h.full_scale);
    EXPECT_EQ(exit_status(5000), 0);
}

TEST_F(PlacedSound, ClassicSoundIsMonoAndClips) {
    write_cfg("sound_pan = mono\nsound_limiter = classic\n");
    const Heard h = fight();
    ASSERT_GT(h.left + h.right, 1e7) << "the enemies fired";
    EXPECT_EQ(h.left, h.right) << "both sides alike";
    EXPECT_GT(h.full_scale, 0) << "the old mix cuts a fight at full scale";
    std::fprintf(stderr, "classic fight: left %.0f right %.0f, %ld samples at full scale\n", h.left, h.right,
                 h.full_scale);
    EXPECT_EQ(exit_status(5000), 0);
}

// ---- The first click, brightness, the menu and briefing by keys.

// The click that leaves the briefing is still held as the mission begins: the player's MAC10
// (full automatic) does not fire until the button has been let go and pressed again.
TEST_F(KorvaneGame, TheStartClickDoesNotShoot) {
    write_game({.sound = true});
    start_game();
    find_game_window();
    to_menu_hovering_the_first_row();
    click();
    ASSERT_TRUE(wait_for("the briefing", [&](const Shot& s) { return briefing(s); }));
    sleep_ms(1500);  // the menu's sounds have died away; the briefing makes none
    const size_t before = read_text(audio).size();
    x.xdotool({"mousedown", "1"});
    ASSERT_TRUE(wait_for(
        "the mission", [&](const Shot& s) { return mission(s); }, 20000));
    sleep_ms(700);  // held well into the mission
    x.xdotool({"mouseup", "1"});
    sleep_ms(500);
    const Heard held = heard_since(audio, before);
    ASSERT_GT(held.frames, 44100 / 2) << "the device played on";
    EXPECT_EQ(held.left + held.right, 0) << "the held start click fired";
    const size_t then = read_text(audio).size();
    x.xdotool({"mousedown", "1"});
    sleep_ms(300);
    x.xdotool({"mouseup", "1"});
    sleep_ms(500);
    EXPECT_GT(heard_since(audio, then).left, 0) << "a fresh click fires";
    escape_to_the_menu_and_quit();
}

// Brightness 8 as gamma (the default) lifts the title's dark blue and leaves the opening's black
// bands black; as the classic white veil the bands turn grey.
TEST_F(KorvaneGame, BrightnessIsGammaAndTheVeilIsClassic) {
    for (const bool classic : {false, true}) {
        if (classic) std::ofstream(dir.path() + "/korvane.cfg") << "brightness_mode = classic\n";
        write_game({.brightness = 8});
        start_game();
        find_game_window();
        // The opening: the scene between its bands.
        ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) {
            const Rgb8 band = pixel(s, 320, 20), scene = pixel(s, 320, 240);
            return band.r == band.g && band.g == band.b && scene.r + scene.g + scene.b > 3 * band.r + 30;
        }));
        const Rgb8 band = pixel(shot(), 320, 20);
        if (classic) {
            EXPECT_NEAR(band.r, 40, 3) << "the veil greys the black";
        } else {
            EXPECT_EQ(band.r, 0) << "black stays black";
        }
        move_to(320, 240);
        click();
        ASSERT_TRUE(wait_for("the menu's title", [&](const Shot& s) {
            const Rgb8 c = pixel(s, 100, 60);
            return c.r > 200 && c.g > 200;
        }));
        sleep_ms(2200);  // faded in
        const Rgb8 title = pixel(shot(), 100, 60);
        // The title's yellow is (240, 240, 20): 20 becomes 255 x (20 / 255)^(1 / 1.8) = 62 as gamma,
        // 20 + 235 x 40 / 255 = 57 under the veil, and 240 stays above 240 either way.
        EXPECT_NEAR(title.b, classic ? 57 : 62, 4);
        EXPECT_GE(title.r, 240);
        press("Escape");
        EXPECT_EQ(exit_status(5000), 0);
        EXPECT_EQ(read_text(log), "");
    }
}

// The menu by keys: Down highlights the page's first row, then the next; Enter opens its
// briefing, and Enter there starts the mission, with no click at all.
TEST_F(KorvaneGame, MenuAndBriefingByKeys) {
    write_game({});
    start_game();
    find_game_window();
    ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) { return opening(s, *this); }));
    press("Return");
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    sleep_ms(2200);
    move_to(620, 470);  // the pointer out of the rows' way
    sleep_ms(200);
    press("Down");
    ASSERT_TRUE(
        wait_for("the first row highlighted", [&](const Shot& s) { return reddish(pixel(s, 290, 177)); }));
    press("Down");
    ASSERT_TRUE(
        wait_for("the second row highlighted", [&](const Shot& s) { return reddish(pixel(s, 290, 207)); }));
    EXPECT_FALSE(reddish(pixel(shot(), 290, 177))) << "one row at a time";
    press("Return");
    ASSERT_TRUE(wait_for("the briefing", [&](const Shot& s) { return briefing(s); }));
    press("Return");
    ASSERT_TRUE(wait_for(
        "the mission", [&](const Shot& s) { return mission(s); }, 20000));
    escape_to_the_menu_and_quit();
}

// ---- Comfort in play: pause, the question before leaving, the map, the wheel, Escape.

class Comfort : public KorvaneGame {
   protected:
    void write_cfg(const std::string& cfg) { write_ext_settings(cfg); }
    // The training, faded in: the player alone in the room, nothing moves but the held weapon.
    void into_the_training(const std::vector<std::string>& env = {},
                           const std::vector<std::string>& args = {}) {
        write_game({});
        start_game("--window", env, args);
        find_game_window();
        to_menu_hovering_the_first_row();
        click();
        ASSERT_TRUE(wait_for("the briefing", [&](const Shot& s) { return briefing(s); }));
        click();
        ASSERT_TRUE(wait_for(
            "the mission", [&](const Shot& s) { return mission(s); }, 20000));
        sleep_ms(2500);
    }
    // The word PAUSED: six white glyph blocks across the middle.
    bool paused_shown(const Shot& s) const {
        for (int i = 0; i < 6; ++i) {
            const Rgb8 c = pixel(s, 220 + 40 * i, 229);
            if (c.r < 200 || c.g < 200 || c.b < 200) return false;
        }
        return true;
    }
    // The question's yellow line under it, first glyph and last.
    bool question_shown(const Shot& s) const {
        return yellowish(pixel(s, 34, 277)) && yellowish(pixel(s, 606, 277));
    }
    // How much of the world's part of the picture differs (the held weapon, which turns, and the
    // HUD left out): samples that changed by more than a little.
    int view_difference(const Shot& a, const Shot& b, int bottom = 300) const {
        int changed = 0;
        for (int ly = 20; ly < bottom; ly += 8)
            for (int lx = 0; lx < 640; lx += 8) {
                const Rgb8 p = pixel(a, lx, ly), q = pixel(b, lx, ly);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        return changed;
    }
    // The glyph blocks of the held weapon's name in the HUD.
    int weapon_name_length(const Shot& s) const {
        int runs = 0;
        bool in = false;
        for (int lx = 390; lx < 640; ++lx) {
            const Rgb8 c = pixel(s, lx, 396);
            const bool white = c.r > 200 && c.g > 200 && c.b > 200;
            runs += white && !in;
            in = white;
        }
        return runs;
    }
    // The pointer to the window's centre plus (dx, dy) screen pixels: with the mouse held by the
    // window, a move of that many counts, after which SDL puts the pointer back in the centre.
    // True once SDL has put the pointer back in the centre (false for no move at all, or when
    // it never did).
    bool flick(int dx, int dy) {
        const int cx = wx + ww / 2, cy = wy + wh / 2;
        x.xdotool({"mousemove", std::to_string(cx + dx), std::to_string(cy + dy)});
        // The move is taken once SDL has put the pointer back in the centre; the next move may
        // not come before, or it would start from where this one ended. A busy machine can take
        // its time.
        bool back = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!back && (dx != 0 || dy != 0) && std::chrono::steady_clock::now() < end) {
            sleep_ms(50);
            std::string where;
            run_program({"/usr/bin/xdotool", "getmouselocation", "--shell"}, {x.env()}, 2000, &where);
            back = where.find("X=" + std::to_string(cx) + "\n") != std::string::npos &&
                   where.find("Y=" + std::to_string(cy) + "\n") != std::string::npos;
        }
        sleep_ms(100);
        return back;
    }
    // Waits until the game has run `more` steps beyond those recorded now, so what SDL has
    // taken of the mouse by now is in the records before them.
    bool steps_run(const std::string& record, long more) {
        const long target = records_written(record) + more;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (records_written(record) < target) {
            if (std::chrono::steady_clock::now() >= end) {
                ADD_FAILURE() << "the game ran no more steps; the game said: " << read_text(log);
                return false;
            }
            sleep_ms(50);
        }
        return true;
    }
    void pause_and_go_on();
    // The mission map's marks in the training's room (the room's floor at the map's bottom, the
    // player's white mark on it), and the map itself: its dark ground, the room's light wall.
    int map_marks_in_room(const Shot& s) const {
        return count_pixels(s, 280, 372, 360, 454,
                            [](Rgb8 c) { return c.r > 230 && c.g > 230 && c.b > 230; });
    }
    bool map_shown(const Shot& s) const {
        const Rgb8 ground = pixel(s, 115, 45), wall = pixel(s, 278, 410);
        return map_marks_in_room(s) >= 20 && ground.r < 50 && ground.g < 50 && ground.b < 50 && wall.r > 80 &&
               wall.g > 80;
    }
    // Pixels of the whole picture that differ at all.
    int changed_pixels(const Shot& a, const Shot& b) const {
        int moved = 0;
        for (int ly = 0; ly < 480; ly += 2)
            for (int lx = 0; lx < 640; lx += 2) {
                const Rgb8 p = pixel(a, lx, ly), q = pixel(b, lx, ly);
                moved += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return moved;
    }
    // The menu's page: the glyph blocks of each of its eight rows' titles (magenta, the highlighted
    // one red). The cursor's thin red lines are no glyphs.
    std::vector<int> row_lengths(const Shot& s) const {
        std::vector<int> rows;
        for (int r = 0; r < 8; ++r) {
            const int ly = 182 + 30 * r;
            int blocks = 0, width = 0;
            for (int lx = 270; lx <= 640; ++lx) {
                const Rgb8 c = lx < 640 ? pixel(s, lx, ly) : Rgb8{};
                if (c.r > 180 && c.g < 90) {
                    ++width;
                } else {
                    blocks += width >= 8;
                    width = 0;
                }
            }
            rows.push_back(blocks);
        }
        return rows;
    }
    // When the window takes hold of the mouse, SDL takes the first move after it as the pointer's
    // place, not as a movement: a move there and back uses it up before anything is measured,
    // leaving the view turned by -`counts` (or not at all, were the first move not lost).
    // The picture once the view has stopped turning: two pictures a little apart that agree on
    // the world above `bottom` (a busy machine takes its time to step the move).
    Shot still_view(int bottom) {
        Shot a = shot();
        for (int i = 0; i < 100; ++i) {
            sleep_ms(100);
            Shot b = shot();
            if (view_difference(a, b, bottom) == 0) return b;
            a = b;
        }
        return a;
    }
    void settle_the_pointer(int counts = 8) {
        flick(counts, 0);
        flick(-counts, 0);
        sleep_ms(300);
    }
};

// P pauses under the word PAUSED: no frame runs and the picture stands still; only P or PAUSE
// goes on. In both motions: smooth motion mixes nothing forward while paused.
void Comfort::pause_and_go_on() {
    into_the_training();
    ASSERT_FALSE(paused_shown(shot()));
    press("p");
    ASSERT_TRUE(wait_for("PAUSED", [&](const Shot& s) { return paused_shown(s); }));
    sleep_ms(300);
    const long frozen_at = count_lines(stats);
    const Shot a = shot();
    sleep_ms(1500);
    const Shot b = shot();
    // The stats are written out about once a second: at most the lines still in the buffer.
    EXPECT_LE(count_lines(stats) - frozen_at, 32) << "no frames run while paused";
    int moved = 0;
    for (int ly = 0; ly < 480; ly += 4)
        for (int lx = 0; lx < 640; lx += 4) {
            const Rgb8 p = pixel(a, lx, ly), q = pixel(b, lx, ly);
            moved += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    EXPECT_EQ(moved, 0) << "the picture is frozen, the held weapon too";
    const Rgb8 panel = pixel(b, 18, 378);
    EXPECT_TRUE(panel.r > 120 && panel.g > 120 && panel.b > 120) << "the mission's HUD under the word";

    press("w", 400);  // no other key goes on
    EXPECT_TRUE(paused_shown(shot()));
    press("Pause");
    ASSERT_TRUE(
        wait_for("the mission going on", [&](const Shot& s) { return !paused_shown(s) && mission(s); }));
    const long going_on = count_lines(stats);
    sleep_ms(1500);
    EXPECT_GT(count_lines(stats), going_on + 20) << "frames run again";
    press("p");
    ASSERT_TRUE(wait_for("PAUSED again", [&](const Shot& s) { return paused_shown(s); }));
    press("p");
    ASSERT_TRUE(wait_for("the mission again", [&](const Shot& s) { return !paused_shown(s); }));
}

TEST_F(Comfort, ThePauseKeyFreezesTheMissionUnderTheWordPaused) {
    pause_and_go_on();
}

TEST_F(Comfort, ThePauseKeyFreezesTheMissionInClassicMotionToo) {
    write_cfg("motion = classic\n");
    pause_and_go_on();
}

// M held while paused: the mission's map over the still game, and no frame runs for it; let go,
// the word PAUSED is back.
TEST_F(Comfort, TheMapKeyShowsTheMapOverThePausedGame) {
    into_the_training();
    press("p");
    ASSERT_TRUE(wait_for("PAUSED", [&](const Shot& s) { return paused_shown(s); }));
    EXPECT_LT(map_marks_in_room(shot()), 5) << "no map before its key";
    sleep_ms(300);
    const long frozen_at = count_lines(stats);
    x.xdotool({"keydown", "m"});
    EXPECT_TRUE(wait_for("the map over the paused game", [&](const Shot& s) { return map_shown(s); }));
    const Shot a = shot();
    sleep_ms(1000);
    const Shot b = shot();
    EXPECT_EQ(changed_pixels(a, b), 0) << "the map over a game that stands still";
    x.xdotool({"keyup", "m"});
    EXPECT_TRUE(wait_for("PAUSED without the map",
                         [&](const Shot& s) { return paused_shown(s) && map_marks_in_room(s) < 5; }));
    EXPECT_LE(count_lines(stats) - frozen_at, 32) << "no frames run for the map";
    press("p");
    ASSERT_TRUE(
        wait_for("the mission going on", [&](const Shot& s) { return !paused_shown(s) && mission(s); }));
    // Held into the pause and let go in it: the map goes with the key.
    x.xdotool({"keydown", "m"});
    ASSERT_TRUE(wait_for("the map in the mission", [&](const Shot& s) { return map_shown(s); }));
    press("p");
    // The map hides the pause's word: the pause shows as the steps standing still.
    long lines = count_lines(stats);
    for (int i = 0; i < 100; ++i) {
        sleep_ms(300);
        const long now = count_lines(stats);
        if (now == lines) break;
        lines = now;
    }
    ASSERT_TRUE(map_shown(shot())) << "the map over the pause while its key is held";
    x.xdotool({"keyup", "m"});
    EXPECT_TRUE(wait_for("PAUSED without the map once its key is up",
                         [&](const Shot& s) { return paused_shown(s) && map_marks_in_room(s) < 5; }));
    press("p");
    ASSERT_TRUE(
        wait_for("the mission going on", [&](const Shot& s) { return !paused_shown(s) && mission(s); }));
    escape_to_the_menu_and_quit();
}

// The mission menu by the wheel: a notch down shows the list a row further on, three more rows
// after three notches, and notches up bring the first rows back; Home comes back from any scroll
// with the first row highlighted, and End shows the last missions.
TEST_F(Comfort, TheWheelScrollsTheMissionMenu) {
    write_game({});
    start_game();
    find_game_window();
    ASSERT_TRUE(wait_for("the opening", [&](const Shot& s) { return opening(s, *this); }));
    press("Return");
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    move_to(5, 470);  // the pointer and its lines out of the rows' way
    // The rows faded in: every one of the page shows its title.
    std::vector<int> top;
    ASSERT_TRUE(wait_for("the menu's rows", [&](const Shot& s) {
        top = row_lengths(s);
        for (int n : top)
            if (n == 0) return false;
        return true;
    }));
    // Titles of different lengths, so a scroll shows.
    bool differ = false;
    for (size_t i = 1; i < top.size(); ++i) differ = differ || top[i] != top[i - 1];
    ASSERT_TRUE(differ) << "the page's titles are alike: the test cannot see a scroll";
    auto shifted = [&](int by) {
        return [&, by](const Shot& s) {
            const std::vector<int> now = row_lengths(s);
            for (size_t i = 0; i + by < now.size(); ++i)
                if (now[i] != top[i + by]) return false;
            return true;
        };
    };
    x.xdotool({"click", "5"});
    EXPECT_TRUE(wait_for("the list a row on", shifted(1)));
    // Notches faster than the frames wait their turn, a few of them.
    for (int i = 0; i < 3; ++i) x.xdotool({"click", "5"});
    EXPECT_TRUE(wait_for("the list four rows on", shifted(4)));
    const std::vector<int> four_on = row_lengths(shot());
    EXPECT_NE(four_on, top) << "scrolled";
    for (int i = 0; i < 4; ++i) x.xdotool({"click", "4"});
    EXPECT_TRUE(wait_for("the first rows again", [&](const Shot& s) { return row_lengths(s) == top; }));

    press("End");
    EXPECT_TRUE(wait_for("the last missions", [&](const Shot& s) { return row_lengths(s) != top; }));
    press("Home");
    EXPECT_TRUE(wait_for("the first row, highlighted", [&](const Shot& s) {
        return row_lengths(s) == top && reddish(pixel(s, 290, 177));
    }));
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
}

TEST_F(Comfort, EscapeInAMissionAsksAndOnlyASecondEscapeLeaves) {
    into_the_training();
    press("Escape");
    ASSERT_TRUE(
        wait_for("the question", [&](const Shot& s) { return question_shown(s) && paused_shown(s); }));
    sleep_ms(300);
    const long asked_at = count_lines(stats);
    sleep_ms(1200);
    EXPECT_LE(count_lines(stats) - asked_at, 32) << "no frames run while asking";

    press("w");  // any other key goes on
    ASSERT_TRUE(
        wait_for("the mission going on", [&](const Shot& s) { return !question_shown(s) && mission(s); }));
    sleep_ms(500);
    EXPECT_TRUE(mission(shot())) << "still in the mission";

    press("Escape");
    ASSERT_TRUE(wait_for("the question again", [&](const Shot& s) { return question_shown(s); }));
    press("Escape");
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    // Escape in the menu is as it was: the game ends.
    sleep_ms(300);
    press("Escape");
    EXPECT_EQ(exit_status(5000), 0);
}

// M held shows the mission's map over the game: its dark ground, the room's floor and the
// player's white mark where he stands (the room's south end); let go, the view is back.
TEST_F(KorvaneGame, TheMapKeyShowsTheMap) {
    write_game({});
    start_game();
    find_game_window();
    to_menu_hovering_the_first_row();
    click();
    ASSERT_TRUE(wait_for("the briefing", [&](const Shot& s) { return briefing(s); }));
    click();
    ASSERT_TRUE(wait_for(
        "the mission", [&](const Shot& s) { return mission(s); }, 20000));
    sleep_ms(2500);  // faded in
    // The map spans x -11..11 and z -11..91, 3.9 pixels a unit: the room is the square at the
    // bottom, x 277..363 and y 364..450 of the screen, the ground's corner at (115, 45).
    auto white = [](Rgb8 c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    auto ground = [](Rgb8 c) { return c.r < 50 && c.g < 50 && c.b < 50; };
    auto marks_in_room = [&](const Shot& s) { return count_pixels(s, 280, 372, 360, 454, white); };
    EXPECT_LT(marks_in_room(shot()), 5);
    x.xdotool({"keydown", "m"});
    EXPECT_TRUE(wait_for("the map", [&](const Shot& s) {
        const Rgb8 wall = pixel(s, 278, 410);  // the room's west wall, light as a wall's tint
        return marks_in_room(s) >= 20 && ground(pixel(s, 115, 45)) && wall.r > 80 && wall.g > 80;
    }));
    x.xdotool({"keyup", "m"});
    EXPECT_TRUE(wait_for("the view again", [&](const Shot& s) { return marks_in_room(s) < 5; }));
    EXPECT_TRUE(mission(shot()));
    escape_to_the_menu_and_quit();
}

TEST_F(Comfort, ClassicEscapeLeavesTheMissionAtOnce) {
    write_cfg("escape = classic\n");
    into_the_training();
    press("Escape");
    ASSERT_TRUE(wait_for("the menu", [&](const Shot& s) { return menu(s); }));
    EXPECT_EQ(read_text(log), "");
}

// ---- The mouse's flick and the turn scale.

// A flick of 480 counts in one frame, then the same counts back in four moves of 120: carried,
// the view comes back to where it was; cut at 127 as the classic setting does, it turns 353
// counts past it.
class Flick : public Comfort {
   protected:
    void SetUp() override {
        Comfort::SetUp();
        if (IsSkipped()) return;
        // Twice the pixels: a 1280 x 960 window, so one move of 480 stays inside it.
        x.set_resources("Xft.dpi:\t192\n");
    }
    void quarter_scale_turns(const std::string& motion);
    // The view before, after the flick, and after the moves back.
    void flick_and_back(Shot& start, Shot& flicked, Shot& back) {
        ASSERT_GE(ww, 1280) << "a window wide enough for the flick";
        settle_the_pointer();
        start = shot();
        flick(480, 0);
        sleep_ms(400);
        flicked = shot();
        for (int i = 0; i < 4; ++i) flick(-120, 0);
        sleep_ms(400);
        back = shot();
    }
};

TEST_F(Flick, AFastFlickTurnsAsFarAsTheSameCountsMadeSlowly) {
    into_the_training();
    Shot start, flicked, back;
    flick_and_back(start, flicked, back);
    EXPECT_GT(view_difference(start, flicked), 300) << "the flick turned the view";
    EXPECT_LT(view_difference(start, back), 20) << "the moves back undid it";
    if (HasFailure()) {
        start.save_png(std::string(KORVANE_FAILED_FRAMES_DIR) + "/flick-start.png");
        back.save_png(std::string(KORVANE_FAILED_FRAMES_DIR) + "/flick-back.png");
    }
}

TEST_F(Flick, ClassicCutsTheFlick) {
    write_cfg("mouse_carry = classic\n");
    into_the_training();
    Shot start, flicked, back;
    flick_and_back(start, flicked, back);
    EXPECT_GT(view_difference(start, flicked), 300);
    EXPECT_GT(view_difference(start, back), 300) << "the flick was cut: the moves back overshoot";
}

// A quarter of the counts, read from the steps the game ran on (korvane --record writes each as it
// runs): a flick of 480 counts turns by 120, and 12 counts made 3 at a time still turn by 3, the
// fractions kept from one move to the next. The view turns with them. In both motions.
void Flick::quarter_scale_turns(const std::string& motion) {
    const std::string rec = dir.path() + "/turns.rec";
    write_cfg("mouse_scale = 25\nmotion = " + motion + "\n");
    into_the_training({}, {"--record", rec});
    settle_the_pointer();
    ASSERT_TRUE(steps_run(rec, 2));
    const long before = records_written(rec);
    const Shot start = still_view(300);
    ASSERT_TRUE(flick(480, 0)) << "SDL took the flick";
    // Carried counts would wait for the next steps: a few more than it needs.
    ASSERT_TRUE(steps_run(rec, 8));
    const long flicked = records_written(rec);
    const Shot turned = still_view(300);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(flick(3, 0)) << "SDL took move " << i;
    ASSERT_TRUE(steps_run(rec, 8));
    const long slow = records_written(rec);
    escape_to_the_menu_and_quit();

    const std::vector<InputRecord> records = read_records(rec);
    ASSERT_GE(static_cast<long>(records.size()), slow);
    // Every step in between is the mission's: the cursor is the centre plus the step.
    int turn = 0, slow_turn = 0, biggest_slow_step = 0;
    for (long i = before; i < slow; ++i) {
        const int dx = records[i].cursor_x - 320;
        ASSERT_EQ(records[i].cursor_y, 240) << "no step up or down, record " << i;
        ASSERT_LE(std::abs(dx), 127) << "record " << i;
        (i < flicked ? turn : slow_turn) += dx;
        if (i >= flicked) biggest_slow_step = std::max(biggest_slow_step, std::abs(dx));
    }
    EXPECT_EQ(turn, 120) << "a quarter of 480 counts";
    EXPECT_EQ(slow_turn, 3) << "a quarter of 4 moves of 3 counts";
    EXPECT_EQ(biggest_slow_step, 1) << "the slow moves' fractions came a count at a time";
    EXPECT_GT(view_difference(start, turned), 100) << "the view turned";
}

TEST_F(Flick, AFinerScaleTurnsByItsShareOfTheCounts) {
    quarter_scale_turns("smooth");
}

TEST_F(Flick, AFinerScaleTurnsByItsShareOfTheCountsInClassicMotionToo) {
    quarter_scale_turns("classic");
}

// ---- A recorded game played again, the wheel and side buttons.

// korvane --seed S --record FILE: korvane-sim --play FILE, told nothing else (the file's header
// names the opening and the seed), plays the recorded input to the window's own summary, the
// player's walk and turns included (the world's checksum holds where he stands and looks), and
// every step that ran is in the file.
TEST_F(Comfort, ARecordedGamePlaysTheSameGameHeadless) {
    const std::string rec = dir.path() + "/game.rec", summary = dir.path() + "/summary.txt";
    into_the_training({}, {"--seed", "11", "--record", rec, "--summary", summary});
    settle_the_pointer();
    press("w", 600);
    flick(200, 0);
    flick(-50, 30);
    press("d", 300);
    escape_to_the_menu_and_quit();

    const std::string shown = read_text(summary);
    ASSERT_NE(shown.find("frames " + std::to_string(records_written(rec)) + "\n"), std::string::npos)
        << shown << "records: " << records_written(rec);
    RunFile run;
    std::string error;
    ASSERT_TRUE(read_run_file(rec, run, error)) << error;
    ASSERT_TRUE(run.has_header);
    EXPECT_EQ(run.header.mission, -1) << "from the opening";
    EXPECT_EQ(run.header.seed, 11u);
    std::string sim;
    ASSERT_EQ(run_program({KORVANE_SIM, "--dir", dir.path(), "--play", rec}, {}, 60000, &sim), 0) << sim;
    std::istringstream lines(sim);
    std::string line, headless;
    while (std::getline(lines, line))
        if (line.rfind("korvane-sim:", 0) != 0) headless += line + "\n";
    EXPECT_EQ(headless, shown);
}

TEST_F(Comfort, TheWheelAndASideButtonChangeWeapon) {
    write_cfg("mouse_button_4 = switch weapon\n");
    into_the_training();
    const int first = weapon_name_length(shot());
    ASSERT_GT(first, 0) << "the held weapon's name in the HUD";
    // Down selects the second slot, up the first: one of them is a change.
    x.xdotool({"click", "5"});
    sleep_ms(1500);
    const int after_down = weapon_name_length(shot());
    x.xdotool({"click", "4"});
    sleep_ms(1500);
    const int after_up = weapon_name_length(shot());
    EXPECT_NE(after_down, after_up) << "the two slots hold weapons of different names";
    x.xdotool({"click", "5"});
    sleep_ms(1500);
    EXPECT_EQ(weapon_name_length(shot()), after_down) << "down again selects the second slot again";
    // The first side button (X button 8) is bound to SWITCH WEAPON here.
    x.xdotool({"click", "8"});
    sleep_ms(1500);
    EXPECT_EQ(weapon_name_length(shot()), after_up) << "the side button switched";
}

// ---- Help and unknown options.

TEST_F(KorvaneGame, HelpAndUnknownOptions) {
    std::string out;
    EXPECT_EQ(run_program({KORVANE_PROGRAM, "--help"}, {x.env()}, 5000, &out), 0);
    EXPECT_NE(
        out.find("usage: korvane [--dir GAME_DIR] [--frame-stats FILE] [--present-stats FILE] "
                 "[--window|--fullscreen]\n               [--where] [--play FILE [--mission N]] [--seed S] "
                 "[--record FILE] [--summary FILE]\n               [--help]"),
        std::string::npos)
        << out;
    // A run that cannot be read, or whose mission is not known, ends the game before its window.
    write_game({});
    EXPECT_EQ(run_program({KORVANE_PROGRAM, "--dir", dir.path(), "--play", dir.path() + "/m05.rec"},
                          {x.env()}, 5000, &out),
              1);
    EXPECT_NE(out.find("cannot read"), std::string::npos) << out;
    // A bare run (no header) named neither mNN.rec nor with --mission.
    std::ofstream(dir.path() + "/run.rec", std::ios::binary) << std::string(INPUT_RECORD_SIZE, '\0');
    EXPECT_EQ(run_program({KORVANE_PROGRAM, "--dir", dir.path(), "--play", dir.path() + "/run.rec"},
                          {x.env()}, 5000, &out),
              1);
    EXPECT_NE(out.find("which mission the run plays is not known"), std::string::npos) << out;
    // A record that cannot be written ends the game before its window.
    EXPECT_EQ(
        run_program({KORVANE_PROGRAM, "--dir", dir.path(), "--record", dir.path() + "/no/such/game.rec"},
                    {x.env()}, 5000, &out),
        1);
    EXPECT_NE(out.find("cannot write " + dir.path() + "/no/such/game.rec"), std::string::npos) << out;
    // A record that stops reaching the disk (the file size limit fails the writes as a full disk
    // does) ends the game with an error naming it, not with 0.
    std::ofstream(dir.path() + "/short.rec", std::ios::binary) << std::string(30 * INPUT_RECORD_SIZE, '\0');
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 8 * INPUT_RECORD_SIZE;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int full =
        run_program({KORVANE_PROGRAM, "--dir", dir.path(), "--window", "--play", dir.path() + "/short.rec",
                     "--mission", "1", "--record", dir.path() + "/full.rec"},
                    {x.env()}, 30000, &out);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(full, 1) << out;
    EXPECT_NE(out.find("cannot write " + dir.path() + "/full.rec: File too large"), std::string::npos) << out;
    EXPECT_EQ(run_program({KORVANE_PROGRAM, "--fast"}, {x.env()}, 5000, &out), 2);
    EXPECT_NE(out.find("unknown or incomplete option: --fast"), std::string::npos) << out;
    EXPECT_EQ(run_program({KORVANE_PROGRAM, "--dir"}, {x.env()}, 5000, &out), 2);
}

}  // namespace
}  // namespace korvane::test
