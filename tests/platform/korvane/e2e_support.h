// What the end-to-end tests need to play the real game: an Xvfb server of their own, processes
// started with a deadline (and killed when they pass it), xdotool for the player's hands, and
// the screen's pixels read back through Xlib.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

void sleep_ms(int ms);
// The whole file (empty when it cannot be read).
std::string read_text(const std::string& path);
// The lines of the file (its line ends).
long count_lines(const std::string& path);

// A started program. The destructor kills it if it still runs.
class Process {
   public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts argv[0] (a path) with the environment of this process plus `env` ("NAME=value"; of
    // two of one name the later counts),
    // standard error (and output) into `log_file` unless it is empty. False when it cannot start.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::string& log_file = "", int extra_fd = -1, int extra_fd_as = -1);
    // Waits up to timeout_ms for the exit; true with the exit status (128 + signal for a signal).
    bool wait(int timeout_ms, int& status);
    bool running();
    void kill_now();
    pid_t pid() const { return pid_; }

   private:
    pid_t pid_ = -1;
};

// Runs a program to its end (at most timeout_ms, then it is killed); returns its exit status,
// -1 when it could not start or had to be killed. Its standard output goes into `out`.
int run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeout_ms,
                std::string* out = nullptr);

struct Rgb8 {
    int r = 0, g = 0, b = 0;
};

// A screen grab: RGB rows from the top.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    Rgb8 at(int x, int y) const;
    // Saves as PNG; false when it cannot.
    bool save_png(const std::string& path) const;
};

// An X server of the test's own.
class XServer {
   public:
    ~XServer();
    // Starts Xvfb with a screen of w x h; false (the test then skips) when none can be made.
    bool start(int w, int h);
    void stop();
    const std::string& display() const { return display_; }
    // "DISPLAY=..." for the environment of the programs the test starts.
    std::string env() const { return "DISPLAY=" + display_; }

    // The first top-level window whose title is `title`, waiting up to timeout_ms; 0 if none.
    unsigned long find_window(const std::string& title, int timeout_ms);
    bool window_exists(const std::string& title);
    // The window's place on the screen.
    bool window_rect(unsigned long window, int& x, int& y, int& w, int& h);
    // The screen's pixels in the rectangle.
    bool grab(int x, int y, int w, int h, Shot& out);
    // A window of another program (the test's own), mapped and given the input focus, so the
    // game's window loses it; 0 on failure.
    unsigned long open_other_window();
    void focus(unsigned long window);
    // Sets the X resources (RESOURCE_MANAGER of the root window), as xrdb would.
    void set_resources(const std::string& text);
    // xdotool with these arguments; true when it succeeded.
    bool xdotool(const std::vector<std::string>& args);

   private:
    Process server_;
    std::string display_;
    void* dpy_ = nullptr;  // Display*
};

}  // namespace korvane::test
