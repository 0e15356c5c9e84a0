// A checksum of the running world, so that two runs can be compared: every world table, the
// point table and chains, the camera and the shell's globals, hashed field by field (never the
// padding between fields) with 64-bit FNV-1a. Floats count by their exact bits.
#pragma once

#include <cstdint>

namespace korvane {

struct Game;

uint64_t world_checksum(const Game& g);

}  // namespace korvane
