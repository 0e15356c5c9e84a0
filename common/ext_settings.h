// korvane.cfg: the settings config.dat has no room for (display, comfort, sound, files). A text
// file of `name = value` lines beside config.dat; `#` starts a comment. A file written back keeps
// its comments, its order and any setting this build does not know, so files can move between
// versions. config.dat itself stays its 45 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_file.h"

namespace korvane {

constexpr const char* EXT_SETTINGS_FILE_NAME = "korvane.cfg";

// The longest korvane.cfg read; the rest of a larger file is ignored with a warning, so a hostile
// or mistaken file (a log, a device) cannot eat memory at start.
constexpr size_t EXT_SETTINGS_MAX_FILE_SIZE = 64 * 1024;

// One id per setting, grouped as the settings tool shows them. A new setting adds its id in its
// group here and its row at the same place of ext_setting_defs.
enum ExtSettingId : int {
    // window and display
    EXT_WINDOW_WIDTH,
    EXT_WINDOW_HEIGHT,
    EXT_WINDOW_MODE,
    EXT_ASPECT,
    EXT_HUD_ANCHOR,
    EXT_MOTION,
    EXT_FRAME_CAP,
    EXT_VSYNC,
    EXT_DRAW_ORDER,
    // controls
    EXT_PAUSE_KEY,
    EXT_PAUSE_KEY_2,
    EXT_ESCAPE,
    EXT_MOUSE_CARRY,
    EXT_MOUSE_SCALE,
    EXT_MOUSE_BUTTON_3,
    EXT_MOUSE_BUTTON_4,
    EXT_MOUSE_BUTTON_5,
    EXT_WHEEL_UP,
    EXT_WHEEL_DOWN,
    EXT_GAMEPAD,
    EXT_GAMEPAD_LOOK_SPEED,
    // sound
    EXT_SOUND_PAN,
    EXT_SOUND_LIMITER,
    EXT_MASTER_VOLUME,
    // play screens
    EXT_MAP_KEY,
    EXT_HUD_MISSION_LINE,
    EXT_HUD_HIT_MARK,
    EXT_HUD_HEALTH_BAR,
    EXT_HUD_PICKUP_HINT,
    EXT_HUD_WEAPONS,
    EXT_RESULTS,
    EXT_BRIGHTNESS_MODE,
    // files
    EXT_SCREENSHOT_KEY,
    EXT_SETTING_COUNT
};

enum class ExtKind : uint8_t {
    INT,     // a whole number in min..max
    BOOL,    // on/off (also yes/no, true/false, 1/0); 1 = on
    CHOICE,  // one of `choices`; the value is its index
    KEY,     // a key by its name in ext_key_names; the value is its virtual-key code
};

// Enough for an action of config.dat or none (the mouse's extra buttons and the wheel).
constexpr int EXT_CHOICE_MAX = 20;

struct ExtSettingDef {
    const char* name;
    ExtKind kind;
    int default_value;
    int min_value;  // INT: its range; the others have theirs by kind
    int max_value;
    std::array<const char*, EXT_CHOICE_MAX> choices;  // CHOICE: the names in value order, then nullptr
    const char* group;                                // the heading the settings tool shows it under
    const char* help;                                 // one line, written above it in a new file
};

extern const std::array<ExtSettingDef, EXT_SETTING_COUNT> ext_setting_defs;

// The lowest and highest value a setting can hold (its range, its choices, 0..1, 0..255).
int ext_setting_min(ExtSettingId id);
int ext_setting_max(ExtSettingId id);
int ext_choice_count(ExtSettingId id);

// The value of every setting: what the game holds and reads. Plain values only, so that the game
// record that holds it copies as one block of memory.
struct ExtSettings {
    std::array<int, EXT_SETTING_COUNT> values{};

    int get(ExtSettingId id) const { return values[static_cast<size_t>(id)]; }
    bool on(ExtSettingId id) const { return get(id) != 0; }
    // Stores a value, held to what the setting can take.
    void set(ExtSettingId id, int value);
};

// korvane.cfg as read: the values and the file's own lines, a line each, kept so that writing
// back changes only the values. Whoever reads and writes the file holds it; the game holds only
// the values.
struct ExtSettingsFile : ExtSettings {
    std::vector<std::string> lines;
};

// Every setting at its default.
void set_default_ext_settings(ExtSettings& settings);

// The setting of a name (exact, lower case as written in the table), or -1.
int find_ext_setting(std::string_view name);

// Parses one value for a setting. False (and `error` says why) when it is not one the setting
// takes; a number outside an INT's range is held to the range and accepted (a file's reading
// warns of it). *clamped (when given) says whether a number outside the setting's range was brought into it.
bool parse_ext_setting_value(ExtSettingId id, std::string_view text, int& value, std::string* error,
                             bool* clamped = nullptr);
// What a setting takes, in words: "0 to 100", "on or off", its choices as "a|b|c", "a key".
std::string ext_setting_values_text(ExtSettingId id);
// A value as the file writes it (a number, on/off, a choice's name, a key's name).
std::string ext_setting_value_text(ExtSettingId id, int value);
inline std::string ext_setting_value_text(const ExtSettings& settings, ExtSettingId id) {
    return ext_setting_value_text(id, settings.get(id));
}

// Sets a setting by name from text, as the command line does. False (nothing changed) when the
// name is unknown or the value wrong; `error` says which.
bool set_ext_setting_from_text(ExtSettings& settings, std::string_view name, std::string_view value,
                               std::string* error);

// Starts from the defaults and applies the text's lines. A line that is not a comment, a blank
// or `name = value` of a known setting with a valid value is kept as it stands and, where it is
// wrong rather than unknown, adds a warning naming its line.
void ext_settings_from_text(std::string_view text, ExtSettingsFile& settings,
                            std::vector<std::string>* warnings);
// The file's text: the kept lines with known settings' values brought up to date, then every
// setting the lines did not have, under a comment saying what it does.
std::string ext_settings_to_text(const ExtSettingsFile& settings);

// Writes the file the way config.dat is written: a temporary file, synced, renamed over it.
bool write_ext_settings_file(SettingsFiles& files, const char* path, const ExtSettingsFile& settings,
                             char* reason, size_t reason_size);

// Applies a file's first bytes, as read by the platform (at most EXT_SETTINGS_MAX_FILE_SIZE);
// `longer` says the file went on past them: the cut line is dropped and a warning names `path`.
void ext_settings_from_file_bytes(std::string_view bytes, bool longer, const char* path,
                                  ExtSettingsFile& settings, std::vector<std::string>* warnings);

// The path of korvane.cfg beside a config.dat path (same folder).
std::string ext_settings_path_beside(const std::string& config_dat_path);

}  // namespace korvane
