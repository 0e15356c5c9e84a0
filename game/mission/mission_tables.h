// The built-in mission table: every mission, demo and the opening is one row, referred to by its
// row number alone (mission_index).
#pragma once

namespace korvane {

struct Mission {
    const char* map_dir;     // folder of the map's files, ending in "/"; blocks in map_dir + "temp.bd1"
    const char* file_stem;   // points in map_dir + file_stem + ".pd1", briefing in ... + ".txt"
    const char* probe_flag;  // first character not '0': humans make two extra body probes
    const char* night_flag;  // first character '1': the 3-D view is tinted dark blue
    const char* menu_name;   // short name in the selection menu
    const char* title;       // long name under "BRIEFING"
};

constexpr int MISSION_COUNT = 39;
// Rows 0..32 can be chosen from the menu (row 0 is the training), 33..37 are the demos run
// behind the menu and 38 is the opening.
constexpr int PLAYABLE_MISSION_COUNT = 33;
constexpr int TRAINING_MISSION = 0;
constexpr int FIRST_DEMO_MISSION = 33;
constexpr int DEMO_MISSION_COUNT = 5;
constexpr int OPENING_MISSION = 38;

extern const Mission missions[MISSION_COUNT];

}  // namespace korvane
