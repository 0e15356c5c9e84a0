#include "platform/sdl/main_loop.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "game/render/build_frame.h"
#include "game/render/draw_list.h"
#include "game/render/smooth_view.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/input_record.h"
#include "platform/sdl/motion_clock.h"
#include "platform/sdl/pacing.h"

namespace korvane {

StatsLines::~StatsLines() {
    close(nullptr);
}

bool StatsLines::open(const std::string& path, std::string* why) {
    if (path.empty()) return true;
    return file_.open(path, why);
}

void StatsLines::add(long n, const char* line, int length) {
    if (length <= 0) return;
    file_.write(line, static_cast<size_t>(length));
    if (n % 32 == 31) file_.flush();
}

void StatsLines::write(long n, int64_t a, int64_t b) {
    if (!file_.is_open()) return;
    char line[96];
    add(n, line,
        std::snprintf(line, sizeof line, "%ld %lld %lld\n", n, static_cast<long long>(a),
                      static_cast<long long>(b)));
}

void StatsLines::write(long n, int64_t a, int64_t b, int64_t c) {
    if (!file_.is_open()) return;
    char line[96];
    add(n, line,
        std::snprintf(line, sizeof line, "%ld %lld %lld %lld\n", n, static_cast<long long>(a),
                      static_cast<long long>(b), static_cast<long long>(c)));
}

bool StatsLines::close(std::string* why) {
    if (!file_.is_open()) return true;
    return file_.close(why);
}

namespace {

// The longest hand-over (drawing a list up to the rasteriser) of the last few pictures: whether a
// step would fall due during the next one.
class HandOvers {
   public:
    void add(int64_t us) {
        last_[next_] = us;
        next_ = (next_ + 1) % COUNT;
    }
    int64_t longest() const {
        int64_t m = 0;
        for (const int64_t us : last_) m = us > m ? us : m;
        return m;
    }

   private:
    static constexpr int COUNT = 8;
    int64_t last_[COUNT] = {};
    int next_ = 0;
};

// A step is waited for before a picture only when the picture's hand-over is short; one that
// takes longer (a driver that finishes the picture before it returns) draws at once as before.
constexpr int64_t HAND_OVER_WAIT_LIMIT_US = 5000;

}  // namespace

struct MainLoop::State {
    int64_t (*now_us)() = monotonic_us;
    void (*wait_to)(int64_t) = wait_until_us;
    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    std::unique_ptr<SmoothView> view = std::make_unique<SmoothView>();
    StepClock clock;
    PresentPace pace;
    // Classic motion's pace (FramePacer's, on the loop's clock): when the last wait ended.
    int64_t last_wait_end = 0;
    HandOvers hand_overs;
    InputRecord input;
    long step = 0, picture = 0;
    bool stepped = false;  // a step ran since the last picture
    // Paused: no step runs and the picture is the last step's own, with no mixing or look
    // ahead, so nothing moves on; the first step after it starts from that very picture.
    bool still = false;
    bool unfocused = false;  // this pass waited for the focus instead
    // Smooth motion's step line waits for the next step's start: its wait is the time until then.
    int64_t step_start = -1, step_work = 0, step_end = 0;
    // Classic motion's pass: when it began and when its picture was shown.
    int64_t pass_start = 0, pass_end = 0;
};

MainLoop::MainLoop(Game& g, LoopShell& shell, const LoopOptions& options)
    : g_(g), shell_(shell), options_(options), s_(std::make_unique<State>()) {
    if (options.now != nullptr) s_->now_us = options.now;
    if (options.wait_until != nullptr) s_->wait_to = options.wait_until;
    s_->pace = PresentPace(options.cap_hz);
}

MainLoop::~MainLoop() = default;

void MainLoop::write_step(int64_t next_start) {
    State& s = *s_;
    if (s.step_start >= 0 && options_.steps != nullptr)
        options_.steps->write(s.step - 1, s.step_start - options_.start_us, s.step_work,
                              next_start - s.step_end);
    s.step_start = -1;
}

// The game as it stands still, drawn once when the pause begins.
void MainLoop::still_picture() {
    State& s = *s_;
    if (!s.still) build_frame(s.view->still(g_), *s.list);
    s.still = true;
}

// One step at `now`, on the input of that moment, with every duty a step has; false (and no
// step) while the game stands still.
bool MainLoop::sample_and_step(int64_t now) {
    State& s = *s_;
    if (!shell_.sample(s.input)) {
        still_picture();
        return false;
    }
    s.still = false;
    if (!options_.classic) write_step(now);
    game_step(g_, s.input);
    shell_.after_step();
    // Classic motion draws the game itself, and its still picture is the game as it stands; only
    // smooth motion mixes steps.
    if (!options_.classic) s.view->after_step(g_);
    s.step_start = now;
    s.step_end = s.now_us();
    s.step_work = s.step_end - now;
    ++s.step;
    s.stepped = true;
    return true;
}

// The steps due now; stops at a pause. False when the game ended.
bool MainLoop::run_due_steps() {
    State& s = *s_;
    int64_t now = s.now_us();
    while (g_.running && s.clock.take_step(now)) {
        if (!sample_and_step(now)) break;
        now = s.now_us();
    }
    return g_.running != 0;
}

bool MainLoop::frame() {
    State& s = *s_;
    s.unfocused = false;
    if (!g_.running || !shell_.pump() || !g_.running) return false;
    if (!shell_.focused()) {
        // Frozen while another window has the focus: nothing runs, nothing is drawn, and the
        // beat starts again when the focus comes back.
#if !defined(__EMSCRIPTEN__)
        // (A page waits for nothing: the browser calls again at its next frame, and a hidden
        // page gets none.)
        SDL_WaitEventTimeout(nullptr, 10);
#endif
        s.clock.restart();
        s.unfocused = true;
        return true;
    }
    return options_.classic ? classic_pass() : smooth_pass();
}

// A step, then its picture: the game as the step left it.
bool MainLoop::classic_pass() {
    State& s = *s_;
    s.pass_start = s.now_us();
    s.stepped = false;
    if (!sample_and_step(s.pass_start)) {
        shell_.show_still(*s.list);
        return true;
    }
    build_frame(g_, *s.list);
    shell_.draw(*s.list, true);
    shell_.present();
    s.pass_end = s.now_us();
    return true;
}

bool MainLoop::smooth_pass() {
    State& s = *s_;
    if (!run_due_steps()) return false;
    int64_t now = s.now_us();
    if (s.still) {
        if (s.pace.take_present(now)) shell_.show_still(*s.list);
        return true;
    }
    if (!s.pace.take_present(now)) return true;
    // A step due before this picture could be handed over is waited for and taken first, so
    // that the picture does not hold it up.
    const int64_t hand_over = s.hand_overs.longest();
    if (hand_over < HAND_OVER_WAIT_LIMIT_US && s.clock.next_step - now < hand_over) {
        s.wait_to(s.clock.next_step);
        if (!shell_.pump() || !g_.running) return false;
        if (!run_due_steps()) return false;
        now = s.now_us();
    }
    if (s.still) return true;
    const float fraction = s.clock.fraction(now);
    float dx = 0, dy = 0;
    shell_.look(fraction, dx, dy);
    build_frame(s.view->at(g_, fraction, dx, dy), *s.list);
    shell_.draw(*s.list, s.stepped);
    s.stepped = false;
    s.hand_overs.add(s.now_us() - now);
    // While the rasteriser finishes the picture, a step that falls due runs on time.
    while (!shell_.wait_drawn(s.clock.next_step)) {
        if (!shell_.pump() || !g_.running || !shell_.focused()) break;
        if (!run_due_steps() || s.still) break;
    }
    if (!g_.running) return false;
    shell_.present();
    if (options_.pictures != nullptr)
        options_.pictures->write(s.picture, now - options_.start_us, s.now_us() - now);
    ++s.picture;
    return true;
}

void MainLoop::wait() {
    State& s = *s_;
    if (s.unfocused) return;
    if (options_.classic) {
        // No sooner than 30 ms after the last wait ended; a slow pass is not made up for.
        const int64_t wait_start = s.now_us();
        s.wait_to(s.last_wait_end + FramePacer::FRAME_US);
        s.last_wait_end = s.now_us();
        const int64_t waited = s.last_wait_end - wait_start;
        if (!s.stepped) return;
        const long n = s.step - 1;
        const int64_t work = s.pass_end - s.pass_start;
        if (options_.steps != nullptr)
            options_.steps->write(n, s.pass_start - options_.start_us, work, waited);
        if (options_.pictures != nullptr) options_.pictures->write(n, s.pass_start - options_.start_us, work);
        return;
    }
    // Without a cap the next picture starts at once; a still one waits for the next look at the
    // keys, on the step's beat.
    if (s.still)
        s.wait_to(s.clock.next_step);
    else if (s.pace.interval_us > 0)
        s.wait_to(std::min(s.clock.next_step, s.pace.next));
}

void MainLoop::finish() {
    if (!options_.classic) write_step(s_->step_end);
}

void run_main_loop(Game& g, LoopShell& shell, const LoopOptions& options) {
    MainLoop loop(g, shell, options);
    while (loop.frame()) loop.wait();
    loop.finish();
}

}  // namespace korvane
