// Where the game's data files may come from: the data/ folders of the game folder and of the
// player's folder, once every link is followed. A link inside data/ that leads out of it (to a
// file of the system, another user's, a device's) is refused as a missing file is, so that what
// a data pack holds is all it can show. Each program that reads a game folder (the game,
// korvane-sim and the two checkers) names its folders once at its start; until then, and in
// programs that never do, no file is refused for where it lies.
#pragma once

#include <string>
#include <vector>

namespace korvane {

// The game folders (each holding data/) whose data/ the data files must lie in. Folders that
// are not there are left out.
void confine_data_files(const std::vector<std::string>& game_folders);

// Why the file open as `fd` (at `path`) may not be read as a data file: nullptr when no folders
// were named, or when the file lies in one of their data/ folders; otherwise "a link leading
// out of the game's data folder".
const char* data_file_refusal(int fd, const char* path);
// The same for a file not yet opened; nullptr as well when it cannot be found.
const char* data_file_refusal(const char* path);

}  // namespace korvane
