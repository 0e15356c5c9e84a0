// The briefing reader on any bytes: names and text always end inside their buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/mission/briefing.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BriefingFile b;
    read_briefing_bytes(data, size, b);
    for (const char* name : b.picture) {
        if (std::memchr(name, 0, BRIEFING_NAME_MAX + 1) == nullptr) std::abort();
    }
    if (std::memchr(b.text, 0, sizeof b.text) == nullptr) std::abort();
    if (b.sky_number < -48 || b.sky_number > 255 - 48) std::abort();
    return 0;
}
