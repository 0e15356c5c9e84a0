// Where the game finds its folder, the player's own data files, its settings and its
// screenshots. The rules are pure: the environment and the file system come in through
// PathEnvironment, so every case can be tried with a fake one (platform/system has the real).
//
// The game folder (the one holding data/) is the first of: the folder of --dir; the working
// folder when it holds data/; $XDG_DATA_HOME/korvane when it holds data/; the first of
// $XDG_DATA_DIRS whose korvane/ holds data/. A player's folder in $XDG_DATA_HOME/korvane found
// before an installed pack is looked up file by file before it. The settings files live beside
// data/ when the game folder can be written, else in $XDG_CONFIG_HOME/korvane.
#pragma once

#include <string>
#include <vector>

namespace korvane {

class PathEnvironment {
   public:
    virtual ~PathEnvironment() = default;
    // The variable's value; nullptr when it is not set.
    virtual const char* variable(const char* name) const = 0;
    // The absolute path of the working folder ("" when it cannot be known).
    virtual std::string working_folder() const = 0;
    virtual bool is_folder(const std::string& path) const = 0;
    // True when files can be made in the folder (it exists and this user may write it).
    virtual bool is_writable_folder(const std::string& path) const = 0;
    // The whole text of a small file (the desktop's user-dirs.dirs); false when it cannot be read.
    virtual bool read_text(const std::string& path, std::string& text) const = 0;
};

struct GamePaths {
    bool found = false;       // a game folder was found
    std::string game_dir;     // the game folder, as Game::game_dir takes it ("" = working folder)
    std::string game_shown;   // the same as an absolute path, for messages
    std::string game_reason;  // why that folder
    std::string player_dir;   // the player's folder looked up first, file by file; "" for none
    std::string player_reason;
    std::string config_dir;  // folder of config.dat and korvane.cfg ("" = working folder)
    std::string config_shown;
    std::string config_reason;
    std::string pictures_dir;  // screenshots go here
    std::string pictures_reason;
    std::vector<std::string> looked_in;  // the folders tried for the game folder, in order
};

constexpr const char* GAME_FOLDER_NAME = "korvane";
constexpr const char* CONFIG_FILE_NAME = "config.dat";

// The XDG base folders with their defaults; relative values are ignored, as the XDG rules say.
// "" when neither the variable nor HOME gives an absolute folder.
std::string xdg_data_home(const PathEnvironment& env);
std::vector<std::string> xdg_data_dirs(const PathEnvironment& env);
std::string xdg_config_home(const PathEnvironment& env);
// $XDG_PICTURES_DIR, else the line of $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures.
std::string xdg_pictures_dir(const PathEnvironment& env, std::string* reason);

// The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file ("$HOME/..." or an
// absolute path, in double quotes), "" when there is none.
std::string pictures_dir_from_user_dirs(const std::string& text, const std::string& home);

// dir_option is --dir's folder, "" when it was not given.
GamePaths find_game_paths(const std::string& dir_option, const PathEnvironment& env);

// config_dir joined with a settings file's name.
std::string settings_file_path(const GamePaths& paths, const char* file_name);

// What `korvane --where` prints: each folder with the reason it was chosen.
std::string describe_game_paths(const GamePaths& paths);

}  // namespace korvane
