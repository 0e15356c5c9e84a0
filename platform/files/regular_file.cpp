#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane {

std::FILE* open_regular_file(const char* path, const char** why) {
    const char* reason = nullptr;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
    } else {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            reason = std::strerror(errno);
        } else if (S_ISDIR(st.st_mode)) {
            reason = "a folder, not a file";
        } else if (!S_ISREG(st.st_mode)) {
            reason = "not a regular file (a FIFO, a device or a socket)";
        } else {
            // Reads of a regular file wait for the disk as they always did.
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            if (std::FILE* file = ::fdopen(fd, "rb")) return file;
            reason = std::strerror(errno);
        }
        ::close(fd);
    }
    if (why != nullptr) *why = reason;
    return nullptr;
}

}  // namespace korvane
