// korvane-config: the settings dialog, or with options a command-line tool for config.dat.
#include <FL/x.H>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "tools/config/config_cli.h"
#include "tools/config/config_dialog.h"
#include "platform/files/posix_settings_files.h"

// FLTK keeps the fonts it opened, and fontconfig its parsed configuration, until the program
// ends; the leak checker of sanitizer builds is told so (other builds never call this).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfltk.so\nleak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    korvane::CliOptions options;
    if (!korvane::parse_cli(argc, argv, options, stderr)) return 2;
    if (options.command_line_mode()) {
        korvane::PosixSettingsFiles files;
        return korvane::run_cli(options, files, stdout, stderr);
    }
    // FLTK would end the program on a display it cannot open; say what to do instead.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "korvane-config: no display to open the settings dialog on (%s%s); "
                     "use --defaults, --set or --print instead (see --help)\n",
                     name != nullptr ? "DISPLAY=" : "DISPLAY is not set", name != nullptr ? name : "");
        return 1;
    }
    fl_open_display(display);
    return korvane::run_config_dialog(options.file.c_str());
}
