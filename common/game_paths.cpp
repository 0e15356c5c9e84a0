/*
 * Picks the folders for game data, settings and screenshots from environment variables and folder
 * probes, reading everything through PathEnvironment and creating nothing. Small helpers reduce a
 * variable to an absolute path or an empty string. find_game_paths then works in a fixed order:
 * the game folder first, the settings folder, which depends on it, and the pictures folder last.
 * Game and settings folders come as pairs, a path to open, which may be relative or empty, and a
 * shown path for messages. The reasons recorded on the way are what describe_game_paths prints.
 */
#include "common/game_paths.h"

#include "common/ext_settings.h"

namespace korvane {

namespace {

// Folds an unset variable and an empty one into nullptr, so callers need a single test.
const char* value_of(const PathEnvironment& env, const char* name) {
    const char* v = env.variable(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

// Looks at the first character alone, so "~/games" counts as relative; nothing here expands a
// tilde.
bool absolute(const std::string& p) {
    return !p.empty() && p[0] == '/';
}

// An empty folder yields the bare name, which is relative to the working folder, so callers that
// mean "no folder" must test for that before joining. A trailing slash is not doubled:
// "/usr/share/" and "korvane" give "/usr/share/korvane".
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// A relative HOME counts as unset, so paths built on it are absolute or empty.
std::string home(const PathEnvironment& env) {
    const char* h = value_of(env, "HOME");
    return h != nullptr && absolute(h) ? std::string(h) : std::string();
}

// An absolute folder from the variable, else HOME + fallback; "" when neither gives one.
std::string base_folder(const PathEnvironment& env, const char* name, const char* fallback) {
    const char* v = value_of(env, name);
    if (v != nullptr && absolute(v)) return v;
    const std::string h = home(env);
    return h.empty() ? std::string() : join(h, fallback);
}

bool holds_data(const PathEnvironment& env, const std::string& folder) {
    return env.is_folder(join(folder, "data"));
}

}  // namespace

std::string xdg_data_home(const PathEnvironment& env) {
    return base_folder(env, "XDG_DATA_HOME", ".local/share");
}

std::string xdg_config_home(const PathEnvironment& env) {
    return base_folder(env, "XDG_CONFIG_HOME", ".config");
}

std::vector<std::string> xdg_data_dirs(const PathEnvironment& env) {
    const char* v = value_of(env, "XDG_DATA_DIRS");
    const std::string list = v != nullptr ? v : "/usr/local/share:/usr/share";
    std::vector<std::string> dirs;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        // The last piece has no colon after it; end becomes the size and start then moves to size
        // + 1, which ends the loop.
        if (end == std::string::npos) end = list.size();
        const std::string d = list.substr(start, end - start);
        // Drops empty and relative pieces: "/a::b:/c" gives "/a" and "/c". A variable with no
        // absolute piece gives an empty list, not the default folders.
        if (absolute(d)) dirs.push_back(d);
        start = end + 1;
    }
    return dirs;
}

std::string pictures_dir_from_user_dirs(const std::string& text, const std::string& home_dir) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    size_t line = 0;
    while (line < text.size()) {
        size_t end = text.find('\n', line);
        if (end == std::string::npos) end = text.size();
        size_t p = line;
        while (p < end && (text[p] == ' ' || text[p] == '\t')) ++p;
        // compare cuts its length at the end of the text, so a short last line simply fails to
        // match. A commented line fails too, because its # stands before the key.
        if (text.compare(p, key.size(), key) == 0) {
            const size_t v = p + key.size();
            const size_t close = text.find('"', v);
            // The first line with the key settles the result: a value left open on its line gives
            // "" and later lines are not searched.
            if (close == std::string::npos || close > end) return "";
            std::string value = text.substr(v, close - v);
            // $HOME must be the whole value or be followed by a slash. With home_dir "/home/u",
            // "$HOME/Pics" becomes "/home/u/Pics", while "$HOMEX/Pics" is left alone and fails the
            // absolute test below.
            if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
                if (home_dir.empty()) return "";
                value = home_dir + value.substr(5);
            }
            return absolute(value) ? value : "";
        }
        line = end + 1;
    }
    return "";
}

std::string xdg_pictures_dir(const PathEnvironment& env, std::string* reason) {
    // reason may be null; otherwise it is filled on every return, also when the result is empty,
    // so a missing folder can be explained.
    const char* v = value_of(env, "XDG_PICTURES_DIR");
    if (v != nullptr && absolute(v)) {
        if (reason) *reason = "$XDG_PICTURES_DIR";
        return v;
    }
    const std::string config = xdg_config_home(env);
    std::string text;
    if (!config.empty() && env.read_text(join(config, "user-dirs.dirs"), text)) {
        const std::string p = pictures_dir_from_user_dirs(text, home(env));
        if (!p.empty()) {
            if (reason) *reason = "XDG_PICTURES_DIR in " + join(config, "user-dirs.dirs");
            return p;
        }
    }
    const std::string h = home(env);
    if (h.empty()) {
        if (reason) *reason = "neither XDG_PICTURES_DIR nor HOME is set";
        return "";
    }
    if (reason) *reason = "the default pictures folder";
    return join(h, "Pictures");
}

GamePaths find_game_paths(const std::string& dir_option, const PathEnvironment& env) {
    GamePaths p;
    const std::string cwd = env.working_folder();
    const std::string data_home = xdg_data_home(env);
    // Without the empty test, join would turn an unknown data home into the relative folder
    // "korvane".
    const std::string player = data_home.empty() ? std::string() : join(data_home, GAME_FOLDER_NAME);

    if (!dir_option.empty()) {
        // The named folder is taken without looking for data/ in it, and no other place is tried.
        p.found = true;
        p.game_dir = dir_option;
        // With the working folder "/games", "kv" is shown as "/games/kv" while game_dir stays
        // "kv".
        p.game_shown = absolute(dir_option) || cwd.empty() ? dir_option : join(cwd, dir_option);
        p.game_reason = "named by --dir";
        p.looked_in.push_back(p.game_shown);
    } else {
        p.looked_in.push_back(cwd.empty() ? std::string("the working folder") : cwd);
        if (holds_data(env, cwd.empty() ? std::string(".") : cwd)) {
            p.found = true;
            p.game_dir = "";
            p.game_shown = cwd.empty() ? std::string(".") : cwd;
            p.game_reason = "the working folder holds data/";
        }
        // The installed pack: the first of the XDG data folders whose korvane/ holds data/.
        std::string installed;
        // Searched before the player's folder is judged, because that branch must know whether a
        // pack exists to put underneath.
        for (const std::string& d : xdg_data_dirs(env)) {
            const std::string f = join(d, GAME_FOLDER_NAME);
            if (holds_data(env, f)) {
                installed = f;
                break;
            }
        }
        // A working folder that holds data/ wins outright: player_dir then stays empty.
        if (!p.found && !player.empty()) {
            p.looked_in.push_back(player);
            if (holds_data(env, player)) {
                p.found = true;
                if (installed.empty()) {
                    p.game_dir = player;
                    p.game_reason = "$XDG_DATA_HOME/korvane holds data/ (no installed pack was found)";
                } else {
                    // The player's folder may hold only the files it replaces: the installed
                    // pack gives the rest.
                    p.game_dir = installed;
                    p.game_reason = "the installed pack, under the player's folder";
                    p.player_dir = player;
                    p.player_reason = "$XDG_DATA_HOME/korvane holds data/: its files are looked up first";
                }
                p.game_shown = p.game_dir;
            }
        }
        if (!p.found) {
            for (const std::string& d : xdg_data_dirs(env)) p.looked_in.push_back(join(d, GAME_FOLDER_NAME));
            if (!installed.empty()) {
                p.found = true;
                p.game_dir = installed;
                p.game_shown = installed;
                p.game_reason = "the first folder of $XDG_DATA_DIRS whose korvane/ holds data/";
            }
        }
    }

    // The settings: beside data/ in the folder the player owns, when it can be written.
    const std::string own = !p.player_dir.empty() ? p.player_dir : p.game_shown;
    // With a player's folder over an installed pack, the player's folder is tested for writing,
    // not the pack.
    if (p.found && env.is_writable_folder(own.empty() ? std::string(".") : own)) {
        // Taken from game_dir rather than game_shown, so the working folder stays "" here.
        p.config_dir = !p.player_dir.empty() ? p.player_dir : p.game_dir;
        p.config_shown = own;
        p.config_reason = "beside data/ in " + own + ", which is writable";
    } else {
        const std::string config_home = xdg_config_home(env);
        if (config_home.empty()) {
            // With no game folder either, this is "" and the settings names resolve in the working
            // folder.
            p.config_dir = p.game_dir;
            p.config_shown = p.game_shown;
            p.config_reason = "neither XDG_CONFIG_HOME nor HOME is set: the game folder";
        } else {
            p.config_dir = join(config_home, GAME_FOLDER_NAME);
            p.config_shown = p.config_dir;
            p.config_reason = p.found ? "the game folder cannot be written: $XDG_CONFIG_HOME/korvane"
                                      : "no game folder: $XDG_CONFIG_HOME/korvane";
        }
    }

    const std::string pictures = xdg_pictures_dir(env, &p.pictures_reason);
    // An empty result must stay empty, since describe_game_paths reads it as nowhere to save.
    p.pictures_dir = pictures.empty() ? std::string() : join(pictures, GAME_FOLDER_NAME);
    return p;
}

std::string settings_file_path(const GamePaths& paths, const char* file_name) {
    return join(paths.config_dir, file_name);
}

std::string describe_game_paths(const GamePaths& p) {
    std::string s;
    if (p.found) {
        s += "game folder: " + p.game_shown + " (" + p.game_reason + ")\n";
    } else {
        s += "game folder: none found; looked in:\n";
        for (const std::string& f : p.looked_in) s += "  " + f + "\n";
    }
    if (!p.player_dir.empty()) s += "player folder: " + p.player_dir + " (" + p.player_reason + ")\n";
    // Joins config_shown where settings_file_path joins config_dir, so the printed path can differ
    // as text from the opened one.
    s += "settings: " + join(p.config_shown, CONFIG_FILE_NAME) + " and " + EXT_SETTINGS_FILE_NAME + " (" +
         p.config_reason + ")\n";
    if (p.pictures_dir.empty()) {
        s += "screenshots: nowhere (" + p.pictures_reason + ")\n";
    } else {
        s += "screenshots: " + p.pictures_dir + " (" + p.pictures_reason + ")\n";
    }
    return s;
}

}  // namespace korvane
