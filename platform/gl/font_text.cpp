/*
 * Finds a font file, brings the game's texts to UTF-8 and draws them as RGBA pictures. The path
 * returned by find_game_font_file goes to FontFace::open, and the output of game_text_to_utf8
 * suits FontFace::render, which draws nothing until an open has succeeded. Every step reports
 * failure by an empty string or false, so a missing font leaves no text rather than an error.
 */
#include "platform/gl/font_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <cstring>

#include "platform/assets/text.h"

namespace korvane {

namespace {

#if !defined(__EMSCRIPTEN__)
// The file of the best match for `pattern`, when `accept` likes the match.
std::string match_font(const char* pattern_text, bool need_japanese, const char* family) {
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
    if (pattern == nullptr) return file;
    // Both substitutions must come before the match: they fill in the configured aliases and the
    // defaults that FcFontMatch expects.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        // Fontconfig answers with its nearest font even when the family asked for is not
        // installed, so the match itself is checked. A font can carry several family names, hence
        // the loop over all of them.
        bool ok = true;
        if (family != nullptr) {
            ok = false;
            FcChar8* name = nullptr;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
                if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) ok = true;
        }
        if (ok && need_japanese) {
            FcLangSet* langs = nullptr;
            ok = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                 FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
        }
        FcChar8* path = nullptr;
        // The path belongs to the match, so it is copied into the string before the pattern is
        // destroyed.
        if (ok && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

#endif

// The lead byte tells how many continuation bytes (10xxxxxx) must follow: E3 81 82 has a lead
// asking for two, so i moves on by 3. The CP932 pair 82 A0 fails at once, as 82 cannot lead.
bool valid_utf8(const unsigned char* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        size_t extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        // Since i < n the subtraction cannot wrap; a sequence cut off by the end is refused before
        // anything past it is read.
        if (extra > n - i - 1) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string find_game_font_file() {
#if defined(__EMSCRIPTEN__)
    // The page carries its font beside the data pack.
    return WEB_FONT_FILE;
#else
    if (!FcInit()) return {};
    std::string file = match_font("IPAGothic", false, "IPAGothic");
    if (file.empty()) file = match_font("monospace:lang=ja:spacing=mono", true, nullptr);
    if (file.empty()) file = match_font("monospace:lang=ja", true, nullptr);
    if (file.empty()) file = match_font("monospace", false, nullptr);
    return file;
#endif
}

std::string game_text_to_utf8(const char* text, size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // The game's texts are CP932; one that is valid UTF-8 (a modder's text saved by a modern
    // editor, or plain ASCII) is taken as it is.
    std::string s;
    if (valid_utf8(bytes, length)) {
        s.assign(text, length);
    } else if (!cp932_to_utf8(bytes, length, s)) {
        // Neither: what is plain ASCII stays readable.
        s.clear();
        // One mark stands for each byte, not each character.
        for (size_t i = 0; i < length; ++i) s += bytes[i] < 0x80 ? text[i] : '?';
    }
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            // The LF of a CR LF pair is skipped, so the pair gives one line end, while CR CR gives
            // two.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

FontFace::~FontFace() {
    close();
}

void FontFace::close() {
    if (font_ != nullptr) TTF_CloseFont(font_);
    font_ = nullptr;
    pixel_height_ = 0;
}

bool FontFace::open(const std::string& file, int pixel_height) {
    // The old face goes first, so a failed open leaves the object closed.
    close();
    if (file.empty() || pixel_height <= 0) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixel_height);
    if (f == nullptr) return false;
    // A face's line may be taller than its size; shrink the size until the line is the height
    // the game laid its text out with.
    int size = pixel_height;
    // For a height of 18 and a line of 21, the next size is 18 * 18 / 21 = 15, and the line is
    // measured again.
    for (int tries = 0; tries < 4; ++tries) {
        const int h = TTF_FontHeight(f);
        if (h <= pixel_height || size <= 1) break;
        const int next = size * pixel_height / h;
        size = next < size ? next : size - 1;
        if (TTF_SetFontSize(f, size) != 0) break;
    }
    font_ = f;
    pixel_height_ = pixel_height;
    return true;
}

bool FontFace::render(const std::string& utf8, TextPicture& out) const {
    out.width = out.height = 0;
    out.rgba.clear();
    if (font_ == nullptr || utf8.empty()) return false;
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font_, utf8.c_str(), white, 0);
    if (s == nullptr) return false;
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (rgba == nullptr) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because the surface's pitch may be wider than width * 4, while
    // the picture's rows are packed.
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) +
                          static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4, row,
                    static_cast<size_t>(out.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out.width > 0 && out.height > 0;
}

}  // namespace korvane
