/*
 * Translates key codes to names and back by scanning one constant table from the front. Both
 * lookups stop at the first match, so row order would decide between duplicates. Returned names
 * point into the table's string literals and stay valid for the whole run.
 */
#include "common/virtual_keys.h"

#include <cctype>

namespace korvane {

// clang-format off
const std::array<NamedKey, EXT_KEY_NAME_COUNT> ext_key_names = {{
    {"NONE", VK_NONE},
    // config.dat's bindable keys, named as the settings tool names them.
    {"UP", VK_UP}, {"DOWN", VK_DOWN}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT},
    {"NUM0", 0x60}, {"NUM1", 0x61}, {"NUM2", 0x62}, {"NUM3", 0x63}, {"NUM4", 0x64},
    {"NUM5", 0x65}, {"NUM6", 0x66}, {"NUM7", 0x67}, {"NUM8", 0x68}, {"NUM9", 0x69},
    {"BS", VK_BACK}, {"ENTER", VK_RETURN}, {"TAB", VK_TAB}, {"SPACE", VK_SPACE},
    {"MOUSE L", VK_LBUTTON}, {"MOUSE R", VK_RBUTTON},
    {"SHIFT", VK_SHIFT}, {"CTRL", VK_CONTROL},
    {"0", 0x30}, {"1", 0x31}, {"2", 0x32}, {"3", 0x33}, {"4", 0x34},
    {"5", 0x35}, {"6", 0x36}, {"7", 0x37}, {"8", 0x38}, {"9", 0x39},
    {"A", 0x41}, {"B", 0x42}, {"C", 0x43}, {"D", 0x44}, {"E", 0x45}, {"F", 0x46}, {"G", 0x47},
    {"H", 0x48}, {"I", 0x49}, {"J", 0x4A}, {"K", 0x4B}, {"L", 0x4C}, {"M", 0x4D}, {"N", 0x4E},
    {"O", 0x4F}, {"P", 0x50}, {"Q", 0x51}, {"R", 0x52}, {"S", 0x53}, {"T", 0x54}, {"U", 0x55},
    {"V", 0x56}, {"W", 0x57}, {"X", 0x58}, {"Y", 0x59}, {"Z", 0x5A},
    // Keys and buttons only korvane.cfg can name.
    {"ESC", VK_ESCAPE}, {"PAUSE", VK_PAUSE}, {"ALT", VK_MENU},
    {"F1", 0x70}, {"F2", 0x71}, {"F3", 0x72}, {"F4", 0x73}, {"F5", 0x74}, {"F6", 0x75},
    {"F7", 0x76}, {"F8", 0x77}, {"F9", 0x78}, {"F10", 0x79}, {"F11", 0x7A}, {"F12", 0x7B},
    {"HOME", VK_HOME}, {"END", VK_END}, {"PAGE UP", VK_PRIOR}, {"PAGE DOWN", VK_NEXT},
    {"INSERT", VK_INSERT}, {"DELETE", VK_DELETE},
    {"NUM*", VK_MULTIPLY}, {"NUM+", VK_ADD}, {"NUM-", VK_SUBTRACT}, {"NUM.", VK_DECIMAL},
    {"NUM/", VK_DIVIDE},
    {"MOUSE M", VK_MBUTTON}, {"MOUSE X1", VK_XBUTTON1}, {"MOUSE X2", VK_XBUTTON2},
    {"WHEEL UP", VK_WHEEL_UP}, {"WHEEL DOWN", VK_WHEEL_DOWN},
}};
// clang-format on

const char* ext_key_name(uint8_t code) {
    for (const NamedKey& key : ext_key_names) {
        if (key.code == code) return key.name;
    }
    // VK_CAPITAL and the left and right variants of Shift, Ctrl and Alt have no row and end here.
    return nullptr;
}

int ext_key_code(const char* name) {
    if (name == nullptr) return -1;
    for (const NamedKey& key : ext_key_names) {
        const char* a = key.name;
        const char* b = name;
        // The casts matter because toupper is undefined for negative char values other than EOF.
        while (*a != '\0' && *b != '\0' &&
               std::toupper(static_cast<unsigned char>(*a)) == std::toupper(static_cast<unsigned char>(*b))) {
            ++a;
            ++b;
        }
        // Both strings must end together: "F1" against "F10" stops with a '0' left over and does
        // not match.
        if (*a == '\0' && *b == '\0') return key.code;
    }
    // Codes run from 0 to 255 and "NONE" gives 0, so callers must test for a negative result, not
    // for zero.
    return -1;
}

}  // namespace korvane
