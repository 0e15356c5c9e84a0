/*
 * Loads the settings file into g.settings and reports a failure through fatal_data_error;
 * read_settings only builds the path and leaves the rest to read_settings_at.
 */
#include "game/shell/settings_read.h"

#include <cstdio>

#include "common/settings_file.h"
#include "game/mission/game_files.h"
#include "game/shell/game.h"

namespace korvane {

bool read_settings(Game& g, const char* file_name) {
    char path[512];
    return read_settings_at(g, game_path(g, file_name, path, sizeof path));
}

bool read_settings_at(Game& g, const char* path) {
    const char* why = nullptr;
    std::FILE* file = open_data_file(g, path, SETTINGS_FILE, &why);
    bool opened = file != nullptr;
    if (opened) {
        // A file that opens but fails while being read takes the same failure path as one that did
        // not open.
        opened = !settings_stream_unreadable(file, read_settings_stream(file, g.settings));
        if (!opened) why = "cannot be read";
        std::fclose(file);
    }
    if (!opened) fatal_data_error(g, "config data open failed", path, why);
    return opened;
}

}  // namespace korvane
