// The beat of smooth motion: simulation steps on a 30 ms grid, pictures as often as the cap
// allows in between, and how far the current step is through its 30 ms when a picture is drawn.
#pragma once

#include <cstdint>

namespace korvane {

struct StepClock {
    static constexpr int64_t STEP_US = 30000;
    // Behind by this much or more, the clock gives up the missed steps and starts again.
    static constexpr int64_t CATCH_UP_LIMIT_US = 5 * STEP_US;

    int64_t step_at = 0;    // where the step in hand sits on the grid
    int64_t next_step = 0;  // when the next step is due; 0: at once
    bool started = false;

    // Whether a step is due at `now`. When it is, it becomes the step in hand and the grid moves
    // on by 30 ms from where it was: a step taken late does not slow the beat, and a picture that
    // took longer than a step is followed by the steps it held up (ask again until false), so the
    // game keeps its 33.3 steps a second at any picture rate. Only a stall of CATCH_UP_LIMIT_US
    // or more (the machine stopped the game) is not made up for: the grid starts again at `now`.
    bool take_step(int64_t now);
    // The part of the 30 ms since the step in hand that has passed at `now`, 0..1.
    float fraction(int64_t now) const;
    // Starts the grid again at the next take_step (after a pause without steps, such as the
    // window losing the focus).
    void restart() { started = false; }
};

struct PresentPace {
    int64_t interval_us = 0;  // 0: no cap
    int64_t next = 0;

    explicit PresentPace(int hz = 0) : interval_us(hz > 0 ? 1000000 / hz : 0) {}
    // Whether a picture may be shown at `now`; when it may, the next one is due an interval on.
    bool take_present(int64_t now);
};

}  // namespace korvane
