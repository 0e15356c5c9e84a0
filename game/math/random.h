// The game's single random source. It keeps the contract of the C library's rand(): values
// 0..32767, used as rand() % n, with "a chance 1/n" meaning rand() % n == 1. The generator is a
// fixed linear congruential one so that a seed gives the same game on every build and platform.
#pragma once

#include <cstdint>

namespace korvane {

constexpr int RANDOM_MAX = 32767;

struct Random {
    uint32_t state = 1;

    void seed(uint32_t s) { state = s; }
    int rand() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }
    // rand() % n for n > 0.
    int below(int n) { return rand() % n; }
    // A chance written 1/n.
    bool one_in(int n) { return rand() % n == 1; }
};

}  // namespace korvane
