// The settings dialog on an X display, with FLTK.
#pragma once

namespace korvane {

// Opens the dialog on the config.dat at `path` and runs it until SAVE, CANCEL or the close box.
// The display must be open (fl_open_display). Returns the exit status.
int run_config_dialog(const char* path);

}  // namespace korvane
