// The search for a winning run: the pilot plays stretches of SEGMENT_FRAMES frames in several
// styles from a saved copy of the world, the best-scoring stretch that keeps the player (and
// whoever must live) alive is kept, and where every try dies, fails or stops getting anywhere
// the search goes back to earlier copies and plays them again differently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/input_record.h"

namespace korvane {

struct SolveOptions {
    std::string dir;
    int mission = 1;
    uint32_t seed = 1;
    double seconds = 240;     // wall-clock budget
    long max_frames = 18000;  // the longest run looked for (10 minutes of play)
    uint32_t search_seed = 1;
    bool verbose = false;
};

struct SolveResult {
    bool won = false;
    std::vector<InputRecord> records;
    long frames_simulated = 0;
    int backtracks = 0;
    double seconds = 0;
    std::string error;
};

SolveResult solve_mission(const SolveOptions& o);

// Replays records from the mission's start; the frame (1-based) of the first result and the
// result, or 0 and the running result when there was none.
bool replay_result(const std::string& dir, int mission, uint32_t seed,
                   const std::vector<InputRecord>& records, int& result, long& frame, std::string& error);

}  // namespace korvane
