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
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

int64_t FramePacer::wait_frame() {
    const int64_t start = now();
    const int64_t deadline = last_frame_time + FRAME_US;
    if (start < deadline) {
        if (deadline - start > SPIN_US) sleep_until(deadline - SPIN_US);
        while (now() < deadline) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
    }
    last_frame_time = now();
    return last_frame_time - start;
}

}  // namespace korvane
