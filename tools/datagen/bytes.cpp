/*
 * Wraps the platform's whole-file calls, creating parent folders before a write and printing the
 * reason when the write itself fails.
 */
#include "tools/datagen/bytes.h"

#include <cstdio>
#include <filesystem>

#include "platform/files/read_file.h"
#include "platform/files/write_file.h"

namespace korvane::datagen {

bool write_file(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    std::filesystem::path p(path);
    // A bare file name skips this and leaves ec clear; folders that already exist are no error
    // either.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) return false;
    std::string why;
    if (write_whole_file(path, bytes.data(), bytes.size(), &why)) return true;
    std::fprintf(stderr, "korvane-datagen: %s: %s\n", path.c_str(), why.c_str());
    return false;
}

bool read_file(const std::string& path, Bytes& out) {
    // Prints nothing here on failure, so callers must check the result.
    return read_whole_file(path.c_str(), kind_of_data_file(path.c_str()), out, nullptr);
}

}  // namespace korvane::datagen
