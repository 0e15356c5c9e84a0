// The words the sources use for weapons, small objects and path modes.
#include <cctype>
#include <cstring>
#include <string>

#include "game/human/human_tables.h"
#include "game/world/small_objects.h"
#include "tools/mapc/mapc.h"

namespace korvane::mapc {

namespace {

std::string upper(const std::string& s) {
    std::string u = s;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

struct Alias {
    const char* name;
    int id;
};
constexpr Alias WEAPON_ALIASES[] = {
    {"DE", WEAPON_DESERT_EAGLE}, {"DEAGLE", WEAPON_DESERT_EAGLE}, {"GLOCK18", WEAPON_GLOCK18_SEMI},
    {"GLOCK", WEAPON_GLOCK17},   {"M1911", WEAPON_M1911},         {"COLT", WEAPON_M1911},
    {"NADE", WEAPON_GRENADE},    {"GRENADES", WEAPON_GRENADE},    {"NONE", WEAPON_NONE},
};

// Small-object types by the mesh they draw: a can, four computers in two colours and three
// shapes, a chair, a cardboard box, and the computer with the other screen.
constexpr const char* OBJECT_NAMES[SMALL_OBJECT_TYPE_COUNT] = {"can",   "pc",    "pc2",   "pc3", "pc_w",
                                                               "pc2_w", "pc3_w", "chair", "box", "pc_sw"};

constexpr const char* PATH_MODE_NAMES[4] = {"walk", "run", "guard", "follow"};

}  // namespace

int weapon_by_name(const std::string& name) {
    const std::string u = upper(name);
    for (int i = 0; i < WEAPON_COUNT; ++i)
        if (u == weapon_names[static_cast<size_t>(i)]) return i;
    for (const Alias& a : WEAPON_ALIASES)
        if (u == a.name) return a.id;
    return -1;
}

const char* weapon_name(int id) {
    return id >= 0 && id < WEAPON_COUNT ? weapon_names[static_cast<size_t>(id)] : nullptr;
}

int object_type_by_name(const std::string& name) {
    for (int i = 0; i < SMALL_OBJECT_TYPE_COUNT; ++i)
        if (name == OBJECT_NAMES[i]) return i;
    return -1;
}

const char* object_type_name(int type) {
    return type >= 0 && type < SMALL_OBJECT_TYPE_COUNT ? OBJECT_NAMES[type] : nullptr;
}

const char* path_mode_name(int mode) {
    return mode >= 0 && mode < 4 ? PATH_MODE_NAMES[mode] : nullptr;
}

int path_mode_by_name(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == PATH_MODE_NAMES[i]) return i;
    return -1;
}

}  // namespace korvane::mapc
