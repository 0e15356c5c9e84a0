// The render tests' bench: the real renderer on an OpenGL context of SDL's offscreen driver
// (EGL, no X server), drawing into a framebuffer of any size, and a Game whose textures, meshes
// and fonts go to that renderer, running in the fixture's game folder.
#pragma once

#include <memory>
#include <string>

#include "game/render/draw_list.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "platform/gl/gl_renderer.h"
#include "tests/platform/korvane/png_io.h"
#include "tests/support/map_builder.h"

namespace korvane::test {

class RenderContext {
   public:
    ~RenderContext();
    // False (the test skips) when no OpenGL 3.3 context can be made.
    bool open();
    GlRenderer& renderer() { return renderer_; }
    // Executes the list into a w x h framebuffer and reads it back.
    Frame draw(const DrawList& list, int w, int h);
    // The same without reading it back.
    void draw_only(const DrawList& list, int w, int h);
    const std::string& why() const { return why_; }

   private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int fbo_w_ = 0, fbo_h_ = 0;
    GlRenderer renderer_;
    std::string why_;
};

// The game's texture slots, the map's buffers and the cursor, handed to the renderer.
class RenderPlatform : public NullPlatform {
   public:
    explicit RenderPlatform(GlRenderer& r) : renderer_(r) {}
    bool load_texture(int slot, const char* path, const TextureParams& params) override;
    void release_texture(int slot) override;
    void release_block_buffers() override;

   private:
    GlRenderer& renderer_;
};

// A game in the fixture's folder with everything permanent loaded, as the start-up loads it.
struct GameBench {
    explicit GameBench(RenderContext& c);
    bool start(std::string& why);  // fixture, settings, textures, fonts, meshes, the opening
    void frames(int n);            // n frames of frame_step
    Frame draw(int w, int h);      // the last frame's list, drawn

    RenderContext& ctx;
    TempGameDir dir;
    std::unique_ptr<Game> game;
    RenderPlatform platform;
    std::unique_ptr<DrawList> list;
};

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};
Pixel pixel(const Frame& f, int x, int y);
// The pixel at the centre of logical pixel (lx, ly) of the 4:3 picture inside the frame.
Pixel logical_pixel(const Frame& f, int lx, int ly);

// Compares with tests/platform/korvane/reference/NAME.png (or writes it when the environment
// has KORVANE_UPDATE_REFERENCES=1). Tolerance: a mean difference of at most 3 per channel and
// at most 1 % of the pixels off by more than 48. Fills `why` when they differ.
bool matches_reference(const std::string& name, const Frame& f, std::string& why);

// Saves the frame into the build folder's failed-frames/ for a look; returns the path.
std::string save_failed_frame(const std::string& name, const Frame& f);

}  // namespace korvane::test
