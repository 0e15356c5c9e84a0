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

// How a slide may change the height of the position it corrects.
enum SlideMode : int {
    SLIDE_ANY_HEIGHT = 0,   // the correction may change y
    SLIDE_NEVER_RAISE = 1,  // it may lower y but never raise it
    SLIDE_KEEP_HEIGHT = 2,  // y is left as it was
};

struct SlideResult {
    bool inside;  // the probe point was inside a block, and pos is the corrected position
    Vec3 pos;     // the position after the query: corrected, or the one given when not inside
};

// When `probe` is inside a block, the position `pos`, which moved there from `old_pos`, slides
// out along the face the probe entered through (remembered in the collision slot); where the
// slide would end inside a block, it goes back to old_pos.
SlideResult slide_out_of_block(MapState& map, const Vec3& probe, const Vec3& pos, const Vec3& old_pos,
                               int slot, int mode);

}  // namespace korvane
