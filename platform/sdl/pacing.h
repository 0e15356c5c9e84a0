// The frame pace: a frame starts no sooner than 30 ms after the previous one ended its wait. The
// wait sleeps until about a millisecond before the deadline and spins only for that last stretch,
// so it keeps the pace to the microsecond without holding a core.
#pragma once

#include <cstdint>

namespace korvane {

// Microseconds of the monotonic clock.
int64_t monotonic_us();

// Sleeps until the monotonic clock reads `deadline_us` (returns at once when it has passed).
void sleep_until_us(int64_t deadline_us);

// Waits until `now` reads `deadline_us`: a sleep until FramePacer::SPIN_US before it, then a spin
// for the rest, so it ends on time without holding a core.
void wait_until(int64_t deadline_us, int64_t (*now)(), void (*sleep_until)(int64_t));
// The same on the monotonic clock.
void wait_until_us(int64_t deadline_us);

struct FramePacer {
    static constexpr int64_t FRAME_US = 30000;
    // How long before the deadline the sleep ends and the spin begins.
    static constexpr int64_t SPIN_US = 1000;

    // The clock and the sleep the pace is kept with; a test puts a clock of its own here, so
    // what it checks does not hang on how busy the machine is.
    int64_t (*now)() = monotonic_us;
    void (*sleep_until)(int64_t deadline_us) = sleep_until_us;

    // When the previous wait ended; 0 before the first frame (its wait returns at once).
    int64_t last_frame_time = 0;

    // Waits until last_frame_time + 30 ms (at once when that has passed: a slow frame is not
    // made up for), then takes the time as the new last_frame_time. Returns the time waited.
    int64_t wait_frame();
};

}  // namespace korvane
