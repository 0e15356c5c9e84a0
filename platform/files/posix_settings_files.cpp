/*
 * Carries out, with POSIX calls, the steps by which settings are written to a temporary file and
 * renamed into place. The descriptor opened by create_new is shared by write_all and
 * sync_and_close, and discard gives up on it at any point. Steps that can fail leave their errno
 * for error_text, which must be read before another failure overwrites it.
 */
#include "platform/files/posix_settings_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/write_file.h"

namespace korvane {

// Only the descriptor is released here; a temporary that was neither renamed nor discarded stays
// on disk.
PosixSettingsFiles::~PosixSettingsFiles() {
    if (fd_ >= 0) ::close(fd_);
}

unsigned PosixSettingsFiles::unique_tag() {
    return static_cast<unsigned>(::getpid());
}

void PosixSettingsFiles::remove_stale_temporaries(const char* path) {
    const char* slash = std::strrchr(path, '/');
    // The folder keeps its slash: "/a/config.dat" splits into "/a/" and "config.dat", while a bare
    // "config.dat" is looked for in ".".
    const std::string folder =
        slash == nullptr ? "." : std::string(path, static_cast<size_t>(slash - path) + 1);
    const std::string base = slash == nullptr ? path : slash + 1;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const unsigned self = unique_tag();
    while (const dirent* e = ::readdir(dir)) {
        // base.<tag>-<n>.tmp, with the digits and nothing else between.
        const char* name = e->d_name;
        // A match over the whole base means the name is at least that long, so reading the
        // character after it stays within the string.
        if (std::strncmp(name, base.c_str(), base.size()) != 0 || name[base.size()] != '.') continue;
        unsigned long tag = 0, attempt = 0;
        int used = 0;
        // sscanf returns 2 even when ".tmp" does not follow the numbers, but %n is then not
        // reached and `used` stays 0, so the end test sees the '.' and skips the name. The digit
        // test is needed because %lu also accepts leading spaces and a sign.
        if (std::sscanf(name + base.size(), ".%lu-%lu.tmp%n", &tag, &attempt, &used) != 2 ||
            name[base.size() + static_cast<size_t>(used)] != '\0' ||
            !std::isdigit(static_cast<unsigned char>(name[base.size() + 1]))) {
            continue;
        }
        // A save still running in another process keeps its file; one of a process that is gone
        // (or of an earlier process that had this one's id) is stale.
        const bool gone =
            tag == self || tag > 0x7FFFFFFFul || (::kill(static_cast<pid_t>(tag), 0) != 0 && errno == ESRCH);
        // Signal 0 only asks whether the process exists. EPERM means it does, so ESRCH alone
        // counts as gone. Tags above 0x7FFFFFFF are settled before the cast, which would make them
        // negative and address a process group.
        if (gone) ::unlinkat(::dirfd(dir), name, 0);
    }
    ::closedir(dir);
}

// O_EXCL makes an existing name, even a link, fail with EEXIST, so nothing already there is opened
// or overwritten. That case is told apart so that the caller can react to a taken name.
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
        // A write of 0 bytes sets no errno; it is reported as a full disk, since trying again
        // could loop forever.
        if (n == 0) {
            error_ = ENOSPC;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reports the first failure: close runs even after a failed fsync, but its error does not replace
// the earlier one. The descriptor is forgotten either way, so it is not closed twice.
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
    // rename swaps the name in one step, so a reader finds the old file or the new one; both paths
    // must be on the same file system.
    if (::rename(from, to) == 0) return true;
    error_ = errno;
    return false;
}

// A rename is sure to survive a crash only once its folder is synced. Failure is not reported.
void PosixSettingsFiles::sync_folder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

const char* PosixSettingsFiles::refusal_to_replace(const char* path) {
    // The full qualification picks the free function; the bare name would call this method again
    // without end.
    return ::korvane::refusal_to_replace(path);
}

bool PosixSettingsFiles::link_target(const char* path, char* out, size_t out_size) {
    struct stat link {};
    struct stat file {};
    // lstat looks at the link itself and stat at what it leads to, so only a link to an existing
    // regular file passes. Renaming onto a link would replace the link, hence the resolved path.
    if (::lstat(path, &link) != 0 || !S_ISLNK(link.st_mode)) return false;
    if (::stat(path, &file) != 0 || !S_ISREG(file.st_mode)) return false;
    char resolved[PATH_MAX];
    if (::realpath(path, resolved) == nullptr || std::strlen(resolved) >= out_size) return false;
    std::snprintf(out, out_size, "%s", resolved);
    return true;
}

const char* PosixSettingsFiles::error_text() {
    return std::strerror(error_);
}

bool save_settings_file(const char* path, const Settings& settings, char* reason, size_t reason_size) {
    PosixSettingsFiles files;
    return write_settings_file(files, path, settings, reason, reason_size);
}

}  // namespace korvane
