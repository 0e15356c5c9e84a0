// After the list: brightness over the finished picture, the bars beside it, and the wait for the
// rasteriser to finish it.
#include "game/render/draw_list.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_state.h"

namespace korvane {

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

}  // namespace korvane
