// Executing a draw list: the frame's set-up, each command in order as a Direct3D 8 device would
// run it, the device states it sets, and the programs and blending a draw needs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_state.h"

namespace korvane {

namespace {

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

}  // namespace

// A frame: set up, every command of the list (in its order, or with the sky moved behind the
// world, to the same picture), then brightness and the bars.
void GlRenderer::draw(const DrawList& list, int drawable_w, int drawable_h) {
    State& s = *s_;
    if (s.programs[0].id == 0) return;
    s.begin_frame(list, drawable_w, drawable_h);
    if (s.display.classic_order || !s.execute_sky_last(list)) {
        const int count = std::min(list.count, DRAW_LIST_CAPACITY);
        for (int i = 0; i < count; ++i) s.execute(list, list.commands[i]);
    }
    s.finish_frame(list, drawable_w);
    if (s.drawn != nullptr) glDeleteSync(s.drawn);
    // A page cannot wait for its picture: the browser shows it once the frame's callback returns.
    if (!GL_IS_ES) s.drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlRenderer::State::begin_frame(const DrawList& list, int drawable_w, int drawable_h_now) {
    ++frame_number;
    // Whether the framebuffer drawn into has a stencil buffer (the window's, or the caller's own).
    GLint framebuffer = 0, type = GL_NONE, stencil_bits = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    const GLenum stencil = framebuffer == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, stencil, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, stencil,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil_bits);
    has_stencil = stencil_bits > 0;
    stencil_clears = false;
    stencil_clean = false;
    marking = false;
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
    // The bars: everything outside the picture is black (the picture clears itself).
    // Only the list's clears reach outside the picture; they clear the whole drawable, which
    // a software rasteriser does far faster than a part of it, and the bars are blackened at the
    // end.
    set_viewport(true);
    clipped = false;
    apply_scissor();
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
        case DRAW_SET_CLIP:
            set_clip(c.clip);
            break;
        default:
            break;
    }
}

void GlRenderer::State::set_clip(const DrawClip& c) {
    clipped = c.on != 0;
    if (clipped) {
        const ViewRect& a = area_view;
        auto px = [](int origin, int size, float at, int logical) {
            return origin + static_cast<int>(std::lround(static_cast<double>(at) * size / logical));
        };
        const int x1 = px(a.x, a.w, c.x1, LOGICAL_WIDTH), x2 = px(a.x, a.w, c.x2, LOGICAL_WIDTH);
        const int y1 = px(a.y, a.h, c.y1, LOGICAL_HEIGHT), y2 = px(a.y, a.h, c.y2, LOGICAL_HEIGHT);
        clip_view.x = x1;
        clip_view.y = y1;
        clip_view.w = std::max(0, x2 - x1);
        clip_view.h = std::max(0, y2 - y1);
    }
    apply_scissor();
}

void GlRenderer::State::apply_scissor() {
    const ViewRect& v = world_view;
    int x1 = v.x, y1 = v.y, x2 = v.x + v.w, y2 = v.y + v.h;
    if (clipped) {
        x1 = std::max(x1, clip_view.x);
        y1 = std::max(y1, clip_view.y);
        x2 = std::min(x2, clip_view.x + clip_view.w);
        y2 = std::min(y2, clip_view.y + clip_view.h);
    }
    glScissor(x1, drawable_h - std::max(y1, y2), std::max(0, x2 - x1), std::max(0, y2 - y1));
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
        if (stencil_clears) {
            // With the depth it costs nothing more: the two are stored together.
            glClearStencil(0);
            bits |= GL_STENCIL_BUFFER_BIT;
            stencil_clean = true;
        }
    }
    // A clear ignores the depth write switch, as Direct3D's does.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    if (bits) glClear(bits);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(states.depth_write ? GL_TRUE : GL_FALSE);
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

// Source-alpha blending of a fully opaque source is the source itself: such draws skip the
// blending, and the picture is the same to the bit.
bool GlRenderer::State::standard_blend() const {
    return states.src_blend == BLEND_SRC_ALPHA && states.dest_blend == BLEND_INV_SRC_ALPHA;
}

bool GlRenderer::State::blends(int slot, bool opaque_vertices) const {
    const bool valid = slot >= 0 && slot < TEXTURE_SLOT_COUNT && textures[slot].id != 0;
    const bool opaque_texture = !valid || textures[slot].opaque;  // an empty slot is white
    return states.alpha_blend && !(standard_blend() && opaque_vertices && opaque_texture);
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
    const bool blend = states.alpha_blend && !(standard_blend() && opaque_vertices && texture_opaque());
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
    if (GL_IS_ES) {
        // WebGL maps no buffer: a mapping would be a copy made in the page and uploaded anyway.
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(stream_offset), static_cast<GLsizeiptr>(bytes),
                        v);
        const GLint first = static_cast<GLint>(stream_offset / sizeof(BlockVertex));
        stream_offset += bytes;
        return first;
    }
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

GlRenderer::State::MapSlotGpu* GlRenderer::State::upload_map_slot(const DrawMapSlot& m) {
    if (m.slot < 0 || m.slot >= BLOCK_TEXTURE_COUNT || m.vertices == nullptr || m.vertex_count <= 0)
        return nullptr;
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
    return &gpu;
}

void GlRenderer::State::draw_map_slot(const DrawMapSlot& m) {
    MapSlotGpu* gpu = upload_map_slot(m);
    if (gpu == nullptr) return;
    use(false, gpu->opaque);
    glBindVertexArray(gpu->vao);
    glDrawArrays(GL_TRIANGLES, 0, gpu->count);
    ++draw_calls;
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

}  // namespace korvane
