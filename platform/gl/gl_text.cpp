// Font text: the two fonts opened at the picture's scale, each text rendered once into a picture
// of its own (kept in a small cache while it is drawn), drawn clipped to its corner.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "platform/gl/font_text.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_state.h"

namespace korvane {

// The height is kept in layout units, and the pixel size is worked out from it in
// reopen_fonts_for_scale.
bool GlRenderer::create_font(int index, int height) {
    State& s = *s_;
    if (index < 0 || index >= FONT_COUNT) return false;
    s.font_heights[index] = height;
    // No real scale is 0, so the next reopen_fonts_for_scale sees a change: it drops every cached
    // picture, including those under this index, and reopens every font that has a height.
    s.font_scale = 0;  // opened at the view's scale when first drawn
    s.fonts[index].close();
    // Whether a face exists at all is known now; the size follows the window.
    return !s.font_file.empty() && s.fonts[index].open(s.font_file, height);
}

void GlRenderer::release_font(int index) {
    State& s = *s_;
    if (index < 0 || index >= FONT_COUNT) return;
    s.fonts[index].close();
    // A height of 0 makes reopen_fonts_for_scale pass this font over. Its pictures go too, as the
    // cache knows a font only by its index and would serve them to the next font created there.
    s.font_heights[index] = 0;
    for (TextCacheEntry& e : s.text_cache) {
        if (e.font == index && e.texture != 0) {
            glDeleteTextures(1, &e.texture);
            e = {};
        }
    }
}

void GlRenderer::State::reopen_fonts_for_scale(float scale) {
    if (scale == font_scale) return;
    font_scale = scale;
    // The pictures were rendered at the old pixel size, so none can be reused.
    for (TextCacheEntry& e : text_cache) {
        if (e.texture != 0) glDeleteTextures(1, &e.texture);
        e = {};
    }
    for (int i = 0; i < FONT_COUNT; ++i) {
        if (font_heights[i] <= 0) continue;
        // A height of 16 at scale 1.5 opens at 24 pixels. The lower bound matters for tiny scales:
        // 10 at 0.04 would round to 0.
        const int px =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(font_heights[i]) * scale)));
        fonts[i].open(font_file, px);
    }
}

// Finds or renders the picture of one text. The key is the font and the raw bytes; the colour is
// left out because the vertices carry it. The pointer returned points into text_cache, so it holds
// only until that entry is reused or cleared.
const GlRenderer::TextCacheEntry* GlRenderer::State::text_picture(int font, const char* text, int length) {
    const uint64_t frame = frame_number;
    for (TextCacheEntry& e : text_cache) {
        if (e.texture != 0 && e.font == font && e.text.size() == static_cast<size_t>(length) &&
            std::memcmp(e.text.data(), text, static_cast<size_t>(length)) == 0) {
            e.last_used = frame;
            return &e;
        }
    }
    // An empty entry is taken first, else the one drawn longest ago: with last_used 7, 3 and 5,
    // the entry at 3 is replaced.
    TextCacheEntry* slot = &text_cache[0];
    for (TextCacheEntry& e : text_cache) {
        if (e.texture == 0) {
            slot = &e;
            break;
        }
        if (e.last_used < slot->last_used) slot = &e;
    }
    // Emptied before rendering, so that either failure below leaves a free entry and not a
    // half-filled one.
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
    // Only level 0 is uploaded; without this limit a filter that uses mipmaps would find the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    slot->font = font;
    slot->text.assign(text, static_cast<size_t>(length));
    slot->width = picture.width;
    slot->height = picture.height;
    slot->last_used = frame;
    // The binding above went round bind_slot, so the record of what is bound no longer holds.
    bound_slot = -2;
    return slot;
}

void GlRenderer::State::draw_font_text(const DrawList& list, const DrawFontText& t) {
    if (t.font < 0 || t.font >= FONT_COUNT || !fonts[t.font].is_open() || t.length <= 0) return;
    // Written as a subtraction because offset + length could overflow; the length is checked
    // first, so the difference is not negative.
    if (t.offset < 0 || t.length > DRAW_TEXT_CAPACITY || t.offset > DRAW_TEXT_CAPACITY - t.length) return;
    const TextCacheEntry* e = text_picture(t.font, list.text + t.offset, t.length);
    if (e == nullptr) return;
    const float scale = area_view.scale();
    // Whole real pixels, so the picture's pixels land on the screen's one for one.
    const float x = std::round(t.x * scale) / scale;
    // At scale 1.5 a y of 11 is 16.5 pixels, which rounds to 17 and goes back to about 11.33
    // layout units.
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
    // Leaves before any GL state is changed, and keeps a negative size from glScissor, which is an
    // error.
    if (cx >= cr || cy >= cb) return;
    // glScissor counts from the bottom edge: in a drawable 800 high, an area ending at 760 from
    // the top starts at 40.
    glScissor(cx, drawable_h - cb, cr - cx, cb - cy);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, e->texture);
    glBindSampler(0, sampler_text);
    bound_slot = TEXT_TEXTURE;
    // The blend states are swapped only while use() reads them; the list's own come back before
    // apply_states() below.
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
    apply_scissor();
    apply_states();
    bind_slot(current_slot);
}

}  // namespace korvane
