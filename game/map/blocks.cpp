/*
 * Converts a map's blocks between little-endian file bytes and memory, and derives from them what
 * depends on their shape: face normals, centres, planes, quadrants and a vertex list grouped by
 * texture. read_block_bytes fills the block array and texture names of MapState, then
 * prepare_blocks computes the rest from them. Reading does not refresh the derived arrays, so
 * prepare_blocks has to follow it and any later change to a block. write_block_bytes goes the
 * other way and saves the names and blocks, none of the derived data.
 */
#include "game/map/blocks.h"

#include <bit>
#include <cstring>

namespace korvane {
namespace {

uint32_t get_u32(const uint8_t* p) {
    // Assembled byte by byte, so neither the machine's byte order nor the alignment of p matters:
    // 2C 01 00 00 gives 300. Widening first keeps the shift by 24 out of the sign bit of int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
float get_f32(const uint8_t* p) {
    return std::bit_cast<float>(get_u32(p));
}
int32_t get_i32(const uint8_t* p) {
    return static_cast<int32_t>(get_u32(p));
}

void put_u32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
void put_f32(uint8_t* p, float v) {
    put_u32(p, std::bit_cast<uint32_t>(v));
}
void put_i32(uint8_t* p, int32_t v) {
    put_u32(p, static_cast<uint32_t>(v));
}

// One 316-byte record, in file order: corners x, y, z, texture u, v, face textures, in_use.
void parse_block(const uint8_t* p, Block& b) {
    // 24 corner values, 48 texture coordinates, 6 face textures and in_use make 79 values of 4
    // bytes, the 316 of a record. write_block must keep the same order.
    for (float& v : b.corner_x) v = get_f32(p), p += 4;
    for (float& v : b.corner_y) v = get_f32(p), p += 4;
    for (float& v : b.corner_z) v = get_f32(p), p += 4;
    for (float& v : b.tex_u) v = get_f32(p), p += 4;
    for (float& v : b.tex_v) v = get_f32(p), p += 4;
    for (int32_t& v : b.face_texture) v = get_i32(p), p += 4;
    b.in_use = get_i32(p);
}

void write_block(uint8_t* p, const Block& b) {
    for (float v : b.corner_x) put_f32(p, v), p += 4;
    for (float v : b.corner_y) put_f32(p, v), p += 4;
    for (float v : b.corner_z) put_f32(p, v), p += 4;
    for (float v : b.tex_u) put_f32(p, v), p += 4;
    for (float v : b.tex_v) put_f32(p, v), p += 4;
    for (int32_t v : b.face_texture) put_i32(p, v), p += 4;
    put_i32(p, b.in_use);
}

uint8_t quadrant_of(float x, float z) {
    // Bit 0 is set for positive x, bit 1 for positive z, so (5, -3) gives 1. Zero counts as the
    // negative side.
    return static_cast<uint8_t>((x > 0.0f ? 1 : 0) + (z > 0.0f ? 2 : 0));
}

// 255 for a face turned straight away from the light, 129 for one facing it.
uint32_t face_shade(const Vec3& light, const Vec3& normal) {
    float theta = vec3_angle(light, normal);
    // Rounding can push the dot product of a face lit head-on a hair past 1, where acos has no
    // angle: that face faces the light.
    if (theta != theta) theta = 0.0f;
    const float degrees = theta * RAD_TO_DEG;
    // A face at right angles to the light gives 90 * 0.7 = 63, so a grey of about 192.
    const float scaled = (180.0f - degrees) * 0.7f;
    const int g = 255 - static_cast<int>(scaled);
    const uint32_t c = static_cast<uint32_t>(g) & 0xFFu;
    return 0xFF000000u | c << 16 | c << 8 | c;
}

}  // namespace

Vec3 block_corner(const Block& b, int k) {
    return {b.corner_x[k], b.corner_y[k], b.corner_z[k]};
}

Vec3 block_face_centre(const Block& b, int face) {
    const int* fc = face_corners[face];
    Vec3 c;
    // The 0.25 averages the four corners and the 0.1 scales the result: x values 10, 30, 30, 10
    // give 20, then 2.
    c.x = (b.corner_x[fc[0]] + b.corner_x[fc[1]] + b.corner_x[fc[2]] + b.corner_x[fc[3]]) * 0.25f * 0.1f;
    c.y = (b.corner_y[fc[0]] + b.corner_y[fc[1]] + b.corner_y[fc[2]] + b.corner_y[fc[3]]) * 0.25f * 0.1f;
    c.z = (b.corner_z[fc[0]] + b.corner_z[fc[1]] + b.corner_z[fc[2]] + b.corner_z[fc[3]]) * 0.25f * 0.1f;
    return c;
}

void read_block_bytes(MapState& map, const uint8_t* data, size_t size) {
    // Frees the blocks of the previous map, so a short or empty file leaves none of them in use.
    for (Block& b : map.blocks) b.in_use = 0;
    // The names come first; a file too short for them leaves the missing ones empty.
    std::memset(map.block_texture_names, 0, sizeof map.block_texture_names);
    const size_t name_bytes = size < BLOCK_TEXTURE_NAMES_SIZE ? size : BLOCK_TEXTURE_NAMES_SIZE;
    for (size_t i = 0; i < name_bytes; ++i) {
        map.block_texture_names[i / BLOCK_TEXTURE_NAME_SIZE][i % BLOCK_TEXTURE_NAME_SIZE] =
            static_cast<char>(data[i]);
    }
    if (size < static_cast<size_t>(BLOCK_FILE_HEADER_SIZE)) return;
    // The count is a signed 16-bit value: FF FF reads as -1 and becomes 0. Records beyond
    // MAX_BLOCKS are ignored.
    int count = static_cast<int16_t>(static_cast<uint16_t>(data[310] | data[311] << 8));
    if (count < 0) count = 0;
    if (count > MAX_BLOCKS) count = MAX_BLOCKS;
    for (int i = 0; i < count; ++i) {
        const size_t at = BLOCK_FILE_HEADER_SIZE + static_cast<size_t>(i) * BLOCK_RECORD_SIZE;
        if (at + BLOCK_RECORD_SIZE > size) break;  // a short file: the rest stay free
        parse_block(data + at, map.blocks[i]);
    }
}

// Returns the bytes written, or 0 with out untouched when the count or buffer does not fit. Blocks
// go out by index, free ones included; those from block_count on are left out.
size_t write_block_bytes(const MapState& map, int block_count, uint8_t* out, size_t out_size) {
    if (block_count < 0 || block_count > MAX_BLOCKS) return 0;
    const size_t need = block_file_size(block_count);
    if (out == nullptr || out_size < need) return 0;
    for (size_t i = 0; i < BLOCK_TEXTURE_NAMES_SIZE; ++i) {
        out[i] = static_cast<uint8_t>(
            map.block_texture_names[i / BLOCK_TEXTURE_NAME_SIZE][i % BLOCK_TEXTURE_NAME_SIZE]);
    }
    const uint16_t count = static_cast<uint16_t>(block_count);
    out[310] = static_cast<uint8_t>(count);
    out[311] = static_cast<uint8_t>(count >> 8);
    for (int i = 0; i < block_count; ++i) {
        write_block(out + BLOCK_FILE_HEADER_SIZE + static_cast<size_t>(i) * BLOCK_RECORD_SIZE, map.blocks[i]);
    }
    return need;
}

void prepare_blocks(MapState& map) {
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        const Block& b = map.blocks[i];
        // Free blocks keep stale derived values, so in_use has to be checked before reading them.
        if (b.in_use == 0) continue;
        for (int f = 0; f < 6; ++f) {
            const int* fc = face_corners[f];
            Vec3 n;
            // Corner 0 takes no part here or in the plane below, so a bent face follows its other
            // three corners.
            corner_normal(n, block_corner(b, fc[1]), block_corner(b, fc[2]), block_corner(b, fc[3]));
            vec3_normalize(n);
            map.face_normals[i][f] = n;
        }
        for (int f = 0; f < 6; ++f) map.face_centres[i][f] = block_face_centre(b, f);
        for (int f = 0; f < 6; ++f) {
            const int* fc = face_corners[f];
            map.face_planes[i][f] = plane_from_points(
                block_corner(b, fc[1]) * 0.1f, block_corner(b, fc[2]) * 0.1f, block_corner(b, fc[3]) * 0.1f);
        }
        uint8_t q = quadrant_of(b.corner_x[0], b.corner_z[0]);
        for (int k = 1; k < 8; ++k) {
            // 4 marks a block that spans quadrants. One with x from 0 to 10 gets it too, because 0
            // is not positive.
            if (quadrant_of(b.corner_x[k], b.corner_z[k]) != q) {
                q = 4;
                break;
            }
        }
        map.block_quadrant[i] = q;
    }

    Vec3 light{6.0f, -10.0f, 2.0f};
    vec3_normalize(light);
    int next = 0;
    for (int s = 0; s < BLOCK_TEXTURE_COUNT; ++s) {
        int count = 0;
        for (int i = 0; i < MAX_BLOCKS; ++i) {
            if (map.blocks[i].in_use == 0) continue;
            for (int f = 0; f < 6; ++f) count += map.blocks[i].face_texture[f] == s ? 1 : 0;
        }
        map.texture_face_counts[s] = count;
        // Counts are in faces, starts in vertices, six per face: with two faces on texture 0,
        // texture 1 starts at 12. Faces whose texture number is outside the table get no vertices.
        map.block_vertex_start[s] = next;
        for (int i = 0; i < MAX_BLOCKS && count > 0; ++i) {
            const Block& b = map.blocks[i];
            if (b.in_use == 0) continue;
            for (int f = 0; f < 6; ++f) {
                if (b.face_texture[f] != s) continue;
                // Needs the normals from the loop above. All six vertices share the colour, so the
                // face is shaded flat.
                const uint32_t color = face_shade(light, map.face_normals[i][f]);
                const int* fc = face_corners[f];
                // Corners d, c, b, a carry texture coordinates 0, 1, 2, 3: triangles (d, c, b), (d, b, a).
                static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
                for (int uv : order) {
                    const int corner = fc[3 - uv];
                    BlockVertex& v = map.block_vertices[next++];
                    v.x = b.corner_x[corner];
                    v.y = b.corner_y[corner];
                    v.z = b.corner_z[corner];
                    v.color = color;
                    v.u = b.tex_u[4 * f + uv];
                    v.v = b.tex_v[4 * f + uv];
                }
            }
        }
    }
    // Raised last, once the derived arrays are complete, so a changed number means a finished
    // rebuild.
    ++map.map_generation;
}

}  // namespace korvane
