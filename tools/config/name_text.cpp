#include "tools/config/name_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace korvane {
namespace {

// Converts with iconv, replacing what cannot be converted by '?' and skipping one unit of input
// (`skip` bytes, or one UTF-8 character when skip is 0). Returns false if anything was replaced.
bool convert(const char* to, const char* from, const char* in, size_t in_size, std::string& out,
             bool utf8_input) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter: keep the ASCII part only.
        bool clean = true;
        for (size_t i = 0; i < in_size; ++i) {
            const unsigned char c = static_cast<unsigned char>(in[i]);
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('?');
                clean = false;
            }
        }
        return clean;
    }
    bool clean = true;
    char buffer[256];
    char* src = const_cast<char*>(in);
    size_t left = in_size;
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut short): one '?' for the unit that failed.
        clean = false;
        out.push_back('?');
        size_t skip = 1;
        if (utf8_input) {
            const unsigned char lead = static_cast<unsigned char>(*src);
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            // Never skip past bytes that do not continue the character.
            for (size_t i = 1; i < skip; ++i) {
                if (i >= left || (static_cast<unsigned char>(src[i]) & 0xC0) != 0x80) {
                    skip = i;
                    break;
                }
            }
        }
        if (skip > left) skip = left;
        src += skip;
        left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return clean;
}

bool is_lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

std::string cp932_to_utf8(const char* bytes, size_t max_bytes) {
    size_t length = 0;
    while (length < max_bytes && bytes[length] != '\0') ++length;
    std::string out;
    convert("UTF-8", "CP932", bytes, length, out, false);
    return out;
}

bool utf8_to_cp932(const std::string& text, std::string& out) {
    return convert("CP932", "UTF-8", text.data(), text.size(), out, true);
}

size_t cp932_cut(const std::string& text, size_t max_bytes) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t width = is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + width > max_bytes || i + width > text.size()) break;
        i += width;
    }
    return i;
}

}  // namespace korvane
