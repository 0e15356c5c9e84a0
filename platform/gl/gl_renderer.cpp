#include "platform/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "platform/assets/image.h"
#include "platform/gl/font_text.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_state.h"

namespace korvane {

namespace {

// The programs: world vertices through world x view x projection, with or without linear vertex
// fog, or screen vertices in the 640 x 480 layout; each with or without a texture. They are one
// source compiled six ways, so that a draw runs only what its states need. Direct3D's matrices are
// row-major for row vectors; handed to GLSL as they are, GLSL reads each as its transpose, which
// is exactly the matrix for column vectors, so `m * v` here is Direct3D's `v * M`.
constexpr const char* VERTEX_SHADER = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_world_view;
uniform mat4 u_projection;
uniform vec2 u_fog_range;
uniform vec4 u_screen;
out vec4 v_color;
out vec2 v_uv;
#if FOG
out float v_fog;
#endif
void main() {
    v_color = a_color;
    v_uv = a_uv;
#if SCREEN
    // u_screen: the layout position of the viewport's top-left corner and half the viewport's
    // size in layout units ((0, 0, 320, 240) when the viewport is the 4:3 picture itself).
    gl_Position = vec4((a_pos.x - u_screen.x) / u_screen.z - 1.0, 1.0 - (a_pos.y - u_screen.y) / u_screen.w,
                       2.0 * a_pos.z - 1.0, 1.0);
#else
    vec4 view = u_world_view * vec4(a_pos, 1.0);
    vec4 clip = u_projection * view;
    // Direct3D's depth runs 0..1 after the divide; OpenGL's clip space wants -1..1.
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
#if FOG
    v_fog = clamp((u_fog_range.y - view.z) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
#endif
#endif
}
)";

constexpr const char* FRAGMENT_SHADER = R"(
in vec4 v_color;
in vec2 v_uv;
#if FOG
in float v_fog;
#endif
uniform sampler2D u_texture;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
#if TEXTURED
    vec4 c = texture(u_texture, v_uv) * v_color;
#else
    vec4 c = v_color;  // an empty slot: the vertex colour alone
#endif
#if FOG
    c.rgb = mix(u_fog_color, c.rgb, v_fog);
#endif
    o_color = c;
}
)";

GLenum blend_factor(uint8_t f) {
    switch (f) {
        case BLEND_ZERO:
            return GL_ZERO;
        case BLEND_ONE:
            return GL_ONE;
        case BLEND_SRC_ALPHA:
            return GL_SRC_ALPHA;
        case BLEND_INV_SRC_ALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        default:
            return GL_ONE;
    }
}

DrawMatrix multiply(const DrawMatrix& a, const DrawMatrix& b) {
    DrawMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = v;
        }
    return r;
}

DrawMatrix identity() {
    DrawMatrix m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

}  // namespace

// Vertex layout of everything drawn: BlockVertex (24 bytes).
void setup_block_vertex_layout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BlockVertex), reinterpret_cast<void*>(0));
    // ARGB in a little-endian word is B, G, R, A in memory.
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BlockVertex),
                          reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BlockVertex), reinterpret_cast<void*>(16));
}

namespace {

constexpr size_t STREAM_BYTES = size_t{4} << 20;

}  // namespace

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::ready() const {
    return s_->program != 0;
}

bool GlRenderer::init() {
    State& s = *s_;
    if (epoxy_gl_version() < 33) return false;
    for (int i = 0; i < State::PROGRAM_COUNT; ++i) {
        const bool screen = (i & State::PROGRAM_SCREEN) != 0;
        const bool textured = (i & State::PROGRAM_TEXTURED) != 0;
        const bool fog = (i & State::PROGRAM_FOG) != 0;
        State::Program& pr = s.programs[i];
        if (screen && fog) continue;  // the 2D layer is never fogged
        char defines[96];
        std::snprintf(defines, sizeof defines, "#define SCREEN %d\n#define TEXTURED %d\n#define FOG %d\n",
                      screen, textured, fog);
        const GLuint p = link_program(VERTEX_SHADER, FRAGMENT_SHADER, defines);
        if (p == 0) {
            shutdown();
            return false;
        }
        pr.id = p;
        pr.u_world_view = glGetUniformLocation(p, "u_world_view");
        pr.u_projection = glGetUniformLocation(p, "u_projection");
        pr.u_fog_range = glGetUniformLocation(p, "u_fog_range");
        pr.u_fog_color = glGetUniformLocation(p, "u_fog_color");
        pr.u_screen = glGetUniformLocation(p, "u_screen");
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
    for (GLuint sm : {s.sampler_linear, s.sampler_point, s.sampler_linear_flat, s.sampler_point_flat}) {
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }

    glGenVertexArrays(1, &s.stream_vao);
    glGenBuffers(1, &s.stream_vbo);
    glBindVertexArray(s.stream_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.stream_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(STREAM_BYTES), nullptr, GL_STREAM_DRAW);
    setup_block_vertex_layout();

    for (State::MapSlotGpu& m : s.map_slots) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        setup_block_vertex_layout();
    }
    glBindVertexArray(0);

    s.batch.reserve(8192);
    s.font_file = find_game_font_file();
    s.world = s.view_matrix = s.projection = identity();
    // Direct3D's defaults until the list sets its own.
    s.states = {1, 1, CULL_CCW, 0, 0, BLEND_ONE, BLEND_ZERO, 1};
    return true;
}

void GlRenderer::shutdown() {
    State& s = *s_;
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
    Image image;
    if (!load_texture_file(path, params, image)) return false;
    return set_texture(slot, image, params.linear_filter);
}

bool GlRenderer::set_texture(int slot, const Image& image, bool linear_filter) {
    State& s = *s_;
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
    bool opaque = true;
    const ImageLevel& base = image.levels[0];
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
    for (State::MapSlotGpu& m : s_->map_slots) {
        m.uploaded = false;
        m.count = 0;
        if (m.vbo != 0) {
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
        }
    }
}

// ---- fonts

bool GlRenderer::create_font(int index, int height) {
    State& s = *s_;
    if (index < 0 || index >= FONT_COUNT) return false;
    s.font_heights[index] = height;
    s.font_scale = 0;  // opened at the view's scale when first drawn
    s.fonts[index].close();
    // Whether a face exists at all is known now; the size follows the window.
    return !s.font_file.empty() && s.fonts[index].open(s.font_file, height);
}

void GlRenderer::release_font(int index) {
    State& s = *s_;
    if (index < 0 || index >= FONT_COUNT) return;
    s.fonts[index].close();
    s.font_heights[index] = 0;
    for (TextCacheEntry& e : s.text_cache) {
        if (e.font == index && e.texture != 0) {
            glDeleteTextures(1, &e.texture);
            e = {};
        }
    }
}

// ---- the frame

ViewRect GlRenderer::view() const {
    return s_->view;
}

ViewRect GlRenderer::world_view() const {
    return s_->world_view;
}

void GlRenderer::set_display(const DisplayOptions& options) {
    s_->display = options;
}

const DisplayOptions& GlRenderer::display() const {
    return s_->display;
}

int GlRenderer::draw_calls() const {
    return s_->draw_calls;
}

void GlRenderer::read_pixels(int w, int h, std::vector<uint8_t>& rgba) const {
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    std::vector<uint8_t> raw(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    raw.data() + static_cast<size_t>(h - 1 - y) * row, row);
}

void GlRenderer::State::bind_slot(int slot) {
    const bool valid = slot >= 0 && slot < TEXTURE_SLOT_COUNT && textures[slot].id != 0;
    const int key = valid ? slot : -1;
    const bool want_linear = stage_linear && !(sharp_screen && sampling_screen);
    if (key == bound_slot && want_linear == bound_linear) return;
    glActiveTexture(GL_TEXTURE0);
    if (valid) {
        const TextureGpu& t = textures[slot];
        glBindTexture(GL_TEXTURE_2D, t.id);
        const bool linear = t.linear && want_linear;
        glBindSampler(0, t.mipmapped ? (linear ? sampler_linear : sampler_point)
                                     : (linear ? sampler_linear_flat : sampler_point_flat));
    } else {
        glBindTexture(GL_TEXTURE_2D, white_texture);
        glBindSampler(0, sampler_point);
    }
    bound_slot = key;
    bound_linear = want_linear;
}

void GlRenderer::State::apply_states() {
    if (states.depth_test) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(states.depth_write ? GL_TRUE : GL_FALSE);
    // Direct3D and OpenGL both judge the winding as it looks on the screen. CCW culls the
    // triangles that run counter-clockwise: those are OpenGL's back faces when the front faces
    // are the clockwise ones.
    if (states.cull == CULL_CCW || states.cull == CULL_CW) {
        glEnable(GL_CULL_FACE);
        glFrontFace(states.cull == CULL_CCW ? GL_CW : GL_CCW);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // Blending itself is switched draw by draw (use); the factors stay as set.
    glBlendFunc(blend_factor(states.src_blend), blend_factor(states.dest_blend));
    stage_linear = states.linear_filter != 0;
}

bool GlRenderer::State::texture_bound() const {
    return bound_slot == TEXT_TEXTURE || (bound_slot >= 0 && bound_slot < TEXTURE_SLOT_COUNT);
}

bool GlRenderer::State::texture_opaque() const {
    if (bound_slot == -1) return true;  // the white of an empty slot
    return bound_slot >= 0 && bound_slot < TEXTURE_SLOT_COUNT && textures[bound_slot].opaque;
}

void GlRenderer::State::use(bool screen, bool opaque_vertices) {
    if (screen != sampling_screen) {
        sampling_screen = screen;
        // The bound slot's sampler follows the layer (a font text's picture has its own).
        if (sharp_screen && bound_slot >= 0 && bound_slot < TEXTURE_SLOT_COUNT) bind_slot(bound_slot);
    }
    const bool textured = texture_bound();
    const bool fogged = !screen && fog_on;
    const int index =
        (screen ? PROGRAM_SCREEN : 0) | (textured ? PROGRAM_TEXTURED : 0) | (fogged ? PROGRAM_FOG : 0);
    Program& pr = programs[index];
    if (index != current_program) {
        glUseProgram(pr.id);
        current_program = index;
    }
    set_viewport(screen);
    if (!screen) {
        const DrawMatrix wv = multiply(world, view_matrix);
        glUniformMatrix4fv(pr.u_world_view, 1, GL_FALSE, wv.m);
        if (area == AREA_WORLD && world_view.w * view.h != view.w * world_view.h) {
            // The same vertical field of view over a wider picture: only the horizontal
            // scale follows the drawable's shape.
            DrawMatrix p = projection;
            p.m[0] = p.m[5] * static_cast<float>(world_view.h) / static_cast<float>(world_view.w);
            glUniformMatrix4fv(pr.u_projection, 1, GL_FALSE, p.m);
        } else {
            glUniformMatrix4fv(pr.u_projection, 1, GL_FALSE, projection.m);
        }
    } else if (pr.screen_version != screen_version) {
        glUniform4f(pr.u_screen, screen_map[0], screen_map[1], screen_map[2], screen_map[3]);
        pr.screen_version = screen_version;
    }
    if (fogged && pr.fog_version != fog_version) {
        glUniform2f(pr.u_fog_range, fog.start, fog.end);
        glUniform3f(pr.u_fog_color, static_cast<float>((fog.color >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((fog.color >> 8) & 0xFF) / 255.0f,
                    static_cast<float>(fog.color & 0xFF) / 255.0f);
        pr.fog_version = fog_version;
    }
    // Source-alpha blending of a fully opaque source is the source itself: such draws skip the
    // blending, and the picture is the same to the bit.
    const bool standard = states.src_blend == BLEND_SRC_ALPHA && states.dest_blend == BLEND_INV_SRC_ALPHA;
    const bool blend = states.alpha_blend && !(standard && opaque_vertices && texture_opaque());
    if (blend != blending) {
        if (blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        blending = blend;
    }
}

// Copies vertices into the stream buffer; returns the first vertex's index there.
GLint GlRenderer::State::stream(const BlockVertex* v, size_t count) {
    const size_t bytes = count * sizeof(BlockVertex);
    if (bytes > STREAM_BYTES) return -1;
    if (stream_offset + bytes > STREAM_BYTES) {
        glBindBuffer(GL_ARRAY_BUFFER, stream_vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(STREAM_BYTES), nullptr, GL_STREAM_DRAW);
        stream_offset = 0;
    }
    // Offsets stay multiples of the vertex size, so the offset is a vertex index. The range
    // written was never drawn from since the buffer was last orphaned, so it is mapped without
    // waiting: an ordinary upload into a buffer the rasteriser still reads waits until every
    // draw before it has finished.
    glBindBuffer(GL_ARRAY_BUFFER, stream_vbo);
    void* to = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(stream_offset),
                                static_cast<GLsizeiptr>(bytes),
                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (to == nullptr) return -1;
    std::memcpy(to, v, bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    const GLint first = static_cast<GLint>(stream_offset / sizeof(BlockVertex));
    stream_offset += bytes;
    return first;
}

void GlRenderer::State::flush_batch() {
    if (batch.empty()) return;
    const GLint first = stream(batch.data(), batch.size());
    if (first >= 0) {
        use(true, batch_opaque);
        glBindVertexArray(stream_vao);
        glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(batch.size()));
        ++draw_calls;
    }
    batch.clear();
    batch_opaque = true;
}

void GlRenderer::State::push_quad(const ScreenVertex q[4]) {
    // A fan of four as two triangles, keeping its winding (and so its culling).
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) batch.push_back({q[i].x, q[i].y, q[i].z, q[i].color, q[i].u, q[i].v});
    if ((q[0].color >> 24) != 0xFF) batch_opaque = false;
}

// The pixels a line lights along one axis, from `from` to `to`: from the first pixel up to, not
// including, the last one, as [lo, hi). False when that is none.
namespace {

bool pixel_span(float from, float to, float& lo, float& hi) {
    const float a = std::round(from), b = std::round(to);
    if (a == b) return false;
    lo = a < b ? a : b + 1;
    hi = a < b ? b : a + 1;
    return true;
}

}  // namespace

// A one-pixel line as the pixels Direct3D lights: the span along its longer axis, one logical
// pixel thick, drawn as a rectangle that is never culled. A slanted line is a thin quad.
void GlRenderer::State::push_line(const DrawLine& l) {
    const float dx = l.x2 - l.x1;
    const float dy = l.y2 - l.y1;
    const bool along_x = std::fabs(dx) >= std::fabs(dy);
    float lo, hi;
    if (!pixel_span(along_x ? l.x1 : l.y1, along_x ? l.x2 : l.y2, lo, hi)) return;
    if (!(std::fabs(along_x ? dy : dx) < 0.5f)) {
        push_thin_quad(l);
        return;
    }
    const float across = std::floor((along_x ? l.y1 : l.x1) + 0.5f);
    const DrawRect r = along_x ? DrawRect{lo, across, hi, across + 1, 0, 0, 0, 0, l.color, RECT_FILL, 0}
                               : DrawRect{across, lo, across + 1, hi, 0, 0, 0, 0, l.color, RECT_FILL, 0};
    ScreenVertex q[4];
    rect_vertices(r, q);
    if (states.cull == CULL_CW) std::swap(q[1], q[3]);
    push_quad(q);
}

void GlRenderer::State::push_thin_quad(const DrawLine& l) {
    const float dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
    const float ax = l.x1 + 0.5f, ay = l.y1 + 0.5f, bx = l.x2 + 0.5f, by = l.y2 + 0.5f;
    ScreenVertex q[4] = {
        {ax + nx, ay + ny, 0, 1, l.color, 0, 0},
        {bx + nx, by + ny, 0, 1, l.color, 0, 0},
        {bx - nx, by - ny, 0, 1, l.color, 0, 0},
        {ax - nx, ay - ny, 0, 1, l.color, 0, 0},
    };
    // Clockwise on the screen survives the game's culling; the other winding the opposite one.
    const float cross = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[1].y - q[0].y) * (q[2].x - q[0].x);
    const bool clockwise = cross > 0;  // y runs down
    if (clockwise == (states.cull == CULL_CW)) std::swap(q[1], q[3]);
    push_quad(q);
}

void GlRenderer::State::reopen_fonts_for_scale(float scale) {
    if (scale == font_scale) return;
    font_scale = scale;
    for (TextCacheEntry& e : text_cache) {
        if (e.texture != 0) glDeleteTextures(1, &e.texture);
        e = {};
    }
    for (int i = 0; i < FONT_COUNT; ++i) {
        if (font_heights[i] <= 0) continue;
        const int px =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(font_heights[i]) * scale)));
        fonts[i].open(font_file, px);
    }
}

const GlRenderer::TextCacheEntry* GlRenderer::State::text_picture(int font, const char* text, int length) {
    const uint64_t frame = frame_number;
    for (TextCacheEntry& e : text_cache) {
        if (e.texture != 0 && e.font == font && e.text.size() == static_cast<size_t>(length) &&
            std::memcmp(e.text.data(), text, static_cast<size_t>(length)) == 0) {
            e.last_used = frame;
            return &e;
        }
    }
    TextCacheEntry* slot = &text_cache[0];
    for (TextCacheEntry& e : text_cache) {
        if (e.texture == 0) {
            slot = &e;
            break;
        }
        if (e.last_used < slot->last_used) slot = &e;
    }
    if (slot->texture != 0) glDeleteTextures(1, &slot->texture);
    *slot = {};
    TextPicture picture;
    if (!fonts[font].render(game_text_to_utf8(text, static_cast<size_t>(length)), picture)) return nullptr;
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    if (picture.width > max_size || picture.height > max_size) return nullptr;
    glGenTextures(1, &slot->texture);
    glBindTexture(GL_TEXTURE_2D, slot->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    slot->font = font;
    slot->text.assign(text, static_cast<size_t>(length));
    slot->width = picture.width;
    slot->height = picture.height;
    slot->last_used = frame;
    bound_slot = -2;
    return slot;
}

void GlRenderer::State::draw_font_text(const DrawList& list, const DrawFontText& t) {
    if (t.font < 0 || t.font >= FONT_COUNT || !fonts[t.font].is_open() || t.length <= 0) return;
    if (t.offset < 0 || t.length > DRAW_TEXT_CAPACITY || t.offset > DRAW_TEXT_CAPACITY - t.length) return;
    const TextCacheEntry* e = text_picture(t.font, list.text + t.offset, t.length);
    if (e == nullptr) return;
    const float scale = area_view.scale();
    // Whole real pixels, so the picture's pixels land on the screen's one for one.
    const float x = std::round(t.x * scale) / scale;
    const float y = std::round(t.y * scale) / scale;
    const float w = static_cast<float>(e->width) / scale;
    const float h = static_cast<float>(e->height) / scale;
    DrawRect r{x, y, x + w, y + h, 0, 0, 1, 1, t.color, RECT_PICTURE, 0};
    ScreenVertex q[4];
    rect_vertices(r, q);
    BlockVertex v[6];
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        v[i] = {q[order[i]].x, q[order[i]].y, 0, q[order[i]].color, q[order[i]].u, q[order[i]].v};
    const GLint first = stream(v, 6);
    if (first < 0) return;

    // Clipped to (x, y)-(640, 480); the font's own drawing does not test depth or cull.
    const int cx = area_view.x + static_cast<int>(std::lround(std::max(0.0f, t.x) * scale));
    const int cy = area_view.y + static_cast<int>(std::lround(std::max(0.0f, t.y) * scale));
    const int cr = area_view.x + area_view.w;
    const int cb = area_view.y + area_view.h;
    if (cx >= cr || cy >= cb) return;
    glScissor(cx, drawable_h - cb, cr - cx, cb - cy);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, e->texture);
    glBindSampler(0, sampler_text);
    bound_slot = TEXT_TEXTURE;
    const DrawStates saved = states;
    states.alpha_blend = 1;
    states.src_blend = BLEND_SRC_ALPHA;
    states.dest_blend = BLEND_INV_SRC_ALPHA;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    use(true, false);
    states = saved;
    glBindVertexArray(stream_vao);
    glDrawArrays(GL_TRIANGLES, first, 6);
    ++draw_calls;
    glScissor(world_view.x, drawable_h - world_view.y - world_view.h, world_view.w, world_view.h);
    apply_states();
    bind_slot(current_slot);
}

// A frame: set up, every command of the list in order, then brightness and the bars.
void GlRenderer::draw(const DrawList& list, int drawable_w, int drawable_h) {
    State& s = *s_;
    if (s.programs[0].id == 0) return;
    s.begin_frame(list, drawable_w, drawable_h);
    const int count = std::min(list.count, DRAW_LIST_CAPACITY);
    for (int i = 0; i < count; ++i) s.execute(list, list.commands[i]);
    s.finish_frame(list, drawable_w);
    if (s.drawn != nullptr) glDeleteSync(s.drawn);
    s.drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool GlRenderer::wait_drawn(int64_t timeout_us) {
    State& s = *s_;
    if (s.drawn == nullptr) return true;
    // The first wait hands the frame to the rasteriser, which may still hold it.
    const GLuint64 timeout = timeout_us > 0 ? static_cast<GLuint64>(timeout_us) * 1000 : 0;
    const GLenum r = glClientWaitSync(s.drawn, GL_SYNC_FLUSH_COMMANDS_BIT, timeout);
    if (r == GL_TIMEOUT_EXPIRED) return false;
    glDeleteSync(s.drawn);
    s.drawn = nullptr;
    return true;
}

void GlRenderer::State::begin_frame(const DrawList& list, int drawable_w, int drawable_h_now) {
    ++frame_number;
    draw_calls = 0;
    drawable_h = drawable_h_now;
    view = letterbox(drawable_w, drawable_h);
    world_view = world_rect(drawable_w, drawable_h, display.wide);
    reopen_fonts_for_scale(view.scale());
    sharp_screen = view.w % LOGICAL_WIDTH == 0 && view.w >= 2 * LOGICAL_WIDTH &&
                   view.w * LOGICAL_HEIGHT == view.h * LOGICAL_WIDTH;

    current_program = -1;
    // The gamma pass at the end of the last frame switched blending off behind the cache's back.
    glDisable(GL_BLEND);
    blending = false;
    viewport = -1;
    area = 255;
    set_area(AREA_WORLD);
    const ViewRect& v = world_view;
    // The bars: everything outside the picture is black (the picture clears itself).
    // Only the list's clears reach outside the picture; they clear the whole drawable, which
    // a software rasteriser does far faster than a part of it, and the bars are blackened at the
    // end.
    set_viewport(true);
    glScissor(v.x, drawable_h - v.y - v.h, v.w, v.h);
    glEnable(GL_SCISSOR_TEST);

    // The stream buffer runs on from frame to frame and is orphaned only when full.
    apply_states();
    current_slot = list.initial_texture;
    bound_slot = -2;
    bind_slot(current_slot);
}

void GlRenderer::State::execute(const DrawList& list, const DrawCommand& c) {
    // Rectangles and lines gather into one batch; anything else draws what has gathered first.
    if (c.op != DRAW_RECT && c.op != DRAW_LINE) flush_batch();
    switch (c.op) {
        case DRAW_SET_AREA:
            set_area(c.area);
            break;
        case DRAW_CLEAR:
            clear(c.clear);
            break;
        case DRAW_SET_STATES:
            states = c.states;
            apply_states();
            bind_slot(current_slot);
            break;
        case DRAW_SET_FOG_ENABLE:
            fog_on = c.enable != 0;
            break;
        case DRAW_SET_FOG:
            fog = c.fog;
            ++fog_version;
            break;
        case DRAW_SET_PROJECTION:
            projection = c.matrix;
            break;
        case DRAW_SET_VIEW:
            view_matrix = c.matrix;
            break;
        case DRAW_SET_WORLD:
            world = c.matrix;
            break;
        case DRAW_SET_TEXTURE:
            current_slot = c.texture;
            bind_slot(current_slot);
            break;
        case DRAW_SET_VERTEX_FORMAT:
            // Each command carries its own vertices; the format is implied by the command.
            break;
        case DRAW_MESH:
            draw_mesh(c.mesh.mesh);
            break;
        case DRAW_MAP_SLOT:
            draw_map_slot(c.map);
            break;
        case DRAW_EFFECT_QUAD:
            draw_effect_quad(c.effect);
            break;
        case DRAW_RECT:
            push_rect(c.rect);
            break;
        case DRAW_LINE:
            push_line(c.line);
            break;
        case DRAW_FONT_TEXT:
            draw_font_text(list, c.text);
            break;
        default:
            break;
    }
}

void GlRenderer::State::clear(const DrawClear& c) {
    GLbitfield bits = 0;
    if (c.flags & CLEAR_TARGET) {
        const uint32_t col = c.color;
        glClearColor(static_cast<float>((col >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((col >> 8) & 0xFF) / 255.0f, static_cast<float>(col & 0xFF) / 255.0f,
                     static_cast<float>((col >> 24) & 0xFF) / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (c.flags & CLEAR_ZBUFFER) {
        glClearDepth(static_cast<double>(c.depth));
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    // A clear ignores the depth write switch, as Direct3D's does.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    if (bits) glClear(bits);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(states.depth_write ? GL_TRUE : GL_FALSE);
}

void GlRenderer::State::draw_effect_quad(const DrawEffectQuad& e) {
    BlockVertex q[4];
    effect_quad_vertices(e, q);
    const BlockVertex tri[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    const GLint first = stream(tri, 6);
    if (first < 0) return;
    use(false, (e.color >> 24) == 0xFF);
    glBindVertexArray(stream_vao);
    glDrawArrays(GL_TRIANGLES, first, 6);
    ++draw_calls;
}

void GlRenderer::State::push_rect(DrawRect r) {
    // Nothing to see: source-alpha blending of alpha 0 leaves every pixel as it was (and the
    // 2D layer's depth is never read again before it is cleared).
    if (states.alpha_blend && states.src_blend == BLEND_SRC_ALPHA &&
        states.dest_blend == BLEND_INV_SRC_ALPHA && (r.color >> 24) == 0)
        return;
    if (area == AREA_WORLD && world_view.w != view.w && r.x1 <= 0 && r.x2 >= LOGICAL_WIDTH) {
        // Across the whole layout: a fill (a fade, the night, the brightness, the opening's
        // bands) spans the wide picture too; a picture over the whole screen (the scope) keeps
        // its shape with black beside it.
        if (r.kind == RECT_FILL) {
            r.x1 = world_left();
            r.x2 = world_right();
        } else if (r.kind == RECT_PICTURE && r.y1 <= 0 && r.y2 >= LOGICAL_HEIGHT) {
            fill_sides(r.color & 0xFF000000u);
        }
    }
    ScreenVertex q[4];
    rect_vertices(r, q);
    push_quad(q);
}

void GlRenderer::State::finish_frame(const DrawList& list, int drawable_w) {
    flush_batch();
    glBindVertexArray(0);
    const ViewRect& v = world_view;
    gamma.apply(v.x, drawable_h - v.y - v.h, v.w, v.h, list.gamma_exponent);

    // The bars: everything outside the picture is black.
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    const int bars[4][4] = {{0, 0, v.x, drawable_h},
                            {v.x + v.w, 0, drawable_w - v.x - v.w, drawable_h},
                            {v.x, 0, v.w, drawable_h - v.y - v.h},
                            {v.x, drawable_h - v.y, v.w, v.y}};
    for (const auto& b : bars) {
        if (b[2] <= 0 || b[3] <= 0) continue;
        glScissor(b[0], b[1], b[2], b[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void GlRenderer::State::set_area(uint8_t a) {
    if (a > AREA_HUD_RIGHT) a = AREA_WORLD;
    if (a == area) return;
    area = a;
    const HudSide side = !display.anchor_hud || a == AREA_WORLD ? HUD_CENTRE
                         : a == AREA_HUD_LEFT                   ? HUD_LEFT
                                                                : HUD_RIGHT;
    area_view = hud_rect(view, world_view, side);
    // The 2D layer always draws through the world rectangle's viewport, its layout placed at the
    // area's rectangle inside it.
    const ViewRect& w = world_view;
    const ViewRect& av = area_view;
    screen_map[0] = static_cast<float>(static_cast<double>(w.x - av.x) * LOGICAL_WIDTH / av.w);
    screen_map[1] = static_cast<float>(static_cast<double>(w.y - av.y) * LOGICAL_HEIGHT / av.h);
    screen_map[2] = static_cast<float>(static_cast<double>(w.w) * (LOGICAL_WIDTH / 2) / av.w);
    screen_map[3] = static_cast<float>(static_cast<double>(w.h) * (LOGICAL_HEIGHT / 2) / av.h);
    ++screen_version;
    // A 3D draw in a HUD area takes the area's rectangle.
    viewport = -1;
}

void GlRenderer::State::set_viewport(bool screen) {
    const int want = screen || area == AREA_WORLD ? 0 : 1;
    if (want == viewport) return;
    const ViewRect& r = want == 0 ? world_view : area_view;
    glViewport(r.x, drawable_h - r.y - r.h, r.w, r.h);
    viewport = want;
}

float GlRenderer::State::world_left() const {
    return screen_map[0];
}

float GlRenderer::State::world_right() const {
    return screen_map[0] + 2.0f * screen_map[2];
}

void GlRenderer::State::fill_sides(uint32_t alpha) {
    flush_batch();
    bind_slot(TEXTURE_NONE);
    const uint32_t black = alpha & 0xFF000000u;
    const DrawRect sides[2] = {
        {world_left(), 0, 0, LOGICAL_HEIGHT, 0, 0, 0, 0, black, RECT_FILL, 0},
        {LOGICAL_WIDTH, 0, world_right(), LOGICAL_HEIGHT, 0, 0, 0, 0, black, RECT_FILL, 0}};
    for (const DrawRect& r : sides) {
        ScreenVertex q[4];
        rect_vertices(r, q);
        push_quad(q);
    }
    flush_batch();
    bind_slot(current_slot);
}

void GlRenderer::State::draw_map_slot(const DrawMapSlot& m) {
    if (m.slot < 0 || m.slot >= BLOCK_TEXTURE_COUNT || m.vertices == nullptr || m.vertex_count <= 0) return;
    MapSlotGpu& gpu = map_slots[m.slot];
    if (!gpu.uploaded || gpu.generation != m.generation || gpu.count != m.vertex_count) {
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(static_cast<size_t>(m.vertex_count) * sizeof(BlockVertex)),
                     m.vertices, GL_STATIC_DRAW);
        gpu.uploaded = true;
        gpu.generation = m.generation;
        gpu.count = m.vertex_count;
        gpu.opaque = true;
        for (int i = 0; i < m.vertex_count; ++i)
            if ((m.vertices[i].color >> 24) != 0xFF) gpu.opaque = false;
    }
    use(false, gpu.opaque);
    glBindVertexArray(gpu.vao);
    glDrawArrays(GL_TRIANGLES, 0, gpu.count);
    ++draw_calls;
}

}  // namespace korvane
