/*
 * Reads a settings file into memory under a size cap and hands the bytes to the parser, or saves
 * settings through the writer in PosixSettingsFiles's interface. Loading fills in the defaults
 * before anything can fail, so an early return still leaves usable settings. Failures are reported
 * through the optional warnings list, and a missing file is passed over in silence.
 */
#include "platform/files/ext_settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/posix_settings_files.h"

namespace korvane {

namespace {

void warn(std::vector<std::string>* warnings, const char* path, const char* what) {
    if (warnings != nullptr) warnings->push_back(std::string(path) + ": " + what + ": not read");
}

}  // namespace

bool read_ext_settings_file(const char* path, ExtSettings& settings, std::vector<std::string>* warnings) {
    set_default_ext_settings(settings);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) warn(warnings, path, std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        warn(warnings, path, "not a regular file");
        return false;
    }
    // The one byte beyond the limit is there to detect a longer file: count can then exceed the
    // maximum, and the extra byte is cut off before parsing.
    std::string bytes(EXT_SETTINGS_MAX_FILE_SIZE + 1, '\0');
    size_t count = 0;
    while (count < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + count, bytes.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // close may overwrite errno, so the read's error is saved first.
            const int error = errno;
            ::close(fd);
            warn(warnings, path, std::strerror(error));
            return false;
        }
        if (got == 0) break;
        count += static_cast<size_t>(got);
    }
    ::close(fd);
    const bool longer = count > EXT_SETTINGS_MAX_FILE_SIZE;
    bytes.resize(longer ? EXT_SETTINGS_MAX_FILE_SIZE : count);
    ext_settings_from_file_bytes(bytes, longer, path, settings, warnings);
    return true;
}

bool save_ext_settings_file(const char* path, const ExtSettings& settings, char* reason, size_t reason_size) {
    PosixSettingsFiles files;
    return write_ext_settings_file(files, path, settings, reason, reason_size);
}

}  // namespace korvane
