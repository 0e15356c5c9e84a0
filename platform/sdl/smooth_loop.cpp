#include "platform/sdl/smooth_loop.h"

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

void run_smooth_loop(Game& g, LoopShell& shell, const SmoothLoopOptions& options) {
    int64_t (*now_us)() = options.now != nullptr ? options.now : monotonic_us;
    void (*wait_to)(int64_t) = options.wait_until != nullptr ? options.wait_until : wait_until_us;
    auto list = std::make_unique<DrawList>();
    auto view = std::make_unique<SmoothView>();
    StepClock clock;
    PresentPace pace(options.cap_hz);
    HandOvers hand_overs;
    InputRecord input;
    long step = 0, picture = 0;
    bool stepped = false;
    // Paused: no step runs and the picture is the last step's own, with no mixing or look
    // ahead, so nothing moves on; the first step after it starts from that very picture.
    bool still = false;
    // The step line waits for the next step's start: its wait is the time until then.
    int64_t step_start = -1, step_work = 0, step_end = 0;
    auto write_step = [&](int64_t next_start) {
        if (step_start >= 0 && options.steps != nullptr)
            options.steps->write(step - 1, step_start - options.start_us, step_work, next_start - step_end);
        step_start = -1;
    };
    // The steps due now, each on the input of its own moment; stops at a pause.
    auto run_due_steps = [&]() {
        int64_t now = now_us();
        while (g.running && clock.take_step(now)) {
            if (!shell.sample(input)) {
                if (!still) build_frame(view->still(g), *list);
                still = true;
                return;
            }
            still = false;
            write_step(now);
            game_step(g, input);
            shell.after_step();
            view->after_step(g);
            step_start = now;
            step_end = now_us();
            step_work = step_end - now;
            ++step;
            stepped = true;
            now = now_us();
        }
    };
    while (g.running) {
        if (!shell.pump() || !g.running) break;
        if (!shell.focused()) {
            // Frozen while another window has the focus: nothing runs, nothing is drawn, and the
            // beat starts again when the focus comes back.
            SDL_WaitEventTimeout(nullptr, 10);
            clock.restart();
            continue;
        }
        run_due_steps();
        if (!g.running) break;
        int64_t now = now_us();
        if (still) {
            if (pace.take_present(now)) shell.show_still(*list);
        } else if (pace.take_present(now)) {
            // A step due before this picture could be handed over is waited for and taken
            // first, so that the picture does not hold it up.
            const int64_t hand_over = hand_overs.longest();
            if (hand_over < HAND_OVER_WAIT_LIMIT_US && clock.next_step - now < hand_over) {
                wait_to(clock.next_step);
                if (!shell.pump() || !g.running) break;
                run_due_steps();
                if (!g.running) break;
                now = now_us();
            }
            if (!still) {
                const float fraction = clock.fraction(now);
                float dx = 0, dy = 0;
                shell.look(fraction, dx, dy);
                build_frame(view->at(g, fraction, dx, dy), *list);
                shell.draw(*list, stepped);
                stepped = false;
                hand_overs.add(now_us() - now);
                // While the rasteriser finishes the picture, a step that falls due runs on time.
                while (!shell.wait_drawn(clock.next_step)) {
                    if (!shell.pump() || !g.running || !shell.focused()) break;
                    run_due_steps();
                    if (still || !g.running) break;
                }
                if (!g.running) break;
                shell.present();
                if (options.pictures != nullptr)
                    options.pictures->write(picture, now - options.start_us, now_us() - now);
                ++picture;
            }
        }
        // Without a cap the next picture starts at once; a still one waits for the next look at
        // the keys, on the step's beat.
        if (still)
            wait_to(clock.next_step);
        else if (pace.interval_us > 0)
            wait_to(std::min(clock.next_step, pace.next));
    }
    write_step(step_end);
}

}  // namespace korvane
