// Opening the game's data files. The data paths are the game's own ("./data/map1/temp.bd1"),
// relative to the game directory; these helpers put the game directory in front so that tests
// and korvane-sim can run several game directories without changing the working directory.
#pragma once

#include <cstddef>
#include <cstdio>

#include "common/file_kinds.h"

namespace korvane {

struct Game;

// Writes game_dir + "/" + relative into out (cut to fit, always terminated); returns out. With a
// player's folder, its file comes first when it is there.
char* game_path(const Game& g, const char* relative, char* out, size_t out_size);

// fopen of a game file of a kind for binary reading; nullptr when it cannot be opened or read as
// a file of that kind (a folder in its place opens but reads nothing; the platform refuses one
// larger than the kind's limit), with the reason in *why when why is given.
std::FILE* open_game_file(const Game& g, const char* relative, const FileKind& kind,
                          const char** why = nullptr);
// The same for a path as it stands (the game folder already in front, or found elsewhere),
// opened through the game's platform when it has one.
std::FILE* open_data_file(const Game& g, const char* path, const FileKind& kind, const char** why = nullptr);

// A file that a data file names (a block's texture, a briefing's picture), given as a game path
// ("./data/map1/" + the name): written into out as game_path() does, or refused (false, the
// reason in *why) when it would leave the game folder — an absolute name, or ".." climbing above
// the folder. One function for every such name, so that more roots can be added in one place.
bool resolve_data_file(const char* game_dir, const char* relative, char* out, size_t out_size,
                       const char** why);
bool resolve_data_file(const Game& g, const char* relative, char* out, size_t out_size, const char** why);

// The end of a data file the game cannot go on without: the game's own message in the box, the
// path of the file and the reason on standard error beside it, and the game ends (g.running = 0).
// `path` is the file as it was opened (game_path of a game path).
void fatal_data_error(Game& g, const char* message, const char* path, const char* why);

// open_game_file of a file the game cannot go on without: when it cannot be opened, the game ends
// there with its `message` (fatal_data_error) and nullptr comes back.
std::FILE* open_required_game_file(Game& g, const char* relative, const FileKind& kind, const char* message);

}  // namespace korvane
