/*
 * Moves whole files between memory and disk in binary mode, so no newline is translated. Failure
 * shows only in the return value.
 */
#include "tools/datagen/bytes.h"

#include <cstdio>
#include <filesystem>

namespace korvane::datagen {

bool write_file(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    // fclose flushes what stdio still holds, so a full disk may show only here. An empty buffer
    // counts as 0 written and succeeds.
    bool closed = std::fclose(f) == 0;
    return closed && written == bytes.size();
}

bool read_file(const std::string& path, Bytes& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool err = std::ferror(f) != 0;
    std::fclose(f);
    return !err;
}

}  // namespace korvane::datagen
