// A recorded run (runs/mNN.rec, as korvane-solve writes them) played in the window: the mission
// is set up as korvane-sim --mission sets it up, with the settings the run was recorded with,
// and the run's input records drive the frames instead of the keyboard and the mouse, so the
// view is the player's as it was played. Escape stops it. In the menu, P on a mission's row
// plays GAME_DIR/runs/mNN.rec when there is one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/settings.h"
#include "game/shell/input_record.h"
#include "game/shell/run_header.h"

namespace korvane {

struct Game;

struct RecordedRun {
    std::vector<InputRecord> records;
    int mission = -1;
    uint32_t seed = 1;
    RunHeader settings;  // its keys, mouse and blood: the settings the run was recorded with
};

// Reads a run file. One with a header names its mission, seed and settings (a mission or seed
// given must agree with them); for a bare run, unless given (mission >= 0, has_seed), the
// mission comes from a file name mNN.rec and the seed from runs.tsv beside the file (mission,
// seed, ...), else 1, and the settings are the defaults.
bool read_recorded_run(const std::string& path, int mission, bool has_seed, uint32_t seed, RecordedRun& out,
                       std::string& error);

class RunPlayback {
   public:
    // Starts the run; with quit_at_end the game ends with it (korvane --play), otherwise it
    // goes back to the menu.
    void begin(Game& g, RecordedRun run, bool quit_at_end);
    bool active() const { return active_; }
    // Once a frame before it runs, with the input sampled from the keyboard and mouse: replaces
    // it with the run's record, or (in the menu, on P over a row with a run) starts one.
    void frame_input(Game& g, InputRecord& input);
    // Once a frame after it ran: tells the result, and ends the replay when the game left the
    // mission, or when the records ran out before the mission had a result (korvane-sim plays
    // no further either).
    void frame_done(Game& g);
    // The last run shown ran out of records without a result.
    bool ran_out() const { return ran_out_; }

   private:
    void stop(Game& g);

    RecordedRun run_;
    size_t next_ = 0;
    bool active_ = false;
    bool quit_at_end_ = false;
    bool told_ = false;
    bool ran_out_ = false;
    Settings saved_{};
    uint8_t sampled_before_[256] = {};
};

}  // namespace korvane
