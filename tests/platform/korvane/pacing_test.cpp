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

// A clock of the test's own: each reading moves it on by a microsecond (so the last stretch's spin
// ends), a sleep moves it to its deadline. What the pace decides is then exact, however busy the
// machine running the test is.
int64_t fake_now_us = 0;
int64_t fake_sleeps = 0;
int64_t fake_now() {
    return ++fake_now_us;
}
void fake_sleep_until(int64_t deadline_us) {
    ++fake_sleeps;
    if (deadline_us > fake_now_us) fake_now_us = deadline_us;
}

FramePacer fake_pacer() {
    fake_now_us = 1000000;
    fake_sleeps = 0;
    FramePacer pacer;
    pacer.now = fake_now;
    pacer.sleep_until = fake_sleep_until;
    return pacer;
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
    FramePacer pacer = fake_pacer();
    pacer.last_frame_time = fake_now_us - 20000;  // 20 ms of work done
    const int64_t deadline = pacer.last_frame_time + FramePacer::FRAME_US;
    const int64_t waited = pacer.wait_frame();
    EXPECT_EQ(fake_sleeps, 1) << "one sleep, then the spin";
    EXPECT_GE(pacer.last_frame_time, deadline);
    EXPECT_LE(pacer.last_frame_time, deadline + 2) << "the spin ends at the deadline";
    EXPECT_NEAR(waited, 10000, 3);
}

TEST(FramePacer, ShortWaitOnlySpins) {
    FramePacer pacer = fake_pacer();
    pacer.last_frame_time = fake_now_us - (FramePacer::FRAME_US - FramePacer::SPIN_US / 2);
    const int64_t deadline = pacer.last_frame_time + FramePacer::FRAME_US;
    pacer.wait_frame();
    EXPECT_EQ(fake_sleeps, 0) << "less than the spin's stretch is left: no sleep";
    EXPECT_GE(pacer.last_frame_time, deadline);
}

TEST(FramePacer, SlowFrameIsNotMadeUpFor) {
    FramePacer pacer = fake_pacer();
    const int64_t start = fake_now_us;
    pacer.last_frame_time = start - 45000;  // the frame took 45 ms
    const int64_t waited = pacer.wait_frame();
    EXPECT_LE(waited, 2) << "the wait returns at once";
    EXPECT_EQ(fake_sleeps, 0);
    // And the next frame is paced from now, not from the missed deadline.
    EXPECT_GE(pacer.last_frame_time, start);
    const int64_t next = pacer.wait_frame();
    EXPECT_NEAR(next, FramePacer::FRAME_US, 3);
}

TEST(FramePacer, FirstFrameDoesNotWait) {
    FramePacer pacer = fake_pacer();
    EXPECT_LE(pacer.wait_frame(), 2);
    EXPECT_EQ(fake_sleeps, 0);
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

// A deadline a second gone must not be taken as a second to sleep (or as a wait without end). The
// bound is far above any scheduling delay, so a busy machine cannot make it fail.
TEST(SleepUntil, PastDeadlineReturnsAtOnce) {
    const int64_t t = monotonic_us();
    sleep_until_us(t - 1000000);
    EXPECT_LT(monotonic_us() - t, 500000);
}

TEST(SleepUntil, SleepsUntilTheDeadline) {
    const int64_t deadline = monotonic_us() + 20000;
    sleep_until_us(deadline);
    EXPECT_GE(monotonic_us(), deadline);
}

}  // namespace
}  // namespace korvane
