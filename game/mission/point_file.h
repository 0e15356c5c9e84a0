// The .pd1 point file as bytes: a signed 16-bit little-endian count, then that many 20-byte
// records (position x, y, z and angle as 32-bit floats, then point_type, param1, param2,
// point_id). These functions know only the format; load_point_file (mission_setup.h) opens
// the mission's file and runs them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/mission/mission_state.h"

namespace korvane {

// Reads .pd1 bytes into m.points and sets m.point_count, field by field. A negative count reads
// nothing, a count above 120 reads 120, and a file shorter than its count gives the complete
// records that are there. Records past the count keep what they held. Nothing is scaled or
// resolved.
void read_point_bytes(MissionState& m, const uint8_t* data, size_t size);

// Writes count points (0..120) as .pd1 bytes into out. Returns the number of bytes written, or 0
// when count is out of range or out is too small.
size_t write_point_bytes(const Point* points, int count, uint8_t* out, size_t out_size);

// What the loader does after reading: positions from map to world units (x 0.1, the angle is
// kept), references from point ids to point indices, and the three chain starts.
void scale_points(MissionState& m);
void resolve_point_references(MissionState& m);
void find_objective_chains(MissionState& m);

}  // namespace korvane
