// The draw list: one frame's Direct3D-style call stream, recorded by build_frame into a fixed
// capacity and executed by the renderer.
//
// Executing a list: begin the scene, bind initial_texture, then run the commands in order as a
// Direct3D 8 device would, then end the scene and present. Every piece of device state a command
// sets (texture, world, view, projection, vertex format, render states, fog) stays in force until
// a later command changes it; in particular the texture of stage 0 carries over between commands
// and from one frame to the next, which is why the list starts with the texture the previous
// frame left bound.
//
// The list never allocates: commands and font text go into fixed arrays, and whatever does not
// fit is dropped and counted (dropped_commands, dropped_text).
#pragma once

#include <cstdint>
#include <cstring>

#include "game/map/map_state.h"
#include "game/math/matrix.h"

namespace korvane {

constexpr int DRAW_LIST_CAPACITY = 4096;
constexpr int DRAW_TEXT_CAPACITY = 8192;

// "No texture" for set_texture and initial_texture; any slot outside 0..52 also means none.
constexpr int TEXTURE_NONE = -1;

// A 4 x 4 matrix in Direct3D's layout and convention: row-major (_11, _12, _13, _14, _21, ...),
// row vectors (a point p is transformed as p * M), left-handed; m[12], m[13], m[14] hold the
// translation.
struct DrawMatrix {
    float m[16];
};

// The game's matrices are laid out the same way.
inline DrawMatrix to_draw(const Matrix& m) {
    DrawMatrix d;
    std::memcpy(d.m, m.m, sizeof(d.m));
    return d;
}

enum DrawOp : uint8_t {
    DRAW_CLEAR,              // clear
    DRAW_SET_STATES,         // states
    DRAW_SET_FOG_ENABLE,     // enable
    DRAW_SET_FOG,            // fog
    DRAW_SET_PROJECTION,     // matrix
    DRAW_SET_VIEW,           // matrix
    DRAW_SET_WORLD,          // matrix
    DRAW_SET_TEXTURE,        // texture
    DRAW_SET_VERTEX_FORMAT,  // format
    DRAW_MESH,               // mesh
    DRAW_MAP_SLOT,           // map
    DRAW_EFFECT_QUAD,        // effect
    DRAW_RECT,               // rect
    DRAW_LINE,               // line
    DRAW_FONT_TEXT,          // text
    DRAW_SET_AREA,           // area
    DRAW_SET_CLIP,           // clip
};

// Where the commands that follow land on a drawable wider than the 640 x 480 layout. A list
// begins in AREA_WORLD: 3D drawing fills the drawable (the same vertical field of view, more to
// the sides) and 2D drawing is laid out in the centred 4:3 rectangle. The HUD areas put 2D and
// 3D drawing alike in the 4:3 rectangle, which moves to the drawable's left or right edge when
// the player anchors the HUD there. On a 4:3 picture all three are the same.
enum DrawArea : uint8_t { AREA_WORLD = 0, AREA_HUD_LEFT = 1, AREA_HUD_RIGHT = 2 };

// Clear flags, as Direct3D's D3DCLEAR_TARGET and D3DCLEAR_ZBUFFER.
constexpr uint32_t CLEAR_TARGET = 1;
constexpr uint32_t CLEAR_ZBUFFER = 2;

struct DrawClear {
    uint32_t flags;  // CLEAR_TARGET and/or CLEAR_ZBUFFER
    uint32_t color;  // ARGB, used with CLEAR_TARGET
    float depth;     // used with CLEAR_ZBUFFER (1.0 = far)
};

// Culling as Direct3D's D3DCULL_NONE / D3DCULL_CW / D3DCULL_CCW: CCW culls triangles whose
// vertices appear counter-clockwise on screen (Direct3D's default, the back faces of its
// clockwise-wound front faces).
enum CullMode : uint8_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };

// Blend factors as Direct3D's D3DBLEND values used by the game.
enum BlendFactor : uint8_t { BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRC_ALPHA = 5, BLEND_INV_SRC_ALPHA = 6 };

// The fixed render and texture-stage states every frame sets. Everything else is at Direct3D's
// defaults: no alpha test, Gouraud shading, textures wrap, the depth buffer is 16 bits or more.
// The stage filters hold for whatever texture is bound: the filter a texture was loaded with
// (TextureParams) only shaped its mip levels, so the glyph sheet is sampled linearly too.
struct DrawStates {
    uint8_t depth_test;     // D3DRS_ZENABLE: test against the depth buffer (less-equal)
    uint8_t depth_write;    // D3DRS_ZWRITEENABLE
    uint8_t cull;           // CullMode
    uint8_t lighting;       // D3DRS_LIGHTING; always 0: colour = texture x vertex colour
    uint8_t alpha_blend;    // D3DRS_ALPHABLENDENABLE
    uint8_t src_blend;      // BlendFactor
    uint8_t dest_blend;     // BlendFactor
    uint8_t linear_filter;  // stage 0 mip, min and mag filters linear (else point)
    // Stage 0 colour and alpha: texture x diffuse (D3DTOP_MODULATE); an empty texture slot means
    // the diffuse alone.
};

// Linear vertex fog (D3DFOG_LINEAR in D3DRS_FOGVERTEXMODE, no range fog): the factor is
// (end - z) / (end - start) clamped to 0..1, z the vertex's depth in view space; it applies to
// VERTEX_3D vertices and meshes while DRAW_SET_FOG_ENABLE is on (the game turns it off before any
// 2D drawing).
struct DrawFog {
    uint32_t color;  // ARGB
    float start;     // world units
    float end;
};

// Vertex formats. VERTEX_3D: world-space vertices (x, y, z, diffuse, u, v) transformed by
// world x view x projection. VERTEX_2D: pre-transformed screen vertices (x, y in pixels of the
// 640 x 480 screen, origin top-left, z 0, rhw 1, diffuse, u, v): no transform, no fog.
// DRAW_MESH draws in the mesh's own format whatever is selected, and afterwards the device's
// current format is the mesh's; the game selects a format again before drawing its own vertices.
enum VertexFormat : uint8_t { VERTEX_3D = 0, VERTEX_2D = 1 };

// Draws every subset of mesh `mesh` (0..46) with the current world matrix and texture; the
// materials of the file are not used (vertex colour white). A mesh that did not load draws
// nothing.
struct DrawMeshCmd {
    int32_t mesh;
};

// Draws the faces of block texture slot `slot` (0..9) with the current world matrix (the game
// sets a scaling by 0.1: the vertices are in map units) and texture: a triangle list of
// vertex_count vertices, 6 per face. `vertices` points into the map state that produced the list
// (MapState::block_vertices); `generation` is MapState::map_generation, which changes at every
// map load, so a renderer that keeps the vertices on the GPU re-uploads when it differs.
struct DrawMapSlot {
    int32_t slot;
    int32_t first_vertex;  // index into MapState::block_vertices
    int32_t vertex_count;
    uint32_t generation;
    const BlockVertex* vertices;  // MapState::block_vertices + first_vertex
};

// A camera-facing effect square in the 3D format, half size `size`, with the current world matrix
// and texture, drawn as a triangle fan of effect_quad_vertices.
struct DrawEffectQuad {
    float size;
    uint32_t color;  // ARGB
};

// What produced a rectangle; the renderer draws all three alike (the texture is the current one:
// none for RECT_FILL, the glyph sheet or a picture otherwise).
enum RectKind : uint8_t { RECT_PICTURE = 0, RECT_FILL = 1, RECT_GLYPH = 2 };

// A 2D rectangle from (x1, y1) to (x2, y2) in 640 x 480 pixels with one vertex colour and texture
// coordinates (u1, v1) at the top-left corner and (u2, v2) at the bottom-right, drawn as a
// triangle fan of rect_vertices (top-right, bottom-right, bottom-left, top-left).
struct DrawRect {
    float x1, y1, x2, y2;
    float u1, v1, u2, v2;
    uint32_t color;  // ARGB
    uint8_t kind;    // RectKind
    uint8_t glyph;   // the character code of a RECT_GLYPH
};

// A one-pixel 2D line strip of two vertices, in 640 x 480 pixels, with the current texture
// (the game sets none first).
struct DrawLine {
    float x1, y1, x2, y2;
    uint32_t color;  // ARGB
};

// Text through font 0 (height 18) or 1 (height 40): left and top aligned at (x, y), clipped to
// (x, y)-(640, 480), breaking lines only at its line ends, no word wrapping. The text is
// `length` bytes (CP932, not terminated) at DrawList::text + offset. Font text does not use or
// change the texture of stage 0.
struct DrawFontText {
    float x, y;
    uint32_t color;  // ARGB
    int32_t font;
    int32_t offset;
    int32_t length;
};

// Draws that follow reach only the rectangle (x1, y1)-(x2, y2) of the current area's 640 x 480
// layout (and never beyond the picture), until a clip that is off. Clears are not clipped.
struct DrawClip {
    float x1, y1, x2, y2;
    uint8_t on;
};

struct DrawCommand {
    uint8_t op;  // DrawOp
    union {
        DrawClear clear;
        DrawStates states;
        uint8_t enable;  // DRAW_SET_FOG_ENABLE
        DrawFog fog;
        DrawMatrix matrix;  // DRAW_SET_PROJECTION, DRAW_SET_VIEW, DRAW_SET_WORLD
        int32_t texture;    // DRAW_SET_TEXTURE: slot 0..52 or TEXTURE_NONE
        uint8_t format;     // DRAW_SET_VERTEX_FORMAT: VertexFormat
        DrawMeshCmd mesh;
        DrawMapSlot map;
        DrawEffectQuad effect;
        DrawRect rect;
        DrawLine line;
        DrawFontText text;
        uint8_t area;  // DRAW_SET_AREA: DrawArea
        DrawClip clip;
    };
};

// The 28-byte pre-transformed vertex of the 2D format.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// The vertices of a DRAW_RECT in fan order: top-right, bottom-right, bottom-left, top-left.
inline void rect_vertices(const DrawRect& r, ScreenVertex out[4]) {
    out[0] = {r.x2, r.y1, 0.0f, 1.0f, r.color, r.u2, r.v1};
    out[1] = {r.x2, r.y2, 0.0f, 1.0f, r.color, r.u2, r.v2};
    out[2] = {r.x1, r.y2, 0.0f, 1.0f, r.color, r.u1, r.v2};
    out[3] = {r.x1, r.y1, 0.0f, 1.0f, r.color, r.u1, r.v1};
}

// The vertices of a DRAW_EFFECT_QUAD in fan order, in the 3D format (before the world matrix).
inline void effect_quad_vertices(const DrawEffectQuad& e, BlockVertex out[4]) {
    const float s = e.size;
    out[0] = {s, s, 0.0f, e.color, 1.0f, 0.0f};
    out[1] = {s, -s, 0.0f, e.color, 1.0f, 1.0f};
    out[2] = {-s, -s, 0.0f, e.color, 0.0f, 1.0f};
    out[3] = {-s, s, 0.0f, e.color, 0.0f, 0.0f};
}

// Where the 3D world's parts lie in the list, as command indices [begin, end); -1 where the frame
// has none. A renderer may use them to draw the world in an order of its own that gives the same
// picture: the sky after the opaque world where nothing else stands, the opaque world front to
// back. The sky's commands leave the depth buffer as they found it (cleared); the world's draw
// with the depth test and writes of the frame's states. Executed in list order, the marks change
// nothing.
struct DrawScene {
    int sky_begin = -1, sky_end = -1;
    int world_begin = -1, world_end = -1;
};

struct DrawList {
    DrawCommand commands[DRAW_LIST_CAPACITY];
    int count = 0;
    char text[DRAW_TEXT_CAPACITY];
    int text_used = 0;
    int dropped_commands = 0;
    int dropped_text = 0;
    // Texture of stage 0 when the list begins: what the previous list left bound.
    int initial_texture = TEXTURE_NONE;
    // Texture of stage 0 after the commands recorded so far (what a device would have bound).
    int texture = TEXTURE_NONE;
    // Brightness as gamma: after the commands, every colour channel c (0..1) of the picture
    // becomes c^gamma_exponent. 1 leaves the picture as drawn.
    float gamma_exponent = 1.0f;
    DrawScene scene;

    // Starts a new frame; the texture state carries over from the previous one.
    void begin() {
        count = 0;
        text_used = 0;
        dropped_commands = 0;
        dropped_text = 0;
        initial_texture = texture;
        gamma_exponent = 1.0f;
        scene = {};
    }

    void begin_sky() { scene.sky_begin = count; }
    void end_sky() { scene.sky_end = count; }
    void begin_world() { scene.world_begin = count; }
    void end_world() { scene.world_end = count; }

    void clear(uint32_t flags, uint32_t color, float depth) {
        if (DrawCommand* c = push(DRAW_CLEAR)) c->clear = {flags, color, depth};
    }
    void set_states(const DrawStates& s) {
        if (DrawCommand* c = push(DRAW_SET_STATES)) c->states = s;
    }
    void set_fog_enable(bool on) {
        if (DrawCommand* c = push(DRAW_SET_FOG_ENABLE)) c->enable = on ? 1 : 0;
    }
    void set_fog(uint32_t color, float start, float end) {
        if (DrawCommand* c = push(DRAW_SET_FOG)) c->fog = {color, start, end};
    }
    void set_projection(const DrawMatrix& m) { set_matrix(DRAW_SET_PROJECTION, m); }
    void set_view(const DrawMatrix& m) { set_matrix(DRAW_SET_VIEW, m); }
    void set_world(const DrawMatrix& m) { set_matrix(DRAW_SET_WORLD, m); }
    void set_clip(float x1, float y1, float x2, float y2) { write_clip(x1, y1, x2, y2, 1); }
    void clear_clip() { write_clip(0, 0, 0, 0, 0); }
    void set_texture(int slot) {
        if (DrawCommand* c = push(DRAW_SET_TEXTURE)) {
            c->texture = slot;
            texture = slot;
        }
    }
    void set_vertex_format(VertexFormat f) {
        if (DrawCommand* c = push(DRAW_SET_VERTEX_FORMAT)) c->format = f;
    }
    void draw_mesh(int mesh) {
        if (DrawCommand* c = push(DRAW_MESH)) c->mesh = {mesh};
    }
    void draw_map_slot(int slot, const MapState& map, int first_vertex, int vertex_count) {
        if (DrawCommand* c = push(DRAW_MAP_SLOT))
            c->map = {slot, first_vertex, vertex_count, map.map_generation,
                      map.block_vertices + first_vertex};
    }
    void draw_effect_quad(float size, uint32_t color) {
        if (DrawCommand* c = push(DRAW_EFFECT_QUAD)) c->effect = {size, color};
    }
    void set_area(DrawArea a) {
        if (DrawCommand* c = push(DRAW_SET_AREA)) c->area = a;
    }
    // DrawRect's size with its fields as they are: a new field changes it, and must be copied
    // below too, or the list carries the zero of the cleared slot instead of the caller's value.
    static_assert(sizeof(DrawRect) == 40, "DrawRect changed: copy its new field in draw_rect");
    void draw_rect(const DrawRect& r) {
        // Field by field: copying the record whole would bring the caller's padding bytes along.
        if (DrawCommand* c = push(DRAW_RECT)) {
            c->rect.x1 = r.x1;
            c->rect.y1 = r.y1;
            c->rect.x2 = r.x2;
            c->rect.y2 = r.y2;
            c->rect.u1 = r.u1;
            c->rect.v1 = r.v1;
            c->rect.u2 = r.u2;
            c->rect.v2 = r.v2;
            c->rect.color = r.color;
            c->rect.kind = r.kind;
            c->rect.glyph = r.glyph;
        }
    }
    void draw_line(float x1, float y1, float x2, float y2, uint32_t color) {
        if (DrawCommand* c = push(DRAW_LINE)) c->line = {x1, y1, x2, y2, color};
    }
    // Copies the zero-terminated text into the list; a text that does not fit drops the command.
    void draw_font_text(const char* s, float x, float y, uint32_t color, int font) {
        const size_t n = std::strlen(s);
        if (n > static_cast<size_t>(DRAW_TEXT_CAPACITY - text_used)) {
            dropped_text++;
            dropped_commands++;
            return;
        }
        if (DrawCommand* c = push(DRAW_FONT_TEXT)) {
            std::memcpy(text + text_used, s, n);
            c->text = {x, y, color, font, text_used, static_cast<int32_t>(n)};
            text_used += static_cast<int>(n);
        }
    }

   private:
    DrawCommand* push(DrawOp op) {
        if (count >= DRAW_LIST_CAPACITY) {
            dropped_commands++;
            return nullptr;
        }
        DrawCommand* c = &commands[count++];
        // Cleared whole, so the bytes a short command leaves of the union are zero rather than
        // what the slot held before: two lists of the same frame are then equal byte for byte.
        *c = DrawCommand{};
        c->op = op;
        return c;
    }
    // As draw_rect's: a new field of DrawClip changes its size, and must be written here too.
    static_assert(sizeof(DrawClip) == 20, "DrawClip changed: write its new field in write_clip");
    void write_clip(float x1, float y1, float x2, float y2, uint8_t on) {
        if (DrawCommand* c = push(DRAW_SET_CLIP)) {
            c->clip.x1 = x1;
            c->clip.y1 = y1;
            c->clip.x2 = x2;
            c->clip.y2 = y2;
            c->clip.on = on;
        }
    }
    void set_matrix(DrawOp op, const DrawMatrix& m) {
        if (DrawCommand* c = push(op)) c->matrix = m;
    }
};

}  // namespace korvane
