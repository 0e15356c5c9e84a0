// Holds a recorded run to the pilot's limits by replaying it: fed the game as each frame finds
// it and the frame's record, it sees what the player saw (the same perception and memory as the
// pilot) and notes every frame that turns faster than the cap, fires with no foe in sight near
// the cross or before the foe there has been in sight for the reaction time, taps a movement key
// for a single frame, or presses a movement key in the frame its opposite is let go.
#pragma once

#include <memory>
#include <string>

#include "game/shell/input_record.h"
#include "tools/pilot/memory.h"
#include "tools/pilot/perception.h"

namespace korvane {

struct Game;

struct RunCheckReport {
    long frames = 0;
    float worst_turn = 0;      // degrees in one frame
    long fire_frames = 0;      // frames with fire down while alive in the mission
    long fire_unseen = 0;      // of them, with no foe in sight near the cross
    long fire_too_soon = 0;    // of them, at a foe in sight for less than the reaction time
    long least_reaction = -1;  // frames from sighting to the first fire at it, the least
    long taps = 0;             // movement keys down a single frame... fewer than the least
    long reversals = 0;        // a movement key down in the frame its opposite went up
    long first_fault = -1;     // frame of the first fault
    std::string first_fault_text;

    bool passed() const;
    std::string describe() const;
};

class RunCheck {
   public:
    RunCheck();
    // The frame about to be stepped with `rec`, with the game as the last frame left it.
    void frame(const Game& g, const InputRecord& rec);
    const RunCheckReport& report() const { return report_; }

   private:
    std::unique_ptr<Percept> percept_;
    PilotMemory memory_;
    RunCheckReport report_;
    int held_[4] = {};
    bool was_down_[4] = {};
    long frame_ = 0;
    long sighting_fired_[MAX_HUMANS];  // the sighting (its first frame) already counted

    void fault(const char* what);
};

}  // namespace korvane
