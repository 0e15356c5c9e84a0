/*
 * Compares the rows of the extended settings page with ext_setting_defs, the table they present,
 * and then checks how typed numbers are read. The rows form one flat list in which a heading
 * applies to what follows it, so the first test walks them in order and remembers the latest
 * heading.
 */
#include "tools/config/ext_page.h"

#include <gtest/gtest.h>

#include <set>

#include "common/virtual_keys.h"

namespace korvane {
namespace {

TEST(ExtPage, EverySettingHasOneRowUnderItsGroupsHeading) {
    const std::vector<ExtPageRow> rows = ext_page_rows();
    std::set<int> seen;
    std::string heading;
    for (const ExtPageRow& row : rows) {
        // A heading has no setting behind it, so it must be skipped before row.id is used as an
        // index below.
        if (row.kind == ExtRowKind::HEADING) {
            heading = row.label;
            continue;
        }
        // A row's id is the index of its setting in ext_setting_defs.
        const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(row.id)];
        SCOPED_TRACE(def.name);
        // No setting may appear twice; together with the count after the loop, this also proves
        // that none is left out.
        EXPECT_TRUE(seen.insert(row.id).second);
        EXPECT_EQ(heading, def.group);
        switch (def.kind) {
            case ExtKind::INT:
                EXPECT_EQ(row.kind, ExtRowKind::NUMBER);
                break;
            case ExtKind::BOOL:
                EXPECT_EQ(row.kind, ExtRowKind::CHECK);
                break;
            case ExtKind::CHOICE:
            case ExtKind::KEY:
                EXPECT_EQ(row.kind, ExtRowKind::LIST);
                break;
        }
        if (row.kind == ExtRowKind::LIST) {
            // An assertion that stops the test, because the loop below uses one index for both
            // vectors.
            ASSERT_EQ(row.options.size(), row.option_values.size());
            // The default is on the list, and every entry's value shows the entry's name.
            EXPECT_EQ(ext_row_option_value(row, ext_row_option_index(row, def.default_value)),
                      def.default_value);
            for (size_t i = 0; i < row.options.size(); ++i) {
                EXPECT_EQ(ext_setting_value_text(row.id, row.option_values[i]), row.options[i]);
            }
        }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(EXT_SETTING_COUNT));
}

TEST(ExtPage, NumbersAreWholeAndHeldToTheirRange) {
    const std::vector<ExtPageRow> rows = ext_page_rows();
    const ExtPageRow* width = nullptr;
    for (const ExtPageRow& row : rows) {
        // The pointer stays valid because rows is const and is not resized.
        if (row.kind == ExtRowKind::NUMBER && row.id == EXT_WINDOW_WIDTH) width = &row;
    }
    ASSERT_NE(width, nullptr);
    int value = 0;
    // Blanks around the number are accepted.
    EXPECT_TRUE(ext_row_number(*width, " 1600 ", value));
    EXPECT_EQ(value, 1600);
    // Too large a number still succeeds and is lowered to max_value, unlike text that is not a
    // whole number, which is refused below.
    EXPECT_TRUE(ext_row_number(*width, "99999", value));
    EXPECT_EQ(value, width->max_value);
    for (const char* bad : {"", "16x", "wide", "1.5"})
        EXPECT_FALSE(ext_row_number(*width, bad, value)) << bad;
    // A key list names the wheel, which config.dat's own page cannot bind.
    for (const ExtPageRow& row : rows) {
        if (row.id == EXT_PAUSE_KEY && row.kind == ExtRowKind::LIST) {
            EXPECT_EQ(row.options[static_cast<size_t>(ext_row_option_index(row, VK_WHEEL_UP))], "WHEEL UP");
        }
    }
}

}  // namespace
}  // namespace korvane
