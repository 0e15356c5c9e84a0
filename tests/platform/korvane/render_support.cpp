/*
 * Runs the real renderer without a display, so tests can step a game, draw its frames at chosen
 * sizes and check the pixels. An opened RenderContext owns the hidden window, the OpenGL context
 * and one reusable framebuffer. GameBench borrows that context and must not outlive it; its
 * start() has to succeed before frames() records a draw list, which draw() then renders and reads
 * back as a Frame. The pixel helpers sample such a Frame, and matches_reference compares it with a
 * stored image.
 */
#include "tests/platform/korvane/render_support.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "game/mission/game_files.h"
#include "game/render/resources.h"
#include "game/shell/frame.h"
#include "game/shell/game_states.h"
#include "game/shell/settings_read.h"
#include "platform/gl/game_resources.h"
#include "platform/sdl/keep_libraries.h"
#include "tests/platform/korvane/fixture_game.h"
#include "tests/support/held_input.h"

namespace korvane::test {

// Teardown runs in reverse order of creation: the GL objects need the context still alive, and the
// context goes before its window. The null and zero checks let it also clean up after an open()
// that stopped halfway.
RenderContext::~RenderContext() {
    if (context_ != nullptr) {
        renderer_.shutdown();
        if (fbo_ != 0) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &color_);
            glDeleteRenderbuffers(1, &depth_);
        }
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_Quit();
}

// On failure, why_ holds the reason, and whatever was already created stays in the members for the
// destructor to release.
bool RenderContext::open() {
    // No X server needed: the offscreen driver renders through EGL.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why_ = std::string("no video: ") + SDL_GetError();
        return false;
    }
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // The window's size does not limit the pictures: they are drawn into the framebuffer that
    // draw_only() makes.
    SDL_Window* w = SDL_CreateWindow("Korvane", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (w == nullptr) {
        why_ = std::string("no window: ") + SDL_GetError();
        return false;
    }
    window_ = w;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (c == nullptr) {
        why_ = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    context_ = c;
    // The renderer's GL calls need a current context, so this comes before init().
    SDL_GL_MakeCurrent(w, c);
    keep_loaded_libraries();
    if (!renderer_.init()) {
        why_ = "the renderer could not start";
        return false;
    }
    return true;
}

Frame RenderContext::draw(const DrawList& list, int w, int h) {
    draw_only(list, w, h);
    Frame f;
    f.w = w;
    f.h = h;
    renderer_.read_pixels(w, h, f.rgba);
    return f;
}

// The framebuffer is kept between calls and rebuilt only when the size changes, so repeated draws
// at one size allocate nothing new.
void RenderContext::draw_only(const DrawList& list, int w, int h) {
    if (fbo_ == 0 || fbo_w_ != w || fbo_h_ != h) {
        if (fbo_ != 0) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &color_);
            glDeleteRenderbuffers(1, &depth_);
        }
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        fbo_w_ = w;
        fbo_h_ = h;
    }
    // Needed when the framebuffer is reused, since another one may have been bound since the last
    // call.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    renderer_.draw(list, w, h);
}

// The base class sees each call first, and its result is dropped; the caller gets the renderer's
// answer.
bool RenderPlatform::load_texture(int slot, const char* path, const TextureParams& params) {
    NullPlatform::load_texture(slot, path, params);
    return renderer_.load_texture(slot, path, params);
}

void RenderPlatform::release_texture(int slot) {
    NullPlatform::release_texture(slot);
    renderer_.release_texture(slot);
}

void RenderPlatform::release_block_buffers() {
    NullPlatform::release_block_buffers();
    renderer_.release_block_buffers();
}

GameBench::GameBench(RenderContext& c)
    : ctx(c), game(std::make_unique<Game>()), platform(c.renderer()), list(std::make_unique<DrawList>()) {}

// The order matters: the fixture's files must exist before config.dat is read, and the platform
// must be set before resources load, so that textures reach the renderer.
bool GameBench::start(std::string& why) {
    if (!write_fixture_game(dir.path(), {}, why)) return false;
    Game& g = *game;
    dir.use_for(g);
    g.platform = &platform;
    if (!read_settings(g, "config.dat")) {
        why = "config.dat";
        return false;
    }
    load_game_resources(g, ctx.renderer());
    start_opening(g, 1234);
    if (!g.running) {
        why = "the opening did not start";
        return false;
    }
    return true;
}

void GameBench::frames(int n) {
    // No key down; the pointer where the test or the game last put it.
    for (int i = 0; i < n; ++i) frame_step(*game, test::HeldInput{}.record(platform), *list);
}

// Does not advance the game, so one recorded frame can be drawn at several sizes and compared.
Frame GameBench::draw(int w, int h) {
    return ctx.draw(*list, w, h);
}

// Outside the frame the result is all zeros, which a test for black would accept. Inside, a
// 640-wide frame has pixel (10, 2) at byte (2 * 640 + 10) * 4 = 5160.
Pixel pixel(const Frame& f, int x, int y) {
    if (x < 0 || y < 0 || x >= f.w || y >= f.h) return {};
    const uint8_t* p = &f.rgba[static_cast<size_t>((y * f.w + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

// The added half aims at the logical pixel's centre. In a 1920 x 1080 frame the picture starts at
// x 240 with scale 2.25, so (100, 60) reads x 240 + int(226.125) = 466 and y int(136.125) = 136.
Pixel logical_pixel(const Frame& f, int lx, int ly) {
    const ViewRect v = letterbox(f.w, f.h);
    const float s = v.scale();
    return pixel(f, v.x + static_cast<int>((static_cast<float>(lx) + 0.5f) * s),
                 v.y + static_cast<int>((static_cast<float>(ly) + 0.5f) * s));
}

std::string save_failed_frame(const std::string& name, const Frame& f) {
    std::filesystem::create_directories(KORVANE_FAILED_FRAMES_DIR);
    const std::string path = std::string(KORVANE_FAILED_FRAMES_DIR) + "/" + name + ".png";
    save_png(path, f);
    return path;
}

bool matches_reference(const std::string& name, const Frame& f, std::string& why) {
    const std::string path = std::string(KORVANE_REFERENCE_DIR) + "/" + name + ".png";
    const char* update = std::getenv("KORVANE_UPDATE_REFERENCES");
    // Only the exact value "1" updates; the image is then written without any comparison and the
    // check passes.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(KORVANE_REFERENCE_DIR);
        if (!save_png(path, f)) {
            why = "cannot write " + path;
            return false;
        }
        return true;
    }
    Frame ref;
    if (!load_png(path, ref)) {
        why = "no reference image " + path + " (KORVANE_UPDATE_REFERENCES=1 makes it)";
        return false;
    }
    // The loop below indexes both images with this frame's pixel count, so the sizes must be equal
    // first.
    if (ref.w != f.w || ref.h != f.h) {
        why = "the reference is " + std::to_string(ref.w) + "x" + std::to_string(ref.h);
        return false;
    }
    double total = 0;
    size_t far_off = 0;
    const size_t pixels = static_cast<size_t>(f.w) * static_cast<size_t>(f.h);
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        // Red, green and blue only; a difference in alpha goes unnoticed.
        for (int c = 0; c < 3; ++c) {
            const int d =
                std::abs(static_cast<int>(f.rgba[i * 4 + c]) - static_cast<int>(ref.rgba[i * 4 + c]));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 48) ++far_off;
    }
    const double mean = total / static_cast<double>(pixels * 3);
    // Each limit catches what the other misses. At 640 x 480 up to 3072 pixels may be far off;
    // 4000 pixels off by 60 in each channel give a mean of only about 0.78 but fail the count. A
    // shift of 4 everywhere has no far-off pixel but fails the mean.
    if (mean <= 3.0 && far_off * 100 <= pixels) return true;
    // Building the message also saves the frame, for example as menu-actual.png, so it can be
    // viewed beside the reference.
    why = "differs from " + path + ": mean " + std::to_string(mean) + " per channel, " +
          std::to_string(far_off) + " pixels far off; this frame is " +
          save_failed_frame(name + "-actual", f) + ", the reference " + path;
    return false;
}

}  // namespace korvane::test
