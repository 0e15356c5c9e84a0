// The .bd1 reader on any bytes, then the preparation and the collision queries on whatever
// blocks came out: nothing may read or write outside its table, the counts must hold, and the
// writer must give back exactly the bytes the reader took.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/map/blocks.h"
#include "game/map/collision.h"

namespace {

korvane::MapState map;
uint8_t written[korvane::block_file_size(korvane::MAX_BLOCKS)];

korvane::Vec3 block_middle(const korvane::Block& b) {
    korvane::Vec3 m;
    for (int k = 0; k < 8; ++k) m = m + korvane::block_corner(b, k);
    return m * (0.125f * 0.1f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    read_block_bytes(map, data, size);

    // How many records the reader should have taken.
    int count = 0;
    if (size >= static_cast<size_t>(BLOCK_FILE_HEADER_SIZE)) {
        count = static_cast<int16_t>(static_cast<uint16_t>(data[310] | data[311] << 8));
        if (count < 0) count = 0;
        if (count > MAX_BLOCKS) count = MAX_BLOCKS;
        const int present = static_cast<int>((size - BLOCK_FILE_HEADER_SIZE) / BLOCK_RECORD_SIZE);
        if (count > present) count = present;
    }
    for (int i = count; i < MAX_BLOCKS; ++i) {
        if (map.blocks[i].in_use != 0) std::abort();
    }

    // Written back, the names and records are the bytes read.
    const size_t n = write_block_bytes(map, count, written, sizeof written);
    if (n != block_file_size(count)) std::abort();
    const size_t names = size < 310 ? size : 310;
    if (std::memcmp(written, data, names) != 0) std::abort();
    for (size_t i = names; i < 310; ++i) {
        if (written[i] != 0) std::abort();
    }
    if (count > 0 && std::memcmp(written + BLOCK_FILE_HEADER_SIZE, data + BLOCK_FILE_HEADER_SIZE,
                                 n - BLOCK_FILE_HEADER_SIZE) != 0) {
        std::abort();
    }

    prepare_blocks(map);
    int faces = 0;
    for (int s = 0; s < BLOCK_TEXTURE_COUNT; ++s) {
        if (map.texture_face_counts[s] < 0) std::abort();
        if (map.block_vertex_start[s] != faces * 6) std::abort();
        faces += map.texture_face_counts[s];
    }
    if (faces > count * 6) std::abort();

    // Queries at and between the middles of the blocks read.
    Vec3 previous{0.5f, 0.5f, 0.5f};
    for (int i = 0; i < count && i < 16; ++i) {
        const Vec3 m = block_middle(map.blocks[i]);
        point_in_blocks(map, m.x, m.y, m.z);
        uint8_t face = 0;
        const int found = find_block_at(map, m.x, m.y, m.z, (i * 37) % COLLISION_SLOTS, face);
        if (found < -1 || found >= MAX_BLOCKS || face > 5) std::abort();
        Vec3 hit;
        const int id = segment_hits_blocks(map, previous, m, &hit);
        if (id < -1 || id >= MAX_BLOCKS * 6) std::abort();
        slide_out_of_block(map, m, m, previous, i % COLLISION_SLOTS, i % 3);
        previous = m;
    }
    return 0;
}
