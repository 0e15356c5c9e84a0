// The rules a game folder's files must meet for the game to run them, as the game reads them.
// korvane-mapc check and korvane-assets check both apply these, so a folder one of them passes
// the other passes too, and neither passes what the game trips on.
#pragma once

#include <string>
#include <vector>

#include "game/mission/mission_state.h"

namespace korvane::rules {

struct Finding {
    std::string file;  // the path the finding is about
    std::string what;  // what is wrong, in a sentence
};

// The files the game opens by its own tables in `game_dir` (the folder holding data/): every
// mission's map, point file and briefing, every mesh, sound and fixed texture. With `map_dir`
// given ("map3"), only the missions of that map. A file that is not there, is not a regular
// file, or is reached through a link out of the data folders named to confine_data_files
// (platform/files/data_folders.h), is a finding.
std::vector<Finding> missing_game_files(const std::string& game_dir, const std::string& map_dir = "");

// A briefing's page text (the bytes the game keeps, at most 799) must be CP932 the game can show;
// a last character cut in half by the game's limit is not counted. Empty when it is.
std::string briefing_text_fault(const char* text, size_t length, bool cut_by_the_limit);

// A point's position and facing must be numbers: a NaN or an infinity passes every comparison
// the game makes the wrong way. Empty when it is.
std::string point_number_fault(const Point& p);

}  // namespace korvane::rules
