// FreeType rasterising of a fontconfig-chosen face, for the glyph sheet, the title and the
// labels of the contact sheets.
#pragma once

#include <memory>
#include <string>

#include "tools/datagen/image.h"

namespace korvane::datagen {

class Font {
   public:
    // pattern is a fontconfig pattern such as "DejaVu Sans Mono" or "DejaVu Sans:bold".
    static std::unique_ptr<Font> open(const std::string& pattern);
    ~Font();
    const std::string& file() const { return file_; }
    // Pixel size: width and height of the em; the advance of a monospace face is about 0.6 em.
    void set_size(int em_w, int em_h);
    // Coverage of one character, left edge of the advance at x, baseline at y, blended in colour.
    // Returns the advance in pixels.
    int draw(Image& img, unsigned code, int x, int baseline, Color colour);
    int draw_text(Image& img, const std::string& text, int x, int baseline, Color colour);
    int ascender() const;
    int descender() const;  // negative

   private:
    Font() = default;
    std::string file_;
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace korvane::datagen
