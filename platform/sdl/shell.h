// The game program's spine: start-up in the game's order, the main loop (main_loop.h: at most
// four window events a pass, no frame without the input focus, one game step every 30 ms, a
// picture a step in classic motion and pictures in between in smooth motion) and shutdown in
// the game's order.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct ShellOptions {
    std::string game_dir;       // folder holding data/; empty = working directory
    std::string player_dir;     // the player's folder, looked up first file by file; empty = none
    std::string config_file;    // config.dat's path; empty = config.dat in the game folder
    std::string pictures_dir;   // where screenshots go; empty = nowhere
    std::string frame_stats;    // file for one line of timings per step; empty = none
    std::string present_stats;  // file for one line of timings per picture shown; empty = none
    std::string summary;        // file for korvane-sim's summary of the run at its end; empty = none
    std::string record;         // file for the input of every step run (korvane-sim --play); empty = none
    int full_screen = -1;       // -1: as config.dat says; 0: a window; 1: full screen
    int64_t start_us = 0;       // monotonic time the process began its work
    // A recorded run to play instead of the opening (korvane --play); the game ends with it.
    std::string play_file;
    int play_mission = -1;  // -1: from the file's name mNN.rec
    // The random source's seed: of the recorded run (-1: from runs.tsv beside the file, else 1),
    // otherwise of this start (-1: the clock).
    int64_t play_seed = -1;
};

// Exit statuses: 0 after the game ran and ended, 1 when it could not start (or a file it was
// asked to write did not reach the disk), 4 when the run --play showed ran out of records
// before the mission had a result.
int run_korvane(const ShellOptions& options);

}  // namespace korvane
