// What the settings dialog does, apart from any toolkit: the dialog procedure's commands, the
// key capture that runs while the message loop is idle, filling the controls from the copy and
// saving it. The FLTK window (config_dialog.cpp) only draws the controls and reports clicks.
#pragma once

#include <cstddef>
#include <string>

#include "common/settings.h"
#include "common/settings_file.h"
#include "tools/config/dialog_template.h"

namespace korvane {

// Capture slot when no capture runs.
constexpr int CAPTURE_IDLE = -1;
// Capture states; 0..57 is the key index just captured.
constexpr int CAPTURE_WAIT_KEY = -1;
constexpr int CAPTURE_WAIT_CLICK_RELEASE = -2;
constexpr int CAPTURE_WAIT_KEY_RELEASE = -3;

// The controls as the dialog procedure sees them. Texts are in the name field's character set
// (CP932); the window converts them for display.
class DialogView {
   public:
    virtual ~DialogView() = default;
    virtual void set_text(int id, const char* text) = 0;
    virtual void set_number(int id, unsigned value) = 0;
    // Checks `checked` and clears the other radio buttons from `first` to `last`.
    virtual void check_radio(int first, int last, int checked) = 0;
    virtual void set_checked(int id, bool checked) = 0;
    virtual bool is_checked(int id) = 0;
    // The whole text of an edit box.
    virtual std::string get_text(int id) = 0;
    // A notice the user acknowledges; the dialog stays as it is.
    virtual void show_message(const char* text) = 0;
};

struct ConfigTool {
    Settings settings = {};  // the tool's copy
    int capture_slot = CAPTURE_IDLE;
    int capture_state = 0;
    int running = 1;
    const char* file_path = "config.dat";
    SettingsFiles* files = nullptr;  // how SAVE writes the file
    // korvane.cfg's window_mode beside the file, as last read: 0 as config.dat says, 1 a window,
    // 2 full screen.
    int window_mode = 0;
};

// Start of the program, after the window exists: reads the file (or takes the defaults) and
// fills the controls.
void start_config_tool(ConfigTool& tool, DialogView& view);

// Every control from the copy.
void fill_controls(const ConfigTool& tool, DialogView& view);

// The FULL SCREEN / WINDOW buttons as the next start will open: korvane.cfg's window_mode when
// it names one (Alt+Enter's last choice), else config.dat's. Read again after korvane.cfg's
// page, which may have changed it.
void show_window_mode(ConfigTool& tool, DialogView& view);

// A control was clicked (WM_COMMAND with its id).
void dialog_command(ConfigTool& tool, DialogView& view, int id);

// The window's close box.
void dialog_close(ConfigTool& tool);

// One idle pass of the message loop: while a capture runs, poll the keys and take a captured key.
// down[i] tells whether the key of key_codes[i] is held.
void idle_step(ConfigTool& tool, DialogView& view, const bool down[KEY_CODE_COUNT]);

// The key poll alone, by capture state.
void poll_keys(ConfigTool& tool, const bool down[KEY_CODE_COUNT]);

// The name as SAVE stores it: at most 20 bytes of `text` (never half a double-byte character)
// and the terminating zero; the bytes of the field after the zero keep what they held.
void store_player_name(Settings& settings, const std::string& text);

// The name field up to its zero, never past its 21 bytes.
std::string player_name_text(const Settings& settings);

}  // namespace korvane
