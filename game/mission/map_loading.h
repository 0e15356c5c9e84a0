// Loading a mission's map through the platform. The block file's format and the derived tables
// are the map's own (game/map/blocks.h); opening its files and filling texture slots is done here.
#pragma once

namespace korvane {

struct Game;

// Reads directory + file_name, loads the ten textures and prepares the blocks; on a missing file
// shows "block data open failed" and clears running.
void load_block_file(Game& g, const char* directory, const char* file_name);
void load_block_textures(Game& g, const char* directory);
// Gives back the block textures and the map's buffers the platform holds.
void release_block_resources(Game& g);

}  // namespace korvane
