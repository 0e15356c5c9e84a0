// The 2D layer: rectangles and lines in the 640 x 480 layout, gathered into one batch of
// triangles until a command of another kind comes, and fills stretched over a wide picture.
#include <cmath>
#include <utility>

#include "game/render/draw_list.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_state.h"

namespace korvane {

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

}  // namespace korvane
