#include "tools/datagen/bytes.h"

#include <cstdio>
#include <filesystem>

#include "platform/files/read_file.h"

namespace korvane::datagen {

bool write_file(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    bool closed = std::fclose(f) == 0;
    return closed && written == bytes.size();
}

bool read_file(const std::string& path, Bytes& out) {
    return read_whole_file(path.c_str(), kind_of_data_file(path.c_str()), out, nullptr);
}

}  // namespace korvane::datagen
