// The renderer: executes the game's draw list with OpenGL 3.3 (core profile, through libepoxy)
// as a Direct3D 8 device would, and owns what lives on the GPU: the 53 texture slots, the 47
// meshes subset by subset, the map's vertex buffers per block texture and the two fonts.
//
// The 640 x 480 layout fills the largest 4:3 rectangle of the drawable area. On a wider drawable
// the wide display draws the 3D scene across the whole width (the vertical field of view kept),
// the 4:3 display leaves black bars beside the picture. Everything is drawn at the drawable's
// real resolution; the 2D layer is geometry in layout units, so it stays sharp at any scale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/platform.h"
#include "platform/sdl/view.h"

namespace korvane {

struct DrawList;
struct Image;
struct Mesh;

// How the picture uses a drawable that is not 4:3.
struct DisplayOptions {
    bool wide = false;        // the 3D scene fills a wider drawable; else bars beside the picture
    bool anchor_hud = false;  // with wide: the HUD's boxes sit at the drawable's edges
    // The list's own order: the sky first, the world over it. Else the sky is drawn after the
    // opaque world, only where nothing stands: the same picture with fewer shaded pixels.
    bool classic_order = false;
};

class GlRenderer {
   public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Sets up the GPU side on the context current on this thread (made by the caller); false
    // when the context cannot do what the game needs (OpenGL 3.3, shaders compiling).
    bool init();
    // Releases every GPU object (the context stays the caller's).
    void shutdown();
    bool ready() const;

    // Texture slots 0..52. A file that is missing or does not decode leaves the slot empty.
    bool load_texture(int slot, const char* path, const TextureParams& params);
    // A picture already decoded and prepared (its levels are the mip chain).
    bool set_texture(int slot, const Image& image, bool linear_filter);
    void release_texture(int slot);
    // Every slot in slot order.
    void release_textures();
    bool has_texture(int slot) const;

    // Meshes 0..46, each subset of the file in buffers of its own; one that fails to load has
    // no subsets and draws nothing.
    bool load_mesh(int id, const char* path);
    bool set_mesh(int id, const Mesh& mesh);
    void release_mesh(int id);
    void release_meshes();

    // The map's uploaded vertex buffers go; the next map drawing uploads them again.
    void release_block_buffers();

    // Fonts 0 and 1 with a line height in logical pixels; false when no font face was found.
    bool create_font(int index, int height);
    void release_font(int index);

    void set_display(const DisplayOptions& options);
    const DisplayOptions& display() const;

    // Executes one frame's list into the current framebuffer of drawable_w x drawable_h pixels.
    void draw(const DrawList& list, int drawable_w, int drawable_h);
    // Waits up to `timeout_us` for the last frame drawn to be finished by the rasteriser; true
    // when it is (or when that cannot be told), false when the time ran out first. The list is
    // no longer needed once draw has returned: the wait is only for the picture.
    bool wait_drawn(int64_t timeout_us);
    // The 4:3 rectangle of the last frame.
    ViewRect view() const;
    // The rectangle its 3D scene filled (the 4:3 one, or wider with the wide display).
    ViewRect world_view() const;
    // The pixels of the current framebuffer (RGBA, top row first).
    void read_pixels(int w, int h, std::vector<uint8_t>& rgba) const;
    // Draw calls of the last frame, for measuring.
    int draw_calls() const;

    struct State;
    struct TextCacheEntry;

   private:
    std::unique_ptr<State> s_;
};

}  // namespace korvane
