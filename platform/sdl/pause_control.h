// Pause, and the question before Escape throws a mission away. Both live outside the game: while
// paused no frame runs, exactly as while another window has the focus, and the keys that paused,
// asked or answered never reach the game's snapshot, so the game and its replays see nothing but
// the frames that did run. Escape in the menu, the briefing and the opening passes as always.
#pragma once

#include <cstdint>

namespace korvane {

enum class PauseMode : uint8_t {
    RUNNING,
    PAUSED,  // by the pause key: it, or the pause key again, goes on
    ASKING,  // by Escape in a mission: Escape again leaves, any other key goes on
};

struct PauseRules {
    uint8_t pause_keys[2] = {0x50, 0x13};  // P and PAUSE; 0 = none
    bool escape_asks = true;               // false: Escape leaves the mission at once (classic)
};

// What the shell knows of the game this pass, read from it and never written.
struct PauseSituation {
    bool in_mission = false;
    // The mission's result is decided: Escape has nothing left to throw away.
    bool mission_over = false;
    // A recorded run plays: its frames are the run's, nothing pauses or asks.
    bool watching = false;
};

class PauseControl {
   public:
    // Takes this pass's key snapshot; true when a frame runs on `keys`, which then lacks every
    // key held out (the one that paused, asked or answered, until it is let go). `toggle` is a
    // press of a pause button that is no key (the gamepad's START).
    bool filter(uint8_t keys[256], const PauseSituation& now, const PauseRules& rules, bool toggle = false);
    PauseMode mode() const { return mode_; }
    // Lets the game run again at once, as when the game itself is gone (nothing to pause).
    void resume();

   private:
    bool pressed(const uint8_t keys[256], int code) const;
    bool is_pause_key(const PauseRules& rules, int code) const;

    PauseMode mode_ = PauseMode::RUNNING;
    // The snapshot of the last pass, for the presses; and the keys held out until released.
    uint8_t before_[256] = {};
    uint8_t held_out_[256] = {};
};

}  // namespace korvane
