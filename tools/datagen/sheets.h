// Contact sheets of the generated data: turntable renders of the 47 meshes with their textures,
// the humans assembled as the game draws them, every picture, and the HUD and menu laid out
// with the glyph sheet. A small software rasteriser
// with the game's conventions (left-handed, counter-clockwise triangles culled, D3DX transform
// order) draws them, reading the files back from GAME_DIR with our own readers.
#pragma once

#include <string>

#include "tools/datagen/formats.h"
#include "tools/datagen/mesh.h"

namespace korvane::datagen {

bool write_contact_sheets(const std::string& game_dir, const std::string& out_dir, std::string& error);

// The game's draw_mesh transform: scale, then roll rz, pitch rx, yaw ry (D3DX senses), then the
// translation; used by the sheets and by the geometry checks.
Mesh placed(const Mesh& model, V3 pos, double rx, double ry, double rz, double scale);

// The game's rotate_roll_pitch_yaw with roll 0.
V3 rotate_pitch_yaw(V3 v, double pitch, double yaw);

}  // namespace korvane::datagen
