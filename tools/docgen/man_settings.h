// The korvane.cfg part of korvane.6, made from the table the settings tool and the game's reader
// use (common/ext_settings.h), so the manual lists every setting as the program knows it.
#pragma once

#include <string>

namespace korvane::docgen {

// The lines that open and close the part of the page that is made here.
constexpr const char* MAN_SETTINGS_BEGIN =
    ".\\\" The SETTINGS section is made by korvane-docgen from korvane.cfg's table";
constexpr const char* MAN_SETTINGS_END = ".\\\" End of the SETTINGS section made by korvane-docgen";

// Text for a man page: backslashes and hyphens escaped, so roff prints them as written.
std::string roff_escape(const std::string& text);

// The SETTINGS section: a heading per group, a row per setting (name, what it takes, default,
// what it does), between MAN_SETTINGS_BEGIN and MAN_SETTINGS_END lines.
std::string man_settings_section();

// `page` with its section (from the BEGIN line to the END line) replaced by a new one; false
// when the page has no such lines.
bool replace_man_settings(const std::string& page, std::string& out);

}  // namespace korvane::docgen
