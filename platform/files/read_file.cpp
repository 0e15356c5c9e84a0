/*
 * Opens files for reading behind one gate, open_descriptor, which checks what was actually opened
 * against the rules of its kind. From there a file is either wrapped in a stream by
 * open_for_reading or read into memory by read_whole, the template behind both read_whole_file
 * overloads. Reasons for refusal travel up as C strings that are not owned by the receiver, and
 * read_whole copies them into the caller's string.
 */
#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/data_folders.h"

namespace korvane {

namespace {

// Outlives the call that fills it, so its address can be returned; one per thread keeps threads
// from overwriting each other's reason.
thread_local char size_reason[160];

// Uses the largest unit that divides the limit exactly, so the number is never rounded: a limit of
// one and a half MB is told as 1536 KB.
const char* too_large(const FileKind& kind) {
    const uint64_t limit = kind.max_bytes;
    if (limit >= MIB && limit % MIB == 0) {
        std::snprintf(size_reason, sizeof size_reason, "larger than the %llu MB a %s may be",
                      static_cast<unsigned long long>(limit / MIB), kind.name);
    } else if (limit >= KIB && limit % KIB == 0) {
        std::snprintf(size_reason, sizeof size_reason, "larger than the %llu KB a %s may be",
                      static_cast<unsigned long long>(limit / KIB), kind.name);
    } else {
        std::snprintf(size_reason, sizeof size_reason, "larger than the %llu bytes a %s may be",
                      static_cast<unsigned long long>(limit), kind.name);
    }
    return size_reason;
}

// The open descriptor of a regular file within the kind's size, or -1 with the reason.
int open_descriptor(const char* path, const FileKind& kind, const char** why) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return -1;
    }
    // The checks look at the open descriptor, so swapping the file at the path cannot change the
    // answer. Type comes before size because st_size is meaningful as a length only for a regular
    // file. A CUT_LONGER kind skips the size check, since read_whole trims it later.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        *why = "a folder, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        *why = "not a regular file (a FIFO, a device or a socket)";
    } else if (kind.rule != KindRule::CUT_LONGER && static_cast<uint64_t>(st.st_size) > kind.max_bytes) {
        *why = too_large(kind);
    } else if (const char* outside =
                   kind.rule == KindRule::IN_DATA_FOLDER ? data_file_refusal(fd, path) : nullptr) {
        *why = outside;
    } else {
        // Reads of a regular file wait for the disk as they always did.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    return -1;
}

// On success `out` holds exactly the bytes read; on each failure it is empty and `cut` is false.
template <typename Bytes>
bool read_whole(const char* path, const FileKind& kind, Bytes& out, std::string* why, bool* cut) {
    out.clear();
    if (cut != nullptr) *cut = false;
    const char* reason = nullptr;
    const int fd = open_descriptor(path, kind, &reason);
    if (fd < 0) {
        if (why != nullptr) *why = reason;
        return false;
    }
    // If measuring fails, the size counts as 0 and the loop below grows the buffer from nothing.
    struct stat st {};
    const uint64_t size = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // One byte past the limit tells a file that grew (or a longer one of a cut kind).
    const uint64_t wanted = kind.max_bytes + 1;
    // With a limit of 100 bytes `wanted` is 101: a file of 40 gets a buffer of 40, one of 500 gets
    // 101.
    out.resize(static_cast<size_t>(size < wanted ? size : wanted));
    size_t count = 0;
    for (;;) {
        // Only a read that returns 0 proves the end, and a read into no room would return 0 too,
        // so a full buffer grows first. The 40-byte file above grows to 101, reads 0 and is
        // trimmed back to 40.
        if (count == out.size()) {
            if (out.size() >= wanted) break;
            // The file grew since it was measured: read on in steps, to the limit at most.
            const uint64_t more = wanted - out.size() < 65536 ? wanted - out.size() : 65536;
            out.resize(out.size() + static_cast<size_t>(more));
        }
        const ssize_t got = ::read(fd, &out[count], out.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved before close, which may change errno.
            const int error = errno;
            ::close(fd);
            out.clear();
            if (why != nullptr) *why = std::strerror(error);
            return false;
        }
        if (got == 0) break;
        count += static_cast<size_t>(got);
    }
    ::close(fd);
    out.resize(count);
    // Reaching limit + 1 means there is more than the kind allows. A CUT_LONGER kind drops the
    // extra byte and says so; for the others the file grew after open_descriptor had accepted its
    // size.
    if (count > kind.max_bytes) {
        if (kind.rule != KindRule::CUT_LONGER) {
            out.clear();
            if (why != nullptr) *why = too_large(kind);
            return false;
        }
        out.resize(static_cast<size_t>(kind.max_bytes));
        if (cut != nullptr) *cut = true;
    }
    return true;
}

}  // namespace

std::FILE* open_for_reading(const char* path, const FileKind& kind, const char** why) {
    const char* reason = nullptr;
    const int fd = open_descriptor(path, kind, &reason);
    if (fd >= 0) {
        // On success the stream owns the descriptor and fclose closes it; on failure it is still
        // ours to close, after errno has been turned into the reason.
        if (std::FILE* file = ::fdopen(fd, "rb")) return file;
        reason = std::strerror(errno);
        ::close(fd);
    }
    if (why != nullptr) *why = reason;
    return nullptr;
}

bool read_whole_file(const char* path, const FileKind& kind, std::vector<uint8_t>& out, std::string* why,
                     bool* cut) {
    return read_whole(path, kind, out, why, cut);
}

bool read_whole_file(const char* path, const FileKind& kind, std::string& out, std::string* why, bool* cut) {
    return read_whole(path, kind, out, why, cut);
}

std::FILE* open_settings_for_reading(const char* path, const char** why) {
    return open_for_reading(path, SETTINGS_FILE, why);
}

}  // namespace korvane
