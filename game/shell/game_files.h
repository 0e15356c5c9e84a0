// Opening the game's data files. The data paths are the game's own ("./data/map1/temp.bd1"),
// relative to the game directory; these helpers put the game directory in front so that tests
// and korvane-sim can run several game directories without changing the working directory.
#pragma once

#include <cstddef>
#include <cstdio>

namespace korvane {

struct Game;

// Writes game_dir + "/" + relative into out (cut to fit, always terminated); returns out. With a
// player's folder, its file comes first when it is there.
char* game_path(const Game& g, const char* relative, char* out, size_t out_size);

// fopen of a game file for binary reading; nullptr when it cannot be opened.
std::FILE* open_game_file(const Game& g, const char* relative);

}  // namespace korvane
