// Text through a system font: the game's two fonts (heights 18 and 40) with a fixed-pitch face
// that can show Japanese, found through fontconfig (IPAGothic when it is installed), rendered by
// SDL_ttf into pictures that the renderer draws as textured rectangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace korvane {

// The font file the game's text uses: IPAGothic when present, otherwise the best monospace face
// covering Japanese, otherwise any monospace face. Empty when fontconfig finds none.
std::string find_game_font_file();

// A text of the game as UTF-8: CP932 (the game's own character set, through the assets library)
// when it is not already valid UTF-8; line ends (CR LF, CR, LF) become LF.
std::string game_text_to_utf8(const char* text, size_t length);

// A rendered text: white glyphs whose alpha is their coverage, RGBA rows from the top.
struct TextPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class FontFace {
   public:
    FontFace() = default;
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Opens `file` so that a line of text is `pixel_height` pixels high; false when it cannot.
    bool open(const std::string& file, int pixel_height);
    void close();
    bool is_open() const { return font_ != nullptr; }
    int pixel_height() const { return pixel_height_; }

    // Renders UTF-8 text, breaking lines only at LF; false (nothing drawn) for an empty text or a
    // failure.
    bool render(const std::string& utf8, TextPicture& out) const;

   private:
    TTF_Font* font_ = nullptr;
    int pixel_height_ = 0;
};

}  // namespace korvane
