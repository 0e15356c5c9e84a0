// Loading the renderer's fixed resources through the platform; the tables are in
// game/render/resource_tables.h.
#pragma once

#include "game/render/resource_tables.h"

namespace korvane {

struct Game;

// Loads every fixed texture slot from its file through the platform, in slot order with the glyph
// sheet last. A missing file leaves its slot empty.
void load_fixed_textures(Game& g);

}  // namespace korvane
