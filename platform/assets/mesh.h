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
// these totals, so a few bytes can never ask for gigabytes.
// Triangles of the merged mesh: what one mesh may draw. The game's meshes have at most 400 and
// the largest outside file we load (three skinned meshes) 5,126; 16,384 is three times that, and
// a figure drawn by twenty humans at once still leaves the frame its time.
constexpr size_t MAX_MESH_TRIANGLES = 16384;
// Vertices and normals kept over all the file's meshes, and the merged mesh's vertices: a
// triangle's three corners each a vertex of its own, with room for vertices no face uses.
constexpr size_t MAX_MESH_VERTICES = 65536;
// Face corners kept over the file, for the mesh faces and again for the MeshNormals faces: a
// merged mesh of triangles only reaches its triangle limit with three a face.
constexpr size_t MAX_MESH_FACE_CORNERS = 3 * MAX_MESH_TRIANGLES;
// Materials one Mesh's MeshMaterialList may claim (each claimed one becomes a subset even when
// the list does not hold it), and subsets of the merged mesh: exporters write a few dozen.
// A list keeps at most the materials it claims, however many it holds or names by {reference}:
// a reference costs the file three bytes and would cost the loader a whole material.
constexpr size_t MAX_MESH_MATERIALS = 1024;
constexpr size_t MAX_MESH_SUBSETS = 4096;
// Materials defined by name, kept for the {references} after them, and the longest name or
// texture file name kept: each subset holds a copy of its material, so both bound what the
// subsets hold (4,096 of them at 1 KB a name is 4 MB). Real names are a few dozen bytes.
constexpr size_t MAX_X_NAMED_MATERIALS = 4096;
constexpr size_t MAX_X_NAME_BYTES = 1024;
// Mesh and Frame objects in a file: an empty one costs the file a few bytes and the loader a
// record each. Skeletons of real files have tens to a few hundred frames.
constexpr size_t MAX_X_MESHES = 4096;
constexpr size_t MAX_X_FRAMES = 4096;
// A compressed file unpacked: deflate packs a repeated text a thousand to one, so this, not the
// file's size, bounds what the parser reads. The largest real file we load is 839 KB of text;
// a mesh at the triangle limit with normals and texture coordinates takes about 5 MB of it.
constexpr size_t MAX_X_FILE_BYTES = size_t{16} << 20;
// Objects inside objects: the parser recurses once per level.
constexpr int MAX_X_NESTING = 64;
// What all the meshes the game holds at once may draw between them: the default pack's 47 hold
// 8,936 triangles; fourteen times that lets a pack's meshes be far finer and still bounds what a
// frame of twenty figures can ask of the renderer.
constexpr size_t MAX_PACK_MESH_TRIANGLES = 131072;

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

// Whether a mesh fits beside the meshes held already (`held` triangles between them): refused,
// with the reason, when all of them would draw more than MAX_PACK_MESH_TRIANGLES.
DecodeResult fit_pack_mesh_budget(size_t held, const Mesh& mesh);

}  // namespace korvane
