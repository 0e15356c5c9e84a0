// The mouse's counts on their way to the game's steps. The game takes at most 127 counts a frame
// on each axis and cuts the rest; here what is beyond waits for the next frames, so a fast flick
// turns as far as the same counts made slowly. A finer scale (a percent of the counts) keeps its
// fractions for the next counts, so a slow hand still turns.
#pragma once

#include <cstdint>

namespace korvane {

// The game's limit on one frame's step.
constexpr int MOUSE_STEP_MAX = 127;
// The most counts that wait for later frames on each axis: about half a second of full steps.
// Beyond it a flick is cut, so a runaway device cannot turn the player for seconds.
constexpr int MOUSE_CARRY_MAX = 16 * MOUSE_STEP_MAX;

class MouseSteps {
   public:
    // Counts of the mouse itself, scaled by `percent` (100 = every count is a step count); the
    // fractions of a count are kept for the next call.
    void add_mouse(int dx, int dy, int percent);
    // Counts that are already the game's (the gamepad's sticks).
    void add_counts(int dx, int dy);
    // This frame's step. Carrying, it is at most MOUSE_STEP_MAX on each axis and the rest waits;
    // not carrying (classic), it is everything there is, for the game to cut as it always did.
    void take(bool carry, int& dx, int& dy);
    // The step `take` would give were the mouse's `dx`, `dy` counts added first; nothing changes.
    // A picture drawn before the step turns the view by it, so the two agree.
    void preview(int dx, int dy, int percent, bool carry, int& sx, int& sy) const;
    // Forgets what waits (the game paused or left the mission).
    void clear();

    int waiting_x() const { return static_cast<int>(pending_x_); }
    int waiting_y() const { return static_cast<int>(pending_y_); }

   private:
    int64_t pending_x_ = 0, pending_y_ = 0;
    // Hundredths of a count left over by the scale.
    int64_t fraction_x_ = 0, fraction_y_ = 0;
};

}  // namespace korvane
