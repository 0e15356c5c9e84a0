/*
 * Runs the search for game, settings and screenshot folders on an invented machine, so the results
 * do not depend on the variables or disk of the computer running the tests. FakeEnvironment
 * answers the search's questions from maps and sets. Two tables of cases feed parametrised tests,
 * which fill a fresh FakeEnvironment from each row, call find_game_paths and compare the answer.
 * Separate tests cover the list of folders tried and the absolute form of the working folder.
 */
#include "common/game_paths.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace korvane {
namespace {

// A made-up machine: its variables, its folders (those holding data/ are listed with it) and
// the folders this user may write.
struct FakeEnvironment : PathEnvironment {
    std::map<std::string, std::string> vars;
    std::string cwd = "/home/ann/games";
    std::set<std::string> folders;
    std::set<std::string> writable;
    std::map<std::string, std::string> files;

    // An unset variable gives nullptr, one set to nothing gives "". The pointer leads into the
    // map's own string, so it holds only while that entry is unchanged.
    const char* variable(const char* name) const override {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    }
    std::string working_folder() const override { return cwd; }
    // Compares whole strings: a trailing slash or a doubled one would miss, and a parent folder
    // exists only if it is listed too.
    bool is_folder(const std::string& path) const override { return folders.count(path) != 0; }
    bool is_writable_folder(const std::string& path) const override { return writable.count(path) != 0; }
    // Leaves text untouched when the file does not exist.
    bool read_text(const std::string& path, std::string& text) const override {
        auto it = files.find(path);
        if (it == files.end()) return false;
        text = it->second;
        return true;
    }
};

struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> vars;
    // An empty string stands for a start without --dir.
    const char* dir_option;
    std::vector<const char*> data_folders;  // folders holding data/
    std::vector<const char*> writable;
    bool found;
    const char* game_dir;
    // Filled only when a player's folder lies over an installed pack; a player's folder that is
    // itself the game appears as game_dir.
    const char* player_dir;
    // Compared even in the row where no game is found, since the settings still need a place.
    const char* config_file;
    const char* reason_has;  // a word of the game folder's reason
};

// Must stay above the tables: objects of one source file are built in order of definition, and the
// rows copy this vector while they are being built.
const std::vector<std::pair<const char*, const char*>> HOME_ONLY = {{"HOME", "/home/ann"}};

// The rows fix the order of search: --dir, working folder, installed pack, with the player's
// folder used alone or laid over the pack. A folder given with --dir is taken even without data/,
// as the relative row shows. Settings go beside the game or into the player's folder if it is
// writable, otherwise into the config home, and without any home beside the game after all.
// Relative XDG values are skipped, even where a matching folder exists.
const Case cases[] = {
    {"dir_option_wins_over_everything",
     HOME_ONLY,
     "/srv/pack",
     {"/srv/pack", "/home/ann/games", "/usr/share/korvane"},
     {"/srv/pack"},
     true,
     "/srv/pack",
     "",
     "/srv/pack/config.dat",
     "--dir"},
    {"relative_dir_option_is_kept_and_shown_absolute",
     HOME_ONLY,
     "pack",
     {},
     {"/home/ann/games/pack"},
     true,
     "pack",
     "",
     "pack/config.dat",
     "--dir"},
    {"working_folder_with_data",
     HOME_ONLY,
     "",
     {"/home/ann/games", "/usr/share/korvane"},
     {"/home/ann/games"},
     true,
     "",
     "",
     "config.dat",
     "working folder"},
    {"working_folder_read_only_keeps_settings_in_config_home",
     HOME_ONLY,
     "",
     {"/home/ann/games"},
     {},
     true,
     "",
     "",
     "/home/ann/.config/korvane/config.dat",
     "working folder"},
    {"player_folder_alone",
     HOME_ONLY,
     "",
     {"/home/ann/.local/share/korvane"},
     {"/home/ann/.local/share/korvane"},
     true,
     "/home/ann/.local/share/korvane",
     "",
     "/home/ann/.local/share/korvane/config.dat",
     "XDG_DATA_HOME"},
    {"player_folder_over_the_installed_pack",
     HOME_ONLY,
     "",
     {"/home/ann/.local/share/korvane", "/usr/share/korvane"},
     {"/home/ann/.local/share/korvane"},
     true,
     "/usr/share/korvane",
     "/home/ann/.local/share/korvane",
     "/home/ann/.local/share/korvane/config.dat",
     "installed"},
    {"installed_pack_only_settings_in_config_home",
     HOME_ONLY,
     "",
     {"/usr/share/korvane"},
     {},
     true,
     "/usr/share/korvane",
     "",
     "/home/ann/.config/korvane/config.dat",
     "XDG_DATA_DIRS"},
    {"first_data_dir_with_data_wins",
     {{"HOME", "/home/ann"}, {"XDG_DATA_DIRS", "/opt/a/share:/opt/b/share:/usr/share"}},
     "",
     {"/opt/b/share/korvane", "/usr/share/korvane"},
     {},
     true,
     "/opt/b/share/korvane",
     "",
     "/home/ann/.config/korvane/config.dat",
     "XDG_DATA_DIRS"},
    {"default_data_dirs_look_in_usr_local_first",
     HOME_ONLY,
     "",
     {"/usr/local/share/korvane", "/usr/share/korvane"},
     {},
     true,
     "/usr/local/share/korvane",
     "",
     "/home/ann/.config/korvane/config.dat",
     "XDG_DATA_DIRS"},
    {"relative_xdg_values_are_ignored",
     {{"HOME", "/home/ann"},
      {"XDG_DATA_HOME", "rel/data"},
      {"XDG_CONFIG_HOME", "rel/config"},
      {"XDG_DATA_DIRS", "share:/usr/share"}},
     "",
     {"/home/ann/games/rel/data/korvane", "/home/ann/games/share/korvane", "/usr/share/korvane"},
     {},
     true,
     "/usr/share/korvane",
     "",
     "/home/ann/.config/korvane/config.dat",
     "XDG_DATA_DIRS"},
    {"xdg_homes_from_the_variables",
     {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data/ann"}, {"XDG_CONFIG_HOME", "/conf/ann"}},
     "",
     {"/data/ann/korvane"},
     {},
     true,
     "/data/ann/korvane",
     "",
     "/conf/ann/korvane/config.dat",
     "XDG_DATA_HOME"},
    {"a_folder_without_data_does_not_count",
     HOME_ONLY,
     "",
     {},
     {"/home/ann/games"},
     false,
     "",
     "",
     "/home/ann/.config/korvane/config.dat",
     ""},
    {"no_home_no_xdg_settings_beside_the_game",
     {},
     "",
     {"/usr/share/korvane"},
     {},
     true,
     "/usr/share/korvane",
     "",
     "/usr/share/korvane/config.dat",
     "XDG_DATA_DIRS"},
};

// Tests are listed by the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class GamePathsCase : public ::testing::TestWithParam<Case> {};

TEST_P(GamePathsCase, FindsTheFoldersByTheRules) {
    const Case& c = GetParam();
    FakeEnvironment env;
    for (const auto& [k, v] : c.vars) env.vars[k] = v;
    for (const char* f : c.data_folders) {
        env.folders.insert(f);
        // The search recognises a game folder by the data folder inside it, so both paths have to
        // be entered.
        env.folders.insert(std::string(f) + "/data");
    }
    for (const char* w : c.writable) env.writable.insert(w);
    const GamePaths p = find_game_paths(c.dir_option, env);
    EXPECT_EQ(p.found, c.found);
    EXPECT_EQ(p.game_dir, c.game_dir);
    EXPECT_EQ(p.player_dir, c.player_dir);
    // In the working folder game_dir is empty, and the result must then be plain "config.dat" with
    // no slash in front, which would point to the root.
    EXPECT_EQ(settings_file_path(p, CONFIG_FILE_NAME), c.config_file);
    // What --where prints names every folder chosen.
    const std::string where = describe_game_paths(p);
    if (c.found) {
        EXPECT_NE(p.game_reason.find(c.reason_has), std::string::npos) << p.game_reason;
        // Looks for game_shown and not game_dir, because game_dir can be empty or relative while
        // the printed text gives the absolute folder.
        EXPECT_NE(where.find(p.game_shown), std::string::npos) << where;
    }
    if (!p.player_dir.empty()) {
        EXPECT_NE(where.find(p.player_dir), std::string::npos) << where;
    }
}

// The case's name becomes part of the test's name, so each must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, GamePathsCase, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(GamePaths, NothingFoundListsEveryFolderTried) {
    FakeEnvironment env;
    env.vars["HOME"] = "/home/ann";
    env.vars["XDG_DATA_DIRS"] = "/opt/a:/opt/b";
    const GamePaths p = find_game_paths("", env);
    ASSERT_FALSE(p.found);
    // The order counts, as vectors are compared element by element: working folder, player's
    // folder, then XDG_DATA_DIRS from left to right. All but the working folder get /korvane
    // added.
    const std::vector<std::string> want = {"/home/ann/games", "/home/ann/.local/share/korvane",
                                           "/opt/a/korvane", "/opt/b/korvane"};
    EXPECT_EQ(p.looked_in, want);
    const std::string where = describe_game_paths(p);
    for (const std::string& f : want) EXPECT_NE(where.find(f), std::string::npos) << where;
}

TEST(GamePaths, WorkingFolderShownAbsolute) {
    FakeEnvironment env;
    env.vars["HOME"] = "/home/ann";
    env.folders = {"/home/ann/games", "/home/ann/games/data"};
    env.writable = {"/home/ann/games"};
    const GamePaths p = find_game_paths("", env);
    EXPECT_EQ(p.game_shown, "/home/ann/games");
    // settings_file_path gives a relative "config.dat" in this situation, but the description must
    // show the full path.
    EXPECT_NE(describe_game_paths(p).find("/home/ann/games/config.dat"), std::string::npos);
}

struct PicturesCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> vars;
    const char* user_dirs;  // text of ~/.config/user-dirs.dirs, nullptr for none
    const char* want;       // the screenshots' folder
};

// The variable wins over user-dirs.dirs, which wins over Pictures in the home folder. In the file
// $HOME is replaced by its value, and a line with an unclosed quote is passed over. Each folder
// found gets /korvane added, and without a home the result is empty.
const PicturesCase picture_cases[] = {
    {"variable_first",
     {{"HOME", "/home/ann"}, {"XDG_PICTURES_DIR", "/pics"}},
     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "/pics/korvane"},
    {"user_dirs_file", HOME_ONLY,
     "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "/home/ann/Bilder/korvane"},
    {"user_dirs_absolute", HOME_ONLY, "XDG_PICTURES_DIR=\"/mnt/photos\"\n", "/mnt/photos/korvane"},
    {"user_dirs_unclosed_quote_ignored", HOME_ONLY, "XDG_PICTURES_DIR=\"$HOME/Bilder\n",
     "/home/ann/Pictures/korvane"},
    {"home_pictures_by_default", HOME_ONLY, nullptr, "/home/ann/Pictures/korvane"},
    {"relative_variable_ignored",
     {{"HOME", "/home/ann"}, {"XDG_PICTURES_DIR", "Pictures"}},
     nullptr,
     "/home/ann/Pictures/korvane"},
    {"nowhere_without_home", {}, nullptr, ""},
};

void PrintTo(const PicturesCase& c, std::ostream* os) {
    *os << c.name;
}

class PicturesDirCase : public ::testing::TestWithParam<PicturesCase> {};

TEST_P(PicturesDirCase, ScreenshotsFolder) {
    const PicturesCase& c = GetParam();
    FakeEnvironment env;
    for (const auto& [k, v] : c.vars) env.vars[k] = v;
    // The path is fixed because no row sets XDG_CONFIG_HOME. With nullptr the file stays unlisted,
    // so read_text reports it as missing.
    if (c.user_dirs != nullptr) env.files["/home/ann/.config/user-dirs.dirs"] = c.user_dirs;
    // No row lists a game folder, so this also shows that pictures_dir is filled in when no game
    // is found.
    EXPECT_EQ(find_game_paths("", env).pictures_dir, c.want);
}

INSTANTIATE_TEST_SUITE_P(Table, PicturesDirCase, ::testing::ValuesIn(picture_cases),
                         [](const ::testing::TestParamInfo<PicturesCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
}  // namespace korvane
