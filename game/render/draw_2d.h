// The 2D primitives in 640 x 480 screen pixels: pictures, filled rectangles, lines, glyphs of the
// 16 x 16 bitmap font sheet, and text through the system fonts. The caller selects the 2D vertex
// format first; these only set the texture and draw.
#pragma once

#include <cstdint>

namespace korvane {

struct DrawList;

// ARGB from alpha, red, green, blue, keeping the low 8 bits of each.
constexpr uint32_t argb(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// The whole texture of `slot` (taken as a signed byte) in the box, white with the alpha's low 8
// bits.
void draw_picture(DrawList& list, float x1, float y1, float x2, float y2, int alpha, int slot);
// An untextured box in the colour of the low 8 bits of r, g, b and a.
void fill_rect(DrawList& list, float x1, float y1, float x2, float y2, int r, int g, int b, int a);
// An untextured one-pixel line.
void draw_line(DrawList& list, float x1, float y1, float x2, float y2, uint32_t color);
// The glyph of `code` in the box (x, y)-(x + w, y + h) with the texture already set; the cell is
// inset by 0.001 on every side so neighbouring cells never bleed in.
void draw_glyph(DrawList& list, int code, float x, float y, float w, float h, uint32_t color);
// Sets `slot` and draws each character as a glyph, advancing by w; nothing is interpreted.
void draw_text(DrawList& list, const char* text, int slot, float x, float y, float w, float h,
               uint32_t color);
// draw_text centred between x1 and x2.
void draw_text_centred(DrawList& list, const char* text, int slot, float x1, float x2, float y, float w,
                       float h, uint32_t color);
// Text through font 0 or 1 at (x, y), clipped to the screen's bottom-right corner.
void draw_font_text(DrawList& list, const char* text, float x, float y, uint32_t color, int font);

}  // namespace korvane
