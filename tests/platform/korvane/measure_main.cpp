// korvane-measure --dir GAME_DIR [--frames N] [--repeat K] [--wide] [--order ORDER] [--without KIND]...
// [--size WxH]...: the cost of a busy mission's frames on this machine's OpenGL (the software
// rasteriser under the tests). It starts every playable mission of the folder once, takes the one with the
// most humans, lets the AI play it (the player's human too) and times, frame by frame, the game's step
// (frame_step, which also records the draw list) and the renderer's execution of the list up to
// glFinish, at each size. --without KIND leaves a kind of drawing out (clears, map, meshes, sky,
// effects, 2d, gamma) to show what it costs; --wide draws the wide display. --repeat K draws each
// frame's list K times and keeps the quickest: on a machine shared with others that filters out
// most of what they cost. --order sky-last, classic or both (the default) picks the renderer's
// drawing order; with both, each frame is drawn in each order in turn, so the two are measured
// side by side under the same load, with the samples the rasteriser wrote a pixel. Then it times
// the frame pace's wait: the CPU time the waiting thread uses per frame.
//
// korvane-measure --dir GAME_DIR --pictures OUT_DIR --play FILE [--mission N] [--seed S]
// --steps A,B,... [--wide] [--size WxH]...: replays a recorded run as korvane-sim does (its header
// gives the mission and seed; a bare run needs them said) and, after
// each listed step, writes the picture drawn in each order (OUT_DIR/mNN-sSSSSS-WxH-ORDER.png) and
// a line saying what it shows (sky, effects, humans) and how many pixels the orders differ in.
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
#include "game/shell/chosen_mission.h"
#include "game/shell/frame.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/run_header.h"
#include "game/shell/settings_read.h"
#include "platform/gl/game_resources.h"
#include "platform/runs/run_file.h"
#include "platform/sdl/pacing.h"
#include "tests/platform/korvane/png_io.h"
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

int effects_in_use(const Game& g) {
    int n = 0;
    for (const Effect& e : g.effects) n += e.lifetime != 0;
    return n;
}

constexpr const char* ORDER_NAMES[2] = {"classic", "sky-last"};

// Replays the run and writes the pictures of the listed steps in both orders; 0 when every pair
// was written (whether they differ is for the reader: a line says so).
int write_pictures(RenderContext& ctx, Game& g, const std::string& out_dir, const std::string& play,
                   int mission, uint32_t seed, std::vector<int> steps,
                   const std::vector<std::pair<int, int>>& sizes, DisplayOptions display) {
    // A run with a header says its own start and the settings it was recorded with.
    RunFile run_file;
    std::string error;
    if (!read_run_file(play, run_file, error)) {
        std::fprintf(stderr, "korvane-measure: %s\n", error.c_str());
        return 1;
    }
    if (run_file.has_header) {
        if (run_file.header.mission < 0 || run_file.header.flags != 0) {
            std::fprintf(stderr, "korvane-measure: %s is not a plain run of a chosen mission\n",
                         play.c_str());
            return 1;
        }
        mission = run_file.header.mission;
        seed = run_file.header.seed;
        apply_run_settings(run_file.header, g.settings);
    } else if (mission < 0) {
        std::fprintf(stderr, "korvane-measure: %s has no header: --mission is needed\n", play.c_str());
        return 2;
    }
    const long record_count = static_cast<long>(run_file.records.size());
    std::sort(steps.begin(), steps.end());
    g.rng.seed(seed);
    start_chosen_mission(g, mission);
    g.running = 1;
    auto list = std::make_unique<DrawList>();
    GLuint query = 0;
    glGenQueries(1, &query);
    int16_t cursor_x = 320, cursor_y = 240;
    long run = 0;
    for (const int step : steps) {
        while (run < step && g.running) {
            InputRecord input;
            if (run < record_count) {
                input = run_file.records[static_cast<size_t>(run)];
                cursor_x = input.cursor_x;
                cursor_y = input.cursor_y;
            } else {
                input.cursor_x = cursor_x;
                input.cursor_y = cursor_y;
            }
            frame_step(g, input, *list);
            ++run;
        }
        if (run < step) {
            std::fprintf(stderr, "korvane-measure: the game ended at step %ld, before %d\n", run, step);
            return 1;
        }
        for (const auto& [w, h] : sizes) {
            Frame frames[2];
            double samples[2] = {0, 0};
            for (int order = 0; order < 2; ++order) {
                display.classic_order = order == 0;
                ctx.renderer().set_display(display);
                glBeginQuery(GL_SAMPLES_PASSED, query);
                frames[order] = ctx.draw(*list, w, h);
                glEndQuery(GL_SAMPLES_PASSED);
                GLuint64 n = 0;
                glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
                samples[order] = static_cast<double>(n) / (static_cast<double>(w) * h);
                char name[96];
                std::snprintf(name, sizeof name, "/m%02d-s%05d-%dx%d-%s.png", mission, step, w, h,
                              ORDER_NAMES[order]);
                if (!save_png(out_dir + name, frames[order])) {
                    std::fprintf(stderr, "korvane-measure: cannot write %s%s\n", out_dir.c_str(), name);
                    return 1;
                }
            }
            long differ = 0;
            int most = 0;
            for (size_t i = 0; i + 3 < frames[0].rgba.size(); i += 4) {
                int d = 0;
                for (size_t k = 0; k < 3; ++k)
                    d = std::max(d, std::abs(frames[0].rgba[i + k] - frames[1].rgba[i + k]));
                differ += d != 0;
                most = std::max(most, d);
            }
            std::printf(
                "mission %d step %d %dx%d: state %d, sky %d, %d humans, %d effects, %d draw calls; "
                "samples a pixel: classic %.3f, sky-last %.3f; %ld pixels differ between the orders "
                "(at most by %d)\n",
                mission, step, w, h, g.game_state, g.sky_number, humans_in_use(g), effects_in_use(g),
                ctx.renderer().draw_calls(), samples[0], samples[1], differ, most);
        }
    }
    glDeleteQueries(1, &query);
    return 0;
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
    int orders = 3;  // bit 0 classic, bit 1 sky-last
    std::string pictures, play;
    int mission = -1;
    uint32_t seed = 1;
    std::vector<int> steps;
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
        } else if (std::strcmp(argv[i], "--order") == 0 && i + 1 < argc) {
            const std::string o = argv[++i];
            orders = o == "classic" ? 1 : o == "sky-last" ? 2 : o == "both" ? 3 : 0;
            if (orders == 0) {
                std::fprintf(stderr, "korvane-measure: --order takes classic, sky-last or both\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
            pictures = argv[++i];
        } else if (std::strcmp(argv[i], "--play") == 0 && i + 1 < argc) {
            play = argv[++i];
        } else if (std::strcmp(argv[i], "--mission") == 0 && i + 1 < argc) {
            mission = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc) {
            for (const char* p = argv[++i]; *p != '\0';) {
                char* end = nullptr;
                const long v = std::strtol(p, &end, 10);
                if (end == p || v < 1) {
                    std::fprintf(stderr, "korvane-measure: --steps takes step numbers from 1, with commas\n");
                    return 2;
                }
                steps.push_back(static_cast<int>(v));
                p = *end == ',' ? end + 1 : end;
            }
        } else if (std::strcmp(argv[i], "--wide") == 0) {
            display.wide = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) sizes.emplace_back(w, h);
        } else {
            std::fprintf(stderr,
                         "usage: korvane-measure --dir GAME_DIR [--frames N] [--repeat K] [--wide] "
                         "[--order classic|sky-last|both] [--without KIND]... [--size WxH]...\n"
                         "       korvane-measure --dir GAME_DIR --pictures OUT_DIR --play FILE [--mission N] "
                         "[--seed S] --steps A,B,... [--wide] [--size WxH]...\n");
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "korvane-measure: --dir GAME_DIR is needed\n");
        return 2;
    }
    if (!pictures.empty() && (play.empty() || mission >= MISSION_COUNT || steps.empty())) {
        std::fprintf(stderr,
                     "korvane-measure: --pictures needs --play and --steps (and --mission, a row, "
                     "for a run without a header)\n");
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
    if (!pictures.empty())
        return write_pictures(ctx, g, pictures, play, mission, seed, steps, sizes, display);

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
    GLuint samples_query = 0;
    glGenQueries(1, &samples_query);
    for (const auto& [w, h] : sizes) {
        start_row(g, busiest);
        g.autoplay = 1;  // the AI plays the player's human too: the fight goes on by itself
        for (int i = 0; i < 70; ++i) frame_step(g, InputRecord{}, *list);  // past the fade-in
        std::vector<int64_t> step, draw[2], total[2], cpu[2];
        double samples[2] = {0, 0};
        int drawn_humans = 0, effects = 0, calls[2] = {0, 0};
        for (int i = 0; i < frames; ++i) {
            const int64_t c0 = process_cpu_us();
            const int64_t t0 = monotonic_us();
            frame_step(g, InputRecord{}, *list);
            if (without != 0) leave_out(*list, without, *cut);
            const int64_t t1 = monotonic_us();
            const int64_t c1 = process_cpu_us();
            step.push_back(t1 - t0);
            // Each order in turn on the same list, so both meet the same load.
            for (int order = 0; order < 2; ++order) {
                if ((orders & (1 << order)) == 0) continue;
                display.classic_order = order == 0;
                ctx.renderer().set_display(display);
                int64_t quickest = INT64_MAX;
                const int64_t d_cpu0 = process_cpu_us();
                for (int r = 0; r < repeat; ++r) {
                    // The samples the rasteriser wrote, once a frame: every pass, the depth test's
                    // rejects left out.
                    if (r == 0) glBeginQuery(GL_SAMPLES_PASSED, samples_query);
                    const int64_t d0 = monotonic_us();
                    ctx.draw_only(without != 0 ? *cut : *list, w, h);
                    glFinish();
                    quickest = std::min(quickest, monotonic_us() - d0);
                    if (r == 0) {
                        glEndQuery(GL_SAMPLES_PASSED);
                        GLuint64 n = 0;
                        glGetQueryObjectui64v(samples_query, GL_QUERY_RESULT, &n);
                        samples[order] += static_cast<double>(n) / (static_cast<double>(w) * h);
                    }
                }
                draw[order].push_back(quickest);
                total[order].push_back(t1 - t0 + quickest);
                // A drawing's share when it was drawn more than once.
                cpu[order].push_back(c1 - c0 + (process_cpu_us() - d_cpu0) / repeat);
                calls[order] += ctx.renderer().draw_calls();
            }
            drawn_humans += humans_in_use(g);
            effects += effects_in_use(g);
        }
        if (repeat > 1) std::printf("(each frame drawn %d times, the quickest kept)\n", repeat);
        std::printf("%dx%d, %d frames (on average %.1f humans, %.1f effects a frame):\n", w, h, frames,
                    drawn_humans / static_cast<double>(frames), effects / static_cast<double>(frames));
        const Figures s = figures(step);
        std::printf("  game step    mean %7.0f us  median %7.0f  p99 %7.0f  max %7.0f\n", s.mean, s.p50,
                    s.p99, s.max);
        for (int order = 0; order < 2; ++order) {
            if ((orders & (1 << order)) == 0) continue;
            const Figures d = figures(draw[order]), t = figures(total[order]), c = figures(cpu[order]);
            std::printf("  %s order: %.0f draw calls, %.2f samples a pixel a frame\n", ORDER_NAMES[order],
                        calls[order] / static_cast<double>(frames), samples[order] / frames);
            std::printf("  drawing      mean %7.0f us  median %7.0f  p99 %7.0f  max %7.0f\n", d.mean, d.p50,
                        d.p99, d.max);
            std::printf("  frame work   mean %7.0f us  median %7.0f  p99 %7.0f  max %7.0f\n", t.mean, t.p50,
                        t.p99, t.max);
            std::printf("  CPU, all threads  mean %7.0f us  median %7.0f  p99 %7.0f\n", c.mean, c.p50, c.p99);
        }
        std::fflush(stdout);
    }
    glDeleteQueries(1, &samples_query);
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
