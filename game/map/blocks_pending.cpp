// Placeholder so the game links while the block map is being built in parallel; delete this
// file in the same commit that lands the real functions.
#include "game/map/blocks.h"
#include "game/map/collision.h"
#include "game/shell/game.h"

namespace korvane {

void load_block_file(Game&, const char*, const char*) {}
void load_block_textures(Game&, const char*) {}
void release_block_resources(Game&) {}
void prepare_blocks(MapState&) {}
void read_block_bytes(MapState&, const uint8_t*, size_t) {}
size_t write_block_bytes(const MapState&, int, uint8_t*, size_t) { return 0; }
int point_in_blocks(const MapState&, float, float, float) { return 0; }
int find_block_at(MapState&, float, float, float, int, uint8_t&) { return -1; }
int segment_hits_blocks(const MapState&, const Vec3&, const Vec3&, Vec3*) { return -1; }
int slide_out_of_block(MapState&, float, float, float, float&, float&, float&, float, float, float, int, int) {
    return 0;
}

}  // namespace korvane
