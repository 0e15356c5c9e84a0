// korvane-measure --dir GAME_DIR [--frames N] [--repeat K] [--wide] [--without KIND]... [--size WxH]...:
// the cost of a busy mission's frames on this machine's OpenGL (the software rasteriser under the
// tests). It starts every playable mission of the folder once, takes the one with the most humans,
// lets the AI play it (the player's human too) and times, frame by frame, the game's step
// (frame_step, which also records the draw list) and the renderer's execution of the list up to
// glFinish, at each size. --without KIND leaves a kind of drawing out (clears, map, meshes, sky,
// effects, 2d, gamma) to show what it costs; --wide draws the wide display. --repeat K draws each
// frame's list K times and keeps the quickest: on a machine shared with others that filters out
// most of what they cost. Then it times the frame pace's wait: the CPU time the waiting thread
// uses per frame.
#include <epoxy/gl.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "game/mission/briefing.h"
#include "game/mission/game_files.h"
#include "game/mission/mission_setup.h"
#include "game/mission/mission_tables.h"
#include "game/render/resources.h"
#include "game/shell/frame.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/settings_read.h"
#include "platform/gl/game_resources.h"
#include "platform/sdl/pacing.h"
#include "tests/platform/korvane/render_support.h"

namespace {

using namespace korvane;
using namespace korvane::test;

int64_t thread_cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// All threads of the process: the rasteriser's workers count too.
int64_t process_cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

struct Figures {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
};

Figures figures(std::vector<int64_t> v) {
    Figures f;
    if (v.empty()) return f;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (int64_t x : v) sum += static_cast<double>(x);
    f.mean = sum / static_cast<double>(v.size());
    f.p50 = static_cast<double>(v[v.size() / 2]);
    f.p99 = static_cast<double>(v[std::min(v.size() - 1, v.size() * 99 / 100)]);
    f.max = static_cast<double>(v.back());
    return f;
}

// Kinds of drawing that --without leaves out of the frames, to see what each costs.
constexpr unsigned WITHOUT_CLEARS = 1, WITHOUT_MAP = 2, WITHOUT_MESHES = 4, WITHOUT_EFFECTS = 8,
                   WITHOUT_2D = 16, WITHOUT_SKY = 32, WITHOUT_GAMMA = 64;

unsigned kind_of(const char* name) {
    const std::pair<const char*, unsigned> names[] = {
        {"clears", WITHOUT_CLEARS},   {"map", WITHOUT_MAP}, {"meshes", WITHOUT_MESHES},
        {"effects", WITHOUT_EFFECTS}, {"2d", WITHOUT_2D},   {"sky", WITHOUT_SKY},
        {"gamma", WITHOUT_GAMMA}};
    for (const auto& [n, k] : names)
        if (std::strcmp(name, n) == 0) return k;
    return 0;
}

void leave_out(const DrawList& list, unsigned without, DrawList& out) {
    out = list;
    out.count = 0;
    if (without & WITHOUT_GAMMA) out.gamma_exponent = 1.0f;
    for (int i = 0; i < list.count; ++i) {
        const uint8_t op = list.commands[i].op;
        const bool sky = op == DRAW_MESH && list.commands[i].mesh.mesh == MESH_SKY;
        const bool left_out =
            (op == DRAW_CLEAR && (without & WITHOUT_CLEARS)) ||
            (op == DRAW_MAP_SLOT && (without & WITHOUT_MAP)) ||
            (op == DRAW_MESH && !sky && (without & WITHOUT_MESHES)) || (sky && (without & WITHOUT_SKY)) ||
            (op == DRAW_EFFECT_QUAD && (without & WITHOUT_EFFECTS)) ||
            ((op == DRAW_RECT || op == DRAW_LINE || op == DRAW_FONT_TEXT) && (without & WITHOUT_2D));
        if (!left_out) out.commands[out.count++] = list.commands[i];
    }
}

int humans_in_use(const Game& g) {
    int n = 0;
    for (const Human& h : g.humans) n += h.state != HUMAN_FREE;
    return n;
}

void start_row(Game& g, int row) {
    g.mission_index = row;
    start_briefing(g);
    start_mission(g);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    int frames = 300;
    int repeat = 1;
    std::vector<std::pair<int, int>> sizes;
    DisplayOptions display;
    unsigned without = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--without") == 0 && i + 1 < argc) {
            const unsigned kind = kind_of(argv[++i]);
            if (kind == 0) {
                std::fprintf(stderr, "korvane-measure: --without takes clears, map, meshes, effects or 2d\n");
                return 2;
            }
            without |= kind;
        } else if (std::strcmp(argv[i], "--wide") == 0) {
            display.wide = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) sizes.emplace_back(w, h);
        } else {
            std::fprintf(stderr,
                         "usage: korvane-measure --dir GAME_DIR [--frames N] [--repeat K] [--wide] "
                         "[--without KIND]... "
                         "[--size WxH]...\n");
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "korvane-measure: --dir GAME_DIR is needed\n");
        return 2;
    }
    if (sizes.empty()) sizes = {{640, 480}, {1920, 1440}};

    RenderContext ctx;
    if (!ctx.open()) {
        std::fprintf(stderr, "korvane-measure: %s\n", ctx.why().c_str());
        return 1;
    }
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    ctx.renderer().set_display(display);
    auto game = std::make_unique<Game>();
    Game& g = *game;
    RenderPlatform platform(ctx.renderer());
    std::snprintf(g.game_dir, sizeof g.game_dir, "%s", dir.c_str());
    g.platform = &platform;
    if (!read_settings(g, "config.dat")) return 1;
    g.settings.sound = 0;
    load_game_resources(g, ctx.renderer());
    start_opening(g, 1);
    if (!g.running) return 1;

    int busiest = 0, most = -1;
    for (int row = 0; row < PLAYABLE_MISSION_COUNT; ++row) {
        start_row(g, row);
        if (!g.running) return 1;
        if (humans_in_use(g) > most) {
            most = humans_in_use(g);
            busiest = row;
        }
    }
    std::printf("busiest mission: row %d (%s), %d humans\n", busiest, missions[busiest].menu_name, most);

    auto list = std::make_unique<DrawList>();
    auto cut = std::make_unique<DrawList>();
    for (const auto& [w, h] : sizes) {
        start_row(g, busiest);
        g.autoplay = 1;  // the AI plays the player's human too: the fight goes on by itself
        for (int i = 0; i < 70; ++i) frame_step(g, InputRecord{}, *list);  // past the fade-in
        std::vector<int64_t> step, draw, total, cpu;
        int drawn_humans = 0, effects = 0, calls = 0;
        for (int i = 0; i < frames; ++i) {
            const int64_t c0 = process_cpu_us();
            const int64_t t0 = monotonic_us();
            frame_step(g, InputRecord{}, *list);
            if (without != 0) leave_out(*list, without, *cut);
            const int64_t t1 = monotonic_us();
            const int64_t c1 = process_cpu_us();
            int64_t quickest = INT64_MAX;
            for (int r = 0; r < repeat; ++r) {
                const int64_t d0 = monotonic_us();
                ctx.draw_only(without != 0 ? *cut : *list, w, h);
                glFinish();
                quickest = std::min(quickest, monotonic_us() - d0);
            }
            step.push_back(t1 - t0);
            draw.push_back(quickest);
            total.push_back(t1 - t0 + quickest);
            // A drawing's share when it was drawn more than once.
            cpu.push_back(c1 - c0 + (process_cpu_us() - c1) / repeat);
            drawn_humans += humans_in_use(g);
            for (const Effect& e : g.effects) effects += e.lifetime != 0;
            calls += ctx.renderer().draw_calls();
        }
        const Figures s = figures(step), d = figures(draw), t = figures(total), c = figures(cpu);
        if (repeat > 1) std::printf("(each frame drawn %d times, the quickest kept)\n", repeat);
        std::printf("%dx%d, %d frames (on average %.1f humans, %.1f effects, %.0f draw calls a frame):\n", w,
                    h, frames, drawn_humans / static_cast<double>(frames),
                    effects / static_cast<double>(frames), calls / static_cast<double>(frames));
        std::printf("  game step    mean %7.0f us  median %7.0f  p99 %7.0f  max %7.0f\n", s.mean, s.p50,
                    s.p99, s.max);
        std::printf("  drawing      mean %7.0f us  median %7.0f  p99 %7.0f  max %7.0f\n", d.mean, d.p50,
                    d.p99, d.max);
        std::printf("  frame work   mean %7.0f us  median %7.0f  p99 %7.0f  max %7.0f\n", t.mean, t.p50,
                    t.p99, t.max);
        std::printf("  CPU, all threads  mean %7.0f us  median %7.0f  p99 %7.0f\n", c.mean, c.p50, c.p99);
        std::fflush(stdout);
    }

    // The pace's wait with 5 ms of work a frame, as CPU time of the waiting thread.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);  // as korvane sets it
    FramePacer pacer;
    pacer.wait_frame();
    std::vector<int64_t> cpu, interval;
    int64_t last = pacer.last_frame_time;
    for (int i = 0; i < frames; ++i) {
        const int64_t work_end = monotonic_us() + 5000;
        while (monotonic_us() < work_end) {
        }
        const int64_t c0 = thread_cpu_us();
        pacer.wait_frame();
        cpu.push_back(thread_cpu_us() - c0);
        interval.push_back(pacer.last_frame_time - last);
        last = pacer.last_frame_time;
    }
    const Figures c = figures(cpu), iv = figures(interval);
    std::printf("frame pace, %d frames of 5 ms work:\n", frames);
    std::printf("  CPU in wait  mean %7.0f us  median %7.0f  p99 %7.0f  max %7.0f\n", c.mean, c.p50, c.p99,
                c.max);
    std::printf("  interval     mean %7.0f us  median %7.0f  p99 %7.0f  max %7.0f\n", iv.mean, iv.p50, iv.p99,
                iv.max);
    return 0;
}
