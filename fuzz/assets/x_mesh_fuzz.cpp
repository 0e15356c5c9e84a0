// .x mesh decoding (text, binary, compressed) of arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "platform/assets/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvane::Mesh mesh;
    korvane::decode_x_mesh(data, size, mesh);
    return 0;
}
