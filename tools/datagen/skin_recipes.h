// How each of the 28 human skins is painted (skins.cpp paints them): its cloth's colours and
// patterns, its skin, hair and gear, its face, and the touches some have (a tie, a badge, blood).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/image.h"

namespace korvane::datagen {

enum class Pattern { plain, camo, snow_camo, check, stripes, suit, robe, metal, torn };
enum class Face { normal, balaclava, robot, zombie, female };
enum class Hair { short_cut, bald, long_hair, scarf, beret, messy };

struct SkinRecipe {
    const char* name;
    Color top, top2, bottom, bottom2;
    Pattern top_pattern, bottom_pattern;
    Color skin, hair, gear, vest, boots, dark;
    Face face;
    Hair hair_style;
    bool short_sleeves = false, tie = false, badge = false, gloves = false, lapels = false;
    bool skirt = false, blood = false;
    uint32_t seed = 1;
};

// The recipes, one a skin, named as the human table names the skins' files.
std::vector<SkinRecipe> skin_recipes();

}  // namespace korvane::datagen
