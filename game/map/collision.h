// The four collision queries against the prepared blocks.
#pragma once

#include <cstdint>

#include "game/map/map_state.h"
#include "game/math/vec3.h"

namespace korvane {

int point_in_blocks(const MapState& map, float x, float y, float z);
int find_block_at(MapState& map, float x, float y, float z, int slot, uint8_t& face);
// Returns block * 6 + face of the first face entered, or -1; hit may be null.
int segment_hits_blocks(const MapState& map, const Vec3& a, const Vec3& b, Vec3* hit);
int slide_out_of_block(MapState& map, float x, float y, float z, float& px, float& py, float& pz, float ox,
                       float oy, float oz, int slot, int mode);

}  // namespace korvane
