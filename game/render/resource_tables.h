// The resource tables every drawing refers to: 53 texture slots (with the file of each fixed slot
// and the load parameters of every slot), 47 mesh ids with their files, and the 2 fonts. Loading
// the fixed ones is game/render/resources.h.
#pragma once

#include <iterator>

#include "game/shell/platform.h"

namespace korvane {

constexpr int TEXTURE_SLOT_COUNT = 53;
constexpr int MESH_COUNT = 47;
constexpr int FONT_COUNT = 2;

// Slots with a fixed role.
constexpr int TEX_BLOCK_FIRST = 0;  // 0..9: the current map's block textures
constexpr int TEX_SCOPE = 10;
// 12..15: the effects' textures, named where the effects are made (EFFECT_TEXTURE_* in
// game/world/effects.h).
constexpr int TEX_BULLET = 18;
constexpr int TEX_HUMAN_FIRST = 20;  // 20..29: the current mission's human textures
constexpr int TEX_HUMAN_LAST = 29;
constexpr int TEX_GLYPHS = 30;  // the bitmap font sheet
constexpr int TEX_TITLE = 31;
constexpr int TEX_GRENADE = 32;
constexpr int TEX_SKY = 35;         // the current mission's sky picture
constexpr int TEX_BRIEFING_1 = 42;  // the briefing pictures
constexpr int TEX_BRIEFING_2 = 43;

// Load parameters of each kind of slot (all 32-bit ARGB, no colour key; filter and mip filter
// are the same in every row).
constexpr TextureParams TEXTURE_PARAMS_FIXED = {0, true, true, 0};
constexpr TextureParams TEXTURE_PARAMS_GLYPHS = {0, false, true, 0};
constexpr TextureParams TEXTURE_PARAMS_BLOCK = {4, true, true, 0};
constexpr TextureParams TEXTURE_PARAMS_HUMAN = {2, true, true, 0};
constexpr TextureParams TEXTURE_PARAMS_SKY = {0, true, true, 0};
constexpr TextureParams TEXTURE_PARAMS_BRIEFING = {0, true, true, 0};

enum TextureSlotRole : int {
    SLOT_FIXED = 0,     // loaded once at start-up from `file`
    SLOT_BLOCK = 1,     // the map's block textures
    SLOT_HUMAN = 2,     // the mission's human textures
    SLOT_SKY = 3,       // the mission's sky picture
    SLOT_BRIEFING = 4,  // the briefing pictures
};

struct TextureSlot {
    const char* file;  // the game's own path of a fixed slot; nullptr for the others
    int role;          // TextureSlotRole
    TextureParams params;
};

namespace resource_rows {
constexpr TextureSlot fixed(const char* file) {
    return {file, SLOT_FIXED, TEXTURE_PARAMS_FIXED};
}
constexpr TextureSlot block() {
    return {nullptr, SLOT_BLOCK, TEXTURE_PARAMS_BLOCK};
}
constexpr TextureSlot human() {
    return {nullptr, SLOT_HUMAN, TEXTURE_PARAMS_HUMAN};
}
constexpr TextureSlot sky() {
    return {nullptr, SLOT_SKY, TEXTURE_PARAMS_SKY};
}
constexpr TextureSlot briefing() {
    return {nullptr, SLOT_BRIEFING, TEXTURE_PARAMS_BRIEFING};
}
}  // namespace resource_rows

inline constexpr TextureSlot texture_slots[] = {
    resource_rows::block(),  // 0
    resource_rows::block(),
    resource_rows::block(),
    resource_rows::block(),
    resource_rows::block(),
    resource_rows::block(),
    resource_rows::block(),
    resource_rows::block(),
    resource_rows::block(),
    resource_rows::block(),                                   // 9
    resource_rows::fixed("./data/scope.dds"),                 // 10
    resource_rows::fixed("./data/model/weapon/psg1.bmp"),     // 11
    resource_rows::fixed("./data/smoke.dds"),                 // 12
    resource_rows::fixed("./data/mflash.dds"),                // 13
    resource_rows::fixed("./data/blood.dds"),                 // 14
    resource_rows::fixed("./data/yakkyou.dds"),               // 15
    resource_rows::fixed("./data/model/weapon/mp5.bmp"),      // 16
    resource_rows::fixed("./data/model/weapon/glock18.bmp"),  // 17
    resource_rows::fixed("./data/model/bullet.bmp"),          // 18
    resource_rows::fixed("./data/model/weapon/m92f.bmp"),     // 19
    resource_rows::human(),                                   // 20
    resource_rows::human(),
    resource_rows::human(),
    resource_rows::human(),
    resource_rows::human(),
    resource_rows::human(),
    resource_rows::human(),
    resource_rows::human(),
    resource_rows::human(),
    resource_rows::human(),                                   // 29
    {"./data/char.dds", SLOT_FIXED, TEXTURE_PARAMS_GLYPHS},   // 30
    resource_rows::fixed("./data/title.dds"),                 // 31
    resource_rows::fixed("./data/model/weapon/grenade.bmp"),  // 32
    resource_rows::fixed("./data/model/weapon/ak47.bmp"),     // 33
    resource_rows::fixed("./data/model/weapon/mp5sd.bmp"),    // 34
    resource_rows::sky(),                                     // 35
    resource_rows::fixed("./data/model/weapon/p90.bmp"),      // 36
    resource_rows::fixed("./data/model/weapon/m249.bmp"),     // 37
    resource_rows::fixed("./data/model/weapon/m4.bmp"),       // 38
    resource_rows::fixed("./data/model/weapon/ump.bmp"),      // 39
    resource_rows::fixed("./data/model/weapon/mac10.bmp"),    // 40
    resource_rows::fixed("./data/article/can.bmp"),           // 41
    resource_rows::briefing(),                                // 42
    resource_rows::briefing(),                                // 43
    resource_rows::fixed("./data/model/weapon/case.bmp"),     // 44
    resource_rows::fixed("./data/model/weapon/cg.bmp"),       // 45
    resource_rows::fixed("./data/article/pc.bmp"),            // 46
    resource_rows::fixed("./data/article/isu.bmp"),           // 47
    resource_rows::fixed("./data/model/weapon/glock17.bmp"),  // 48
    resource_rows::fixed("./data/article/dan.bmp"),           // 49
    resource_rows::fixed("./data/model/weapon/de.bmp"),       // 50
    resource_rows::fixed("./data/model/weapon/aug.bmp"),      // 51
    resource_rows::fixed("./data/article/pc_sw.bmp"),         // 52
};
static_assert(std::size(texture_slots) == TEXTURE_SLOT_COUNT, "53 texture slots");

// Mesh ids with a fixed role.
constexpr int MESH_STANDING_LEGS = 1;
constexpr int MESH_BULLET = 12;
constexpr int MESH_GRENADE = 23;
constexpr int MESH_SKY = 26;
constexpr int MESH_EMPTY_HANDS = 27;

inline constexpr const char* mesh_files[] = {
    "./data/model/up0.x",             // 0
    "./data/model/leg.x",             // 1
    "./data/model/run01.x",           // 2
    "./data/model/run02.x",           // 3
    "./data/model/run03.x",           // 4
    "./data/model/run04.x",           // 5
    "./data/model/run05.x",           // 6
    "./data/model/run06.x",           // 7
    "./data/model/arm01.x",           // 8
    "./data/model/arm02.x",           // 9
    "./data/model/weapon/psg1.x",     // 10
    "./data/model/weapon/mp5.x",      // 11
    "./data/model/bullet.x",          // 12
    "./data/model/weapon/m92f.x",     // 13
    "./data/model/weapon/mac10.x",    // 14
    "./data/model/weapon/p90.x",      // 15
    "./data/model/weapon/glock18.x",  // 16
    "./data/model/walk01.x",          // 17
    "./data/model/walk02.x",          // 18
    "./data/model/walk03.x",          // 19
    "./data/model/walk04.x",          // 20
    "./data/model/weapon/de.x",       // 21
    "./data/model/weapon/aug.x",      // 22
    "./data/model/weapon/grenade.x",  // 23
    "./data/model/weapon/ak47.x",     // 24
    "./data/model/weapon/mp5sd.x",    // 25
    "./data/sky/sky.x",               // 26
    "./data/model/arm00.x",           // 27
    "./data/model/weapon/m249.x",     // 28
    "./data/model/weapon/m4.x",       // 29
    "./data/model/weapon/ump.x",      // 30
    "./data/model/up1.x",             // 31
    "./data/model/weapon/case.x",     // 32
    "./data/model/up2.x",             // 33
    "./data/model/weapon/cg.x",       // 34
    "./data/model/up3.x",             // 35
    "./data/model/up4.x",             // 36
    "./data/article/can.x",           // 37
    "./data/model/up5.x",             // 38
    "./data/article/pc.x",            // 39
    "./data/article/pc2.x",           // 40
    "./data/article/pc3.x",           // 41
    "./data/article/pc_w.x",          // 42
    "./data/article/pc2_w.x",         // 43
    "./data/article/pc3_w.x",         // 44
    "./data/article/isu.x",           // 45
    "./data/article/dan.x",           // 46
};
static_assert(std::size(mesh_files) == MESH_COUNT, "47 meshes");

// The fonts: a fixed-pitch face that can show the game's Japanese texts (character set 128,
// Shift-JIS), weight 500, in the two heights. A replacement face of the same pixel height does.
struct FontInfo {
    int height;  // pixels
    int weight;
    int charset;
    const char* face_name;  // UTF-8: the face the game was laid out with
};

inline constexpr FontInfo fonts[] = {
    {18, 500, 128, "ＭＳ ゴシック"},
    {40, 500, 128, "ＭＳ ゴシック"},
};
static_assert(std::size(fonts) == FONT_COUNT, "2 fonts");

}  // namespace korvane
