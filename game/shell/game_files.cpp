#include "game/shell/game_files.h"

#include <cstring>

#include "game/shell/game.h"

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

}  // namespace

char* game_path(const Game& g, const char* relative, char* out, size_t out_size) {
    if (out_size == 0) return out;
    if (g.player_dir[0] != '\0') {
        // The player's copy of the file when there is one that reads, else the game folder's. A
        // folder opens too, but its first read fails: it replaces nothing.
        join_path(g.player_dir, relative, out, out_size);
        if (std::FILE* f = std::fopen(out, "rb")) {
            const bool readable = std::fgetc(f) != EOF || std::ferror(f) == 0;
            std::fclose(f);
            if (readable) return out;
        }
    }
    join_path(g.game_dir, relative, out, out_size);
    return out;
}

std::FILE* open_game_file(const Game& g, const char* relative) {
    char path[512];
    game_path(g, relative, path, sizeof path);
    return std::fopen(path, "rb");
}

}  // namespace korvane
