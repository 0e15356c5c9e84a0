/*
 * Holds the bindable-key tables and turns a stored binding into a virtual-key code. key_codes and
 * key_names run in parallel, so an entry must keep the same index in both. Settings::keys stores
 * those indices, so moving or inserting an entry changes what existing config.dat files mean. An
 * initializer that is too short still compiles and leaves zero codes or null names at the end.
 */
#include "common/settings.h"

namespace korvane {

// clang-format off
const std::array<uint8_t, KEY_CODE_COUNT> key_codes = {
    0x26, 0x28, 0x25, 0x27,                                      // arrows
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,  // numeric keypad 0..9
    0x08, 0x0D, 0x09, 0x20,                                      // BS ENTER TAB SPACE
    0x01, 0x02,                                                  // mouse buttons
    0x10, 0x11,                                                  // SHIFT CTRL
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,  // 0..9
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D,
    0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A,
};
// clang-format on

// clang-format off
const std::array<const char*, KEY_CODE_COUNT> key_names = {
    "UP", "DOWN", "LEFT", "RIGHT",
    "NUM0", "NUM1", "NUM2", "NUM3", "NUM4", "NUM5", "NUM6", "NUM7", "NUM8", "NUM9",
    "BS", "ENTER", "TAB", "SPACE",
    "MOUSE L", "MOUSE R",
    "SHIFT", "CTRL",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};
// clang-format on

// clang-format off
const std::array<const char*, ACTION_COUNT> action_labels = {
    "TURN UP", "TURN DOWN", "TURN LEFT", "TURN RIGHT",
    "MOVE FORWARD", "MOVE BACK", "MOVE LEFT", "MOVE RIGHT",
    "WALK", "JUMP", "RELOAD", "DROP WEAPON", "ZOOM", "FIRE MODE",
    "SWITCH WEAPON", "WEAPON 1", "WEAPON 2", "FIRE",
};
// clang-format on

uint8_t bound_key_code(const Settings& settings, int action) {
    if (action < 0 || action >= ACTION_COUNT) return 0;
    const uint8_t index = settings.keys[action];
    // The byte comes from a file and can be up to 255, while valid indices end at 57. Index 54,
    // for example, is W and gives 0x57.
    if (index >= KEY_CODE_COUNT) return 0;
    return key_codes[index];
}

}  // namespace korvane
