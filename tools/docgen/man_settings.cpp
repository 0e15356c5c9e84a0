/*
 * Builds the SETTINGS section of a roff manual page from the ext_setting_defs table and splices it
 * into an existing page. The section is a fixed introduction followed by one pass over the table,
 * and replace_man_settings puts it where the old marked section stood. Table text goes through
 * roff_escape on the way out, while the fixed lines carry their escapes already. The new section
 * brings its own begin and end markers, so an updated page can be updated again.
 */
#include "tools/docgen/man_settings.h"

#include <cstring>

#include "common/ext_settings.h"

namespace korvane::docgen {

// Works byte by byte: "-1" becomes "\-1", and ".5" becomes "\&.5".
std::string roff_escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A line that starts with a dot or an apostrophe would be read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string man_settings_section() {
    std::string out = std::string(MAN_SETTINGS_BEGIN) + "\n";
    out += ".\\\" (common/ext_settings.cpp); change the table, then run scripts/update-man.\n";
    out += ".SH SETTINGS\n";
    out += ".I korvane.cfg\n";
    out += "beside\n";
    out += ".I config.dat\n";
    out += "holds the settings\n";
    out += ".I config.dat\n";
    out += "has no room for, one\n";
    out += ".I name\n";
    out += "=\n";
    out += ".I value\n";
    out += "line each;\n";
    out += ".B #\n";
    out += "starts a comment. A setting that is not there takes its default, and a value that is\n";
    out += "not one the setting takes is said on standard error and passed over.\n";
    out += ".BR korvane\\-config (6)\n";
    out += "changes them in its dialog or with\n";
    out += ".BR \"\\-\\-set name=value\" .\n";
    const char* group = nullptr;
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        const auto id = static_cast<ExtSettingId>(i);
        const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(i)];
        // A heading is written when the group differs from the previous row's, so the rows of one
        // group must stand together in the table, or its heading appears twice.
        if (group == nullptr || std::strcmp(group, def.group) != 0) {
            group = def.group;
            out += ".SS \"" + roff_escape(group) + "\"\n";
        }
        out += ".TP\n";
        out += ".B " + roff_escape(def.name) + "\n";
        out += roff_escape(ext_setting_values_text(id)) + "; default\n";
        out += ".BR \"" + roff_escape(ext_setting_value_text(id, def.default_value)) + "\" .\n";
        out += roff_escape(def.help) + ".\n";
    }
    out += std::string(MAN_SETTINGS_END) + "\n";
    return out;
}

bool replace_man_settings(const std::string& page, std::string& out) {
    const size_t begin = page.find(std::string(MAN_SETTINGS_BEGIN) + "\n");
    // The marker counts only at the start of a line, at offset 0 or right after a line feed. `out`
    // is left alone on each failure.
    if (begin == std::string::npos || (begin != 0 && page[begin - 1] != '\n')) return false;
    const std::string end_line = std::string(MAN_SETTINGS_END) + "\n";
    const size_t end = page.find(end_line, begin);
    if (end == std::string::npos) return false;
    // The old end line is skipped whole because the new section ends with its own.
    out = page.substr(0, begin) + man_settings_section() + page.substr(end + end_line.size());
    return true;
}

}  // namespace korvane::docgen
