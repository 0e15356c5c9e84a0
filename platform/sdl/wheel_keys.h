// The mouse wheel as two keys of the snapshot (VK_WHEEL_UP, VK_WHEEL_DOWN): a notch is its key
// down for one frame and up the next, so every notch is one press the game can see.
#pragma once

#include <cstdint>

namespace korvane {

// The most notches that wait to be shown: a fast spin changes weapon a few times, not for a second.
constexpr int WHEEL_NOTCHES_MAX = 4;

class WheelKeys {
   public:
    // A wheel event: `y` notches, positive away from the player (up).
    void turned(int y);
    // Sets this frame's wheel keys in `keys` (bit 0x80) and reports which it set.
    void apply(uint8_t keys[256], bool& up, bool& down);
    void clear();

   private:
    int up_waiting_ = 0, down_waiting_ = 0;
    bool shown_up_ = false, shown_down_ = false;
};

}  // namespace korvane
