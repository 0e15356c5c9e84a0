#include "platform/files/data_folders.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace korvane {

namespace {

// The resolved data/ folders, each ending in '/'. Set once at a program's start, before any
// data file is read.
std::vector<std::string>& folders() {
    static std::vector<std::string> resolved;
    return resolved;
}

bool inside(const char* resolved) {
    for (const std::string& f : folders())
        if (std::strncmp(resolved, f.c_str(), f.size()) == 0) return true;
    return false;
}

constexpr const char* LEAVES = "a link leading out of the game's data folder";

}  // namespace

void confine_data_files(const std::vector<std::string>& game_folders) {
    folders().clear();
    for (const std::string& g : game_folders) {
        if (g.empty()) continue;
        char resolved[PATH_MAX];
        if (::realpath((g + "/data").c_str(), resolved) == nullptr) continue;
        std::string f = resolved;
        if (f.back() != '/') f += '/';
        folders().push_back(f);
    }
}

const char* data_file_refusal(int fd, const char* path) {
    if (folders().empty()) return nullptr;
    // The file itself as the system opened it: no link can change between the look and the read.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char resolved[PATH_MAX];
    const ssize_t n = ::readlink(link, resolved, sizeof resolved - 1);
    if (n <= 0) return data_file_refusal(path);
    resolved[n] = '\0';
    return inside(resolved) ? nullptr : LEAVES;
}

const char* data_file_refusal(const char* path) {
    if (folders().empty()) return nullptr;
    char resolved[PATH_MAX];
    if (::realpath(path, resolved) == nullptr) return nullptr;
    return inside(resolved) ? nullptr : LEAVES;
}

}  // namespace korvane
