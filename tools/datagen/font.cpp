/*
 * Asks fontconfig for the file that best matches a pattern, then lets FreeType load it and render
 * glyphs, which are blended into an image. A Font owns its FreeType library and face through Impl.
 * Call set_size before drawing or asking for metrics, since both depend on the size last set on
 * the face.
 */
#include "tools/datagen/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace korvane::datagen {

struct Font::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

std::unique_ptr<Font> Font::open(const std::string& pattern) {
    std::string file;
    if (FcInit()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
        if (pat) {
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult res;
            FcPattern* match = FcFontMatch(nullptr, pat, &res);
            if (match) {
                FcChar8* f = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
                    file = reinterpret_cast<const char*>(f);
                // f points into match, so the name is copied to file before the pattern is
                // destroyed.
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
    }
    if (file.empty()) return nullptr;
    std::unique_ptr<Font> font(new Font());
    font->impl_ = new Impl();
    font->file_ = file;
    // An early return here destroys the half-built font; the destructor copes with a null face or
    // library.
    if (FT_Init_FreeType(&font->impl_->lib) != 0) return nullptr;
    if (FT_New_Face(font->impl_->lib, file.c_str(), 0, &font->impl_->face) != 0) return nullptr;
    return font;
}

Font::~Font() {
    if (impl_) {
        // The face goes first, because FT_Done_FreeType also destroys the faces still open in its
        // library.
        if (impl_->face) FT_Done_Face(impl_->face);
        if (impl_->lib) FT_Done_FreeType(impl_->lib);
        delete impl_;
    }
}

void Font::set_size(int em_w, int em_h) {
    FT_Set_Pixel_Sizes(impl_->face, static_cast<FT_UInt>(em_w), static_cast<FT_UInt>(em_h));
}

int Font::ascender() const {
    return static_cast<int>(impl_->face->size->metrics.ascender >> 6);
}
int Font::descender() const {
    // Metrics have 64 units to the pixel and the shift rounds down: -200 becomes -4.
    return static_cast<int>(impl_->face->size->metrics.descender >> 6);
}

int Font::draw(Image& img, unsigned code, int x, int baseline, Color colour) {
    FT_Face f = impl_->face;
    if (FT_Load_Char(f, code, FT_LOAD_RENDER) != 0) return 0;
    const FT_Bitmap& bm = f->glyph->bitmap;
    // bitmap_top counts upwards from the baseline while image rows grow downwards: baseline 20 and
    // bitmap_top 12 put the first row at 8.
    int left = x + f->glyph->bitmap_left, top = baseline - f->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r)
        for (unsigned c = 0; c < bm.width; ++c) {
            float a = bm.buffer[r * static_cast<unsigned>(bm.pitch) + c] / 255.0f;
            if (a > 0)
                img.blend(left + static_cast<int>(c), top + static_cast<int>(r),
                          Color{colour.r, colour.g, colour.b, colour.a * a});
        }
    return static_cast<int>(f->glyph->advance.x >> 6);
}

int Font::draw_text(Image& img, const std::string& text, int x, int baseline, Color colour) {
    int start = x;
    for (unsigned char ch : text) x += draw(img, ch, x, baseline, colour);
    return x - start;
}

}  // namespace korvane::datagen
