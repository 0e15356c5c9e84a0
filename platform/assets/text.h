// Briefing texts are written in CP932 (the Japanese Windows code page); the platform shows UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/decode.h"

namespace korvane {

// Converts the bytes through iconv. A byte sequence that is not CP932, or a text that ends inside
// a two-byte character, fails with the offset of the bad byte and leaves out empty.
DecodeResult cp932_to_utf8(const uint8_t* data, size_t size, std::string& out);

}  // namespace korvane
