// The pictures of the data pack, by group. Each returns the picture; datagen.cpp writes them.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace korvane::datagen {

struct NamedImage {
    std::string path;  // below data/
    Image image;
};

std::vector<NamedImage> make_skins();            // data/model/*.bmp, the 28 human skins
std::vector<NamedImage> make_weapon_textures();  // data/model/weapon/*.bmp
std::vector<NamedImage> make_object_textures();  // data/article/*.bmp and data/model/bullet.bmp
std::vector<NamedImage> make_block_textures();   // data/tex/THEME/NAME.bmp
std::vector<NamedImage> make_effect_textures();  // data/*.dds: smoke, flash, blood, case, scope
std::vector<NamedImage> make_skies();            // data/sky/sky1..4.bmp
Image make_title();                              // data/title.dds
Image make_glyph_sheet();                        // data/char.dds

}  // namespace korvane::datagen
