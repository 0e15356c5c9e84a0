// The settings record, the byte-for-byte image of config.dat, and the bindable-key table that the
// game and the settings tool share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane {

// Action slots of Settings::keys, in file order.
enum KeyAction : int {
    ACTION_TURN_UP = 0,
    ACTION_TURN_DOWN,
    ACTION_TURN_LEFT,
    ACTION_TURN_RIGHT,
    ACTION_MOVE_FORWARD,
    ACTION_MOVE_BACK,
    ACTION_MOVE_LEFT,
    ACTION_MOVE_RIGHT,
    ACTION_WALK,
    ACTION_JUMP,
    ACTION_RELOAD,
    ACTION_DROP_WEAPON,
    ACTION_ZOOM,
    ACTION_FIRE_MODE,
    ACTION_SWITCH_WEAPON,
    ACTION_WEAPON_1,
    ACTION_WEAPON_2,
    ACTION_FIRE,
    ACTION_COUNT
};

constexpr int SETTINGS_NAME_SIZE = 21;  // 20 characters and the terminating zero
constexpr size_t SETTINGS_FILE_SIZE = 45;

// All fields are bytes, so the record has no padding and its memory is the file image.
struct Settings {
    uint8_t keys[ACTION_COUNT];
    uint8_t sensitivity;
    uint8_t full_screen;
    uint8_t sound;
    uint8_t blood;
    uint8_t brightness;
    uint8_t invert_mouse;
    char player_name[SETTINGS_NAME_SIZE];
};
static_assert(sizeof(Settings) == SETTINGS_FILE_SIZE, "Settings must be the 45-byte file image");

constexpr int KEY_CODE_COUNT = 58;

// Windows virtual-key code of each bindable key; stored bindings are indices into this table.
extern const std::array<uint8_t, KEY_CODE_COUNT> key_codes;
// Display name of each entry of key_codes.
extern const std::array<const char*, KEY_CODE_COUNT> key_names;
// Labels of the action slots as the settings tool shows them.
extern const std::array<const char*, ACTION_COUNT> action_labels;

// Virtual-key code bound to an action, or 0 (a code never down) when the stored index names no
// entry of key_codes.
uint8_t bound_key_code(const Settings& settings, int action);

}  // namespace korvane
