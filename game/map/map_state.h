// The block store of the current map and every table derived from it.
#pragma once

#include <cstdint>

#include "game/math/plane.h"
#include "game/math/vec3.h"

namespace korvane {

constexpr int MAX_BLOCKS = 120;
constexpr int BLOCK_TEXTURE_COUNT = 10;
constexpr int BLOCK_TEXTURE_NAME_SIZE = 31;
constexpr int COLLISION_SLOTS = 200;
constexpr int BLOCK_TEXTURE_NAMES_SIZE = BLOCK_TEXTURE_COUNT * BLOCK_TEXTURE_NAME_SIZE;
constexpr int BLOCK_FILE_HEADER_SIZE = BLOCK_TEXTURE_NAMES_SIZE + 2;
constexpr int BLOCK_RECORD_SIZE = 316;

// One convex six-sided block, as stored in a .bd1 file (map units).
struct Block {
    float corner_x[8];
    float corner_y[8];
    float corner_z[8];
    float tex_u[24];
    float tex_v[24];
    int32_t face_texture[6];
    int32_t in_use;
};
static_assert(sizeof(Block) == BLOCK_RECORD_SIZE, "Block is the 316-byte file record");

// Corner numbers of each face: a, b, c, d.
constexpr int face_corners[6][4] = {
    {0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0}, {5, 6, 2, 1}, {6, 7, 3, 2}, {7, 4, 0, 3},
};

// One shaded map vertex (map units), 24 bytes: position, ARGB colour, texture coordinates.
struct BlockVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(BlockVertex) == 24, "BlockVertex is 24 bytes");

constexpr int MAX_BLOCK_VERTICES = MAX_BLOCKS * 6 * 6;

struct MapState {
    Block blocks[MAX_BLOCKS] = {};
    char block_texture_names[BLOCK_TEXTURE_COUNT][BLOCK_TEXTURE_NAME_SIZE] = {};
    bool block_textures[BLOCK_TEXTURE_COUNT] = {};  // slot 0..9 holds a loaded texture

    Vec3 face_normals[MAX_BLOCKS][6] = {};
    Vec3 face_centres[MAX_BLOCKS][6] = {};
    Plane face_planes[MAX_BLOCKS][6] = {};
    uint8_t block_quadrant[MAX_BLOCKS] = {};
    int32_t texture_face_counts[BLOCK_TEXTURE_COUNT] = {};

    // The faces of texture slot s are block_vertices[block_vertex_start[s] ..
    // block_vertex_start[s] + 6 * texture_face_counts[s]); the renderer uploads them.
    BlockVertex block_vertices[MAX_BLOCK_VERTICES] = {};
    int32_t block_vertex_start[BLOCK_TEXTURE_COUNT] = {};
    // Bumped at every map load, so the renderer knows its uploaded copy is stale.
    uint32_t map_generation = 0;

    // Face last found separating collision slot s's point from block i; never cleared.
    uint8_t entry_faces[MAX_BLOCKS][COLLISION_SLOTS] = {};
};

}  // namespace korvane
