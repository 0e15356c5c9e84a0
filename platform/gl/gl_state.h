// The renderer's inner state (private to platform/gl). Its functions live by concern: set-up and
// resources in gl_renderer.cpp, meshes in gl_mesh.cpp, the list's execution in gl_execute.cpp
// (with the sky moved behind the world in gl_sky_last.cpp), the 2D layer in gl_layer_2d.cpp, font
// text in gl_text.cpp, the passes after the list in gl_post.cpp; the GLSL sources in
// gl_shaders.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/map/map_state.h"
#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "platform/gl/font_text.h"
#include "platform/gl/gamma_pass.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_renderer.h"

namespace korvane {

// Binds the vertex attributes of BlockVertex to the bound array buffer (in the bound VAO).
void setup_block_vertex_layout();

struct GlRenderer::TextCacheEntry {
    GLuint texture = 0;
    int font = -1;
    std::string text;  // the list's bytes, before conversion
    int width = 0, height = 0;
    uint64_t last_used = 0;
};

struct GlRenderer::State {
    // Brightness as gamma over the finished picture.
    GammaPass gamma;
    // Passed by the rasteriser when it has finished the last frame drawn (0: none waited for).
    GLsync drawn = nullptr;
    struct TextureGpu {
        GLuint id = 0;
        bool linear = true;
        bool opaque = false;     // every texel's alpha is 255
        bool mipmapped = false;  // more than one level
    };
    // The six programs: bit 0 screen vertices, bit 1 textured, bit 2 fogged (never with screen).
    static constexpr int PROGRAM_SCREEN = 1;
    static constexpr int PROGRAM_TEXTURED = 2;
    static constexpr int PROGRAM_FOG = 4;
    static constexpr int PROGRAM_COUNT = 8;
    struct Program {
        GLuint id = 0;
        GLint u_world_view = -1, u_projection = -1, u_fog_range = -1, u_fog_color = -1, u_screen = -1;
        uint32_t screen_version = 0;  // the 2D mapping its u_screen holds
        uint32_t fog_version = 0;     // the fog its uniforms hold
    };
    // bound_slot while a font text's picture is bound.
    static constexpr int TEXT_TEXTURE = 1000;
    struct SubsetGpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei index_count = 0;
    };
    struct MapSlotGpu {
        GLuint vao = 0, vbo = 0;
        bool uploaded = false;
        uint32_t generation = 0;
        GLsizei count = 0;
        bool opaque = true;  // every vertex's alpha is 255
    };

    GLuint program = 0;
    std::array<Program, PROGRAM_COUNT> programs{};
    int current_program = -1;
    bool fog_on = false;
    DrawFog fog{0xFF000000, 5.0f, 70.0f};
    uint32_t fog_version = 1;
    bool blending = false;  // GL_BLEND as last set
    GLuint white_texture = 0;
    GLuint sampler_linear = 0, sampler_point = 0, sampler_text = 0;
    // For textures of one level: the same filters without the level selection, which a
    // software rasteriser would otherwise work out for every pixel to the same result.
    GLuint sampler_linear_flat = 0, sampler_point_flat = 0;
    // Vertices made on the CPU (effects, the 2D layer, text) go through one buffer that runs on
    // from frame to frame and is orphaned only when full.
    static constexpr size_t STREAM_BYTES = size_t{4} << 20;
    GLuint stream_vao = 0, stream_vbo = 0;
    size_t stream_offset = 0;

    std::array<TextureGpu, TEXTURE_SLOT_COUNT> textures{};
    std::array<std::vector<SubsetGpu>, MESH_COUNT> meshes{};
    std::array<size_t, MESH_COUNT> mesh_triangles{};  // what each mesh draws, for the pack's budget
    std::array<MapSlotGpu, BLOCK_TEXTURE_COUNT> map_slots{};
    // The sky's draws, put off in the sky-last order until the opaque world is drawn: each with
    // the world matrix, texture and fog it was listed under.
    struct SkyDraw {
        DrawMatrix world;
        int32_t mesh;
        int32_t slot;
        bool fog;
    };
    static constexpr int SKY_DRAWS = 4;
    std::array<SkyDraw, SKY_DRAWS> sky_draws{};
    int sky_draw_count = 0;
    // The sky-last order marks in the stencil buffer where the world stands; it needs one.
    bool has_stencil = false;     // the frame's framebuffer has stencil bits
    bool stencil_clears = false;  // this frame's depth clears zero the stencil too
    bool stencil_clean = false;   // nothing is marked since the last of those
    bool marking = false;         // the world's opaque draws mark the stencil

    std::string font_file;
    std::array<FontFace, FONT_COUNT> fonts;
    std::array<int, FONT_COUNT> font_heights{};
    float font_scale = 0;
    std::array<TextCacheEntry, 48> text_cache{};

    // Device state the list has set.
    DrawStates states{};
    DrawMatrix world{}, view_matrix{}, projection{};
    int current_slot = TEXTURE_NONE;
    int bound_slot = -2;  // what is bound to unit 0: a slot, -1 white, -2 unknown, TEXT_TEXTURE
    bool stage_linear = true;
    bool bound_linear = true;
    // The 2D layer at a whole scale of 2 or more samples its pictures by the nearest texel, so a
    // texel is a sharp block of whole pixels as in the 640 x 480 picture enlarged; at 1 that is
    // what filtering gives already, between whole scales filtering keeps the texels even.
    bool sharp_screen = false;     // this frame's layout scale is whole and 2 or more
    bool sampling_screen = false;  // the last draw was of the 2D layer

    DisplayOptions display;
    ViewRect view;        // the centred 4:3 rectangle
    ViewRect world_view;  // where the 3D scene goes: view, or the whole of a wide drawable
    ViewRect area_view;   // the 4:3 rectangle of the current area (moved with an anchored HUD)
    bool clipped = false;
    ViewRect clip_view;  // the clip in drawable pixels, while clipped
    uint8_t area = AREA_WORLD;
    int viewport = -1;                       // which rectangle glViewport holds: 0 world, 1 area, -1 unknown
    float screen_map[4] = {0, 0, 320, 240};  // u_screen: layout x, y at the viewport's corner, half sizes
    uint32_t screen_version = 1;
    int drawable_h = 480;
    uint64_t frame_number = 0;
    int draw_calls = 0;
    std::vector<BlockVertex> batch;  // 2D triangles waiting to be drawn with the current texture
    bool batch_opaque = true;        // ... all of them with alpha 255

    // The steps of a frame: the frame's own set-up, one command, then brightness and the bars.
    void begin_frame(const DrawList& list, int drawable_w, int drawable_h_now);
    void execute(const DrawList& list, const DrawCommand& c);
    void finish_frame(const DrawList& list, int drawable_w);
    void clear(const DrawClear& c);
    void draw_effect_quad(const DrawEffectQuad& e);
    void push_rect(DrawRect r);

    void bind_slot(int slot);
    void set_area(uint8_t a);
    void set_viewport(bool screen);
    // The list's clip (DRAW_SET_CLIP) in the current area, and the scissor that holds it: the
    // picture's rectangle, cut to the clip while one is on.
    void set_clip(const DrawClip& c);
    void apply_scissor();
    // The layout's x range that the world rectangle spans (0..640 on a 4:3 picture).
    float world_left() const;
    float world_right() const;
    void fill_sides(uint32_t alpha);
    void apply_states();
    // Picks the program for a draw of screen or world vertices and sets its uniforms and the
    // blending; `opaque_vertices` says every vertex's alpha is 255.
    void use(bool screen, bool opaque_vertices);
    bool texture_bound() const;
    bool texture_opaque() const;
    GLint stream(const BlockVertex* v, size_t count);
    void flush_batch();
    void push_quad(const ScreenVertex q[4]);
    void push_line(const DrawLine& l);
    void push_thin_quad(const DrawLine& l);
    void reopen_fonts_for_scale(float scale);
    const TextCacheEntry* text_picture(int font, const char* text, int length);
    void draw_font_text(const DrawList& list, const DrawFontText& t);
    void draw_map_slot(const DrawMapSlot& m);
    // Uploads a slot's vertices when the list's differ from the GPU's; null for a slot that
    // draws nothing.
    MapSlotGpu* upload_map_slot(const DrawMapSlot& m);
    void draw_mesh(int id);
    // Whether a draw with this texture and vertices blends with what is under it.
    bool blends(int slot, bool opaque_vertices) const;
    bool standard_blend() const;

    // The sky-last order (gl_sky_last.cpp): the whole list with the sky's draws moved behind the
    // opaque head of the world, or false (nothing drawn) when the list's marks do not allow it.
    bool execute_sky_last(const DrawList& list);
    // Whether a command of the world's span can go before the sky: it only sets state, or it
    // draws opaque with the depth test and writes.
    bool stays_before_sky(const DrawCommand& c);
    void draw_sky_behind();
    void start_marking();
};

}  // namespace korvane
