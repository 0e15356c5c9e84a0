/*
 * Turns a Frame into a PNG file and back through stb, whose function bodies the two IMPLEMENTATION
 * macros put into this translation unit.
 */
#include "tests/platform/korvane/png_io.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace korvane::test {

bool save_png(const std::string& path, const Frame& f) {
    return f.w > 0 && stbi_write_png(path.c_str(), f.w, f.h, 4, f.rgba.data(), f.w * 4) != 0;
}

bool load_png(const std::string& path, Frame& f) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, so a grey or RGB PNG also fills w * h * 4
    // bytes.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (data == nullptr) return false;
    f.w = w;
    f.h = h;
    f.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace korvane::test
