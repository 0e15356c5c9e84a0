// The sky-last order: the same picture as the list's own order with fewer shaded pixels. The list
// draws the sky over the whole picture first and clears the depth it left, so the world then
// covers most of what was shaded. Here the sky's draws wait until the opaque head of the world's
// span is drawn, which marks the stencil buffer where any of it passed the depth test, and then go
// in where nothing is marked: exactly the pixels the world did not cover, with the colours the sky
// gave them before. (The depth buffer alone could not tell them: a face at the far plane stores
// the depth of the clear.) Whatever blends (glass, smoke) and everything after it follows in the
// list's order, over the same colours and depths as in the list's order.
//
// The opaque head keeps its own order: drawn front to back, faces that meet at exactly the same
// depth (a window set into its wall, a hand round a grip) would take the other face's colour.
#include <algorithm>

#include "game/render/draw_list.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_state.h"

namespace korvane {

namespace {

// Commands that only set what later draws use, and leave depth and colour alone.
bool sets_state_only(uint8_t op) {
    return op == DRAW_SET_FOG_ENABLE || op == DRAW_SET_WORLD || op == DRAW_SET_TEXTURE ||
           op == DRAW_SET_VERTEX_FORMAT;
}

// The sky's commands (its draws, their state, the depth clear after them) and those between it
// and the world only set state: what the sky-last order moves past each other. Else the list is
// drawn in its own order.
bool sky_can_wait(const DrawList& list, int count) {
    const DrawScene& sc = list.scene;
    if (sc.sky_begin < 0 || sc.sky_end < sc.sky_begin || sc.world_begin < sc.sky_end ||
        sc.world_end < sc.world_begin || sc.world_end > count)
        return false;
    int draws = 0;
    for (int i = sc.sky_begin; i < sc.sky_end; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.op == DRAW_MESH) {
            if (++draws > GlRenderer::State::SKY_DRAWS) return false;
        } else if (!sets_state_only(c.op) && !(c.op == DRAW_CLEAR && c.clear.flags == CLEAR_ZBUFFER)) {
            return false;
        }
    }
    for (int i = sc.sky_end; i < sc.world_begin; ++i)
        if (!sets_state_only(list.commands[i].op)) return false;
    return true;
}

}  // namespace

bool GlRenderer::State::execute_sky_last(const DrawList& list) {
    const int count = std::min(list.count, DRAW_LIST_CAPACITY);
    if (!has_stencil || !sky_can_wait(list, count)) return false;
    const DrawScene& sc = list.scene;
    sky_draw_count = 0;
    stencil_clears = true;
    for (int i = 0; i < count; ++i) {
        const DrawCommand& c = list.commands[i];
        if (i >= sc.sky_begin && i < sc.sky_end && c.op == DRAW_MESH) {
            // Its state and its clear go on in their place; the draw waits.
            sky_draws[static_cast<size_t>(sky_draw_count++)] = {world, c.mesh.mesh, current_slot, fog_on};
            continue;
        }
        if (sky_draw_count > 0 && i >= sc.world_begin) {
            if (i >= sc.world_end || !stays_before_sky(c)) {
                draw_sky_behind();
            } else if (!marking) {
                start_marking();
            }
        }
        execute(list, c);
    }
    draw_sky_behind();
    return true;
}

bool GlRenderer::State::stays_before_sky(const DrawCommand& c) {
    if (sets_state_only(c.op)) return true;
    // Without the depth test and its writes the sky could not find the pixels left to it.
    if (!states.depth_test || !states.depth_write) return false;
    switch (c.op) {
        case DRAW_MESH:
            return !blends(current_slot, true);  // meshes are drawn in opaque white
        case DRAW_MAP_SLOT: {
            const MapSlotGpu* gpu = upload_map_slot(c.map);
            return gpu == nullptr || !blends(current_slot, gpu->opaque);
        }
        case DRAW_EFFECT_QUAD:
            return !blends(current_slot, (c.effect.color >> 24) == 0xFF);
        default:
            return false;
    }
}

void GlRenderer::State::start_marking() {
    if (!stencil_clean) {
        glDisable(GL_SCISSOR_TEST);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    marking = true;
    stencil_clean = false;
}

void GlRenderer::State::draw_sky_behind() {
    if (sky_draw_count == 0) return;
    flush_batch();
    if (!marking) start_marking();  // a stencil with nothing marked
    const DrawMatrix saved_world = world;
    const int saved_slot = current_slot;
    const bool saved_fog = fog_on;
    // Where nothing is marked; its clip coordinates, and so its pixels and colours, are the list
    // order's. It is tested at the far plane, and writes no depth, as the clear after it in the
    // list's order leaves none: what the world did not cover holds the clear's depth still.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDepthRange(1.0, 1.0);
    for (int k = 0; k < sky_draw_count; ++k) {
        const SkyDraw& d = sky_draws[static_cast<size_t>(k)];
        world = d.world;
        current_slot = d.slot;
        bind_slot(current_slot);
        fog_on = d.fog;
        draw_mesh(d.mesh);
    }
    glDepthRange(0.0, 1.0);
    glDisable(GL_STENCIL_TEST);
    marking = false;
    apply_states();
    world = saved_world;
    current_slot = saved_slot;
    bind_slot(current_slot);
    fog_on = saved_fog;
    sky_draw_count = 0;
}

}  // namespace korvane
