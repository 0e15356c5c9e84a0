#include "platform/files/posix_settings_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvane {

PosixSettingsFiles::~PosixSettingsFiles() {
    if (fd_ >= 0) ::close(fd_);
}

unsigned PosixSettingsFiles::unique_tag() { return static_cast<unsigned>(::getpid()); }

CreateResult PosixSettingsFiles::create_new(const char* path) {
    // 0666 less the umask: the same mode a plain fopen would give config.dat.
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) return CreateResult::CREATED;
    error_ = errno;
    return error_ == EEXIST ? CreateResult::EXISTS : CreateResult::FAILED;
}

bool PosixSettingsFiles::write_all(const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        if (n == 0) {
            error_ = ENOSPC;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool PosixSettingsFiles::sync_and_close() {
    bool ok = true;
    if (::fsync(fd_) != 0) {
        error_ = errno;
        ok = false;
    }
    if (::close(fd_) != 0 && ok) {
        error_ = errno;
        ok = false;
    }
    fd_ = -1;
    return ok;
}

void PosixSettingsFiles::discard(const char* path) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    ::unlink(path);
}

bool PosixSettingsFiles::replace(const char* from, const char* to) {
    if (::rename(from, to) == 0) return true;
    error_ = errno;
    return false;
}

void PosixSettingsFiles::sync_folder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

const char* PosixSettingsFiles::error_text() { return std::strerror(error_); }

bool save_settings_file(const char* path, const Settings& settings, char* reason, size_t reason_size) {
    PosixSettingsFiles files;
    return write_settings_file(files, path, settings, reason, reason_size);
}

}  // namespace korvane
