// The lookup's view of this machine (environment variables, folders, access rights), the
// folders it makes, and the first start's settings file.
#pragma once

#include <string>

#include "common/game_paths.h"

namespace korvane {

class SystemEnvironment : public PathEnvironment {
   public:
    const char* variable(const char* name) const override;
    std::string working_folder() const override;
    bool is_folder(const std::string& path) const override;
    bool is_writable_folder(const std::string& path) const override;
    bool read_text(const std::string& path, std::string& text) const override;
};

// The folders of the lookup on this machine; dir_option is --dir's folder or "".
GamePaths find_system_game_paths(const std::string& dir_option);

// Makes the folder and its missing parents (mode 0755 less the umask); false with the reason.
bool make_folders(const std::string& path, std::string* error);

// True when anything at all is at the path (a file, a folder, a broken link).
bool path_exists(const std::string& path);

enum class FirstSettings { PRESENT, WRITTEN, FAILED };

// Before the game reads config.dat: when nothing is at `path`, writes the default settings
// there (making its folder). A file that is there is left alone, readable or not, so the game
// still says when it cannot read one. FAILED comes with the reason in `error`.
FirstSettings write_settings_if_missing(const std::string& path, std::string* error);

}  // namespace korvane
