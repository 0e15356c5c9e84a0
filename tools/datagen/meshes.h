// The 47 meshes of the game, by id, with their files and recipes.
#pragma once

#include <array>
#include <string>

#include "tools/datagen/mesh.h"

namespace korvane::datagen {

constexpr int MESH_COUNT = 47;
extern const std::array<const char*, MESH_COUNT> mesh_files;  // paths below data/

// What a mesh id is, for the contact sheet and the checks.
enum class MeshKind { upper_body, legs, arms, weapon, bullet, sky, object };
MeshKind mesh_kind(int id);
// The texture a mesh is normally drawn with: a path below data/ (skins: a representative one).
const char* mesh_texture(int id);

Mesh build_mesh(int id);

// Recipes, by group (human_meshes.cpp, weapon_meshes.cpp, object_meshes.cpp).
Mesh build_upper_body(int id);   // 0, 31, 33, 35, 36, 38
Mesh build_legs(int pose);       // -1 standing, 0..5 running, 15..18 walking
Mesh build_arms(int id);         // 27, 8, 9
Mesh build_weapon_mesh(int id);  // weapon mesh ids
Mesh build_bullet();
Mesh build_sky_dome();
Mesh build_small_object(int id);  // 37, 39..46

}  // namespace korvane::datagen
