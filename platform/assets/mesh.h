// Meshes from DirectX .x files (text, binary and MSZIP-compressed, 32- or 64-bit floats), read
// the way the classic mesh loader reads them: every mesh of the file merged into one, each
// transformed by the matrices of the frames it sits in, split into subsets by material.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/decode.h"

namespace korvane {

// Limits on what a mesh file may make the loader build. Every count a file gives is a claim: it
// is checked against the bytes left to hold it, and what the whole file builds is bounded by
// these totals, so a few bytes can never ask for gigabytes. The game's meshes are a few thousand
// triangles; a million of each is far past any of them and keeps the loader's peak near 200 MB.
// Vertices and normals kept over all the file's meshes, and the merged mesh's vertices.
constexpr size_t MAX_MESH_VERTICES = size_t{1} << 20;
// Triangles of the merged mesh; the faces' corners over the file are bounded by three times this.
constexpr size_t MAX_MESH_TRIANGLES = size_t{1} << 20;
// Materials one Mesh's MeshMaterialList may claim (each claimed one becomes a subset even when
// the list does not hold it), and subsets of the merged mesh: exporters write a few dozen.
constexpr size_t MAX_MESH_MATERIALS = 1024;
constexpr size_t MAX_MESH_SUBSETS = 4096;
// Mesh and Frame objects in a file: an empty one costs the file a few bytes and the loader a
// record each. Skeletons of real files have tens to a few hundred frames.
constexpr size_t MAX_X_MESHES = 4096;
constexpr size_t MAX_X_FRAMES = 4096;
constexpr size_t MAX_X_FILE_BYTES = size_t{64} << 20;  // a compressed file unpacked
// Objects inside objects: the parser recurses once per level.
constexpr int MAX_X_NESTING = 64;

struct MeshVertex {
    float x = 0, y = 0, z = 0;     // position, after the frame transforms
    float nx = 0, ny = 0, nz = 0;  // unit normal (0, 0, 0 when the file has none)
    float u = 0, v = 0;            // texture coordinates (0, 0 when the file has none)
};

struct MeshMaterial {
    float diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};  // RGBA; the default for a mesh without materials
    float power = 0;
    float specular[3] = {0, 0, 0};
    float emissive[3] = {0, 0, 0};
    std::string texture_file;  // as written in the file; empty when none
};

// One subset: the triangles of one material, with their own vertices.
struct MeshSubset {
    MeshMaterial material;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle, into vertices
};

struct Mesh {
    // One subset per material, in material order (a material no face uses gives an empty
    // subset); a mesh without a material list has one default material.
    std::vector<MeshSubset> subsets;
    bool has_normals = false;  // every merged mesh had MeshNormals
    bool has_uvs = false;      // every merged mesh had MeshTextureCoords
    int mesh_count = 0;        // meshes merged from the file
    std::string format;        // "text", "binary", "compressed text", "compressed binary"; "64-bit" added

    size_t triangle_count() const;
    size_t vertex_count() const;
};

DecodeResult decode_x_mesh(const uint8_t* data, size_t size, Mesh& out);

}  // namespace korvane
