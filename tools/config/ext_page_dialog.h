// The second page of the settings dialog: korvane.cfg's settings, in a window of its own.
#pragma once

#include <string>

namespace korvane {

struct ExtPageLook {
    int font = 0;  // an FLTK font number
    int font_size = 14;
    double unit = 2.0;   // pixels per dialog unit, as the first page uses
    bool trace = false;  // KORVANE_CONFIG_TRACE: say what is shown and done on standard output
};

// Shows the page over the first one until SAVE (which writes `path`), CANCEL or its close box.
void run_ext_settings_page(const std::string& path, const ExtPageLook& look);

}  // namespace korvane
