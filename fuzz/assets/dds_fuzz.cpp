// DDS decoding of arbitrary bytes, and the texture preparation of what decodes.
#include <cstddef>
#include <cstdint>

#include "platform/assets/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvane::Image image;
    if (korvane::decode_dds(data, size, image) && int64_t{image.width()} * image.height() <= (1 << 20)) {
        korvane::TextureParams params;
        params.mip_levels = 4;
        params.linear_filter = false;
        korvane::apply_texture_params(image, params);
    }
    return 0;
}
