// korvane-config's command-line mode, for terminals and scripts.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common/ext_settings.h"
#include "common/settings_file.h"

namespace korvane {

struct CliOptions {
    bool help = false;
    bool defaults = false;
    bool print = false;
    std::vector<std::string> sets;  // NAME=VALUE, in command-line order
    std::string file = "config.dat";
    bool file_given = false;  // --file named it; otherwise the game's lookup chooses
    std::string dir;          // --dir: the game folder the lookup starts from

    // Without any of these the dialog opens (on `file`).
    bool command_line_mode() const { return help || defaults || print || !sets.empty(); }
};

// Reads the arguments; false, with a message on `err`, for an unknown option or a missing value.
bool parse_cli(int argc, const char* const* argv, CliOptions& options, std::FILE* err);

// Runs the command-line mode; returns the exit status (0 done, 1 the file could not be written,
// 2 a wrong setting or value: then nothing is written).
int run_cli(const CliOptions& options, SettingsFiles& files, std::FILE* out, std::FILE* err);

// Applies one NAME=VALUE to the copy; false with the reason in `error` (naming the setting).
bool apply_setting(Settings& settings, const std::string& assignment, std::string& error);

// Applies one NAME=VALUE to config.dat's copy or, for a korvane.cfg name, to that file's copy
// (`is_ext` says which it named).
bool apply_any_setting(Settings& settings, ExtSettings& ext, const std::string& assignment,
                       std::string& error, bool& is_ext);

// Every korvane.cfg setting, one name=value line each.
void print_ext_settings(const ExtSettings& ext, std::FILE* out);

// Every setting by name, keys by name, one NAME=VALUE line each (the form --set takes).
void print_settings(const Settings& settings, std::FILE* out);

void print_help(std::FILE* out);

}  // namespace korvane
