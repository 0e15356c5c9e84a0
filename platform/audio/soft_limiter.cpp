#include "platform/audio/soft_limiter.h"

#include <cmath>

namespace korvane {

float soft_limit(float x) {
    const float a = std::fabs(x);
    if (!(a > LIMITER_KNEE)) return a == a ? x : 0.0f;
    constexpr float room = LIMITER_CEILING - LIMITER_KNEE;
    // tanh has slope 1 at 0, so the curve joins the straight part without a kink.
    const float bent = LIMITER_KNEE + room * std::tanh((a - LIMITER_KNEE) / room);
    return x < 0.0f ? -bent : bent;
}

void apply_output_gain(int16_t* samples, size_t count, float gain, bool limit) {
    constexpr float FULL = 32768.0f;
    for (size_t i = 0; i < count; ++i) {
        float x = static_cast<float>(samples[i]) * gain / FULL;
        if (limit) x = soft_limit(x);
        const float s = std::round(x * FULL);
        samples[i] = static_cast<int16_t>(s > 32767.0f ? 32767.0f : s < -32768.0f ? -32768.0f : s);
    }
}

}  // namespace korvane
