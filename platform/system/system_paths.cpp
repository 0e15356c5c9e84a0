/*
 * Answers the path lookup's questions with POSIX calls and prepares the folder and settings file
 * of a first start. The lookup itself is find_game_paths, which is handed a SystemEnvironment to
 * ask. Writing the settings goes from path_exists through make_folders to the save, and a failure
 * at either later stage comes back with its reason if the caller passed a string for it.
 */
#include "platform/system/system_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/settings_file.h"
#include "platform/files/posix_settings_files.h"
#include "platform/files/read_file.h"

namespace korvane {

const char* SystemEnvironment::variable(const char* name) const {
    return std::getenv(name);
}

std::string SystemEnvironment::working_folder() const {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool SystemEnvironment::is_folder(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SystemEnvironment::is_writable_folder(const std::string& path) const {
    // Making a file in a folder takes search permission as well as write permission.
    return is_folder(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool SystemEnvironment::read_text(const std::string& path, std::string& text) const {
    // user-dirs.dirs is a few lines; a FIFO, a device or a larger file is not one.
    return read_whole_file(path.c_str(), USER_DIRS_FILE, text, nullptr);
}

GamePaths find_system_game_paths(const std::string& dir_option) {
    SystemEnvironment env;
    return find_game_paths(dir_option, env);
}

bool make_folders(const std::string& path, std::string* error) {
    if (path.empty()) return true;
    std::string part;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Each turn takes a longer prefix: "/a/b" gives "/a", then the whole path once no slash is
        // left. Searching from pos + 1 steps over a leading slash.
        pos = path.find('/', pos + 1);
        part = path.substr(0, pos);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            if (error) *error = "cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    // EEXIST also comes back when a plain file has the name, so the end result is checked here;
    // stat accepts a link to a folder.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = path + " is not a folder";
        return false;
    }
    return true;
}

bool path_exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

FirstSettings write_settings_if_missing(const std::string& path, std::string* error) {
    if (path_exists(path)) return FirstSettings::PRESENT;
    const size_t slash = path.rfind('/');
    // A bare file name, or one directly under the root, has no folder to make.
    if (slash != std::string::npos && slash > 0 && !make_folders(path.substr(0, slash), error))
        return FirstSettings::FAILED;
    Settings defaults{};
    set_default_settings(defaults);
    char reason[256] = {};
    if (!save_settings_file(path.c_str(), defaults, reason, sizeof reason)) {
        if (error) *error = reason;
        return FirstSettings::FAILED;
    }
    return FirstSettings::WRITTEN;
}

}  // namespace korvane
