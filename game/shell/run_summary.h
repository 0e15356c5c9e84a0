// The summary two runs of the game are compared by: the frames run, where the game stands, the
// first mission result seen, who is alive and the world's checksum. korvane-sim prints it, and
// korvane writes the same lines (--summary), so a run in the window can be held against a
// headless one of the same input, whatever the display did meanwhile.
#pragma once

#include <string>

namespace korvane {

struct Game;

// What the summary needs to know of the frames as they pass; noting a frame allocates nothing.
struct RunSummary {
    long frames = 0;
    int running = 1;        // the game's own `running` after the last frame
    int first_result = 0;   // the first result a mission showed (success or failure), 0 none
    long result_frame = 0;  // the frame (counted from 1) that first showed it
    int result_mission = -1;

    // After every frame the run counts.
    void after_frame(const Game& g);
};

// The summary's lines; `before_checksum` (whole lines, or empty) goes in above the checksum.
std::string format_run_summary(const Game& g, const RunSummary& s, const std::string& before_checksum = "");

}  // namespace korvane
