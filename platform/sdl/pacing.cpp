/*
 * Turns a deadline into one absolute sleep and a short busy loop. wait_frame and wait_until_us
 * both go through wait_until, the first with the pacer's own clock and sleep. That pair must count
 * the same microseconds, since a deadline read from one is given to the other.
 */
#include "platform/sdl/pacing.h"

#include <cerrno>
#include <ctime>

namespace korvane {

int64_t monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void sleep_until_us(int64_t deadline_us) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline_us / 1000000);
    ts.tv_nsec = static_cast<long>((deadline_us % 1000000) * 1000);
    // A signal may end the sleep early; ts is absolute, so sleeping again does not push the
    // deadline back.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void wait_until(int64_t deadline_us, int64_t (*now)(), void (*sleep_until)(int64_t)) {
    const int64_t start = now();
    if (start >= deadline_us) return;
    if (deadline_us - start > FramePacer::SPIN_US) sleep_until(deadline_us - FramePacer::SPIN_US);
    while (now() < deadline_us) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

void wait_until_us(int64_t deadline_us) {
#if defined(__EMSCRIPTEN__)
    // A page never waits: the browser calls the loop again at its next frame.
    (void)deadline_us;
#else
    wait_until(deadline_us, monotonic_us, sleep_until_us);
#endif
}

int64_t FramePacer::wait_frame() {
    const int64_t start = now();
    wait_until(last_frame_time + FRAME_US, now, sleep_until);
    // Read afresh, not set to the deadline: a wait ending late at 50000 puts the next deadline at
    // 80000.
    last_frame_time = now();
    return last_frame_time - start;
}

}  // namespace korvane
