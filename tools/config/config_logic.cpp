/*
 * Carries out the dialog's commands on the tool's own copy of the settings and shows the results
 * through DialogView. start_config_tool must run first: it reads both files and fills the
 * controls. Key, sensitivity and brightness changes go into the copy at once, while the check
 * boxes, radio buttons and name are read from the view on SAVE. A key button starts a capture,
 * which later idle_step calls carry on until the key is released. Setting `running` to 0 is how
 * the tool asks the window to end.
 */
#include "tools/config/config_logic.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/ext_settings.h"
#include "common/value_settings.h"
#include "platform/files/ext_settings_file.h"
#include "platform/files/read_file.h"
#include "tools/config/name_text.h"

namespace korvane {

namespace {

constexpr int WINDOW_MODE_CONFIG = 0;
constexpr int WINDOW_MODE_WINDOW = 1;
constexpr int WINDOW_MODE_FULL = 2;

// korvane.cfg beside the tool's file; its values at their defaults when it cannot be read.
ExtSettingsFile read_beside(const ConfigTool& tool) {
    ExtSettingsFile ext;
    std::vector<std::string> ignored;
    read_ext_settings_file(ext_settings_path_beside(tool.file_path).c_str(), ext, &ignored);
    return ext;
}

// korvane.cfg goes first: with window_mode 1 the answer is a window even if config.dat's
// full_screen is 1. Only when it names neither mode does full_screen count.
bool opens_full_screen(const ConfigTool& tool) {
    if (tool.window_mode == WINDOW_MODE_WINDOW) return false;
    if (tool.window_mode == WINDOW_MODE_FULL) return true;
    return tool.settings.full_screen != 0;
}

}  // namespace

void start_config_tool(ConfigTool& tool, DialogView& view) {
    tool.capture_slot = CAPTURE_IDLE;
    read_settings_or_defaults(tool.file_path, tool.settings, open_settings_for_reading);
    // Must come before fill_controls, whose radio buttons depend on it.
    tool.window_mode = read_beside(tool).get(EXT_WINDOW_MODE);
    fill_controls(tool, view);
}

void show_window_mode(ConfigTool& tool, DialogView& view) {
    tool.window_mode = read_beside(tool).get(EXT_WINDOW_MODE);
    // Sets just these two buttons; a full fill_controls would overwrite a name typed but not yet
    // saved.
    view.check_radio(ID_FULL_SCREEN, ID_WINDOW, opens_full_screen(tool) ? ID_FULL_SCREEN : ID_WINDOW);
}

std::string player_name_text(const Settings& settings) {
    size_t length = 0;
    while (length < sizeof settings.player_name && settings.player_name[length] != '\0') ++length;
    return std::string(settings.player_name, length);
}

void fill_controls(const ConfigTool& tool, DialogView& view) {
    const Settings& s = tool.settings;
    for (int slot = 0; slot < ACTION_COUNT; ++slot)
        view.set_text(ID_KEY_FIRST + slot, key_name_or_none(s.keys[slot]));
    view.check_radio(ID_FULL_SCREEN, ID_WINDOW, opens_full_screen(tool) ? ID_FULL_SCREEN : ID_WINDOW);
    view.set_checked(ID_SOUND, s.sound != 0);
    view.set_checked(ID_BLOOD, s.blood != 0);
    view.set_checked(ID_INVERT_MOUSE, s.invert_mouse != 0);
    view.set_number(ID_SENSITIVITY_VALUE, s.sensitivity);
    view.set_number(ID_BRIGHTNESS_VALUE, s.brightness);
    view.set_text(ID_NAME, player_name_text(s).c_str());
}

void store_player_name(Settings& settings, const std::string& text) {
    // The cut keeps a double-byte character whole: after 19 single bytes such a character no
    // longer fits in 20, so 19 bytes are stored and the zero goes to index 19. An empty text
    // stores just the zero.
    const size_t length = cp932_cut(text, SETTINGS_NAME_LENGTH);
    std::memcpy(settings.player_name, text.data(), length);
    settings.player_name[length] = '\0';
}

namespace {

// SAVE: the buttons and the name into the copy, then the file. True when the file was written.
bool save(ConfigTool& tool, DialogView& view) {
    Settings& s = tool.settings;
    // With neither button checked, full_screen keeps its value.
    if (view.is_checked(ID_WINDOW)) {
        s.full_screen = 0;
    } else if (view.is_checked(ID_FULL_SCREEN)) {
        s.full_screen = 1;
    }
    s.sound = view.is_checked(ID_SOUND) ? 1 : 0;
    s.blood = view.is_checked(ID_BLOOD) ? 1 : 0;
    s.invert_mouse = view.is_checked(ID_INVERT_MOUSE) ? 1 : 0;
    store_player_name(s, view.get_text(ID_NAME));

    // Stays as the reason shown when `files` is null, because the write is then skipped.
    char reason[512] = "no way to write files";
    bool written =
        tool.files != nullptr && write_settings_file(*tool.files, tool.file_path, s, reason, sizeof reason);
    // Where korvane.cfg decides how the game opens, the buttons change it there too; read again
    // so that nothing its own page changed meanwhile is lost.
    if (written && tool.window_mode != WINDOW_MODE_CONFIG) {
        ExtSettingsFile ext = read_beside(tool);
        const int mode = s.full_screen != 0 ? WINDOW_MODE_FULL : WINDOW_MODE_WINDOW;
        // A file that now says 0 is left alone, as config.dat decides there, and one that already
        // agrees is not rewritten. With FULL SCREEN chosen and 1 in the file, 2 is written.
        if (ext.get(EXT_WINDOW_MODE) != WINDOW_MODE_CONFIG && ext.get(EXT_WINDOW_MODE) != mode) {
            ext.set(EXT_WINDOW_MODE, mode);
            const std::string ext_path = ext_settings_path_beside(tool.file_path);
            written = write_ext_settings_file(*tool.files, ext_path.c_str(), ext, reason, sizeof reason);
        }
        if (written) tool.window_mode = ext.get(EXT_WINDOW_MODE);
    }
    if (written) return true;
    // Nothing typed is lost: the dialog stays open with everything as it was.
    std::string text = "The settings were not saved.\n";
    text += reason;
    view.show_message(text.c_str());
    return false;
}

}  // namespace

void dialog_command(ConfigTool& tool, DialogView& view, int id) {
    Settings& s = tool.settings;
    switch (id) {
        case ID_SAVE:
            // After a failed write `running` stays 1, so the user can try again or cancel.
            if (save(tool, view)) tool.running = 0;
            break;
        case ID_CANCEL:
            tool.running = 0;
            break;
        case ID_SENSITIVITY_DOWN:
            s.sensitivity = value_after_down(VALUE_SENSITIVITY, s.sensitivity);
            view.set_number(ID_SENSITIVITY_VALUE, s.sensitivity);
            break;
        case ID_SENSITIVITY_UP:
            s.sensitivity = value_after_up(VALUE_SENSITIVITY, s.sensitivity);
            view.set_number(ID_SENSITIVITY_VALUE, s.sensitivity);
            break;
        case ID_BRIGHTNESS_DOWN:
            s.brightness = value_after_down(VALUE_BRIGHTNESS, s.brightness);
            view.set_number(ID_BRIGHTNESS_VALUE, s.brightness);
            break;
        case ID_BRIGHTNESS_UP:
            s.brightness = value_after_up(VALUE_BRIGHTNESS, s.brightness);
            view.set_number(ID_BRIGHTNESS_VALUE, s.brightness);
            break;
        case ID_DEFAULT:
            // Resets the copy alone; the file changes on SAVE. window_mode is kept, so a mode
            // named in korvane.cfg still decides the radio buttons.
            set_default_settings(s);
            fill_controls(tool, view);
            break;
        default:
            break;
    }
    // Any command, a key button's included, starts a capture only when none is running.
    if (tool.capture_slot == CAPTURE_IDLE && id >= ID_KEY_FIRST && id <= ID_KEY_LAST) {
        view.set_text(id, "PUSH KEY");
        // The id gives the slot: button 1005 binds slot 4.
        tool.capture_slot = id - ID_KEY_FIRST;
        tool.capture_state = CAPTURE_WAIT_CLICK_RELEASE;
    }
}

void dialog_close(ConfigTool& tool) {
    tool.running = 0;
}

// One step of the capture: wait until everything is released, wait for a key, then wait for its
// release. In between, capture_state holds the index of the key found, which idle_step must take
// before the next poll.
void poll_keys(ConfigTool& tool, const bool down[KEY_CODE_COUNT]) {
    bool any = false;
    for (int i = 0; i < KEY_CODE_COUNT; ++i) any = any || down[i];
    switch (tool.capture_state) {
        case CAPTURE_WAIT_CLICK_RELEASE:
            // The click that started the capture holds the left mouse button, itself bindable.
            if (!any) tool.capture_state = CAPTURE_WAIT_KEY;
            break;
        case CAPTURE_WAIT_KEY_RELEASE:
            // Ends the capture by its slot; capture_state keeps its old value until the next
            // capture sets it.
            if (!any) tool.capture_slot = CAPTURE_IDLE;
            break;
        default:
            // Scanned in table order, so the highest index held wins.
            for (int i = 0; i < KEY_CODE_COUNT; ++i) {
                // With keys 3 and 7 both held, 7 is left in capture_state. With none held the
                // state does not change and the wait goes on.
                if (down[i]) tool.capture_state = i;
            }
            break;
    }
}

void idle_step(ConfigTool& tool, DialogView& view, const bool down[KEY_CODE_COUNT]) {
    if (tool.capture_slot == CAPTURE_IDLE) return;
    poll_keys(tool, down);
    // The waiting states are negative, so this range holds only on the pass that found a key.
    if (tool.capture_state >= 0 && tool.capture_state < KEY_CODE_COUNT) {
        tool.settings.keys[tool.capture_slot] = static_cast<uint8_t>(tool.capture_state);
        view.set_text(ID_KEY_FIRST + tool.capture_slot, key_names[tool.capture_state]);
        // The slot stays busy while the key is held, so a captured mouse button that is still down
        // cannot start another capture.
        tool.capture_state = CAPTURE_WAIT_KEY_RELEASE;
    }
}

}  // namespace korvane
