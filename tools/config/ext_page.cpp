/*
 * Turns the table of extended settings into a flat list of rows for a page, and translates between
 * what a row's control holds and the integer that is stored. ext_page_rows walks the table once,
 * in order; the other public functions take one of its rows and map a value to a list position, a
 * position to a value, or typed text to a number. They share no state beyond the row itself, whose
 * options and option_values are parallel lists and have to grow in step.
 */
#include "tools/config/ext_page.h"

#include <algorithm>

#include "common/virtual_keys.h"

namespace korvane {

namespace {

// "frame_cap" shows as "FRAME CAP", in the classic page's upper-case style.
std::string shown_name(const char* name) {
    std::string out;
    for (const char* c = name; *c != '\0'; ++c) {
        out.push_back(*c == '_' ? ' ' : static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c));
    }
    return out;
}

}  // namespace

std::vector<ExtPageRow> ext_page_rows() {
    std::vector<ExtPageRow> rows;
    const char* group = nullptr;
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        const auto id = static_cast<ExtSettingId>(i);
        const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(i)];
        // A heading is added when the group differs from the previous setting's, so a group's
        // settings must stand together in the table; otherwise its heading appears again.
        if (def.group != group) {
            ExtPageRow heading;
            heading.label = def.group;
            rows.push_back(heading);
            group = def.group;
        }
        ExtPageRow row;
        row.id = id;
        row.label = shown_name(def.name);
        switch (def.kind) {
            case ExtKind::INT:
                row.kind = ExtRowKind::NUMBER;
                row.min_value = def.min_value;
                row.max_value = def.max_value;
                break;
            case ExtKind::BOOL:
                row.kind = ExtRowKind::CHECK;
                break;
            case ExtKind::CHOICE:
                row.kind = ExtRowKind::LIST;
                for (int c = 0; c < ext_choice_count(id); ++c) {
                    row.options.emplace_back(def.choices[static_cast<size_t>(c)]);
                    row.option_values.push_back(c);
                }
                break;
            case ExtKind::KEY:
                row.kind = ExtRowKind::LIST;
                for (const NamedKey& key : ext_key_names) {
                    row.options.emplace_back(key.name);
                    // The stored value is the key's code, not its place in the list, so the
                    // position of a drop-down entry says nothing about the value without
                    // option_values.
                    row.option_values.push_back(key.code);
                }
                break;
        }
        rows.push_back(row);
    }
    return rows;
}

// An unknown value and an empty list both give 0, which is also the position of the first entry.
int ext_row_option_index(const ExtPageRow& row, int value) {
    const auto found = std::find(row.option_values.begin(), row.option_values.end(), value);
    return found == row.option_values.end() ? 0 : static_cast<int>(found - row.option_values.begin());
}

int ext_row_option_value(const ExtPageRow& row, int index) {
    if (index < 0 || index >= static_cast<int>(row.option_values.size())) return 0;
    return row.option_values[static_cast<size_t>(index)];
}

// `value` is left untouched when the result is false. A parsed number is clamped afterwards: with
// a range of 0 to 10, a parsed 25 is returned as 10 with true.
bool ext_row_number(const ExtPageRow& row, const std::string& text, int& value) {
    int parsed = 0;
    std::string error;
    if (row.kind != ExtRowKind::NUMBER || !parse_ext_setting_value(row.id, text, parsed, &error))
        return false;
    value = std::clamp(parsed, row.min_value, row.max_value);
    return true;
}

}  // namespace korvane
