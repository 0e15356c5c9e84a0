// korvane-config: the settings dialog, or with options a command-line tool for config.dat.
#include <FL/x.H>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/game_paths.h"
#include "platform/files/posix_settings_files.h"
#include "platform/system/system_paths.h"
#include "tools/config/config_cli.h"
#include "tools/config/config_dialog.h"

// FLTK keeps the fonts it opened, and fontconfig its parsed configuration, until the program
// ends; the leak checker of sanitizer builds is told so (other builds never call this).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfltk.so\nleak:libfontconfig.so\n";
}

namespace {

// The folder of a file the lookup chose, made before anything is written there.
bool make_settings_folder(const std::string& folder) {
    std::string error;
    if (folder.empty() || korvane::make_folders(folder, &error)) return true;
    std::fprintf(stderr, "korvane-config: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    korvane::CliOptions options;
    if (!korvane::parse_cli(argc, argv, options, stderr)) return 2;
    // Without --file, the same config.dat the game reads.
    std::string looked_up_folder;
    if (!options.file_given) {
        const korvane::GamePaths paths = korvane::find_system_game_paths(options.dir);
        options.file = korvane::settings_file_path(paths, korvane::CONFIG_FILE_NAME);
        looked_up_folder = paths.config_dir;
    }
    if (options.command_line_mode()) {
        if ((options.defaults || !options.sets.empty()) && !make_settings_folder(looked_up_folder)) return 1;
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
    if (!make_settings_folder(looked_up_folder)) return 1;
    fl_open_display(display);
    return korvane::run_config_dialog(options.file.c_str());
}
