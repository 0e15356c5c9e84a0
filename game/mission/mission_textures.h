// The texture slots a mission fills and how it loads them. Kept in this one place so that the
// mission code follows the renderer's slot table.
#pragma once

#include "game/shell/platform.h"

namespace korvane {

constexpr int SKIN_SLOT_FIRST = 20;
constexpr int SKIN_SLOT_COUNT = 10;
constexpr int SKY_SLOT = 35;
constexpr int BRIEFING_SLOT_FIRST = 42;
constexpr int BRIEFING_SLOT_SECOND = 43;

constexpr TextureParams SKIN_TEXTURE_PARAMS = {2, true, true, 0};
constexpr TextureParams SKY_TEXTURE_PARAMS = {0, true, true, 0};
constexpr TextureParams BRIEFING_TEXTURE_PARAMS = {0, true, true, 0};

}  // namespace korvane
