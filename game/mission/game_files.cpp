#include "game/mission/game_files.h"

#include <cerrno>
#include <cstring>

#include "game/shell/game.h"
#include "game/shell/platform.h"

namespace korvane {

namespace {

void join_path(const char* folder, const char* relative, char* out, size_t out_size) {
    if (folder[0] == '\0') {
        std::snprintf(out, out_size, "%s", relative);
    } else {
        const size_t len = std::strlen(folder);
        const bool slash = len > 0 && folder[len - 1] == '/';
        std::snprintf(out, out_size, "%s%s%s", folder, slash ? "" : "/", relative);
    }
}

// A player's copy replaces the game folder's only when it opens and reads as a file. One that is
// there but cannot be read is said, so that a player knows why their copy is not used.
bool reads_as_file(const Game& g, const char* path) {
    const char* why = nullptr;
    constexpr FileKind any_data_file{"data file", MAX_DATA_FILE_BYTES, KindRule::IN_DATA_FOLDER};
    std::FILE* f = open_data_file(g, path, any_data_file, &why);
    if (f == nullptr) {
        if (why != nullptr && std::strcmp(why, std::strerror(ENOENT)) != 0 &&
            std::strcmp(why, std::strerror(ENOTDIR)) != 0) {
            std::fprintf(stderr, "%s: %s: the game folder's file is used instead\n", path, why);
        }
        return false;
    }
    std::fclose(f);
    return true;
}

}  // namespace

char* game_path(const Game& g, const char* relative, char* out, size_t out_size) {
    if (out_size == 0) return out;
    if (g.player_dir[0] != '\0') {
        // The player's copy of the file when there is one that reads, else the game folder's.
        join_path(g.player_dir, relative, out, out_size);
        if (reads_as_file(g, out)) return out;
    }
    join_path(g.game_dir, relative, out, out_size);
    return out;
}

bool resolve_data_file(const char* game_dir, const char* relative, char* out, size_t out_size,
                       const char** why) {
    const char* refusal = nullptr;
    if (relative[0] == '/') refusal = "an absolute path, outside the game folder";
    // Walks the names between slashes: "." stays, ".." goes up one, and going up from the game
    // folder itself leaves it.
    int depth = 0;
    for (const char* p = relative; refusal == nullptr && *p != '\0';) {
        const char* end = std::strchr(p, '/');
        const size_t len = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len == 2 && p[0] == '.' && p[1] == '.') {
            if (--depth < 0) refusal = "leaves the game folder";
        } else if (len > 0 && !(len == 1 && p[0] == '.')) {
            ++depth;
        }
        p += len;
        while (*p == '/') ++p;
    }
    if (refusal != nullptr) {
        if (why != nullptr) *why = refusal;
        if (out_size > 0) out[0] = '\0';
        return false;
    }
    if (out_size == 0) return true;
    if (game_dir[0] == '\0') {
        std::snprintf(out, out_size, "%s", relative);
    } else {
        const size_t len = std::strlen(game_dir);
        std::snprintf(out, out_size, "%s%s%s", game_dir, game_dir[len - 1] == '/' ? "" : "/", relative);
    }
    return true;
}

bool resolve_data_file(const Game& g, const char* relative, char* out, size_t out_size, const char** why) {
    // The roots in game_path's order: the player's folder, file by file, then the game folder.
    // A name that leaves one leaves them all.
    if (g.player_dir[0] != '\0' && out_size > 0) {
        if (!resolve_data_file(g.player_dir, relative, out, out_size, why)) return false;
        if (reads_as_file(g, out)) return true;
    }
    return resolve_data_file(g.game_dir, relative, out, out_size, why);
}

std::FILE* open_game_file(const Game& g, const char* relative, const FileKind& kind, const char** why) {
    char path[512];
    return open_data_file(g, game_path(g, relative, path, sizeof path), kind, why);
}

std::FILE* open_data_file(const Game& g, const char* path, const FileKind& kind, const char** why) {
    const char* reason = nullptr;
    std::FILE* file =
        g.platform != nullptr ? g.platform->open_data_file(path, kind, &reason) : std::fopen(path, "rb");
    if (file == nullptr) {
        if (why != nullptr) *why = reason != nullptr ? reason : std::strerror(errno);
        return nullptr;
    }
    // A folder opens for reading but fails at its first byte: that is a file that cannot be
    // read, not an empty one.
    const int first = std::fgetc(file);
    if (first == EOF && std::ferror(file) != 0) {
        if (why != nullptr) *why = errno == EISDIR ? "a folder, not a file" : std::strerror(errno);
        std::fclose(file);
        return nullptr;
    }
    if (first != EOF) std::ungetc(first, file);
    return file;
}

std::FILE* Platform::open_data_file(const char* path, const FileKind& kind, const char** why) {
    (void)kind;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr && why != nullptr) *why = std::strerror(errno);
    return file;
}

void fatal_data_error(Game& g, const char* message, const char* path, const char* why) {
    std::fprintf(stderr, "%s: %s\n", path, why != nullptr ? why : "cannot be read");
    std::fflush(stderr);
    if (g.platform != nullptr) g.platform->show_error("error", message);
    g.running = 0;
}

std::FILE* open_required_game_file(Game& g, const char* relative, const FileKind& kind, const char* message) {
    const char* why = nullptr;
    std::FILE* file = open_game_file(g, relative, kind, &why);
    if (file == nullptr) {
        char path[512];
        fatal_data_error(g, message, game_path(g, relative, path, sizeof path), why);
    }
    return file;
}

}  // namespace korvane
