/*
 * Holds a table of typed settings and turns it to and from text of the form name = value. Reading
 * starts from the defaults, keeps a copy of each line, then looks up the name, parses the value by
 * the row's kind and stores it clamped. Writing goes back over the kept lines, replaces the values
 * of the settings it knows, leaves the other lines as they were and appends the settings no line
 * named. The table's position is the setting's id, so the table, the stored values and the lookups
 * share one index. Messages go to optional error and warning outputs; a bad value never stops the
 * reading.
 */
#include "common/ext_settings.h"

#include <algorithm>
#include <cctype>

#include "common/settings.h"
#include "common/virtual_keys.h"

namespace korvane {

namespace {

// Every element is a null pointer, the same mark that ends a list shorter than EXT_CHOICE_MAX.
constexpr std::array<const char*, EXT_CHOICE_MAX> NO_CHOICES{};

// The default is not checked against lo and hi here, and set_default_ext_settings copies it
// unclamped, so each row must give a default inside its own range.
constexpr ExtSettingDef int_row(const char* name, int def, int lo, int hi, const char* group,
                                const char* help) {
    return {name, ExtKind::INT, def, lo, hi, NO_CHOICES, group, help};
}
constexpr ExtSettingDef bool_row(const char* name, bool def, const char* group, const char* help) {
    return {name, ExtKind::BOOL, def ? 1 : 0, 0, 1, NO_CHOICES, group, help};
}
// The range is left at 0 to 0 because ext_setting_max works it out from the names. That way a
// choice added to a list needs no second number changed. The default is an index into the names.
constexpr ExtSettingDef choice_row(const char* name, int def, std::array<const char*, EXT_CHOICE_MAX> choices,
                                   const char* group, const char* help) {
    return {name, ExtKind::CHOICE, def, 0, 0, choices, group, help};
}
// The default is a virtual-key code; taking it as uint8_t keeps it within the row's 0 to 255.
constexpr ExtSettingDef key_row(const char* name, uint8_t def, const char* group, const char* help) {
    return {name, ExtKind::KEY, def, 0, 255, NO_CHOICES, group, help};
}

// A config.dat action, or none: the choices of a mouse button or the wheel; the value is the
// action's slot + 1.
constexpr std::array<const char*, EXT_CHOICE_MAX> ACTION_CHOICES = {
    "none",      "turn up",       "turn down", "turn left", "turn right", "move forward", "move back",
    "move left", "move right",    "walk",      "jump",      "reload",     "drop weapon",  "zoom",
    "fire mode", "switch weapon", "weapon 1",  "weapon 2",  "fire",
};
// Names are matched to actions by position: 0 is none and k is the action in slot k - 1, so 18
// actions need 19 names. A change of ACTION_COUNT stops the build here until the list has been
// brought into step.
static_assert(ACTION_COUNT == 18, "one choice per action and none");

// ext_settings_to_text compares groups by address, not by spelling, so rows of one group must use
// the same constant and stand together in the table; a group split in two could get its heading
// twice.
constexpr const char* DISPLAY = "Window and display";
constexpr const char* CONTROLS = "Controls";
constexpr const char* SOUND = "Sound";
constexpr const char* SCREENS = "Play screens";
constexpr const char* FILES = "Files";

}  // namespace

// Rows are found by casting an ExtSettingId to an index, so they must stand in the order of that
// enum. The names and the choice words are what a settings file holds: renaming one makes existing
// files miss it. Choices are stored as indexes while the program runs but written as words, so
// their order matters only to code that uses the number.
const std::array<ExtSettingDef, EXT_SETTING_COUNT> ext_setting_defs = {{
    // window and display
    int_row("window_width", 0, 0, 16384, DISPLAY,
            "width of the window in pixels (not full screen); 0: 640 times the desktop's scale"),
    int_row("window_height", 0, 0, 16384, DISPLAY,
            "height of the window in pixels (not full screen); 0: 480 times the desktop's scale"),
    choice_row("window_mode", 0, {"config", "window", "full"}, DISPLAY,
               "config: as config.dat's full-screen setting; window or full: as Alt+Enter last left it"),
    choice_row("aspect", 0, {"wide", "4:3"}, DISPLAY,
               "wide: the view fills a wide screen; 4:3: the classic picture with bars at the sides"),
    choice_row("hud_anchor", 0, {"centre", "edges"}, DISPLAY,
               "where the heads-up display's bottom boxes sit on a wide screen"),
    choice_row("motion", 0, {"smooth", "classic"}, DISPLAY,
               "smooth: draw as often as the display refreshes; classic: one picture per game step"),
    choice_row("frame_cap", 0, {"display", "30", "60", "120", "144", "unlimited"}, DISPLAY,
               "the most pictures a second: the display's refresh rate, a number, or unlimited"),
    bool_row("vsync", true, DISPLAY, "wait for the display's refresh before showing a picture"),
    choice_row("draw_order", 0, {"sky last", "classic"}, DISPLAY,
               "sky last: the sky is drawn after the world, only where nothing stands: the same picture "
               "for less work; classic: the sky first, the world over it"),
    // controls
    key_row("pause_key", vk_letter('P'), CONTROLS, "pauses and resumes the game"),
    key_row("pause_key_2", VK_PAUSE, CONTROLS, "a second key that pauses and resumes the game"),
    choice_row("escape", 0, {"ask", "classic"}, CONTROLS,
               "ask: ESC in a mission pauses and asks before leaving; classic: ESC leaves at once"),
    choice_row("mouse_carry", 0, {"carry", "classic"}, CONTROLS,
               "carry: a fast flick turns as far as the same counts made slowly; classic: beyond 127 "
               "counts a frame is cut"),
    int_row("mouse_scale", 100, 1, 100, CONTROLS,
            "percent of the mouse's counts that turn the view, on top of config.dat's sensitivity; "
            "lower it for a high-resolution mouse"),
    choice_row("mouse_button_3", 0, ACTION_CHOICES, CONTROLS, "the action of the middle mouse button"),
    choice_row("mouse_button_4", 0, ACTION_CHOICES, CONTROLS,
               "the action of the first side button of the mouse"),
    choice_row("mouse_button_5", 0, ACTION_CHOICES, CONTROLS,
               "the action of the second side button of the mouse"),
    choice_row("wheel_up", 1 + ACTION_WEAPON_1, ACTION_CHOICES, CONTROLS, "the action of a wheel notch up"),
    choice_row("wheel_down", 1 + ACTION_WEAPON_2, ACTION_CHOICES, CONTROLS,
               "the action of a wheel notch down"),
    bool_row("gamepad", true, CONTROLS, "play with a game controller: sticks move and look, buttons act"),
    int_row("gamepad_look_speed", 180, 30, 720, CONTROLS,
            "degrees a second the controller's right stick turns the view at full tilt"),
    // sound
    choice_row("sound_pan", 0, {"stereo", "mono"}, SOUND, "stereo: sounds come from their direction"),
    choice_row("sound_limiter", 0, {"on", "classic"}, SOUND, "on: loud fights are held below clipping"),
    int_row("master_volume", 100, 0, 100, SOUND, "the volume of every sound, in percent"),
    // play screens
    key_row("map_key", vk_letter('M'), SCREENS, "shows the mission's map while held"),
    bool_row("hud_mission_line", true, SCREENS,
             "a heads-up line with the mission's kind and the enemies left"),
    bool_row("hud_hit_mark", true, SCREENS,
             "a mark at the edge of the view pointing to where the last hit came from, fading over a "
             "second"),
    bool_row("hud_health_bar", true, SCREENS,
             "a bar beside the heads-up display's health word, in the word's colour"),
    bool_row("hud_pickup_hint", true, SCREENS,
             "standing on a weapon: a line naming the key that takes it (or drops the held one)"),
    choice_row("hud_weapons", 0, {"boxed", "classic"}, SCREENS,
               "boxed: the turning weapons stay inside the HUD's weapon box; classic: across its edges"),
    choice_row("results", 0, {"on", "classic"}, SCREENS,
               "on: a results line after a mission, and ENTER goes on to the next briefing"),
    choice_row("brightness_mode", 0, {"gamma", "classic"}, SCREENS,
               "gamma: brightness lifts the dark tones; classic: a white veil over the picture"),
    // files
    key_row("screenshot_key", VK_F10, FILES, "saves the picture as a PNG file"),
}};

// Counts the names up to the first null, or to the end of the array when it is full; the bound is
// tested first so a full list is not read past its end. The row "aspect" gives 2. Kinds other than
// CHOICE give 0.
int ext_choice_count(ExtSettingId id) {
    const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(id)];
    if (def.kind != ExtKind::CHOICE) return 0;
    int count = 0;
    while (count < EXT_CHOICE_MAX && def.choices[static_cast<size_t>(count)] != nullptr) ++count;
    return count;
}

// Only INT rows can start elsewhere than 0; the other kinds count up from 0.
int ext_setting_min(ExtSettingId id) {
    const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(id)];
    return def.kind == ExtKind::INT ? def.min_value : 0;
}

// For a choice this is the last valid index: "frame_cap" has six names, so its limit is 5. A
// choice row needs at least one name, or the limit would be -1, below the minimum, and std::clamp
// must not be given such a range.
int ext_setting_max(ExtSettingId id) {
    const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(id)];
    switch (def.kind) {
        case ExtKind::INT:
            return def.max_value;
        case ExtKind::BOOL:
            return 1;
        case ExtKind::CHOICE:
            return ext_choice_count(id) - 1;
        case ExtKind::KEY:
            return 255;
    }
    return 0;
}

// Out-of-range values are pulled to the nearest limit rather than refused: 150 for "master_volume"
// is stored as 100. Code that writes to `values` directly goes round this.
void ExtSettings::set(ExtSettingId id, int value) {
    values[static_cast<size_t>(id)] = std::clamp(value, ext_setting_min(id), ext_setting_max(id));
}

void set_default_ext_settings(ExtSettings& settings) {
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        settings.values[static_cast<size_t>(i)] = ext_setting_defs[static_cast<size_t>(i)].default_value;
    }
}

// A linear search with an exact, case-sensitive match; the words used as values are compared
// without regard to case. The result is the index to cast to ExtSettingId, or -1 when no row has
// the name.
int find_ext_setting(std::string_view name) {
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        if (name == ext_setting_defs[static_cast<size_t>(i)].name) return i;
    }
    return -1;
}

namespace {

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char can hold for bytes above 127.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Returns a narrower view of the same characters, so the result lives only as long as the text it
// came from. Text of blanks alone becomes empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A line split into its parts. `value` stops before a comment: a '#' at the start of the value
// or after a blank, so that key names such as "NUM+" stay whole.
struct SettingLine {
    // Stays false for blank lines, whole-line comments and lines without '='; the views are then
    // empty. They point into the line given to split_line and must not outlive it.
    bool is_setting = false;
    std::string_view name;
    std::string_view value;
    std::string_view comment;  // from the '#' on, or empty
};

// Splits at the first '=', so later ones belong to the value. For "pause_key = P  # mine" the name
// is "pause_key", the value "P" and the comment "# mine". An empty name or value still counts as a
// setting; the callers find out that it is no good.
SettingLine split_line(std::string_view line) {
    SettingLine out;
    const std::string_view body = trim(line);
    if (body.empty() || body.front() == '#') return out;
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return out;
    out.is_setting = true;
    out.name = trim(body.substr(0, eq));
    std::string_view rest = body.substr(eq + 1);
    for (size_t i = 0; i < rest.size(); ++i) {
        // Without the test for a blank before it, a '#' inside a word would cut the value short:
        // "a#b" stays whole, "a #b" becomes "a".
        if (rest[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(rest[i - 1])))) {
            out.comment = rest.substr(i);
            rest = rest.substr(0, i);
            break;
        }
    }
    out.value = trim(rest);
    return out;
}

// Accepts an optional sign and then digits only, so "12px", "1.5" and a lone "-" are refused.
// `out` is written only on success.
bool parse_int(std::string_view text, long long& out) {
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return false;
    long long value = 0;
    // Digits past the cap are still checked, though no longer added. Twenty nines stop at
    // 9999999999999, thirteen digits, which the caller then clamps; twenty nines and an "x" are
    // refused.
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        // Held well inside long long: a longer number is out of every range anyway.
        if (value < 1000000000000LL) value = value * 10 + (text[i] - '0');
    }
    out = negative ? -value : value;
    return true;
}

void set_error(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

// Turns text into the number stored for this setting, without storing it. On failure `value` is
// left alone and `error`, if given, names what the setting takes. Only an INT can set `clamped`: a
// number out of range still succeeds, while an unknown word or key fails.
bool parse_ext_setting_value(ExtSettingId id, std::string_view text, int& value, std::string* error,
                             bool* clamped) {
    const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(id)];
    text = trim(text);
    if (clamped != nullptr) *clamped = false;
    switch (def.kind) {
        case ExtKind::INT: {
            long long number = 0;
            if (!parse_int(text, number)) {
                set_error(error,
                          std::string(def.name) + " takes a whole number, not \"" + std::string(text) + "\"");
                return false;
            }
            // Clamped while still a long long: narrowing to int first could turn a huge number
            // into one that looks valid. For "master_volume", 250 gives 100 and sets `clamped`,
            // and -5 gives 0.
            value = static_cast<int>(std::clamp<long long>(number, def.min_value, def.max_value));
            if (clamped != nullptr) *clamped = value != number;
            return true;
        }
        case ExtKind::BOOL:
            for (const char* yes : {"on", "yes", "true", "1"}) {
                if (same_ignoring_case(text, yes)) {
                    value = 1;
                    return true;
                }
            }
            for (const char* no : {"off", "no", "false", "0"}) {
                if (same_ignoring_case(text, no)) {
                    value = 0;
                    return true;
                }
            }
            set_error(error, std::string(def.name) + " takes on or off, not \"" + std::string(text) + "\"");
            return false;
        case ExtKind::CHOICE: {
            // Collects the names passed over, so that a failed search already has the full list
            // for its message.
            std::string names;
            for (int c = 0; c < ext_choice_count(id); ++c) {
                const char* choice = def.choices[static_cast<size_t>(c)];
                // A choice is matched by its word, never by its index, even when the word is a
                // number: "60" for "frame_cap" gives 2, its place in the list.
                if (same_ignoring_case(text, choice)) {
                    value = c;
                    return true;
                }
                names += (c == 0 ? "" : ", ") + std::string(choice);
            }
            set_error(error, std::string(def.name) + " takes one of " + names + ", not \"" +
                                 std::string(text) + "\"");
            return false;
        }
        case ExtKind::KEY: {
            // The view need not end in a null character, so it is copied into a string before
            // being passed as a C string. A negative code means the name is not known.
            const int code = ext_key_code(std::string(text).c_str());
            if (code < 0) {
                set_error(error, std::string(def.name) +
                                     " takes a key name (such as P, F10, PAUSE or NONE), not \"" +
                                     std::string(text) + "\"");
                return false;
            }
            value = code;
            return true;
        }
    }
    return false;
}

// Describes the accepted values for a reader, such as "0 to 100", "on or off" or "wide|4:3".
std::string ext_setting_values_text(ExtSettingId id) {
    const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(id)];
    std::string takes;
    switch (def.kind) {
        case ExtKind::INT:
            takes = std::to_string(def.min_value) + " to " + std::to_string(def.max_value);
            break;
        case ExtKind::BOOL:
            takes = "on or off";
            break;
        case ExtKind::CHOICE:
            for (int c = 0; c < ext_choice_count(id); ++c)
                takes += (c == 0 ? "" : "|") + std::string(def.choices[static_cast<size_t>(c)]);
            break;
        case ExtKind::KEY:
            takes = "a key";
            break;
    }
    return takes;
}

// The reverse of parse_ext_setting_value. Several spellings come back as one: "yes", "TRUE" and
// "1" are all written as "on".
std::string ext_setting_value_text(ExtSettingId id, int value) {
    const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(id)];
    switch (def.kind) {
        case ExtKind::INT:
            return std::to_string(value);
        case ExtKind::BOOL:
            return value != 0 ? "on" : "off";
        case ExtKind::CHOICE:
            if (value >= 0 && value < ext_choice_count(id)) return def.choices[static_cast<size_t>(value)];
            // An index outside the list falls back to the first name, so the text is always one
            // the parser accepts.
            return def.choices[0];
        case ExtKind::KEY: {
            const char* name = ext_key_name(static_cast<uint8_t>(value));
            // A code without a name is written as NONE instead of building a string from a null
            // pointer.
            return name != nullptr ? name : "NONE";
        }
    }
    return {};
}

// Sets one setting by name. An unknown name or a value that cannot be parsed leaves `settings`
// unchanged and fills `error`. A number out of range is accepted at the nearest limit.
bool set_ext_setting_from_text(ExtSettings& settings, std::string_view name, std::string_view value,
                               std::string* error) {
    const int id = find_ext_setting(trim(name));
    if (id < 0) {
        set_error(error, "there is no setting named \"" + std::string(trim(name)) + "\" in " +
                             EXT_SETTINGS_FILE_NAME);
        return false;
    }
    int parsed = 0;
    if (!parse_ext_setting_value(static_cast<ExtSettingId>(id), value, parsed, error)) return false;
    settings.set(static_cast<ExtSettingId>(id), parsed);
    return true;
}

// Reads a whole text, replacing everything `settings` held before. When a name occurs twice, the
// last value that parses wins. Unlike set_ext_setting_from_text, it goes on after a bad line and
// adds a numbered warning.
void ext_settings_from_text(std::string_view text, ExtSettingsFile& settings,
                            std::vector<std::string>* warnings) {
    // Done before any line is read, so settings that are missing or unreadable have their
    // defaults.
    set_default_ext_settings(settings);
    settings.lines.clear();
    size_t line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Steps past the line just taken, and empties the text after a last line without a
        // newline, which ends the loop. A newline at the very end adds no extra empty line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Lines ending in CR LF lose the CR here, so it is not kept in `lines`; writing ends every
        // line with a plain newline.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Kept before it is judged, so comments, blank lines and lines that could not be read are
        // there for ext_settings_to_text. The copy is owned, so the text may go away afterwards.
        settings.lines.emplace_back(line);

        const SettingLine parts = split_line(line);
        const bool blank_or_comment = trim(line).empty() || trim(line).front() == '#';
        if (!parts.is_setting) {
            if (!blank_or_comment && warnings != nullptr) {
                warnings->push_back("line " + std::to_string(line_number) + ": not a setting (name = value)");
            }
            continue;
        }
        const int id = find_ext_setting(parts.name);
        if (id < 0) continue;  // a setting of another version: kept, not an error
        int value = 0;
        std::string error;
        bool clamped = false;
        if (parse_ext_setting_value(static_cast<ExtSettingId>(id), parts.value, value, &error, &clamped)) {
            settings.set(static_cast<ExtSettingId>(id), value);
            if (clamped && warnings != nullptr) {
                const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(id)];
                warnings->push_back("line " + std::to_string(line_number) + ": " + std::string(def.name) +
                                    " " + std::string(trim(parts.value)) + " is outside " +
                                    std::to_string(def.min_value) + " to " + std::to_string(def.max_value) +
                                    ": " + std::to_string(value) + " is used");
            }
        } else if (warnings != nullptr) {
            warnings->push_back("line " + std::to_string(line_number) + ": " + error +
                                " (the default stays)");
        }
    }
}

// Rebuilds the file from the kept lines and the current values. A line naming a known setting is
// written anew, with its spacing made uniform and its value taken from `settings`, whatever the
// line said: after "vsync = maybe" was refused, "vsync = on" is written. If a name stands on two
// lines, both get the current value.
std::string ext_settings_to_text(const ExtSettingsFile& settings) {
    std::string out;
    std::array<bool, EXT_SETTING_COUNT> written{};
    for (const std::string& line : settings.lines) {
        const SettingLine parts = split_line(line);
        const int id = parts.is_setting ? find_ext_setting(parts.name) : -1;
        if (id < 0) {
            out += line;
        } else {
            const auto setting = static_cast<ExtSettingId>(id);
            out += std::string(parts.name) + " = " + ext_setting_value_text(settings, setting);
            // The blanks before the comment matter: split_line takes a '#' as a comment only at
            // the start of the value or after a blank.
            if (!parts.comment.empty()) out += "  " + std::string(parts.comment);
            // Marks the setting as present, so the loop below does not append it a second time.
            written[static_cast<size_t>(id)] = true;
        }
        out += '\n';
    }
    // The title line is for a new file only; one that already has lines keeps its own beginning.
    if (settings.lines.empty()) {
        out += "# Korvane's own settings, beside config.dat: name = value, '#' starts a comment.\n";
    }
    const char* group = nullptr;
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        if (written[static_cast<size_t>(i)]) continue;
        const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(i)];
        // A heading is written when the first missing setting of a group is reached, so a group
        // whose settings are all in the file gets none.
        if (group != def.group) {
            out += "\n# ---- " + std::string(def.group) + "\n";
            group = def.group;
        }
        out += "# " + std::string(def.help) + "\n";
        out += std::string(def.name) + " = " +
               ext_setting_value_text(settings, static_cast<ExtSettingId>(i)) + "\n";
    }
    return out;
}

// `longer` says that the bytes are only the beginning of a larger file.
void ext_settings_from_file_bytes(std::string_view bytes, bool longer, const char* path,
                                  ExtSettingsFile& settings, std::vector<std::string>* warnings) {
    if (longer) {
        // Drop the cut line too: half a line could read as a different value.
        const size_t last = bytes.rfind('\n');
        // If "master_volume = 100" were cut after "10", it would read as a valid 10. Keeping the
        // text up to the last newline avoids that; without any newline nothing is kept and all
        // settings take their defaults.
        bytes = last == std::string_view::npos ? std::string_view{} : bytes.substr(0, last + 1);
        if (warnings != nullptr) {
            warnings->push_back(std::string(path) + " is longer than " +
                                std::to_string(EXT_SETTINGS_MAX_FILE_SIZE) + " bytes: the rest is ignored");
        }
    }
    ext_settings_from_text(bytes, settings, warnings);
}

// Builds the whole text in memory first, then hands it to write_file_atomically, whose result is
// returned and which is given `reason` to fill.
bool write_ext_settings_file(SettingsFiles& files, const char* path, const ExtSettingsFile& settings,
                             char* reason, size_t reason_size) {
    const std::string text = ext_settings_to_text(settings);
    return write_file_atomically(files, path, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                 reason, reason_size);
}

// Keeps the slash and swaps the file name: "saves/config.dat" gives "saves/" followed by
// EXT_SETTINGS_FILE_NAME. A path without '/' gives the bare name, which is relative to the working
// directory.
std::string ext_settings_path_beside(const std::string& config_dat_path) {
    const size_t slash = config_dat_path.rfind('/');
    if (slash == std::string::npos) return EXT_SETTINGS_FILE_NAME;
    return config_dat_path.substr(0, slash + 1) + EXT_SETTINGS_FILE_NAME;
}

}  // namespace korvane
