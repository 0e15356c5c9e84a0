/*
 * Builds pictures, fills, lines and bitmap text out of draw list commands. Boxes go through rect,
 * and strings become one glyph rectangle per byte. The bound texture is state that persists in the
 * list, so each function sets what it needs, except draw_glyph, which relies on its caller, and
 * draw_font_text, which does not use it.
 */
#include "game/render/draw_2d.h"

#include <cstring>

#include "game/render/draw_list.h"

namespace korvane {

namespace {

void rect(DrawList& list, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
          uint32_t color, RectKind kind, int glyph) {
    list.draw_rect({x1, y1, x2, y2, u1, v1, u2, v2, color, kind, static_cast<uint8_t>(glyph)});
}

}  // namespace

void draw_picture(DrawList& list, float x1, float y1, float x2, float y2, int alpha, int slot) {
    // The narrowing makes slot 255 into -1, which is TEXTURE_NONE.
    list.set_texture(static_cast<int8_t>(slot));
    rect(list, x1, y1, x2, y2, 0.0f, 0.0f, 1.0f, 1.0f, argb(alpha, 255, 255, 255), RECT_PICTURE, 0);
}

void fill_rect(DrawList& list, float x1, float y1, float x2, float y2, int r, int g, int b, int a) {
    // Without this the fill would be multiplied by whatever texture was bound last.
    list.set_texture(TEXTURE_NONE);
    rect(list, x1, y1, x2, y2, 0.0f, 0.0f, 1.0f, 1.0f, argb(a, r, g, b), RECT_FILL, 0);
}

void draw_line(DrawList& list, float x1, float y1, float x2, float y2, uint32_t color) {
    list.set_texture(TEXTURE_NONE);
    list.draw_line(x1, y1, x2, y2, color);
}

void draw_glyph(DrawList& list, int code, float x, float y, float w, float h, uint32_t color) {
    const int c = code & 0xFF;
    // Code 65 is column 1, row 4, so its cell starts at u = 0.0625, v = 0.25.
    const float u = static_cast<float>(c % 16) / 16.0f;
    const float v = static_cast<float>(c / 16) / 16.0f;
    constexpr float cell = 1.0f / 16.0f;
    constexpr float inset = 0.001f;
    rect(list, x, y, x + w, y + h, u + inset, v + inset, u + cell - inset, v + cell - inset, color,
         RECT_GLYPH, c);
}

void draw_text(DrawList& list, const char* text, int slot, float x, float y, float w, float h,
               uint32_t color) {
    list.set_texture(static_cast<int8_t>(slot));
    for (int i = 0; text[i] != '\0'; i++)
        draw_glyph(list, static_cast<unsigned char>(text[i]), x + static_cast<float>(i) * w, y, w, h, color);
}

void draw_text_centred(DrawList& list, const char* text, int slot, float x1, float x2, float y, float w,
                       float h, uint32_t color) {
    const float n = static_cast<float>(std::strlen(text));
    // Ten characters of width 20 between 0 and 640 start at 320 - 100 = 220; text wider than the
    // span overhangs both sides equally.
    draw_text(list, text, slot, (x1 + x2) / 2.0f - n * w / 2.0f, y, w, h, color);
}

void draw_font_text(DrawList& list, const char* text, float x, float y, uint32_t color, int font) {
    if (font < 0 || font > 1) return;
    list.draw_font_text(text, x, y, color, font);
}

}  // namespace korvane
