// The 30 ms frame pace: never early, at once after a slow frame, and asleep while it waits.
#include "platform/sdl/pacing.h"

#include <gtest/gtest.h>

#include <ctime>

namespace korvane {
namespace {

int64_t thread_cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

TEST(FramePacer, NextFrameNeverStartsBefore30ms) {
    FramePacer pacer;
    pacer.last_frame_time = monotonic_us();
    for (int i = 0; i < 5; ++i) {
        const int64_t before = pacer.last_frame_time;
        pacer.wait_frame();
        EXPECT_GE(pacer.last_frame_time, before + FramePacer::FRAME_US);
    }
}

TEST(FramePacer, WaitsOnlyWhatIsLeftOfTheFrame) {
    FramePacer pacer;
    pacer.last_frame_time = monotonic_us() - 20000;  // 20 ms of work done
    const int64_t waited = pacer.wait_frame();
    EXPECT_GE(waited, 9000);
    EXPECT_LT(waited, 30000);
}

TEST(FramePacer, SlowFrameIsNotMadeUpFor) {
    FramePacer pacer;
    const int64_t start = monotonic_us();
    pacer.last_frame_time = start - 45000;  // the frame took 45 ms
    const int64_t waited = pacer.wait_frame();
    EXPECT_LT(waited, 5000) << "the wait returns at once";
    // And the next frame is paced from now, not from the missed deadline.
    EXPECT_GE(pacer.last_frame_time, start);
    const int64_t next = pacer.wait_frame();
    EXPECT_GE(next, 20000);
}

TEST(FramePacer, FirstFrameDoesNotWait) {
    FramePacer pacer;
    EXPECT_LT(pacer.wait_frame(), 5000);
}

// The wait sleeps through most of the frame: it spins for about a millisecond, never for the
// whole 30 (which would hold a core at full load the whole game long).
TEST(FramePacer, WaitSleepsInsteadOfSpinning) {
    FramePacer pacer;
    pacer.wait_frame();
    const int64_t cpu0 = thread_cpu_us();
    int64_t waited = 0;
    for (int i = 0; i < 10; ++i) waited += pacer.wait_frame();
    const int64_t cpu = thread_cpu_us() - cpu0;
    EXPECT_GE(waited, 9 * FramePacer::FRAME_US);
    EXPECT_LT(cpu, waited / 4) << "CPU time " << cpu << " us over " << waited << " us of waiting";
}

TEST(SleepUntil, PastDeadlineReturnsAtOnce) {
    const int64_t t = monotonic_us();
    sleep_until_us(t - 1000000);
    EXPECT_LT(monotonic_us() - t, 5000);
}

}  // namespace
}  // namespace korvane
