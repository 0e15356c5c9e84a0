#include "game/shell/settings_read.h"

#include <cstdio>

#include "common/settings_file.h"
#include "game/shell/game.h"
#include "game/shell/game_files.h"

namespace korvane {

bool read_settings(Game& g, const char* file_name) {
    std::FILE* file = open_game_file(g, file_name);
    if (file == nullptr) {
        if (g.platform != nullptr) g.platform->show_error("error", "config data open failed");
        return false;
    }
    read_settings_stream(file, g.settings);
    std::fclose(file);
    return true;
}

}  // namespace korvane
