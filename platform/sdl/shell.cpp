#include "platform/sdl/shell.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/ext_settings.h"
#include "game/mission/game_files.h"
#include "game/mission/map_loading.h"
#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/run_header.h"
#include "game/shell/settings_read.h"
#include "game/sound/sound.h"
#include "platform/audio/mixer_sound.h"
#include "platform/files/data_folders.h"
#include "platform/files/ext_settings_file.h"
#include "platform/gl/game_resources.h"
#include "platform/gl/gl_renderer.h"
#include "platform/sdl/desktop_scale.h"
#include "platform/sdl/display_settings.h"
#include "platform/sdl/input_recording.h"
#include "platform/sdl/keep_libraries.h"
#include "platform/sdl/main_loop.h"
#include "platform/sdl/pacing.h"
#include "platform/sdl/player_input.h"
#include "platform/sdl/run_playback.h"
#include "platform/sdl/run_summary_file.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/view.h"

namespace korvane {

namespace {

// The graphics device's two failures, in the words the game has always used.
constexpr const char* DEVICE_CAPTION = "ERROR";
constexpr const char* NO_GRAPHICS_LIBRARY = "Direct3Dの作成に失敗しました";
constexpr const char* NO_GRAPHICS_DEVICE = "Direct3Dの初期化に失敗しました";

// The contexts tried, fastest first: a hardware-accelerated one with a deep depth buffer, then
// one with the 16-bit depth buffer the game asks for, then whatever the system offers
// (a software rasteriser). A stencil buffer lets the renderer draw the sky last (it marks where
// the world stands); without one it draws the list in its own order.
struct ContextAttempt {
    int accelerated;  // 1 required, -1 don't care
    int depth_bits;
    int stencil_bits;
};
constexpr ContextAttempt context_attempts[] = {{1, 24, 8}, {1, 16, 0}, {-1, 16, 8}, {-1, 16, 0}};

void set_context_attributes(const ContextAttempt& a) {
    SDL_GL_ResetAttributes();
#if defined(__EMSCRIPTEN__)
    // A page's GL: WebGL2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth_bits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil_bits);
    if (a.accelerated >= 0) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, a.accelerated);
}

struct WindowShape {
    bool full_screen = false;
    int w = LOGICAL_WIDTH;
    int h = LOGICAL_HEIGHT;
};

WindowShape window_shape(bool full_screen, const DisplaySettings& display) {
    WindowShape s;
    s.full_screen = full_screen;
    // The desktop's scale setting, not the monitor's physical density: a window as large as the
    // desktop makes every other window.
    const float dpi = desktop_dpi(SDL_GetCurrentVideoDriver());
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    window_size_for_desktop(dpi, usable.w, usable.h, s.w, s.h);
    // The size the player last gave the window, held to the screen: korvane.cfg may ask for up to
    // 16384 x 16384, which would take gigabytes and reach far past the screen's edges.
    if (display.window_w > 0 && display.window_h > 0) {
        s.w = std::max(display.window_w, LOGICAL_WIDTH / 2);
        s.h = std::max(display.window_h, LOGICAL_HEIGHT / 2);
        const int asked_w = s.w, asked_h = s.h;
        if (fit_window_to_display(usable.w, usable.h, s.w, s.h) && !full_screen) {
            std::fprintf(stderr,
                         "korvane: korvane.cfg's window of %d x %d is larger than the screen: %d x %d\n",
                         asked_w, asked_h, s.w, s.h);
        }
    }
    // A full-screen window is made at the desktop's size from the start, so that it has that
    // size even where no window manager enlarges it.
    SDL_DisplayMode desktop{};
    if (full_screen && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        s.w = desktop.w;
        s.h = desktop.h;
    }
    return s;
}

SDL_Window* open_window(const WindowShape& shape, bool with_gl) {
    // Full screen takes the desktop as it is: never a change of video mode.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (with_gl) flags |= SDL_WINDOW_OPENGL;
    if (shape.full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w =
        SDL_CreateWindow("Korvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shape.w, shape.h, flags);
    if (w != nullptr) SDL_SetWindowMinimumSize(w, LOGICAL_WIDTH / 2, LOGICAL_HEIGHT / 2);
    return w;
}

// korvane.cfg beside config.dat (the one named, or the game folder's); a missing file is the
// defaults, a wrong line is said on standard error and passed over. The game takes the values;
// `file` keeps the lines for writing back. Returns its path.
std::string read_ext_settings(Game& g, const std::string& config_file, ExtSettingsFile& file) {
    char path[512];
    const std::string beside = config_file.empty()
                                   ? std::string(game_path(g, EXT_SETTINGS_FILE_NAME, path, sizeof path))
                                   : ext_settings_path_beside(config_file);
    std::vector<std::string> warnings;
    read_ext_settings_file(beside.c_str(), file, &warnings);
    g.ext_settings = file;
    for (const std::string& w : warnings) std::fprintf(stderr, "korvane: %s\n", w.c_str());
    return beside;
}

MixerOptions mixer_options(const ExtSettings& ext) {
    MixerOptions o;
    o.pan = ext.get(EXT_SOUND_PAN) == 0;
    o.limiter = ext.get(EXT_SOUND_LIMITER) == 0;
    o.master = ext.get(EXT_MASTER_VOLUME);
    return o;
}

struct Shell {
    Game& g;
    SdlPlatform& platform;
    GlRenderer& renderer;
    MixerSound& sound;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowShape shape;
    DisplaySettings display;

    // The device and the fixed textures; on failure its message has been shown and whatever it
    // made is released.
    bool create_device() {
        if (SDL_GL_LoadLibrary(nullptr) != 0 || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
            platform.show_error(DEVICE_CAPTION, NO_GRAPHICS_LIBRARY);
            return false;
        }
        bool first = true;
        for (const ContextAttempt& a : context_attempts) {
            set_context_attributes(a);
            if (!first) {
                // The visual is chosen with the window: another attempt needs a new one.
                SDL_DestroyWindow(window);
                window = open_window(shape, true);
                platform.set_window(window);
                if (window == nullptr) continue;
            }
            first = false;
            context = SDL_GL_CreateContext(window);
            if (context == nullptr) continue;
            if (SDL_GL_MakeCurrent(window, context) == 0 && renderer.init()) {
                // Classic motion: our own pace decides when frames show; waiting for the
                // display's refresh would break the 30 ms beat. Smooth motion draws at the
                // display's rate and may wait for its refresh (adaptive where it can).
                if (!display.smooth || !display.vsync || SDL_GL_SetSwapInterval(-1) != 0)
                    SDL_GL_SetSwapInterval(display.smooth && display.vsync ? 1 : 0);
#if defined(__SANITIZE_ADDRESS__)
                keep_loaded_libraries();
#endif
                return true;
            }
            renderer.shutdown();
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        platform.show_error(DEVICE_CAPTION, NO_GRAPHICS_DEVICE);
        return false;
    }

    void release_graphics() {
        if (context != nullptr) {
            renderer.release_textures();
            renderer.shutdown();
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
    }

    // At most four events a pass, as the game has always taken its window messages.
    void pump_events() {
        SDL_Event e;
        for (int i = 0; i < 4; ++i) {
            if (!SDL_PollEvent(&e)) break;
            if (e.type == SDL_QUIT) g.running = 0;
        }
        while (platform.take_full_screen_toggle()) toggle_full_screen();
    }

    // Alt+Enter: full screen on the desktop or a window of the size it had, and korvane.cfg keeps
    // the choice for the next start.
    bool ext_changed = false;
    void toggle_full_screen() {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
        if (full) {
            // The window's size now, for the way back.
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if (w > 0 && h > 0) {
                display.window_w = w;
                display.window_h = h;
            }
            // The desktop's place and size first, so that the window covers it also where no
            // window manager does that for a full-screen window.
            SDL_Rect bounds{};
            const int at = SDL_GetWindowDisplayIndex(window);
            if (at >= 0 && SDL_GetDisplayBounds(at, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
                SDL_SetWindowPosition(window, bounds.x, bounds.y);
                SDL_SetWindowSize(window, bounds.w, bounds.h);
            }
        }
        if (SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            std::fprintf(stderr, "korvane: cannot switch to %s: %s\n", full ? "full screen" : "a window",
                         SDL_GetError());
            return;
        }
        if (!full) {
            // Back in a window: the size the player last gave one, or the desktop's scale.
            shape = window_shape(false, display);
            SDL_SetWindowSize(window, shape.w, shape.h);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        if (remember_full_screen(g.ext_settings, full)) ext_changed = true;
    }

    bool has_focus() const {
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }
};

// The shell's side of the main loop: its events, input and picture.
struct LoopSide : LoopShell {
    Shell& shell;
    Screenshots& screenshots;
    RunPlayback& playback;
    RunSummary& summary;
    PlayerInput& player_input;
    DrawList& paused;
    InputRecording& recording;
    LoopSide(Shell& s, Screenshots& shots, RunPlayback& play, RunSummary& sum, PlayerInput& hands,
             DrawList& still, InputRecording& rec)
        : shell(s),
          screenshots(shots),
          playback(play),
          summary(sum),
          player_input(hands),
          paused(still),
          recording(rec) {}
    bool pump() override {
        shell.pump_events();
        return shell.g.running != 0;
    }
    bool focused() override { return shell.has_focus(); }
    bool sample(InputRecord& input) override {
        shell.platform.set_relative_mouse(shell.g.game_state == STATE_MISSION);
        if (!player_input.sample(shell.g, input, playback.active())) return false;
        playback.frame_input(shell.g, input);
        recording.write(input);
        return true;
    }
    // Several steps may run before the next picture (smooth motion catching up after a slow
    // one); the key is seen down by the first of them only, so each step's look is kept until a
    // picture takes it.
    bool shot_pending = false;
    void after_step() override {
        summary.after_frame(shell.g);
        playback.frame_done(shell.g);
        if (screenshots.wanted(shell.g)) shot_pending = true;
    }
    void look(float fraction, float& dx, float& dy) override { player_input.look(shell.g, fraction, dx, dy); }
    void draw(DrawList& list, bool after_step) override {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(shell.window, &dw, &dh);
        // The shot is the picture alone; the line saying where it went comes after it.
        const int64_t now_ms = monotonic_us() / 1000;
        const bool shot = after_step && shot_pending;
        if (shot) shot_pending = false;
        if (!shot) screenshots.add_message(list, now_ms);
        shell.renderer.draw(list, dw, dh);
        if (shot) screenshots.save(shell.g, dw, dh, now_ms);
    }
    bool wait_drawn(int64_t until_us) override {
        return shell.renderer.wait_drawn(until_us - monotonic_us());
    }
    void present() override { SDL_GL_SwapWindow(shell.window); }
    void show_still(const DrawList& still) override {
        player_input.paused_picture(shell.g, still, paused);
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(shell.window, &dw, &dh);
        shell.renderer.draw(paused, dw, dh);
        SDL_GL_SwapWindow(shell.window);
    }
};

// The refresh rate of the window's display, 0 where it does not say.
int refresh_rate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Everything one run of the game holds, from its start-up to its shut-down.
struct Korvane {
    const ShellOptions& options;
    std::unique_ptr<Game> game = std::make_unique<Game>();
    Game& g = *game;
    RunPlayback playback;
    RecordedRun run;
    StatsLines stats, present_stats;
    InputRecording recording;
    GlRenderer renderer;
    MixerSound sound;
    SdlPlatform platform{renderer, sound};
    ExtSettingsFile ext_file;  // korvane.cfg's lines, for writing it back
    std::string ext_path;
    Screenshots screenshots;
    PlayerInput player_input{platform};
    Shell shell{g, platform, renderer, sound, nullptr, nullptr, {}, {}};
    RunSummary summary;
    int old_slack = 0;
    bool started = false;  // the start-up's data files opened: the game ran

    explicit Korvane(const ShellOptions& o) : options(o) {}

    // Start-up, in the game's order: the files this start names, the settings, the window,
    // the graphics device, the resources, the sound and the opening (or the run to show).
    // False when the game cannot start; its message has been said and what it made is undone.
    bool start_up();
    // The main loop's options for this start.
    LoopOptions loop_options();
    // The main loop, until the game ends.
    void play();
    // What the run leaves behind (the summary, the recording, the stats, korvane.cfg), then
    // shut-down in the game's order. Returns the exit status: 1 when the game did not start or
    // a file asked for or korvane.cfg's change was not written, 4 when a run shown ran out of records before
    // its end.
    int shut_down();
    // korvane.cfg written back with the settings the game holds now; false, with the reason, when
    // it was not.
    bool write_ext_settings(std::string& why);
    // A change to korvane.cfg that a page could not write: shut-down tries it again.
    bool ext_unkept = false;
};

bool Korvane::start_up() {
    if (options.game_dir.size() >= sizeof g.game_dir) {
        std::fprintf(stderr, "korvane: the game folder's path is too long: %s\n", options.game_dir.c_str());
        return false;
    }
    std::snprintf(g.game_dir, sizeof g.game_dir, "%s", options.game_dir.c_str());
    if (options.player_dir.size() >= sizeof g.player_dir) {
        std::fprintf(stderr, "korvane: the player folder's path is too long: %s\n",
                     options.player_dir.c_str());
        return false;
    }
    std::snprintf(g.player_dir, sizeof g.player_dir, "%s", options.player_dir.c_str());
    confine_data_files({options.game_dir, options.player_dir});
    std::string run_error;
    if (!options.play_file.empty() &&
        !read_recorded_run(options.play_file, options.play_mission, options.play_seed >= 0,
                           static_cast<uint32_t>(options.play_seed), run, run_error)) {
        std::fprintf(stderr, "korvane: %s\n", run_error.c_str());
        return false;
    }
    std::string why;
    if (!stats.open(options.frame_stats, &why)) {
        std::fprintf(stderr, "korvane: cannot write %s: %s\n", options.frame_stats.c_str(), why.c_str());
        return false;
    }
    if (!present_stats.open(options.present_stats, &why)) {
        std::fprintf(stderr, "korvane: cannot write %s: %s\n", options.present_stats.c_str(), why.c_str());
        return false;
    }
    if (!recording.open(options.record, &why)) {
        std::fprintf(stderr, "korvane: cannot write %s: %s\n", options.record.c_str(), why.c_str());
        return false;
    }
    g.platform = &platform;

    // The settings come before any window.
    if (options.config_file.empty() ? !read_settings(g, "config.dat")
                                    : !read_settings_at(g, options.config_file.c_str()))
        return false;
    if (options.full_screen >= 0) g.settings.full_screen = static_cast<uint8_t>(options.full_screen);
    // korvane.cfg beside config.dat: what config.dat has no room for.
    ext_path = read_ext_settings(g, options.config_file, ext_file);
    screenshots.configure(options.pictures_dir, g.ext_settings.get(EXT_SCREENSHOT_KEY));

    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "korvane: no display to open the game window on: %s\n", SDL_GetError());
        return false;
    }
    // With no display at all SDL falls back to a driver that shows nothing; its window never gets
    // the focus, so the game would wait unseen for ever. Only a player who asks for such a driver
    // (SDL_VIDEODRIVER) gets it.
    if (!video_driver_usable(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
        std::fprintf(stderr,
                     "korvane: no display to open the game window on: SDL found only its \"%s\" driver\n",
                     SDL_GetCurrentVideoDriver());
        SDL_Quit();
        return false;
    }
    // The game polls its keys and the pointer once a frame; events only say when to stop. Left
    // in the queue, every mouse movement would wait its turn behind the four a pass.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StopTextInput();
    platform.install_event_filter();
    player_input.start(g.ext_settings);

    shell.display = display_settings_from(g.ext_settings);
    renderer.set_display({shell.display.wide, shell.display.anchor_hud, shell.display.classic_order});
    // Where Alt+Enter last left it, unless this start says (--window, --fullscreen).
    if (options.full_screen < 0 && shell.display.full_screen >= 0)
        g.settings.full_screen = static_cast<uint8_t>(shell.display.full_screen);
    shell.shape = window_shape(g.settings.full_screen != 0, shell.display);
    set_context_attributes(context_attempts[0]);
    shell.window = open_window(shell.shape, true);
    // Without OpenGL at all the window still opens, so the device's own message says why.
    if (shell.window == nullptr) shell.window = open_window(shell.shape, false);
    if (shell.window == nullptr) {
        std::fprintf(stderr, "korvane: cannot open the game window: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    platform.set_window(shell.window);

    // The sound library is linked into the program, so it is never missing.
    if (!shell.create_device()) {
        shell.release_graphics();
        if (shell.window != nullptr) SDL_DestroyWindow(shell.window);
        SDL_Quit();
        return false;
    }
    load_game_resources(g, renderer);
    char path[512];
    if (g.settings.sound != 0) {
        g.settings.sound = sound.init(mixer_options(g.ext_settings)) ? 1 : 0;
        if (g.settings.sound != 0)
            for (const SoundFile& f : sound_files) sound.load(f.id, game_path(g, f.path, path, sizeof path));
        else
            std::fprintf(stderr, "korvane: sound is off: no sound device could be opened (%s)\n",
                         sound.off_reason().c_str());
    }
    platform.set_cursor_hidden(true);
#if !defined(__EMSCRIPTEN__)
    // The sleeps of the frame pace end on time, not up to 50 us late.
    old_slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
    const uint32_t seed =
        static_cast<uint32_t>(options.play_seed >= 0 ? options.play_seed : std::time(nullptr));
    start_opening(g, seed);
    // The recording says where the run starts: the opening on this seed, or the run shown.
    RunHeader header;
    header.seed = seed;
    take_run_settings(g.settings, header);
    if (!options.play_file.empty()) {
        header = run.settings;
        header.mission = run.mission;
        header.seed = run.seed;
        header.flags = 0;
    }
    recording.begin(header);
    if (!options.play_file.empty() && g.running) playback.begin(g, std::move(run), true);
    // A data file that failed to open during the start-up has shown its message and cleared
    // `running`: the game ends there instead of playing an empty opening.
    started = g.running != 0;
    return true;
}

LoopOptions Korvane::loop_options() {
    LoopOptions loop;
    loop.classic = !shell.display.smooth;
    loop.cap_hz = frame_cap_hz(shell.display.frame_cap, refresh_rate(shell.window));
    loop.start_us = options.start_us;
    loop.steps = &stats;
    loop.pictures = &present_stats;
    return loop;
}

void Korvane::play() {
    if (!started) return;
    auto paused = std::make_unique<DrawList>();
    LoopSide side(shell, screenshots, playback, summary, player_input, *paused, recording);
    run_main_loop(g, side, loop_options());
}

bool Korvane::write_ext_settings(std::string& why) {
    char reason[256] = {};
    ext_file.values = g.ext_settings.values;
    const bool ok = save_ext_settings_file(ext_path.c_str(), ext_file, reason, sizeof reason);
    why = reason;
    return ok;
}

int Korvane::shut_down() {
    // A file the player asked for, or korvane.cfg with a change to keep, that did not reach the
    // disk ends the game with an error.
    bool written = true;
    std::string why;
    const auto told = [&written](bool ok, const std::string& file, const std::string& reason) {
        if (ok) return;
        std::fprintf(stderr, "korvane: cannot write %s: %s\n", file.c_str(), reason.c_str());
        written = false;
    };
    told(write_run_summary_file(options.summary, g, summary, &why), options.summary, why);
    told(recording.close(&why), options.record, why);
    told(stats.close(&why), options.frame_stats, why);
    told(present_stats.close(&why), options.present_stats, why);

    // A window the player resized keeps its size for the next start (a full-screen one has the
    // desktop's).
    int last_w = 0, last_h = 0;
    SDL_GetWindowSize(shell.window, &last_w, &last_h);
    if ((SDL_GetWindowFlags(shell.window) & SDL_WINDOW_FULLSCREEN) == 0 &&
        (last_w != shell.shape.w || last_h != shell.shape.h) &&
        remember_window_size(g.ext_settings, last_w, last_h))
        shell.ext_changed = true;
    if (shell.ext_changed || ext_unkept) {
        // Not asked for by name, but a setting the player changed (the window's size or mode,
        // a choice in the menu) that is not kept is a lost write all the same.
        told(write_ext_settings(why), ext_path, why);
    }

    // Shutdown, in the game's order.
#if !defined(__EMSCRIPTEN__)
    if (old_slack > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(old_slack), 0, 0, 0);
#endif
    platform.set_relative_mouse(false);
    platform.set_cursor_hidden(false);
    player_input.stop();
    if (g.settings.sound != 0) sound.end();
    renderer.release_meshes();
    release_block_resources(g);
    renderer.release_font(0);
    renderer.release_font(1);
    if (TTF_WasInit()) TTF_Quit();
    shell.release_graphics();
    SDL_DestroyWindow(shell.window);
    SDL_Quit();
    if (!started || !written) return 1;
    return !options.play_file.empty() && playback.ran_out() ? 4 : 0;
}

#if defined(__EMSCRIPTEN__)
// In a web page the browser drives the loop: a pass at each of its frames, and nothing waits in
// between (the browser's frame is the pace). The game outlives run_korvane, which returns once the
// loop is handed over; the last pass shuts it down.
struct PagePlay {
    ShellOptions options;
    Korvane korvane{options};
    std::unique_ptr<DrawList> paused = std::make_unique<DrawList>();
    std::unique_ptr<LoopSide> side;
    std::unique_ptr<MainLoop> loop;
    explicit PagePlay(const ShellOptions& o) : options(o) {}
};

void page_frame(void* arg) {
    auto* play = static_cast<PagePlay*>(arg);
    if (play->loop->frame()) {
        // A page is closed, never ended: a setting kept in korvane.cfg (Alt+Enter's window_mode)
        // is written when it changes, and the page keeps it in the browser's storage at once.
        Korvane& k = play->korvane;
        if (k.shell.ext_changed) {
            k.shell.ext_changed = false;
            std::string why;
            k.ext_unkept = !k.write_ext_settings(why);
            if (k.ext_unkept)
                std::fprintf(stderr, "korvane: cannot write %s: %s\n", k.ext_path.c_str(), why.c_str());
            else
                emscripten_run_script("if (Module.korvaneKeep) Module.korvaneKeep();");
        }
        return;
    }
    play->loop->finish();
    emscripten_cancel_main_loop();
    const int status = play->korvane.shut_down();
    delete play;
    // The page says the game has ended (page.js).
    char said[80];
    std::snprintf(said, sizeof said, "if (Module.korvaneEnded) Module.korvaneEnded(%d);", status);
    emscripten_run_script(said);
}
#endif

}  // namespace

int run_korvane(const ShellOptions& options) {
#if defined(__EMSCRIPTEN__)
    auto play = std::make_unique<PagePlay>(options);
    Korvane& k = play->korvane;
    if (!k.start_up()) return 1;
    if (!k.started) return k.shut_down();
    play->side = std::make_unique<LoopSide>(k.shell, k.screenshots, k.playback, k.summary, k.player_input,
                                            *play->paused, k.recording);
    LoopOptions loop = k.loop_options();
    // The browser's frames are the pictures' pace, and classic motion's 30 ms beat has no frame
    // callback to keep it: a page always plays in smooth motion, its steps on their 30 ms grid.
    loop.classic = false;
    loop.cap_hz = 0;
    play->loop = std::make_unique<MainLoop>(k.g, *play->side, loop);
    emscripten_set_main_loop_arg(page_frame, play.release(), 0, 0);
    return 0;
#else
    auto korvane = std::make_unique<Korvane>(options);
    if (!korvane->start_up()) return 1;
    korvane->play();
    return korvane->shut_down();
#endif
}

}  // namespace korvane
