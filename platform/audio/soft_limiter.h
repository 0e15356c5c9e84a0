// The mix's last step: the sum of every playing sound, made with headroom, brought back to the
// loudness of one sound and bent softly below full scale, so a gunfight never clips.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvane {

// Each sound is mixed at this share of its level, so several at full scale add up without
// reaching the mix's limit; the limiter's gain gives it back.
constexpr float MIX_HEADROOM = 0.25f;
// Below the knee the limiter passes the signal unchanged; above it the level bends towards the
// ceiling and never reaches it (fractions of full scale).
constexpr float LIMITER_KNEE = 0.5f;
constexpr float LIMITER_CEILING = 0.95f;

// The soft curve: x unchanged while |x| <= LIMITER_KNEE, then smoothly towards
// +-LIMITER_CEILING, which no input reaches.
float soft_limit(float x);

// Signed 16-bit samples in place: each times `gain`, then through soft_limit when `limit`,
// else cut at full scale.
void apply_output_gain(int16_t* samples, size_t count, float gain, bool limit);

}  // namespace korvane
