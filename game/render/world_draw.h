// Drawing the world into the draw list: meshes with one transform, the map by texture slot, the
// sky dome, humans from their body parts, bullets, grenades, weapons on the ground, small objects
// and the camera-facing effect squares drawn back to front.
#pragma once

#include "game/math/matrix.h"

namespace korvane {

struct Game;
struct DrawList;

// Scale, then roll about z, then pitch about x, then yaw about y, then the translation.
Matrix mesh_world_matrix(float x, float y, float z, float rx, float ry, float rz, float scale);

// Sets the world transform and the texture of `slot`, then draws every subset of `mesh`.
void draw_mesh(DrawList& list, float x, float y, float z, float rx, float ry, float rz, float scale, int slot,
               int mesh);
// The same, keeping the texture set before.
void draw_mesh_keep_texture(DrawList& list, float x, float y, float z, float rx, float ry, float rz,
                            float scale, int mesh);

void draw_map(const Game& g, DrawList& list);
// The sky dome around the camera with fog off; afterwards only the depth buffer is cleared, so
// everything else draws over it. Fog stays off.
void draw_sky(const Game& g, DrawList& list);
void draw_humans(const Game& g, DrawList& list);
// Silent bullets are never drawn.
void draw_bullets(const Game& g, DrawList& list);
void draw_grenades(const Game& g, DrawList& list);
void draw_ground_weapons(const Game& g, DrawList& list);
// Intact and flying objects (hp not 0).
void draw_small_objects(const Game& g, DrawList& list);
void draw_effects(const Game& g, DrawList& list);

// The order draw_effects draws in: all 60 records by distance in front of the camera, farthest
// first, equal distances in index order.
void effect_draw_order(const Game& g, int order[60]);

}  // namespace korvane
