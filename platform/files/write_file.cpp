#include "platform/files/write_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane {

namespace {

const char* refusal_of(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "not a regular file (a FIFO, a device or a socket)";
    return nullptr;
}

}  // namespace

const char* refusal_to_replace(const char* path) {
    struct stat st {};
    if (::stat(path, &st) == 0) return refusal_of(st);
    // A link to nothing would make a file wherever it points. Any other failure (no folder to
    // write in) is the writer's to tell.
    if (errno == ENOENT && ::lstat(path, &st) == 0) return "a link to nothing";
    return nullptr;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        flush();
        ::close(fd_);
    }
}

bool OutputFile::fail(int error) {
    if (error_ == 0) error_ = error;
    return false;
}

bool OutputFile::open(const std::string& path, std::string* why) {
    // An open one is refused rather than left behind: its descriptor would leak and what it
    // holds in its buffer, and whether it reached the disk, would never be told.
    if (fd_ >= 0) {
        if (why != nullptr) *why = "another file is still open in its place; close it first";
        return false;
    }
    error_ = 0;
    used_ = 0;
    if (const char* refusal = refusal_to_replace(path.c_str())) {
        if (why != nullptr) *why = refusal;
        return false;
    }
    // O_NONBLOCK and no O_TRUNC until it is known to be a regular file: a FIFO put in its place
    // since the look above would otherwise wait for a reader, a device be written to.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (why != nullptr)
            *why =
                errno == ENXIO ? "not a regular file (a FIFO, a device or a socket)" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    const char* refusal = ::fstat(fd, &st) != 0 ? std::strerror(errno) : refusal_of(st);
    if (refusal == nullptr && ::ftruncate(fd, 0) != 0) refusal = std::strerror(errno);
    if (refusal != nullptr) {
        ::close(fd);
        if (why != nullptr) *why = refusal;
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    return true;
}

bool OutputFile::flush() {
    if (fd_ < 0) return false;
    size_t at = 0;
    while (at < used_ && error_ == 0) {
        const ssize_t n = ::write(fd_, buffer_ + at, used_ - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? errno : ENOSPC);
            break;
        }
        at += static_cast<size_t>(n);
    }
    used_ = 0;
    return error_ == 0;
}

bool OutputFile::write(const void* bytes, size_t size) {
    if (fd_ < 0 || error_ != 0) return false;
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        if (used_ == sizeof buffer_ && !flush()) return false;
        const size_t room = sizeof buffer_ - used_;
        const size_t n = size < room ? size : room;
        std::memcpy(buffer_ + used_, p, n);
        used_ += n;
        p += n;
        size -= n;
    }
    return true;
}

bool OutputFile::close(std::string* why) {
    if (fd_ < 0) {
        if (why != nullptr) *why = "not open";
        return false;
    }
    flush();
    // A full disk may show only when the bytes go from memory to the disk.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
    if (::close(fd_) != 0) fail(errno);
    fd_ = -1;
    if (error_ != 0) {
        if (why != nullptr) *why = std::strerror(error_);
        return false;
    }
    return true;
}

bool write_whole_file(const std::string& path, const void* bytes, size_t size, std::string* why) {
    OutputFile file;
    if (!file.open(path, why)) return false;
    file.write(bytes, size);
    return file.close(why);
}

}  // namespace korvane
