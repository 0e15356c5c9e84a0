/*
 * Turns the words of the command line into a CliOptions and carries it out on two settings files:
 * config.dat and the korvane.cfg beside it. parse_cli only reads the words; run_cli then loads
 * both files, applies the NAME=VALUE assignments in memory, writes what was touched and prints
 * last. apply_any_setting sends an assignment to the korvane.cfg settings when they know the name
 * and to apply_setting otherwise. No file is written until the whole list of assignments has been
 * accepted, so one wrong name or value leaves both files as they were.
 */
#include "tools/config/config_cli.h"

#include <getopt.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/ext_settings.h"
#include "common/value_settings.h"
#include "platform/files/ext_settings_file.h"
#include "platform/files/read_file.h"
#include "tools/config/config_logic.h"
#include "tools/config/name_text.h"

namespace korvane {
namespace {

constexpr const char* PROGRAM = "korvane-config";

// Upper case, with '_' and '-' read as spaces: "move_forward" and "mouse-l" name "MOVE FORWARD"
// and "MOUSE L".
std::string normalised(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '_' || c == '-') c = ' ';
        // Plain ASCII arithmetic, independent of the locale: the bytes of a UTF-8 character lie
        // outside a..z and pass through unchanged.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out.push_back(c);
    }
    return out;
}

// Takes spaces and tabs off both ends and keeps those inside: "  a b " has begin 2 and end 5,
// which gives "a b". For text of blanks alone the two ends meet and the result is empty.
std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

constexpr const char* NAME_SETTING = "player_name";

// The place of a key in key_names, which is also the number stored in Settings::keys, or -1 when
// no name matches. Only the typed text is normalised, so an entry of key_names has to be in upper
// case with spaces to be found.
int key_index_of(const std::string& value) {
    const std::string wanted = normalised(trimmed(value));
    for (int i = 0; i < KEY_CODE_COUNT; ++i) {
        if (wanted == key_names[i]) return i;
    }
    return -1;
}

std::string key_list() {
    std::string out;
    for (int i = 0; i < KEY_CODE_COUNT; ++i) {
        if (i > 0) out += ", ";
        out += key_names[i];
    }
    return out;
}

// The names for the "no such setting" message. The player name always stands between the tables,
// so the commas trail before it and lead after it, and none is left over at either end.
std::string setting_list() {
    std::string out;
    for (int a = 0; a < ACTION_COUNT; ++a) out += std::string(action_labels[a]) + ", ";
    for (const ValueSetting& v : value_settings) out += std::string(v.name) + ", ";
    out += NAME_SETTING;
    for (const ExtSettingDef& def : ext_setting_defs) out += std::string(", ") + def.name;
    return out;
}

// A whole decimal number of at most three digits.
bool parse_small_number(const std::string& text, int& out) {
    // Three digits keep the result at 999 or less, so the sum below cannot overflow. A sign is
    // refused like any other character that is not a digit, and so is empty text.
    if (text.empty() || text.size() > 3) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Leading zeros are harmless: "045" goes 0, 4, 45. When a later character is refused,
        // `out` keeps the part read so far, so callers must look at the result first.
        out = out * 10 + (c - '0');
    }
    return true;
}

// One line per korvane.cfg setting for --help: its name, what it takes and what it does.
std::string ext_help() {
    // Each entry ends in a newline, because print_help puts its next line straight after this
    // text.
    std::string out;
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        const auto id = static_cast<ExtSettingId>(i);
        const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(i)];
        const std::string takes = ext_setting_values_text(id);
        out += "  " + std::string(def.name) + " (" + takes + ", default " +
               ext_setting_value_text(id, def.default_value) + "): " + def.help + "\n";
    }
    return out;
}

}  // namespace

// Tries the actions, then the value settings, then the player name; the first name that matches
// decides. Each refusal returns before anything is stored, so on false `settings` is unchanged and
// `error` holds the reason.
bool apply_setting(Settings& settings, const std::string& assignment, std::string& error) {
    // The first '=' splits the text, so a value may hold more of them: "player_name=a=b" sets the
    // name to "a=b".
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
        error = "--set takes NAME=VALUE, not \"" + assignment + "\"";
        return false;
    }
    const std::string raw_name = trimmed(assignment.substr(0, equals));
    // Left untrimmed because blanks may be part of a player name; the key and number branches trim
    // it themselves.
    const std::string raw_value = assignment.substr(equals + 1);
    const std::string name = normalised(raw_name);

    for (int a = 0; a < ACTION_COUNT; ++a) {
        // The label is compared as it stands, unlike the value names below, so action_labels must
        // keep to upper case and spaces.
        if (name != action_labels[a]) continue;
        const int index = key_index_of(raw_value);
        if (index < 0) {
            error = std::string(action_labels[a]) + ": there is no key \"" + raw_value + "\"; the keys are " +
                    key_list();
            return false;
        }
        // Only this action changes; another action already on the same key keeps it.
        settings.keys[a] = static_cast<uint8_t>(index);
        return true;
    }
    for (const ValueSetting& v : value_settings) {
        if (name != normalised(v.name)) continue;
        const std::string value = trimmed(raw_value);
        int number = 0;
        // The range is looked at only once the number has parsed. Both ends are allowed.
        if (!parse_small_number(value, number) || number < v.min || number > v.max) {
            error = std::string(v.name) + " must be " +
                    (v.max == 1
                         ? "0 or 1"
                         : "a whole number from " + std::to_string(v.min) + " to " + std::to_string(v.max)) +
                    ", not \"" + value + "\"";
            return false;
        }
        // `field` is a pointer to a member of Settings, so a new row in value_settings needs no
        // code of its own here.
        settings.*v.field = static_cast<uint8_t>(number);
        return true;
    }
    if (name == normalised(NAME_SETTING) || name == "NAME") {
        std::string bytes;
        if (!utf8_to_cp932(raw_value, bytes)) {
            error = std::string(NAME_SETTING) + ": \"" + raw_value +
                    "\" has characters outside the Japanese character set (CP932)";
            return false;
        }
        // Measured after the conversion, since the limit counts CP932 bytes: two kanji are 6 bytes
        // in UTF-8 but 4 here. A name that is too long is refused, not cut.
        if (bytes.size() > static_cast<size_t>(SETTINGS_NAME_LENGTH)) {
            error = std::string(NAME_SETTING) + " holds at most " + std::to_string(SETTINGS_NAME_LENGTH) +
                    " characters (a Japanese character takes two), not " + std::to_string(bytes.size()) +
                    ": \"" + raw_value + "\"";
            return false;
        }
        store_player_name(settings, bytes);
        return true;
    }
    error = "there is no setting \"" + raw_name + "\"; the settings are " + setting_list();
    return false;
}

// `is_ext` tells which file the assignment belongs to. It is set before the value is tried, so it
// is true for a bad value of a korvane.cfg setting as well.
bool apply_any_setting(Settings& settings, ExtSettings& ext, const std::string& assignment,
                       std::string& error, bool& is_ext) {
    is_ext = false;
    const size_t equals = assignment.find('=');
    if (equals != std::string::npos) {
        const std::string name = trimmed(assignment.substr(0, equals));
        // These names are asked first, so a name known to both files would go to korvane.cfg. Text
        // without '=' skips this and gets its error from apply_setting.
        if (find_ext_setting(name) >= 0) {
            is_ext = true;
            return set_ext_setting_from_text(ext, name, assignment.substr(equals + 1), &error);
        }
    }
    return apply_setting(settings, assignment, error);
}

void print_ext_settings(const ExtSettings& ext, std::FILE* out) {
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        const auto id = static_cast<ExtSettingId>(i);
        std::fprintf(out, "%s=%s\n", ext_setting_defs[static_cast<size_t>(i)].name,
                     ext_setting_value_text(ext, id).c_str());
    }
}

// Why a settings file could not be read, from what stands at its path.
static std::string what_is_there(const std::string& path) {
    std::error_code ec;
    // The form with an error code does not throw. It follows symbolic links, so a link to nothing
    // counts as missing.
    const std::filesystem::file_status s = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(s)) {
        // exists() is also false when the status could not be found out, for instance in a folder
        // that may not be searched; the error code tells that apart from a file that is simply
        // absent.
        if (ec && ec != std::errc::no_such_file_or_directory)
            return path + " cannot be looked at: " + ec.message();
        return "there is no " + path;
    }
    if (std::filesystem::is_directory(s)) return path + " is a folder, not a settings file";
    if (!std::filesystem::is_regular_file(s)) return path + " is not a regular file";
    return path + " cannot be read";
}

void print_settings(const Settings& settings, std::FILE* out) {
    for (int a = 0; a < ACTION_COUNT; ++a) {
        std::fprintf(out, "%s=%s\n", action_labels[a], key_name_or_none(settings.keys[a]));
    }
    for (const ValueSetting& v : value_settings)
        std::fprintf(out, "%s=%u\n", v.name, unsigned{settings.*v.field});
    // The name is kept in CP932 and goes out as UTF-8, the reverse of what apply_setting does.
    const std::string name = player_name_text(settings);
    std::fprintf(out, "%s=%s\n", NAME_SETTING, cp932_to_utf8(name.c_str(), name.size()).c_str());
}

void print_help(std::FILE* out) {
    // The ranges shown come from the table that apply_setting checks against. The rows are picked
    // by index, so the VALUE_ constants must follow the table's order.
    const ValueSetting& sensitivity = value_settings[VALUE_SENSITIVITY];
    const ValueSetting& brightness = value_settings[VALUE_BRIGHTNESS];
    std::fprintf(out,
                 "usage: korvane-config [--file PATH | --dir GAME_DIR] [--defaults] [--set NAME=VALUE]...\n"
                 "                      [--print]\n"
                 "\n"
                 "Without options it opens the settings dialog on the config.dat the game uses (beside\n"
                 "data/ in the game folder when that is writable, else in $XDG_CONFIG_HOME/korvane;\n"
                 "korvane --where tells which). With options it works in the terminal:\n"
                 "  --file PATH       the config.dat to use\n"
                 "  --dir GAME_DIR    the config.dat that korvane --dir GAME_DIR uses\n"
                 "  --defaults        write the default settings (korvane.cfg's too, when there is one)\n"
                 "  --set NAME=VALUE  change one setting and write its file (repeatable); the file\n"
                 "                    is read first, or the defaults are taken when it is missing\n"
                 "  --print           show every setting, in the form --set takes\n"
                 "  --help            this text\n"
                 "A wrong name or value writes nothing.\n"
                 "\n"
                 "Settings:\n"
                 "  the 18 actions, by their labels (\"MOVE FORWARD\" or move_forward), set to a key:\n"
                 "      %s\n"
                 "  sensitivity   mouse sensitivity, %u to %u\n"
                 "  brightness    %u to %u\n"
                 "  full_screen   1 full screen, 0 window\n"
                 "  sound, blood, invert_mouse   0 or 1\n"
                 "  player_name   at most 20 characters\n"
                 "  and the settings of korvane.cfg beside config.dat (--print lists them):\n"
                 "%s"
                 "Example: korvane-config --set FIRE=\"MOUSE L\" --set sensitivity=30\n"
                 "\n"
                 "Environment for the dialog: KORVANE_CONFIG_SCALE sets the size (1 = 96 dpi; otherwise\n"
                 "GDK_SCALE or Xft.dpi is used); KORVANE_CONFIG_TRACE=1 prints what the controls show.\n",
                 key_list().c_str(), unsigned{sensitivity.min}, unsigned{sensitivity.max},
                 unsigned{brightness.min}, unsigned{brightness.max}, ext_help().c_str());
}

namespace {

// Starts at 256, above any character code, so an option with only a long form cannot be mistaken
// for 'h', ':' or getopt's '?'.
enum LongOption { OPT_DEFAULTS = 256, OPT_PRINT, OPT_SET, OPT_FILE, OPT_DIR };

constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"defaults", no_argument, nullptr, OPT_DEFAULTS},
    {"print", no_argument, nullptr, OPT_PRINT},
    {"set", required_argument, nullptr, OPT_SET},
    {"file", required_argument, nullptr, OPT_FILE},
    {"dir", required_argument, nullptr, OPT_DIR},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

// Stops with a message and false at the first bad word, leaving in `options` what came before it.
// Fields are set but never reset, so the caller passes a fresh CliOptions. --help does not end the
// reading: a wrong word after it still fails.
bool parse_cli(int argc, const char* const* argv, CliOptions& options, std::FILE* err) {
    // '+': options end at the first word that is not one (it is then refused), so getopt never
    // reorders the words and `argv` stays as it was; ':': a missing value is told apart from an
    // unknown option, and the messages are our own. optind 0 starts a fresh reading (tests read
    // many command lines in one process).
    optind = 0;
    opterr = 0;
    char* const* words = const_cast<char* const*>(argv);
    int c;
    while ((c = getopt_long(argc, words, "+:h", LONG_OPTIONS, nullptr)) != -1) {
        switch (c) {
            case 'h':
                options.help = true;
                break;
            case OPT_DEFAULTS:
                options.defaults = true;
                break;
            case OPT_PRINT:
                options.print = true;
                break;
            case OPT_SET:
                // Order is kept, and run_cli applies them in that order, so the last value given
                // for a setting wins.
                options.sets.push_back(optarg);
                break;
            case OPT_FILE:
                // getopt accepts an empty value, as in "--file=" or --file "", so it has to be
                // refused here.
                if (optarg[0] == '\0') {
                    std::fprintf(err, "%s: --file needs a path (see --help)\n", PROGRAM);
                    return false;
                }
                options.file = optarg;
                options.file_given = true;
                break;
            case OPT_DIR:
                if (optarg[0] == '\0') {
                    std::fprintf(err, "%s: --dir needs a folder (see --help)\n", PROGRAM);
                    return false;
                }
                options.dir = optarg;
                break;
            case ':':
                std::fprintf(err, "%s: %s needs a value (see --help)\n", PROGRAM, argv[optind - 1]);
                return false;
            default:
                std::fprintf(err, "%s: unknown option \"%s\" (see --help)\n", PROGRAM, argv[optind - 1]);
                return false;
        }
    }
    // Reading also ends at a bare "--", so words after that are refused too.
    if (optind < argc) {
        std::fprintf(err, "%s: unknown option \"%s\" (see --help)\n", PROGRAM, argv[optind]);
        return false;
    }
    return true;
}

// Works on options.file alone and does not look at options.dir, so the caller must have settled
// the path beforehand. Gives 0 when done, 1 when a file could not be written and 2 for a wrong
// assignment.
int run_cli(const CliOptions& options, SettingsFiles& files, std::FILE* out, std::FILE* err) {
    if (options.help) {
        print_help(out);
        return 0;
    }
    Settings settings{};
    ExtSettingsFile ext;
    const std::string ext_path = ext_settings_path_beside(options.file);
    bool from_file = false;
    bool ext_there = false;
    // The defaults come before the assignments wherever --defaults stood: "--set sensitivity=30
    // --defaults" still ends with 30.
    if (options.defaults) {
        set_default_settings(settings);
        // The defaults of korvane.cfg too, but its comments and unknown settings stay.
        std::vector<std::string> ignored;
        // Warnings about the old values are dropped, as the next line replaces those values.
        ext_there = read_ext_settings_file(ext_path.c_str(), ext, &ignored);
        set_default_ext_settings(ext);
    } else {
        from_file = read_settings_or_defaults(options.file.c_str(), settings, open_settings_for_reading);
        std::vector<std::string> warnings;
        // The result is not needed here: a missing korvane.cfg is no error, and it gets written
        // only if one of its settings is set.
        read_ext_settings_file(ext_path.c_str(), ext, &warnings);
        for (const std::string& w : warnings)
            std::fprintf(err, "%s: %s: %s\n", PROGRAM, ext_path.c_str(), w.c_str());
    }
    // --defaults resets a korvane.cfg that exists but does not create one.
    bool ext_changed = options.defaults && ext_there;
    bool dat_set = options.defaults;
    for (const std::string& assignment : options.sets) {
        std::string error;
        bool is_ext = false;
        const bool applied = apply_any_setting(settings, ext, assignment, error, is_ext);
        (is_ext ? ext_changed : dat_set) = true;
        // Returning here comes before both writes, so the good assignments earlier in the list are
        // dropped along with the bad one.
        if (!applied) {
            std::fprintf(err, "%s: %s\n%s: nothing was written\n", PROGRAM, error.c_str(), PROGRAM);
            return 2;
        }
    }
    // config.dat is written when asked for, korvane.cfg only when one of its settings was set,
    // so that a player who never uses it never gets one.
    if (dat_set) {
        char reason[512];
        // config.dat goes first; if it fails, korvane.cfg is not touched.
        if (!write_settings_file(files, options.file.c_str(), settings, reason, sizeof reason)) {
            std::fprintf(err, "%s: %s was not written: %s\n", PROGRAM, options.file.c_str(), reason);
            return 1;
        }
    } else if (!from_file && options.sets.empty()) {
        // Reached when nothing was to be changed and config.dat could not be read, as with --print
        // alone. It is a note and not a failure: it goes to `err`, and the result is still 0.
        std::fprintf(err, "%s: %s; showing the defaults\n", PROGRAM, what_is_there(options.file).c_str());
    }
    if (ext_changed) {
        char reason[512];
        if (!write_ext_settings_file(files, ext_path.c_str(), ext, reason, sizeof reason)) {
            std::fprintf(err, "%s: %s was not written: %s\n", PROGRAM, ext_path.c_str(), reason);
            return 1;
        }
    }
    // Shows the values in memory after the writes have succeeded, so together with --set it prints
    // the new ones.
    if (options.print) {
        print_settings(settings, out);
        print_ext_settings(ext, out);
    }
    return 0;
}

}  // namespace korvane
