// The player name is stored in the Japanese character set (CP932), as the name field was always
// written; the dialog and the terminal work in UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// CP932 bytes (up to the first zero or `max_bytes`) as UTF-8; bytes that are not CP932 become '?'.
std::string cp932_to_utf8(const char* bytes, size_t max_bytes);

// UTF-8 text as CP932 bytes. Characters that CP932 lacks (or broken UTF-8) become '?' and the
// result is false.
bool utf8_to_cp932(const std::string& text, std::string& out);

// Length of the longest start of CP932 `text` that fits in `max_bytes` without splitting a
// double-byte character.
size_t cp932_cut(const std::string& text, size_t max_bytes);

}  // namespace korvane
