// Block files, the block store and its derived tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/map/map_state.h"

namespace korvane {

struct Game;

// Reads directory + file_name, loads the ten textures and prepares the blocks; on a missing file
// shows "block data open failed" and clears running.
void load_block_file(Game& g, const char* directory, const char* file_name);
void load_block_textures(Game& g, const char* directory);
void release_block_resources(Game& g);
void prepare_blocks(MapState& map);

// The file format alone, for tools and tests: parse .bd1 bytes into a map (slots past the count
// keep in_use 0) and write a map back as .bd1 bytes.
void read_block_bytes(MapState& map, const uint8_t* data, size_t size);
size_t write_block_bytes(const MapState& map, int block_count, uint8_t* out, size_t out_size);

}  // namespace korvane
