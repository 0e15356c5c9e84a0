/*
 * Tells from microsecond times passed in by the caller when a step or a picture is due; the two
 * schedules share no state.
 */
#include "platform/sdl/motion_clock.h"

namespace korvane {

bool StepClock::take_step(int64_t now) {
    if (!started) {
        started = true;
        step_at = now;
        next_step = now + STEP_US;
        return true;
    }
    if (now < next_step) return false;
    // Due at 30000 and asked at 70000, the step sits at 30000 and the next is due at 60000, so
    // asking again gives another. Asked at 180000, it sits at 180000.
    step_at = now - next_step >= CATCH_UP_LIMIT_US ? now : next_step;
    next_step = step_at + STEP_US;
    return true;
}

float StepClock::fraction(int64_t now) const {
    if (!started || now <= step_at) return 0.0f;
    if (now - step_at >= STEP_US) return 1.0f;
    return static_cast<float>(now - step_at) / static_cast<float>(STEP_US);
}

bool PresentPace::take_present(int64_t now) {
    if (interval_us <= 0) return true;
    if (now < next) return false;
    // On the grid when on time; from now when a whole interval was missed.
    next = next != 0 && now - next < interval_us ? next + interval_us : now + interval_us;
    return true;
}

}  // namespace korvane
