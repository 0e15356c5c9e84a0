/*
 * Runs child programs for tests and drives a private X display: Process spawns, awaits and kills a
 * child, while XServer starts Xvfb, finds windows by title, copies screen pixels into a Shot and
 * runs xdotool. Until XServer::start has opened the display, the window and pixel calls return
 * zero or false. Process sets its pid_ to -1 once a child is reaped, so a process id is not waited
 * for or signalled again after the system may have reused it.
 */
#include "tests/platform/korvane/e2e_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/platform/korvane/png_io.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace korvane::test {

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A file that cannot be opened reads as an empty string, so count_lines gives 0 for it.
std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts newline characters, so a last line without one is left out: "a\nb" gives 1.
long count_lines(const std::string& path) {
    long n = 0;
    for (char c : read_text(path)) n += c == '\n';
    return n;
}

namespace {

// Copies this process's environment without the names that `extra` sets, then adds `extra`. Names
// are compared whole, up to the '=', so setting PATH does not remove PATHX.
std::vector<std::string> merged_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string item = *e;
        const std::string name = item.substr(0, item.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            if (x.substr(0, x.find('=')) == name) replaced = true;
        if (!replaced) env.push_back(item);
    }
    // Of two settings of one name in `extra`, the later one counts.
    for (const std::string& x : extra) {
        const std::string name = x.substr(0, x.find('='));
        bool replaced = false;
        for (std::string& e : env)
            if (e.substr(0, e.find('=')) == name) {
                // With {"A=1", "A=2"} the second entry finds the first already in env and
                // overwrites it, so the child sees only A=2.
                e = x;
                replaced = true;
            }
        if (!replaced) env.push_back(x);
    }
    return env;
}

}  // namespace

// A child still running when its Process goes out of scope is killed and reaped, so a test that
// returns early leaves none behind.
Process::~Process() {
    kill_now();
}

// argv[0] has to be a path, because posix_spawn does not search PATH. pid_ is overwritten, so an
// earlier child must have been waited for or killed first.
bool Process::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const std::string& log_file, int extra_fd, int extra_fd_as) {
    // args and envp only point into argv and this vector, so the strings have to stay alive and
    // unchanged until posix_spawn returns.
    std::vector<std::string> environment = merged_environment(env);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!log_file.empty()) {
        // The actions run in the order added. Standard error opens the log and standard output is
        // then duplicated from it, so both share one file offset and do not overwrite each other.
        posix_spawn_file_actions_addopen(&actions, 2, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
    }
    if (extra_fd >= 0) posix_spawn_file_actions_adddup2(&actions, extra_fd, extra_fd_as);
    const int r = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // After a failed spawn the stored id is unspecified; -1 makes wait, running and kill_now
    // return at once.
    if (r != 0) pid_ = -1;
    return r == 0;
}

// Looks at the child before the clock, so a timeout of 0 still makes one check. On a timeout it
// returns false, leaves `status` alone and lets the child run on.
bool Process::wait(int timeout_ms, int& status) {
    if (pid_ <= 0) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int st = 0;
        const pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            // A child ended by a signal gives 128 plus the signal number, as in a shell: SIGKILL,
            // 9, gives 137.
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) return false;
        sleep_ms(5);
    }
}

// Asking also reaps: when the child has ended, its exit status is dropped here and a later wait
// returns false.
bool Process::running() {
    if (pid_ <= 0) return false;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void Process::kill_now() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int st = 0;
    // SIGKILL cannot be caught or ignored, so this wait has no time limit. It also removes the
    // zombie.
    waitpid(pid_, &st, 0);
    pid_ = -1;
}

// Returns the program's status as Process::wait gives it, or -1 if it could not start or ran out
// of time. After a timeout `out` still receives what was written up to the kill.
int run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeout_ms,
                std::string* out) {
    char log[] = "/tmp/korvane-e2e-out-XXXXXX";
    const int fd = mkstemp(log);
    if (fd < 0) return -1;
    // Only the unique name is needed; the child opens the file again by its path.
    close(fd);
    Process p;
    int status = -1;
    if (!p.start(argv, env, log)) {
        unlink(log);
        return -1;
    }
    if (!p.wait(timeout_ms, status)) {
        p.kill_now();
        status = -1;
    }
    if (out != nullptr) {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        *out = ss.str();
    }
    unlink(log);
    return status;
}

Rgb8 Shot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    // Rows are packed without padding, three bytes a pixel: in a picture 200 wide, (5, 2) starts
    // at (2 * 200 + 5) * 3 = 1215.
    const uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
    return {p[0], p[1], p[2]};
}

bool Shot::save_png(const std::string& path) const {
    Frame f;
    f.w = w;
    f.h = h;
    f.rgba.resize(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < static_cast<size_t>(w * h); ++i) {
        f.rgba[i * 4] = rgb[i * 3];
        f.rgba[i * 4 + 1] = rgb[i * 3 + 1];
        f.rgba[i * 4 + 2] = rgb[i * 3 + 2];
        f.rgba[i * 4 + 3] = 255;
    }
    // Unqualified, the name would find this member function instead of the free one.
    return korvane::test::save_png(path, f);
}

XServer::~XServer() {
    stop();
}

void XServer::stop() {
    // The connection closes while the server still lives, because Xlib by default ends the whole
    // program when it loses its server.
    if (dpy_ != nullptr) XCloseDisplay(static_cast<Display*>(dpy_));
    dpy_ = nullptr;
    server_.kill_now();
    display_.clear();
}

bool XServer::start(int w, int h) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    // The depth of 24 gives the pixel layout that grab() unpacks with its shifts.
    const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
    // -displayfd picks a free display and tells it on the pipe.
    const bool ok = server_.start(
        {"/usr/bin/Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", screen}, {},
        "/dev/null", fds[1], 3);
    // With this copy of the write end open, read() would never report end of file if Xvfb died.
    close(fds[1]);
    if (!ok) {
        close(fds[0]);
        return false;
    }
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        // Waiting in slices of 100 ms brings the loop back to check the ten-second limit.
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (read(fds[0], &c, 1) != 1) break;
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // From here on a false return can leave Xvfb running; stop() or the destructor ends it.
    if (number.empty()) return false;
    display_ = ":" + number;
    // A request about a window that has just gone must not end the test program.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    dpy_ = XOpenDisplay(display_.c_str());
    return dpy_ != nullptr;
}

namespace {

// The window's title however it was stored (STRING, UTF8_STRING or COMPOUND_TEXT with plain
// letters): the bytes of WM_NAME.
std::string window_title(Display* d, Window w) {
    XTextProperty prop{};
    std::string title;
    if (XGetWMName(d, w, &prop) && prop.value != nullptr) {
        title.assign(reinterpret_cast<const char*>(prop.value), prop.nitems);
        XFree(prop.value);
    }
    return title;
}

// Searches depth first, a window before its children, and returns the first whose title matches
// exactly. A child that is not viewable is skipped with everything below it.
unsigned long find_named(Display* d, Window w, const std::string& title) {
    if (window_title(d, w) == title) return w;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window can vanish between being listed and being queried; that counts as not found and the
    // search goes on.
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            found = find_named(d, children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

// Searches before it reads the clock, so a timeout of 0 means exactly one look, which
// window_exists relies on.
unsigned long XServer::find_window(const std::string& title, int timeout_ms) {
    auto* d = static_cast<Display*>(dpy_);
    if (d == nullptr) return 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        XSync(d, False);
        const unsigned long w = find_named(d, DefaultRootWindow(d), title);
        if (w != 0 || std::chrono::steady_clock::now() >= end) return w;
        sleep_ms(20);
    }
}

bool XServer::window_exists(const std::string& title) {
    return find_window(title, 0) != 0;
}

bool XServer::window_rect(unsigned long window, int& x, int& y, int& w, int& h) {
    auto* d = static_cast<Display*>(dpy_);
    XWindowAttributes a;
    if (d == nullptr || !XGetWindowAttributes(d, window, &a)) return false;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to root coordinates.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    w = a.width;
    h = a.height;
    return true;
}

bool XServer::grab(int x, int y, int w, int h, Shot& out) {
    auto* d = static_cast<Display*>(dpy_);
    if (d == nullptr) return false;
    // Only what is on the screen can be read; the rest stays black.
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    // XGetImage refuses a rectangle that leaves the screen, so the visible part is fetched by
    // itself and pasted into a black picture of the full size.
    if (x < 0 || y < 0 || x + w > sw || y + h > sh || w <= 0 || h <= 0) {
        out.w = std::max(w, 0);
        out.h = std::max(h, 0);
        out.rgb.assign(static_cast<size_t>(out.w * out.h * 3), 0);
        // With x = -10 and w = 100 on a wide enough screen, x0 is 0 and x1 is 90, and the 90
        // columns land from column x0 - x = 10 onwards.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, sw), y1 = std::min(y + h, sh);
        if (x1 <= x0 || y1 <= y0) return false;
        Shot part;
        // The clipped rectangle is on the screen and not empty, so the inner call skips this
        // branch and recursion stops there.
        if (!grab(x0, y0, x1 - x0, y1 - y0, part)) return false;
        for (int j = 0; j < part.h; ++j)
            std::memcpy(&out.rgb[static_cast<size_t>(((y0 - y + j) * w + (x0 - x)) * 3)],
                        &part.rgb[static_cast<size_t>(j * part.w * 3)], static_cast<size_t>(part.w * 3));
        return true;
    }
    XSync(d, False);
    XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                            AllPlanes, ZPixmap);
    if (img == nullptr) return false;
    out.w = w;
    out.h = h;
    out.rgb.resize(static_cast<size_t>(w * h * 3));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // XGetPixel takes care of the image's byte order and row padding.
            const unsigned long p = XGetPixel(img, i, j);
            uint8_t* o = &out.rgb[static_cast<size_t>((j * w + i) * 3)];
            o[0] = static_cast<uint8_t>((p >> 16) & 0xFF);
            o[1] = static_cast<uint8_t>((p >> 8) & 0xFF);
            o[2] = static_cast<uint8_t>(p & 0xFF);
        }
    XDestroyImage(img);
    return true;
}

// Programs commonly read this root window property when they connect, so it should be set before
// the program that needs it starts.
void XServer::set_resources(const std::string& text) {
    auto* d = static_cast<Display*>(dpy_);
    if (d == nullptr) return;
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<int>(text.size()));
    XSync(d, False);
}

unsigned long XServer::open_other_window() {
    auto* d = static_cast<Display*>(dpy_);
    if (d == nullptr) return 0;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(d, w, "other");
    XMapRaised(d, w);
    XSync(d, False);
    // Focusing a window that is not yet viewable is an X error. XSync covers only the map request,
    // so the pause gives a window manager time to show the window.
    sleep_ms(100);
    focus(w);
    return w;
}

void XServer::focus(unsigned long window) {
    auto* d = static_cast<Display*>(dpy_);
    if (d == nullptr) return;
    // If the focused window goes away, the focus reverts to the window under the pointer.
    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

// The arguments reach the program one by one without a shell, so spaces need no quoting. A failed
// start, a nonzero exit and a run over ten seconds all give false.
bool XServer::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, {env()}, 10000) == 0;
}

}  // namespace korvane::test
