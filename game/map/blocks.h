// Block files, the block store and its derived tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/map/map_state.h"

namespace korvane {

// The derived tables of the blocks in use: face normals, centres and planes, quadrants, and the
// vertices of each block texture's faces.
void prepare_blocks(MapState& map);

// The file format alone, for tools and tests: parse .bd1 bytes into a map (slots past the count
// keep in_use 0) and write a map back as .bd1 bytes.
// A negative count reads no blocks, a count over 120 reads 120, and a record the file holds
// only part of is not read.
void read_block_bytes(MapState& map, const uint8_t* data, size_t size);
// Writes slots 0 .. block_count - 1; returns the bytes written, or 0 (nothing written) when the
// count is outside 0..120 or out is too small.
size_t write_block_bytes(const MapState& map, int block_count, uint8_t* out, size_t out_size);

// Bytes of a .bd1 file holding count blocks.
constexpr size_t block_file_size(int count) {
    return static_cast<size_t>(BLOCK_FILE_HEADER_SIZE) + static_cast<size_t>(count) * BLOCK_RECORD_SIZE;
}

// Corner k of a block in map units, and the centre of one face in world units.
Vec3 block_corner(const Block& b, int k);
Vec3 block_face_centre(const Block& b, int face);

}  // namespace korvane
