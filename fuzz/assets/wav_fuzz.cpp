// WAV decoding of arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "platform/assets/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvane::Sound sound;
    if (korvane::decode_wav(data, size, sound) && sound.frame_count() > 0) {
        const size_t last = sound.frame_count() - 1;
        // Reads the last channel of the last frame, the far end of the samples; volatile keeps the
        // unused read from being dropped.
        volatile int16_t s = sound.sample(last, sound.channels - 1);
        (void)s;
    }
    return 0;
}
