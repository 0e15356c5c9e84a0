// korvane-config end to end: the real program on its own Xvfb display, driven with xdotool as a
// user would drive it. The program's trace (KORVANE_CONFIG_TRACE=1) says what each control shows,
// so the test waits for what the user would see instead of sleeping.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "tests/tools/config/process.h"
#include "tests/tools/config/x11_close.h"
#include "tests/tools/config/x11_keys_at_once.h"
#include "tools/config/dialog_template.h"

namespace korvane {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes default_file() {
    Settings s{};
    set_default_settings(s);
    Bytes out(SETTINGS_FILE_SIZE);
    settings_to_bytes(s, out.data());
    return out;
}

// An RGB picture read from a binary PPM.
struct Picture {
    int w = 0;
    int h = 0;
    std::vector<unsigned char> rgb;
    bool empty() const { return w == 0; }
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

Picture read_ppm(const std::string& path) {
    Picture p;
    const Bytes data = test::read_file(path);
    size_t i = 0;
    const auto token = [&]() {
        std::string t;
        while (i < data.size()) {
            if (data[i] == '#') {
                while (i < data.size() && data[i] != '\n') ++i;
            } else if (std::isspace(data[i])) {
                ++i;
            } else {
                break;
            }
        }
        while (i < data.size() && !std::isspace(data[i])) t.push_back(static_cast<char>(data[i++]));
        return t;
    };
    if (token() != "P6") return p;
    const int w = std::atoi(token().c_str());
    const int h = std::atoi(token().c_str());
    const int max = std::atoi(token().c_str());
    ++i;
    if (w <= 0 || h <= 0 || max != 255 || data.size() < i + static_cast<size_t>(w) * h * 3) return p;
    p.w = w;
    p.h = h;
    p.rgb.assign(data.begin() + static_cast<long>(i),
                 data.begin() + static_cast<long>(i) + static_cast<long>(w) * h * 3);
    return p;
}

// A 3 x 3 box blur, so that a glyph rendered a pixel apart costs little.
Picture blurred(const Picture& p) {
    Picture out = p;
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx;
                        const int yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= p.w || yy >= p.h) continue;
                        sum += p.at(xx, yy)[c];
                        ++n;
                    }
                }
                out.rgb[(static_cast<size_t>(y) * p.w + x) * 3 + c] = static_cast<unsigned char>(sum / n);
            }
        }
    }
    return out;
}

// Share of the pixels of a region that differ by more than `threshold` in some channel.
double differing_share(const Picture& a, const Picture& b, int x0, int y0, int w, int h, int threshold) {
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const unsigned char* pa = a.at(x, y);
            const unsigned char* pb = b.at(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(pa[c] - pb[c]) > threshold) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(w) * h);
}

// The largest share of differing pixels in any 16 x 16 tile: a control out of place shows up in
// its own tiles however small it is against the whole frame.
double worst_tile_share(const Picture& a, const Picture& b, int threshold) {
    double worst = 0;
    constexpr int TILE = 16;
    for (int y = 0; y < a.h; y += TILE) {
        for (int x = 0; x < a.w; x += TILE) {
            const int w = std::min(TILE, a.w - x);
            const int h = std::min(TILE, a.h - y);
            worst = std::max(worst, differing_share(a, b, x, y, w, h, threshold));
        }
    }
    return worst;
}

// Pixels per dialog unit in these runs (KORVANE_CONFIG_SCALE=1).
constexpr double UNIT = PIXELS_PER_DIALOG_UNIT;

PixelRect control_rect(int id) {
    const TemplateControl* c = find_control(id);
    return to_pixels(c->x, c->y, c->w, c->h, UNIT);
}

class Dialog : public ::testing::Test {
   protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "xdotool", "import", "convert"}) {
            if (!test::program_in_path(program)) {
                GTEST_SKIP() << program << " is not installed (packages xvfb, xdotool, imagemagick)";
            }
        }
        // Xvfb picks a free display itself and prints its number.
        test::ProcessOptions xvfb_options;
        ASSERT_TRUE(xvfb_.start(
            {"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset"},
            xvfb_options));
        for (int i = 0; i < 500 && display_.empty(); ++i) {
            for (const std::string& line : xvfb_.lines()) {
                if (!line.empty()) display_ = ":" + line;
            }
            if (display_.empty()) test::sleep_seconds(0.02);
        }
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start: " << xvfb_.stderr_text();
        dir_ = test::make_temp_dir("config_e2e");
        ASSERT_FALSE(dir_.empty());
        output_dir_ = KORVANE_CONFIG_OUTPUT_DIR;
        ::mkdir(output_dir_.c_str(), 0755);
    }

    void TearDown() override {
        tool_.kill_now();
        xvfb_.kill_now();
        test::remove_tree(dir_);
    }

    // Starts the dialog in the test's folder and waits until it shows and is filled.
    void start_tool(std::vector<std::string> env = {}) {
        test::ProcessOptions options;
        options.cwd = dir_;
        options.env_set = {"DISPLAY=" + display_, "KORVANE_CONFIG_TRACE=1"};
        options.env_unset = {"GDK_SCALE"};
        bool scale_given = false;
        for (const std::string& e : env)
            scale_given = scale_given || e.rfind("KORVANE_CONFIG_SCALE=", 0) == 0;
        if (!scale_given) options.env_set.push_back("KORVANE_CONFIG_SCALE=1");
        options.env_set.insert(options.env_set.end(), env.begin(), env.end());
        // The test's folder holds no data/: the file is named, not looked up as the game does.
        ASSERT_TRUE(tool_.start({KORVANE_CONFIG_BIN, "--file", "config.dat"}, options));
        ASSERT_TRUE(tool_.wait_for_line("ready", 15)) << tool_.stderr_text();
        const test::ProcessResult r = xdo({"search", "--sync", "--name", "^KORVANE CONFIG$"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        window_ = r.out.substr(0, r.out.find('\n'));
        ASSERT_FALSE(window_.empty());
        font_ = tool_.last_line_starting("font ").substr(5);
    }

    test::ProcessResult xdo(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        test::ProcessOptions options;
        options.env_set = {"DISPLAY=" + display_};
        options.timeout_seconds = 15;
        test::ProcessResult r = test::run_process(args, options);
        EXPECT_FALSE(r.timed_out) << args[1];
        return r;
    }

    // A left click in the middle of a control, `times` times.
    void click(int id, int times = 1) {
        const PixelRect r = control_rect(id);
        const std::string x = std::to_string(r.x + r.w / 2);
        const std::string y = std::to_string(r.y + r.h / 2);
        EXPECT_EQ(xdo({"mousemove", "--window", window_, x, y}).exit_code, 0);
        EXPECT_EQ(xdo({"click", "--repeat", std::to_string(times), "--delay", "25", "1"}).exit_code, 0);
    }

    void key(const std::vector<std::string>& keys) {
        std::vector<std::string> args = {"key", "--delay", "20"};
        args.insert(args.end(), keys.begin(), keys.end());
        EXPECT_EQ(xdo(args).exit_code, 0);
    }

    bool see(const std::string& line, double seconds = 30) { return tool_.wait_for_line(line, seconds); }

    // A key button is clicked and the capture waits for a key.
    void start_capture(int slot) {
        click(ID_KEY_FIRST + slot);
        ASSERT_TRUE(see("text " + std::to_string(ID_KEY_FIRST + slot) + " PUSH KEY"));
        ASSERT_TRUE(see("capture " + std::to_string(slot) + " -1")) << "the click's release was not seen";
    }

    Picture screenshot(const std::string& name) { return screenshot_of(window_, name); }

    Picture screenshot_of(const std::string& window, const std::string& name) {
        const std::string png = output_dir_ + "/" + name + ".png";
        const std::string ppm = output_dir_ + "/" + name + ".ppm";
        test::ProcessOptions options;
        options.env_set = {"DISPLAY=" + display_};
        options.timeout_seconds = 20;
        // Let the last redraw reach the screen.
        test::sleep_seconds(0.3);
        test::ProcessResult r = test::run_process({"import", "-window", window, "png:" + png}, options);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        r = test::run_process({"convert", png, "-depth", "8", "ppm:" + ppm}, options);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return read_ppm(ppm);
    }

    Bytes file() { return test::read_file(dir_ + "/config.dat"); }

    test::Child xvfb_;
    test::Child tool_;
    std::string display_;
    std::string dir_;
    std::string output_dir_;
    std::string window_;
    std::string font_;
};

TEST_F(Dialog, AUserSetsEverythingAndSaves) {
    start_tool();
    const PixelRect fire = control_rect(ID_KEY_FIRST + ACTION_FIRE);
    const Picture before = screenshot("session_start");

    // Click FIRE's button: "PUSH KEY"; the click's own left button is not taken; W binds.
    start_capture(ACTION_FIRE);
    const Picture pushing = screenshot("session_push_key");
    EXPECT_EQ(xdo({"keydown", "w"}).exit_code, 0);
    EXPECT_TRUE(see("text 1018 W"));
    EXPECT_EQ(xdo({"keyup", "w"}).exit_code, 0);
    EXPECT_TRUE(see("capture -1 -3")) << "the capture ends when the key is let go";
    const Picture bound = screenshot("session_w");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(pushing.empty());
    ASSERT_FALSE(bound.empty());
    EXPECT_GT(differing_share(before, pushing, fire.x, fire.y, fire.w, fire.h, 60), 0.03)
        << "PUSH KEY is drawn";
    EXPECT_GT(differing_share(pushing, bound, fire.x, fire.y, fire.w, fire.h, 60), 0.03) << "W is drawn";

    // SHIFT and A held together bind A, the higher index. The two reach the server at one
    // instant, as a user means them: a poll sees both or neither.
    start_capture(ACTION_MOVE_FORWARD);
    ASSERT_TRUE(test::keys_at_once(display_, {"Shift_L", "a"}, true));
    ASSERT_TRUE(see("capture 4 -3"));
    EXPECT_EQ(tool_.last_line_starting("text 1005 "), "text 1005 A");
    ASSERT_TRUE(test::keys_at_once(display_, {"Shift_L", "a"}, false));
    ASSERT_TRUE(see("capture -1 -3"));

    // Sensitivity to its upper bound and past it, then to its lower bound.
    click(ID_SENSITIVITY_UP, 30);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(see("text 1028 50")) << i;
    click(ID_SENSITIVITY_DOWN, 45);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(see("text 1028 10")) << i;
    // Brightness to 0 and then to 8.
    click(ID_BRIGHTNESS_DOWN, 5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(see("text 1031 0")) << i;
    click(ID_BRIGHTNESS_UP, 10);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(see("text 1031 8")) << i;

    // The radio buttons and boxes.
    click(ID_WINDOW);
    click(ID_SOUND);
    click(ID_BLOOD);
    click(ID_INVERT_MOUSE);

    // A name of 25 characters in place of the default one.
    click(ID_NAME);
    key({"ctrl+a"});
    EXPECT_EQ(xdo({"type", "--delay", "15", "abcdefghijklmnopqrstuvwxy"}).exit_code, 0);
    screenshot("session_before_save");

    click(ID_SAVE);
    EXPECT_TRUE(see("closed"));
    EXPECT_EQ(tool_.wait_exit(10), 0);

    Bytes expect = default_file();
    expect[ACTION_FIRE] = 54;          // W
    expect[ACTION_MOVE_FORWARD] = 32;  // A
    expect[18] = 10;                   // sensitivity
    expect[19] = 0;                    // window
    expect[20] = 0;                    // no sound
    expect[21] = 0;                    // no blood
    expect[22] = 8;                    // brightness
    expect[23] = 1;                    // inverted mouse
    std::memcpy(&expect[24], "abcdefghijklmnopqrst", 20);
    expect[44] = 0;
    EXPECT_EQ(file(), expect);
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
}

TEST_F(Dialog, LooksLikeItsReference) {
    start_tool();
    const Picture shot = screenshot("dialog_default");
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.w, 390);
    EXPECT_EQ(shot.h, 592);  // the classic page and the strip with MORE SETTINGS below it
    const std::string reference_png = std::string(KORVANE_CONFIG_REFERENCE_DIR) + "/dialog_default.png";
    if (std::getenv("KORVANE_UPDATE_REFERENCE") != nullptr) {
        std::ifstream in(output_dir_ + "/dialog_default.png", std::ios::binary);
        std::ofstream out(reference_png, std::ios::binary);
        out << in.rdbuf();
        GTEST_SKIP() << "reference written to " << reference_png;
    }
    if (font_ != "IPAGothic")
        GTEST_SKIP() << "the reference was drawn with IPAGothic; this machine has " << font_;
    test::ProcessOptions options;
    const std::string reference_ppm = output_dir_ + "/reference.ppm";
    ASSERT_EQ(test::run_process({"convert", reference_png, "-depth", "8", "ppm:" + reference_ppm}, options)
                  .exit_code,
              0);
    const Picture reference = read_ppm(reference_ppm);
    ASSERT_EQ(reference.w, shot.w);
    ASSERT_EQ(reference.h, shot.h);
    // Font rendering may move a glyph's edge; a control out of place or a missing label costs
    // far more than this.
    const Picture a = blurred(reference);
    const Picture b = blurred(shot);
    const double share = differing_share(a, b, 0, 0, shot.w, shot.h, 48);
    const double tile = worst_tile_share(a, b, 48);
    std::printf("pixels differing from the reference: %.3f%% of the frame, at most %.1f%% of a tile\n",
                share * 100, tile * 100);
    EXPECT_LT(share, 0.01) << "the failing frame is " << output_dir_ << "/dialog_default.png";
    EXPECT_LT(tile, 0.15) << "the failing frame is " << output_dir_ << "/dialog_default.png";
}

// The position a trace line gives after its prefix: "PREFIX X Y ...".
bool traced_point(test::Child& tool, const std::string& prefix, std::string& x, std::string& y) {
    const std::string line = tool.last_line_starting(prefix);
    if (line.empty()) return false;
    const size_t a = prefix.size();
    const size_t b = line.find(' ', a);
    if (b == std::string::npos) return false;
    const size_t c = line.find(' ', b + 1);
    x = line.substr(a, b - a);
    y = line.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
    return true;
}

TEST_F(Dialog, TheSecondPageSetsKorvaneCfgAndLeavesConfigDatAlone) {
    start_tool();
    std::string x;
    std::string y;
    ASSERT_TRUE(traced_point(tool_, "control more ", x, y));
    EXPECT_EQ(xdo({"mousemove", "--window", window_, x, y}).exit_code, 0);
    EXPECT_EQ(xdo({"click", "1"}).exit_code, 0);
    ASSERT_TRUE(see("ext ready")) << tool_.stderr_text();
    std::string page;
    const auto find_page = [&]() {
        const test::ProcessResult r = xdo({"search", "--sync", "--name", "^KORVANE SETTINGS$"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        page = r.out.substr(0, r.out.find('\n'));
        // With no window manager on the test display, typing reaches the page only once it has the focus.
        EXPECT_EQ(xdo({"windowfocus", "--sync", page}).exit_code, 0);
    };
    find_page();
    const auto click_at = [&](const std::string& what) {
        std::string cx;
        std::string cy;
        ASSERT_TRUE(traced_point(tool_, "ext control " + what + " ", cx, cy)) << what;
        EXPECT_EQ(xdo({"mousemove", "--window", page, cx, cy}).exit_code, 0);
        EXPECT_EQ(xdo({"click", "1"}).exit_code, 0);
        test::sleep_seconds(0.2);
    };
    click_at("vsync");  // on by default: now off
    click_at("window_width");
    key({"ctrl+a", "BackSpace"});
    EXPECT_EQ(xdo({"type", "--delay", "30", "1600"}).exit_code, 0);
    click_at("SAVE");
    ASSERT_TRUE(see("ext saved korvane.cfg")) << tool_.stderr_text();  // beside ./config.dat
    ASSERT_TRUE(see("ext closed"));
    const Bytes cfg = test::read_file(dir_ + "/korvane.cfg");
    const std::string text(cfg.begin(), cfg.end());
    EXPECT_NE(text.find("\nvsync = off\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nwindow_width = 1600\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\naspect = wide\n"), std::string::npos) << text;
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"korvane.cfg"})
        << "config.dat is not written";

    // Opened again, the page shows what was saved, and CANCEL changes nothing.
    EXPECT_EQ(xdo({"mousemove", "--window", window_, x, y}).exit_code, 0);
    EXPECT_EQ(xdo({"click", "1"}).exit_code, 0);
    ASSERT_TRUE(see("ext ready"));
    find_page();
    click_at("vsync");
    click_at("CANCEL");
    ASSERT_TRUE(see("ext closed"));
    EXPECT_EQ(test::read_file(dir_ + "/korvane.cfg"), cfg);
    EXPECT_TRUE(tool_.running()) << "the first page stays open";
}

TEST_F(Dialog, TabEnterEscapeAndUnbindableKeysDoNothing) {
    start_tool();
    click(ID_SENSITIVITY_UP);
    ASSERT_TRUE(see("text 1028 26"));
    const size_t mark = tool_.lines().size();
    // The clicked button has the focus. Tab does not move it, Enter and the arrows press nothing,
    // Escape does not close the dialog.
    key({"Tab", "Return", "KP_Enter", "Up", "Left", "Tab", "Escape"});
    test::sleep_seconds(0.3);
    // Space presses the focused button, which is still ">".
    key({"space"});
    ASSERT_TRUE(see("text 1028 27"));
    test::sleep_seconds(0.2);
    const std::vector<std::string> after(tool_.lines().begin() + static_cast<long>(mark),
                                         tool_.lines().end());
    EXPECT_EQ(after, std::vector<std::string>{"text 1028 27"}) << "only Space acted, and on the same button";
    EXPECT_TRUE(tool_.running());

    // During a capture, Escape and the function keys are not in the table: nothing is taken.
    start_capture(ACTION_JUMP);
    key({"Escape", "F1", "F12", "Escape"});
    test::sleep_seconds(0.3);
    EXPECT_EQ(tool_.last_line_starting("text 1010 "), "text 1010 PUSH KEY");
    EXPECT_EQ(tool_.last_line_starting("capture "), "capture 9 -1");
    EXPECT_TRUE(tool_.running());
    EXPECT_EQ(xdo({"keydown", "x"}).exit_code, 0);
    EXPECT_TRUE(see("text 1010 X"));
    EXPECT_EQ(xdo({"keyup", "x"}).exit_code, 0);
    EXPECT_TRUE(see("capture -1 -3"));

    // CANCEL ends it and writes nothing.
    click(ID_CANCEL);
    EXPECT_TRUE(see("closed"));
    EXPECT_EQ(tool_.wait_exit(10), 0);
    EXPECT_TRUE(test::folder_entries(dir_).empty());
}

TEST_F(Dialog, DefaultThenCancelLeavesTheFile) {
    Bytes old = default_file();
    old[ACTION_FIRE] = 32;
    old[18] = 40;
    std::FILE* f = std::fopen((dir_ + "/config.dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(old.data(), 1, old.size(), f);
    std::fclose(f);
    start_tool();
    EXPECT_TRUE(tool_.has_line("text 1018 A"));
    EXPECT_TRUE(tool_.has_line("text 1028 40"));
    click(ID_DEFAULT);
    EXPECT_TRUE(see("text 1018 MOUSE L"));
    EXPECT_TRUE(see("text 1028 25"));
    click(ID_CANCEL);
    EXPECT_TRUE(see("closed"));
    EXPECT_EQ(tool_.wait_exit(10), 0);
    EXPECT_EQ(file(), old);
}

TEST_F(Dialog, TheCloseBoxEndsItWithoutWriting) {
    start_tool();
    click(ID_BRIGHTNESS_UP);
    ASSERT_TRUE(see("text 1031 4"));
    ASSERT_TRUE(test::send_close_request(display_, window_));
    EXPECT_TRUE(see("closed"));
    EXPECT_EQ(tool_.wait_exit(10), 0);
    EXPECT_TRUE(test::folder_entries(dir_).empty());
}

TEST_F(Dialog, ASaveThatCannotWriteSaysSoAndKeepsEverything) {
    start_tool();
    click(ID_SENSITIVITY_UP);
    ASSERT_TRUE(see("text 1028 26"));
    click(ID_INVERT_MOUSE);
    // Something that is not a file now stands where config.dat goes.
    ASSERT_EQ(::mkdir((dir_ + "/config.dat").c_str(), 0755), 0);
    click(ID_SAVE);
    EXPECT_TRUE(see("message The settings were not saved. cannot replace config.dat: a folder, not a file"))
        << tool_.last_line_starting("message");
    const test::ProcessResult alert = xdo({"search", "--sync", "--name", "^error$"});
    ASSERT_EQ(alert.exit_code, 0);
    const std::string alert_window = alert.out.substr(0, alert.out.find('\n'));
    screenshot_of(alert_window, "save_failed");
    // The user reads it and closes the notice; the dialog is still there.
    EXPECT_EQ(xdo({"mousemove", "--window", alert_window, "10", "10"}).exit_code, 0);
    key({"Return"});
    test::sleep_seconds(0.5);
    EXPECT_TRUE(tool_.running());
    EXPECT_EQ(tool_.last_line_starting("closed"), "");

    ASSERT_EQ(::rmdir((dir_ + "/config.dat").c_str()), 0);
    click(ID_SAVE);
    EXPECT_TRUE(see("closed"));
    EXPECT_EQ(tool_.wait_exit(10), 0);
    Bytes expect = default_file();
    expect[18] = 26;
    expect[23] = 1;
    EXPECT_EQ(file(), expect);
}

TEST_F(Dialog, RoundTripWithTheCommandLine) {
    test::ProcessOptions options;
    options.cwd = dir_;
    const std::string name = "\xE5\x90\x8D\xE5\x89\x8D Ann";  // 名前 Ann
    test::ProcessResult r = test::run_process(
        {KORVANE_CONFIG_BIN, "--file", "config.dat", "--set", "FIRE=W", "--set", "sensitivity=30", "--set",
         "player_name=" + name, "--set", "full_screen=0", "--set", "blood=0", "--set", "JUMP=NUM5"},
        options);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Bytes written = file();

    start_tool();
    EXPECT_TRUE(tool_.has_line("text 1010 NUM5"));
    EXPECT_TRUE(tool_.has_line("text 1018 W"));
    EXPECT_TRUE(tool_.has_line("check 1022 0"));
    EXPECT_TRUE(tool_.has_line("check 1023 1"));
    EXPECT_TRUE(tool_.has_line("check 1025 0"));
    EXPECT_TRUE(tool_.has_line("text 1028 30"));
    EXPECT_TRUE(tool_.has_line("text 1033 " + name));
    screenshot("round_trip");
    click(ID_SAVE);
    EXPECT_TRUE(see("closed"));
    EXPECT_EQ(tool_.wait_exit(10), 0);
    EXPECT_EQ(file(), written) << "saving what the command line wrote gives the same bytes";

    r = test::run_process({KORVANE_CONFIG_BIN, "--file", "config.dat", "--print"}, options);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("player_name=" + name + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("JUMP=NUM5\n"), std::string::npos);
}

TEST_F(Dialog, ScalesAsAWhole) {
    start_tool({"KORVANE_CONFIG_SCALE=2"});
    EXPECT_EQ(tool_.last_line_starting("scale "), "scale 2");
    const test::ProcessResult r = xdo({"getwindowgeometry", window_});
    EXPECT_NE(r.out.find("Geometry: 780x1184"), std::string::npos) << r.out;
    const Picture shot = screenshot("dialog_scale_2");
    EXPECT_EQ(shot.w, 780);
    EXPECT_EQ(shot.h, 1184);
    // The SAVE button is where the template puts it at that size: a click there saves.
    const TemplateControl* save = find_control(ID_SAVE);
    const PixelRect rect = to_pixels(save->x, save->y, save->w, save->h, 2 * UNIT);
    EXPECT_EQ(xdo({"mousemove", "--window", window_, std::to_string(rect.x + rect.w / 2),
                   std::to_string(rect.y + rect.h / 2)})
                  .exit_code,
              0);
    EXPECT_EQ(xdo({"click", "1"}).exit_code, 0);
    EXPECT_TRUE(see("closed"));
    EXPECT_EQ(tool_.wait_exit(10), 0);
    EXPECT_EQ(file(), default_file());
}

}  // namespace
}  // namespace korvane
