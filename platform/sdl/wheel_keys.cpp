#include "platform/sdl/wheel_keys.h"

#include <algorithm>

#include "common/virtual_keys.h"

namespace korvane {

namespace {

// Down for a frame if a notch waits and the key was up the frame before, else up.
bool show(int& waiting, bool& shown) {
    if (shown || waiting == 0) {
        shown = false;
    } else {
        --waiting;
        shown = true;
    }
    return shown;
}

}  // namespace

void WheelKeys::turned(int y) {
    y = std::clamp(y, -WHEEL_NOTCHES_MAX, WHEEL_NOTCHES_MAX);
    if (y > 0) up_waiting_ = std::min(WHEEL_NOTCHES_MAX, up_waiting_ + y);
    if (y < 0) down_waiting_ = std::min(WHEEL_NOTCHES_MAX, down_waiting_ - y);
}

void WheelKeys::apply(uint8_t keys[256], bool& up, bool& down) {
    up = show(up_waiting_, shown_up_);
    down = show(down_waiting_, shown_down_);
    if (up) keys[VK_WHEEL_UP] = 0x80;
    if (down) keys[VK_WHEEL_DOWN] = 0x80;
}

void WheelKeys::clear() {
    up_waiting_ = down_waiting_ = 0;
    shown_up_ = shown_down_ = false;
}

}  // namespace korvane
