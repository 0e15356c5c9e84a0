/*
 * Collects counts for each axis and hands them out a step at a time. Only the mouse's counts are
 * scaled; both kinds then share one bounded store, from which take removes what it returns.
 */
#include "platform/sdl/mouse_steps.h"

#include <algorithm>

namespace korvane {

namespace {

// Scaled counts with their fraction carried: the whole counts, the hundredths kept. Division
// toward zero keeps the fraction's sign with the movement's, so both directions lose nothing.
int64_t scaled(int64_t& fraction, int counts, int percent) {
    // At 50 percent, 3 counts make 150 hundredths: 1 goes out and 50 stay, so one more count
    // completes the next.
    const int64_t hundredths = fraction + static_cast<int64_t>(counts) * percent;
    const int64_t whole = hundredths / 100;
    fraction = hundredths - whole * 100;
    return whole;
}

int64_t held(int64_t v) {
    return std::clamp<int64_t>(v, -MOUSE_CARRY_MAX, MOUSE_CARRY_MAX);
}

int step_of(int64_t& pending, bool carry) {
    int64_t step = pending;
    // With 300 waiting, successive steps are 127, 127 and 46.
    if (carry) step = std::clamp<int64_t>(pending, -MOUSE_STEP_MAX, MOUSE_STEP_MAX);
    pending -= step;
    if (!carry) pending = 0;
    return static_cast<int>(step);
}

}  // namespace

void MouseSteps::add_mouse(int dx, int dy, int percent) {
    percent = std::clamp(percent, 1, 400);
    pending_x_ = held(pending_x_ + scaled(fraction_x_, dx, percent));
    pending_y_ = held(pending_y_ + scaled(fraction_y_, dy, percent));
}

void MouseSteps::add_counts(int dx, int dy) {
    pending_x_ = held(pending_x_ + dx);
    pending_y_ = held(pending_y_ + dy);
}

void MouseSteps::take(bool carry, int& dx, int& dy) {
    dx = step_of(pending_x_, carry);
    dy = step_of(pending_y_, carry);
}

void MouseSteps::preview(int dx, int dy, int percent, bool carry, int& sx, int& sy) const {
    // The copy takes the changes to both the waiting counts and the fractions.
    MouseSteps after = *this;
    after.add_mouse(dx, dy, percent);
    after.take(carry, sx, sy);
}

void MouseSteps::clear() {
    pending_x_ = pending_y_ = 0;
    fraction_x_ = fraction_y_ = 0;
}

}  // namespace korvane
