// The game's reading of config.dat, once at start, before the window exists.
#pragma once

namespace korvane {

struct Game;

// Reads up to 45 bytes of the file (relative to the game directory) into g.settings; the read
// count is not checked and nothing is validated. When the file cannot be opened it shows
// "config data open failed" and returns false: the game does not start.
bool read_settings(Game& g, const char* file_name);
// The same on a path of its own (the settings need not live in the game folder).
bool read_settings_at(Game& g, const char* path);

}  // namespace korvane
