// The byte settings of config.dat besides the keys and the name, in one table: the names the
// settings tool's command line knows them by, their fields, the ranges the tool offers, their
// defaults, and what the dialog's arrows do to the two that have arrows.
#pragma once

#include <array>
#include <cstdint>

#include "common/settings.h"
#include "common/settings_file.h"

namespace korvane {

enum ValueSettingId : int {
    VALUE_SENSITIVITY = 0,
    VALUE_FULL_SCREEN,
    VALUE_SOUND,
    VALUE_BLOOD,
    VALUE_BRIGHTNESS,
    VALUE_INVERT_MOUSE,
    VALUE_SETTING_COUNT
};

struct ValueSetting {
    const char* name;  // as --set and --print write it
    uint8_t Settings::*field;
    uint8_t min;  // the range the tool offers; the game takes whatever is stored
    uint8_t max;
    uint8_t default_value;
};

// In file order, indexed by ValueSettingId.
constexpr std::array<ValueSetting, VALUE_SETTING_COUNT> value_settings = {{
    {"sensitivity", &Settings::sensitivity, SENSITIVITY_MIN, SENSITIVITY_MAX, DEFAULT_SENSITIVITY},
    {"full_screen", &Settings::full_screen, 0, 1, 1},
    {"sound", &Settings::sound, 0, 1, 1},
    {"blood", &Settings::blood, 0, 1, 1},
    {"brightness", &Settings::brightness, 0, BRIGHTNESS_MAX, DEFAULT_BRIGHTNESS},
    {"invert_mouse", &Settings::invert_mouse, 0, 1, 0},
}};
static_assert(value_settings.size() == VALUE_SETTING_COUNT);

// The dialog's "<" on a value: one less in 8-bit arithmetic, then at least the range's minimum.
// A range that starts at 0 stops there instead of wrapping, so a stored 0 stays 0; any other
// wraps first, so a stored 0 becomes 255.
uint8_t value_after_down(ValueSettingId id, uint8_t value);
// The dialog's ">": one more in 8-bit arithmetic (255 becomes 0), then at most the maximum.
uint8_t value_after_up(ValueSettingId id, uint8_t value);

}  // namespace korvane
