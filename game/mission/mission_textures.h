// The texture slots a mission fills and how it loads them, from the renderer's slot table.
#pragma once

#include "game/render/resource_tables.h"

namespace korvane {

constexpr int SKIN_SLOT_FIRST = TEX_HUMAN_FIRST;
constexpr int SKIN_SLOT_COUNT = TEX_HUMAN_LAST - TEX_HUMAN_FIRST + 1;
constexpr int SKY_SLOT = TEX_SKY;
constexpr int BRIEFING_SLOT_FIRST = TEX_BRIEFING_1;
constexpr int BRIEFING_SLOT_SECOND = TEX_BRIEFING_2;

constexpr TextureParams SKIN_TEXTURE_PARAMS = TEXTURE_PARAMS_HUMAN;
constexpr TextureParams SKY_TEXTURE_PARAMS = TEXTURE_PARAMS_SKY;
constexpr TextureParams BRIEFING_TEXTURE_PARAMS = TEXTURE_PARAMS_BRIEFING;

static_assert(SKIN_SLOT_COUNT == 10, "ten human texture slots");

}  // namespace korvane
