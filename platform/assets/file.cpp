#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/assets/decode.h"

namespace korvane {

DecodeResult read_file_bytes(const char* path, std::vector<uint8_t>& out, size_t max_bytes) {
    out.clear();
    // Only a regular file is read, and opening never waits: a name in a data file may point at a
    // FIFO or a device (/dev/zero has no end), which are refused as a missing file is.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return DecodeResult::failure(std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return DecodeResult::failure(S_ISDIR(st.st_mode) ? "cannot open: a folder, not a file"
                                                         : "cannot open: not a regular file");
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return DecodeResult::failure(std::string("cannot open: ") + std::strerror(errno));
    }
    uint8_t chunk[65536];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n > 0) {
            if (out.size() + n > max_bytes) {
                std::fclose(f);
                out.clear();
                return DecodeResult::failure("file is larger than " + std::to_string(max_bytes >> 20) +
                                             " MB");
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
