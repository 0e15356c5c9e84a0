// The block textures of the twelve map themes. Every theme has exactly ten 256 x 256 BMP
// pictures, written to data/tex/THEME/NAME.bmp. A map file names them relative to its own
// folder (data/mapN/), so a map of a theme lists "../tex/THEME/NAME.bmp" — at most 30
// characters (the longest, "../tex/alley/fire_escape.bmp", has 28). All of them tile seamlessly.
#pragma once

#include <array>

namespace korvane::datagen {

struct BlockTheme {
    const char* theme;  // folder below data/tex/
    const char* maps;   // the map folders the theme was made for
    std::array<const char*, 10> names;
};

constexpr int BLOCK_THEME_COUNT = 12;

inline constexpr std::array<BlockTheme, BLOCK_THEME_COUNT> block_themes = {{
    {"office",
     "map1",
     {"wall", "panel", "carpet", "ceiling", "lino", "wood", "window", "concrete", "steel", "tiles"}},
    {"snow",
     "map2",
     {"snow", "track", "rock", "planks", "roof", "concrete", "metal", "fence", "crate", "window"}},
    {"desert",
     "map3",
     {"sand", "street", "adobe", "adobe_red", "mudbrick", "stone", "wood", "roof", "awning", "tiles"}},
    {"base",
     "map4",
     {"concrete", "asphalt", "hangar", "floorplate", "crate", "console", "lino", "brick", "hazard", "camo"}},
    {"sewer",
     "map5",
     {"brick", "stone", "concrete", "water", "grate", "pipe", "slime", "tiles", "metal", "mud"}},
    {"subway",
     "map6",
     {"tiles", "platform", "track", "concrete", "pillar", "floor", "ceiling", "metal", "poster", "steps"}},
    {"depot",
     "map7",
     {"floor", "corrugated", "cont_red", "cont_blue", "dock", "crate", "asphalt", "shutter", "brick",
      "metal"}},
    {"urban",
     "map8",
     {"asphalt", "sidewalk", "brick", "plaster", "shopfront", "grass", "concrete", "roof", "parking",
      "metal"}},
    {"arena",
     "map9",
     {"concrete", "grid", "panel", "stripe", "crate", "metal", "rubber", "tiles", "wood", "target"}},
    {"alley",
     "map10",
     {"brick", "brick_dark", "asphalt", "concrete", "plaster", "fire_escape", "door", "window", "dumpster",
      "graffiti"}},
    {"school",
     "map11",
     {"parquet", "lino", "wall", "wall_low", "board", "gym", "ceiling", "tiles", "locker", "door"}},
    {"tunnel",
     "map12",
     {"road", "wall", "tiles", "ceiling", "curb", "barrier", "car", "car_rust", "niche", "lamp"}},
}};

}  // namespace korvane::datagen
