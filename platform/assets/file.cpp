#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/assets/decode.h"

namespace korvane {

DecodeResult read_file_bytes(const char* path, std::vector<uint8_t>& out, size_t max_bytes) {
    out.clear();
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return DecodeResult::failure(std::string("cannot open: ") + std::strerror(errno));
    uint8_t chunk[65536];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n > 0) {
            if (out.size() + n > max_bytes) {
                std::fclose(f);
                out.clear();
                return DecodeResult::failure("file is larger than " + std::to_string(max_bytes >> 20) + " MB");
            }
            out.insert(out.end(), chunk, chunk + n);
        }
        if (n < sizeof chunk) break;
    }
    const bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (error) {
        out.clear();
        return DecodeResult::failure("read error");
    }
    return DecodeResult::success();
}

}  // namespace korvane
