/*
 * Checks the text form of the extended settings in both directions: lines are parsed into values
 * with warnings for bad input, and values are written back as text that parses to the same values.
 * The table tests come first because the rest relies on names, ranges and key names that survive
 * such a round trip. Later tests cover clamping, rejected lines, preserved comments and unknown
 * settings, setting by name, and a file that was cut short.
 */
#include "common/ext_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/virtual_keys.h"

namespace korvane {
namespace {

// Sets no defaults itself, so callers that compare with the defaults also check that settings
// absent from the text still end up with them. A null list means the warnings are not collected.
ExtSettingsFile parsed(const std::string& text, std::vector<std::string>* warnings = nullptr) {
    ExtSettingsFile s;
    ext_settings_from_text(text, s, warnings);
    return s;
}

TEST(ExtSettingsTable, RowsAreWellFormed) {
    std::set<std::string> names;
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        const auto id = static_cast<ExtSettingId>(i);
        const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(i)];
        SCOPED_TRACE(def.name);
        EXPECT_TRUE(names.insert(def.name).second) << "two settings of one name";
        EXPECT_EQ(find_ext_setting(def.name), i);
        EXPECT_GE(def.default_value, ext_setting_min(id));
        EXPECT_LE(def.default_value, ext_setting_max(id));
        if (def.kind == ExtKind::CHOICE) {
            EXPECT_GE(ext_choice_count(id), 2);
        }
        if (def.kind == ExtKind::KEY) {
            // The default is written to the file by key name, so a code without one could not be
            // saved.
            EXPECT_NE(ext_key_name(static_cast<uint8_t>(def.default_value)), nullptr);
        }
        // A name must survive the file: lower case, digits and underscores only.
        for (const char* c = def.name; *c != '\0'; ++c) {
            EXPECT_TRUE((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_') << *c;
        }
        // Every value's text reads back as that value.
        for (int v = ext_setting_min(id); v <= ext_setting_max(id) && v <= ext_setting_min(id) + 300; ++v) {
            // Values are tried up to 300 above the minimum, so window_width (0 to 16384) is tried
            // from 0 to 300. Key codes without a name have no text to read back and are skipped.
            if (def.kind == ExtKind::KEY && ext_key_name(static_cast<uint8_t>(v)) == nullptr) continue;
            int back = -1;
            ASSERT_TRUE(parse_ext_setting_value(id, ext_setting_value_text(id, v), back, nullptr)) << v;
            EXPECT_EQ(back, v);
        }
    }
}

TEST(ExtSettingsKeys, ConfigDatKeysKeepTheirNamesAndCodes) {
    for (int i = 0; i < KEY_CODE_COUNT; ++i) {
        EXPECT_EQ(ext_key_code(key_names[static_cast<size_t>(i)]), key_codes[static_cast<size_t>(i)])
            << key_names[i];
    }
    // A code listed twice would have two names, and turning it back into text would be ambiguous.
    std::set<int> codes;
    for (const NamedKey& key : ext_key_names) EXPECT_TRUE(codes.insert(key.code).second) << key.name;
    EXPECT_EQ(ext_key_code("page down"), VK_NEXT);
    EXPECT_EQ(ext_key_code("Wheel Up"), VK_WHEEL_UP);
    EXPECT_EQ(ext_key_code("F"), vk_letter('F'));
    // Failure is -1 rather than 0, because 0 is a real code with the name NONE.
    EXPECT_EQ(ext_key_code("F13"), -1);
    EXPECT_EQ(ext_key_code(""), -1);
    EXPECT_STREQ(ext_key_name(0), "NONE");
    EXPECT_EQ(ext_key_name(0xFF), nullptr);
}

TEST(ExtSettingsParse, ValuesOfEveryKind) {
    struct Case {
        const char* line;
        ExtSettingId id;
        int value;
        bool held = false;  // outside the range: held to it, and said once
    };
    // A choice is stored as its index, so "4:3" gives 1. The thirty-digit width fits no built-in
    // integer type, yet it must end at the maximum of 16384 instead of wrapping round.
    const Case cases[] = {
        {"window_width = 1920", EXT_WINDOW_WIDTH, 1920},
        {"window_width=99999", EXT_WINDOW_WIDTH, 16384, true},
        {"window_width = -5", EXT_WINDOW_WIDTH, 0, true},
        {"window_width = 123456789012345678901234567890", EXT_WINDOW_WIDTH, 16384, true},
        {"  vsync   =   OFF  ", EXT_VSYNC, 0},
        {"vsync = no", EXT_VSYNC, 0},
        {"vsync = 1", EXT_VSYNC, 1},
        {"aspect = 4:3", EXT_ASPECT, 1},
        {"frame_cap = Unlimited", EXT_FRAME_CAP, 5},
        {"pause_key = f10", EXT_PAUSE_KEY, VK_F10},
        {"pause_key = NUM+ # keypad plus", EXT_PAUSE_KEY, VK_ADD},
        {"pause_key = MOUSE X1", EXT_PAUSE_KEY, VK_XBUTTON1},
        {"master_volume = 40 # quieter\r", EXT_MASTER_VOLUME, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> warnings;
        const ExtSettings s = parsed(c.line, &warnings);
        EXPECT_EQ(s.get(c.id), c.value);
        if (c.held) {
            // Stops the test here if the list is empty, since the next checks index its first
            // entry.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("window_width"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("outside 0 to 16384: " + std::to_string(c.value) + " is used"),
                      std::string::npos)
                << warnings[0];
        } else {
            // The streamed text is evaluated only when the expectation fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
    }
}

TEST(ExtSettingsParse, WrongLinesWarnAndKeepTheDefault) {
    const char* lines[] = {
        "window_width = wide", "window_width =",  "vsync = maybe",
        "aspect = 16:9",       "pause_key = F13", "just words",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        std::vector<std::string> warnings;
        // The comment line in front puts the tested line second, which shows that line numbers
        // start at 1 and count comments too.
        const ExtSettings s = parsed(std::string("# first\n") + line + "\n", &warnings);
        ExtSettings defaults;
        set_default_ext_settings(defaults);
        EXPECT_EQ(s.values, defaults.values);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("line 2"), std::string::npos) << warnings[0];
    }
    // A setting this build does not know is no error: it belongs to another version.
    std::vector<std::string> warnings;
    parsed("future_option = 3\n", &warnings);
    EXPECT_TRUE(warnings.empty());
}

TEST(ExtSettingsWrite, KeepsCommentsOrderAndUnknownSettings) {
    const std::string original =
        "# my settings\n"
        "future_option = 3\n"
        "\n"
        "aspect = 4:3   # I like bars\n"
        "vsync=off\n";
    ExtSettingsFile s = parsed(original);
    s.set(EXT_ASPECT, 0);
    const std::string text = ext_settings_to_text(s);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this block. The changed aspect keeps its remark, while the spacing is made uniform:
    // "vsync=off" becomes "vsync = off".
    EXPECT_EQ(
        text.rfind("# my settings\nfuture_option = 3\n\naspect = wide  # I like bars\nvsync = off\n", 0), 0u)
        << text;
    // Settings the file lacked are appended, each under its help line, and read back.
    EXPECT_NE(
        text.find("# " + std::string(ext_setting_defs[EXT_MASTER_VOLUME].help) + "\nmaster_volume = 100\n"),
        std::string::npos);
    const ExtSettingsFile back = parsed(text);
    EXPECT_EQ(back.values, s.values);
    // Writing what was read gives the same text again.
    EXPECT_EQ(ext_settings_to_text(back), text);
}

TEST(ExtSettingsWrite, ANewFileHoldsEverySettingAtItsValue) {
    ExtSettingsFile s;
    set_default_ext_settings(s);
    s.set(EXT_WINDOW_WIDTH, 1600);
    s.set(EXT_SCREENSHOT_KEY, VK_F11);
    const std::string text = ext_settings_to_text(s);
    for (const ExtSettingDef& def : ext_setting_defs) {
        // The leading newline ties the name to the start of a line, so a longer name with the same
        // ending cannot match.
        EXPECT_NE(text.find(std::string("\n") + def.name + " = "), std::string::npos) << def.name;
    }
    EXPECT_EQ(parsed(text).values, s.values);
}

TEST(ExtSettingsSet, ByNameFromTheCommandLine) {
    ExtSettings s;
    set_default_ext_settings(s);
    std::string error;
    EXPECT_TRUE(set_ext_setting_from_text(s, "motion", "classic", &error));
    EXPECT_EQ(s.get(EXT_MOTION), 1);
    // A refused value must leave the earlier one in place, and the error lists the choices that
    // would be accepted.
    EXPECT_FALSE(set_ext_setting_from_text(s, "motion", "jerky", &error));
    EXPECT_NE(error.find("smooth, classic"), std::string::npos) << error;
    EXPECT_EQ(s.get(EXT_MOTION), 1);
    // Unlike in a file, where an unknown name is passed over silently, here it is an error.
    EXPECT_FALSE(set_ext_setting_from_text(s, "colour", "red", &error));
    EXPECT_NE(error.find("colour"), std::string::npos) << error;
}

TEST(ExtSettingsFileBytes, ACutFileDropsItsLastLine) {
    std::vector<std::string> warnings;
    ExtSettingsFile s;
    // The flag marks the bytes as cut. "window_height = 12" has no newline and might be the start
    // of 1200, so it is dropped, while the finished width line counts.
    ext_settings_from_file_bytes("window_width = 800\nwindow_height = 12", true, "x/korvane.cfg", s,
                                 &warnings);
    EXPECT_EQ(s.get(EXT_WINDOW_WIDTH), 800);
    EXPECT_EQ(s.get(EXT_WINDOW_HEIGHT), ext_setting_defs[EXT_WINDOW_HEIGHT].default_value);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("x/korvane.cfg"), std::string::npos);
    EXPECT_EQ(ext_settings_path_beside("/a/b/config.dat"), "/a/b/korvane.cfg");
    // A path without a directory gives the bare file name, with no separator in front.
    EXPECT_EQ(ext_settings_path_beside("config.dat"), "korvane.cfg");
}

}  // namespace
}  // namespace korvane
