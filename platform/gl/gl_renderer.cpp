// The renderer's set-up and what it holds on the GPU: the programs, samplers and buffers made at
// start, the texture slots and the map's buffers. Executing a list is gl_execute.cpp, the 2D
// layer gl_layer_2d.cpp, font text gl_text.cpp, the passes after the list gl_post.cpp.
#include "platform/gl/gl_renderer.h"

#include <cstdio>
#include <cstring>

#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "platform/assets/image.h"
#include "platform/gl/font_text.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_shaders.h"
#include "platform/gl/gl_state.h"

namespace korvane {

namespace {

// Value-initialising zeroes all sixteen elements, so only the diagonal (0, 5, 10, 15) has to be
// set.
DrawMatrix identity() {
    DrawMatrix m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

}  // namespace

// Vertex layout of everything drawn: BlockVertex (24 bytes).
void setup_block_vertex_layout() {
    // Acts on whatever vertex array and GL_ARRAY_BUFFER are bound, so callers bind both first.
    // Position is three floats at offset 0, the colour four bytes at 12, the texture coordinates
    // two floats at 16: 12 + 4 + 8 = 24.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BlockVertex), reinterpret_cast<void*>(0));
    // ARGB in a little-endian word is B, G, R, A in memory. ES reads it as RGBA (its GL_BGRA is
    // four channels), and its shader swaps them back (COLOR_BGRA).
    glEnableVertexAttribArray(1);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BlockVertex),
                          reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BlockVertex), reinterpret_cast<void*>(16));
}

// Constructor and destructor are defined here because unique_ptr needs State complete to destroy
// it, and the header only declares it.
GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() = default;

// True only between a successful init and the next shutdown: init sets this id after every variant
// has linked.
bool GlRenderer::ready() const {
    return s_->program != 0;
}

bool GlRenderer::init() {
    State& s = *s_;
    // Checked before any GL object is made, so this exit has nothing to release.
    if (!gl_version_enough()) return false;
    // The index is a set of flags, one program per combination. Index 0 (no flag set) is built
    // first and never skipped, which lets shutdown use it as the sign that there is something to
    // release.
    for (int i = 0; i < State::PROGRAM_COUNT; ++i) {
        const bool screen = (i & State::PROGRAM_SCREEN) != 0;
        const bool textured = (i & State::PROGRAM_TEXTURED) != 0;
        const bool fog = (i & State::PROGRAM_FOG) != 0;
        State::Program& pr = s.programs[i];
        if (screen && fog) continue;  // the 2D layer is never fogged
        // The three lines come to 17 + 19 + 14 = 50 characters and a terminator, as each flag
        // prints as 0 or 1.
        char defines[96];
        std::snprintf(defines, sizeof defines, "#define SCREEN %d\n#define TEXTURED %d\n#define FOG %d\n",
                      screen, textured, fog);
        const GLuint p = link_program(WORLD_VERTEX_SHADER, WORLD_FRAGMENT_SHADER, defines);
        if (p == 0) {
            // Shutdown copes with a half-built state: handles not made yet are 0, which the
            // glDelete calls ignore. If program 0 itself failed, it returns at once.
            shutdown();
            return false;
        }
        pr.id = p;
        // A uniform the variant does not use gives location -1, and glUniform calls silently
        // ignore that.
        pr.u_world_view = glGetUniformLocation(p, "u_world_view");
        pr.u_projection = glGetUniformLocation(p, "u_projection");
        pr.u_fog_range = glGetUniformLocation(p, "u_fog_range");
        pr.u_fog_color = glGetUniformLocation(p, "u_fog_color");
        pr.u_screen = glGetUniformLocation(p, "u_screen");
        // glUniform1i writes to the program in use, so it must be made current first. The sampler
        // uniform then stays on texture unit 0 for good.
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "u_texture"), 0);
    }
    s.program = s.programs[0].id;
    // Without it the picture is drawn as it is: brightness is a comfort, not a need.
    s.gamma.init();

    // An empty slot samples white: the vertex colour alone.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white_texture);
    glBindTexture(GL_TEXTURE_2D, s.white_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    // A sampler object overrides the filter and wrap settings of the texture bound to the same
    // unit, so one texture can be drawn in different ways without being changed. The two flat
    // samplers read only the base level; the plain linear and point ones use the mip chain.
    glGenSamplers(1, &s.sampler_linear);
    glSamplerParameteri(s.sampler_linear, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s.sampler_linear, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &s.sampler_point);
    glSamplerParameteri(s.sampler_point, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(s.sampler_point, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenSamplers(1, &s.sampler_text);
    glSamplerParameteri(s.sampler_text, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(s.sampler_text, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s.sampler_text, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(s.sampler_text, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &s.sampler_linear_flat);
    glSamplerParameteri(s.sampler_linear_flat, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(s.sampler_linear_flat, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &s.sampler_point_flat);
    glSamplerParameteri(s.sampler_point_flat, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(s.sampler_point_flat, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The text sampler is left out: it clamps at the edges, while these four repeat.
    for (GLuint sm : {s.sampler_linear, s.sampler_point, s.sampler_linear_flat, s.sampler_point_flat}) {
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }

    glGenVertexArrays(1, &s.stream_vao);
    glGenBuffers(1, &s.stream_vbo);
    // The order matters: glVertexAttribPointer records the buffer bound at that moment in the
    // bound vertex array. The null data only reserves storage.
    glBindVertexArray(s.stream_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.stream_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(State::STREAM_BYTES), nullptr, GL_STREAM_DRAW);
    setup_block_vertex_layout();

    // These buffers have no storage yet. The vertex array refers to the buffer by name, so filling
    // it later with glBufferData needs no new layout.
    for (State::MapSlotGpu& m : s.map_slots) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        setup_block_vertex_layout();
    }
    glBindVertexArray(0);

    // Room for 1365 quads at six vertices each before the vector must grow; flush_batch clears it,
    // which keeps the capacity.
    s.batch.reserve(8192);
    s.font_file = find_game_font_file();
    s.world = s.view_matrix = s.projection = identity();
    // Direct3D's defaults until the list sets its own.
    s.states = {1, 1, CULL_CCW, 0, 0, BLEND_ONE, BLEND_ZERO, 1};
    return true;
}

void GlRenderer::shutdown() {
    State& s = *s_;
    // Tests the first program rather than s.program, which is still 0 when init fails halfway. It
    // also makes a second call do nothing.
    if (s.programs[0].id == 0) return;
    if (s.drawn != nullptr) glDeleteSync(s.drawn);
    s.drawn = nullptr;
    s.gamma.shutdown();
    release_meshes();
    release_block_buffers();
    release_font(0);
    release_font(1);
    release_textures();
    for (State::MapSlotGpu& m : s.map_slots) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        // Zeroed handles keep a later release_block_buffers from touching a deleted buffer.
        m = {};
    }
    glDeleteVertexArrays(1, &s.stream_vao);
    glDeleteBuffers(1, &s.stream_vbo);
    glDeleteSamplers(1, &s.sampler_linear);
    glDeleteSamplers(1, &s.sampler_point);
    glDeleteSamplers(1, &s.sampler_text);
    glDeleteSamplers(1, &s.sampler_linear_flat);
    glDeleteSamplers(1, &s.sampler_point_flat);
    glDeleteTextures(1, &s.white_texture);
    for (State::Program& pr : s.programs) {
        if (pr.id != 0) glDeleteProgram(pr.id);
        pr = {};
    }
    s.program = 0;
}

// ---- textures

bool GlRenderer::load_texture(int slot, const char* path, const TextureParams& params) {
    if (slot < 0 || slot >= TEXTURE_SLOT_COUNT) return false;
    // Whoever loads into a slot first releases what it held.
    release_texture(slot);
    // The slot is already empty here, so a failed load leaves no old picture behind. A file that
    // is simply absent fails silently; any other failure is reported.
    Image image;
    if (const DecodeResult r = load_texture_file(path, params, image); !r) {
        if (!nothing_there(r)) std::fprintf(stderr, "korvane: %s: not loaded: %s\n", path, r.reason.c_str());
        return false;
    }
    return set_texture(slot, image, params.linear_filter);
}

bool GlRenderer::set_texture(int slot, const Image& image, bool linear_filter) {
    State& s = *s_;
    // Refusals up to the size check leave the slot's present texture in place; after that the old
    // one is gone, even if no level can be uploaded.
    if (s.program == 0 || slot < 0 || slot >= TEXTURE_SLOT_COUNT || image.levels.empty()) return false;
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    if (image.width() <= 0 || image.height() <= 0 || image.width() > max_size || image.height() > max_size)
        return false;
    release_texture(slot);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int level = 0;
    // Stops at the first level with no size or too few bytes, since glTexImage2D would read past
    // the data. A 4 x 4 level needs 64 bytes. Levels uploaded before it are kept.
    for (const ImageLevel& l : image.levels) {
        if (l.width <= 0 || l.height <= 0 ||
            l.rgba.size() < static_cast<size_t>(l.width) * static_cast<size_t>(l.height) * 4)
            break;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     l.rgba.data());
        ++level;
    }
    if (level == 0) {
        glDeleteTextures(1, &id);
        return false;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits GL to the levels uploaded: with two, the maximum is 1. Left at its default, a chain
    // that stops before 1 x 1 would be incomplete and sample black under a mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
    bool opaque = true;
    const ImageLevel& base = image.levels[0];
    // Looks at every fourth byte, the alpha, of the base level only: 3, 7, 11 and so on. One value
    // below 255 makes the whole texture count as not opaque.
    for (size_t i = 3; i < base.rgba.size(); i += 4)
        if (base.rgba[i] != 255) {
            opaque = false;
            break;
        }
    s.textures[slot] = {id, linear_filter, opaque, level > 1};
    s.bound_slot = -2;  // whatever was bound is stale now
    return true;
}

void GlRenderer::release_texture(int slot) {
    State& s = *s_;
    if (slot < 0 || slot >= TEXTURE_SLOT_COUNT) return;
    if (s.textures[slot].id != 0) glDeleteTextures(1, &s.textures[slot].id);
    s.textures[slot] = {};
    // GL may give the freed name to the next texture, so the remembered binding is dropped even
    // when the slot was already empty.
    s.bound_slot = -2;
}

void GlRenderer::release_textures() {
    for (int i = 0; i < TEXTURE_SLOT_COUNT; ++i) release_texture(i);
}

bool GlRenderer::has_texture(int slot) const {
    return slot >= 0 && slot < TEXTURE_SLOT_COUNT && s_->textures[slot].id != 0;
}

// ---- map

void GlRenderer::release_block_buffers() {
    // Empties the buffers but keeps their names, so the vertex arrays set up in init remain valid
    // for the next upload.
    for (State::MapSlotGpu& m : s_->map_slots) {
        m.uploaded = false;
        m.count = 0;
        if (m.vbo != 0) {
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
        }
    }
}

// ---- the frame

ViewRect GlRenderer::view() const {
    return s_->view;
}

// finish_frame applies the brightness inside this rectangle and blackens everything outside it.
ViewRect GlRenderer::world_view() const {
    return s_->world_view;
}

void GlRenderer::set_display(const DisplayOptions& options) {
    s_->display = options;
}

// Refers to the stored options themselves, so a later set_display shows through a reference
// already held.
const DisplayOptions& GlRenderer::display() const {
    return s_->display;
}

// flush_batch and draw_mesh add one for each GL draw they issue; empty batches and subsets without
// indices add nothing.
int GlRenderer::draw_calls() const {
    return s_->draw_calls;
}

void GlRenderer::read_pixels(int w, int h, std::vector<uint8_t>& rgba) const {
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    std::vector<uint8_t> raw(rgba.size());
    // Packs rows without padding, which the row size of w * 4 bytes below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first, so the rows are copied in reverse: with h = 480, output row
    // 0 comes from raw row 479.
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    raw.data() + static_cast<size_t>(h - 1 - y) * row, row);
}

}  // namespace korvane
