// The settings tool's second page: korvane.cfg's settings, one row each under their group's
// heading, laid out from the settings table so that a new setting shows up without new code.
#pragma once

#include <string>
#include <vector>

#include "common/ext_settings.h"

namespace korvane {

enum class ExtRowKind {
    HEADING,  // a group's name
    NUMBER,   // an INT setting: a number field
    CHECK,    // a BOOL setting: a check box
    LIST,     // a CHOICE or KEY setting: a drop-down list of `options`
};

struct ExtPageRow {
    ExtRowKind kind = ExtRowKind::HEADING;
    ExtSettingId id = EXT_SETTING_COUNT;  // none for a heading
    std::string label;                    // the heading, or the setting's name as shown
    std::vector<std::string> options;     // LIST: the names, in list order
    std::vector<int> option_values;       // LIST: the value of each name
    int min_value = 0;                    // NUMBER: its range
    int max_value = 0;
};

// Every heading and setting, in table order.
std::vector<ExtPageRow> ext_page_rows();

// The list position of a value (0 when the value is none of them), and the value of a position.
int ext_row_option_index(const ExtPageRow& row, int value);
int ext_row_option_value(const ExtPageRow& row, int index);

// A NUMBER row's text as the player typed it: false when it is not a whole number; a number
// outside the range is held to it.
bool ext_row_number(const ExtPageRow& row, const std::string& text, int& value);

}  // namespace korvane
