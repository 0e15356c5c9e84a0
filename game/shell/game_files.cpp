#include "game/shell/game_files.h"

#include <cstring>

#include "game/shell/game.h"

namespace korvane {

char* game_path(const Game& g, const char* relative, char* out, size_t out_size) {
    if (out_size == 0) return out;
    if (g.game_dir[0] == '\0') {
        std::snprintf(out, out_size, "%s", relative);
    } else {
        const size_t len = std::strlen(g.game_dir);
        const bool slash = len > 0 && g.game_dir[len - 1] == '/';
        std::snprintf(out, out_size, "%s%s%s", g.game_dir, slash ? "" : "/", relative);
    }
    return out;
}

std::FILE* open_game_file(const Game& g, const char* relative) {
    char path[512];
    game_path(g, relative, path, sizeof path);
    return std::fopen(path, "rb");
}

}  // namespace korvane
