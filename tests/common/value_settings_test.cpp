#include "common/value_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "common/settings_file.h"

namespace korvane {
namespace {

// Each row names the byte at 18 + its index: a value stored through the row's field lands there
// and nowhere else.
TEST(ValueSettings, RowsAreTheFileBytesAfterTheKeysInOrder) {
    for (size_t i = 0; i < value_settings.size(); ++i) {
        Settings s;
        std::memset(&s, 0, sizeof s);
        s.*value_settings[i].field = 0xA5;
        uint8_t bytes[SETTINGS_FILE_SIZE];
        settings_to_bytes(s, bytes);
        for (size_t b = 0; b < SETTINGS_FILE_SIZE; ++b)
            EXPECT_EQ(bytes[b], b == ACTION_COUNT + i ? 0xA5 : 0) << value_settings[i].name << " byte " << b;
    }
}

TEST(ValueSettings, NamesAreDistinctAndDefaultsLieInTheirRanges) {
    std::set<std::string> names;
    Settings s{};
    set_default_settings(s);
    for (const ValueSetting& v : value_settings) {
        EXPECT_TRUE(names.insert(v.name).second) << v.name;
        EXPECT_LE(v.min, v.default_value) << v.name;
        EXPECT_LE(v.default_value, v.max) << v.name;
        EXPECT_EQ(s.*v.field, v.default_value) << v.name;
    }
    EXPECT_EQ(value_settings[VALUE_SENSITIVITY].min, 10);
    EXPECT_EQ(value_settings[VALUE_SENSITIVITY].max, 50);
    EXPECT_EQ(value_settings[VALUE_BRIGHTNESS].min, 0);
    EXPECT_EQ(value_settings[VALUE_BRIGHTNESS].max, 8);
}

// The arrows from every byte a file may hold: inside the range they move by one; at or below the
// minimum "<" gives the minimum, except that a stored 0 wraps to 255 where the range does not
// start at 0; ">" never ends above the maximum (255 wraps to 0).
TEST(ValueSettings, ArrowsFromEveryStoredByte) {
    for (ValueSettingId id : {VALUE_SENSITIVITY, VALUE_BRIGHTNESS}) {
        const ValueSetting& v = value_settings[id];
        for (int value = 0; value < 256; ++value) {
            const auto before = static_cast<uint8_t>(value);
            const uint8_t up = value_after_up(id, before);
            const uint8_t down = value_after_down(id, before);
            EXPECT_LE(up, v.max) << v.name << " " << value;
            if (value < v.max) {
                EXPECT_EQ(up, value + 1) << v.name << " " << value;
            }
            if (value > v.min) {
                EXPECT_EQ(down, value - 1) << v.name << " " << value;
            } else if (v.min == 0) {
                EXPECT_EQ(down, 0) << v.name;
            } else {
                EXPECT_EQ(down, value == 0 ? 255 : v.min) << v.name << " " << value;
            }
        }
    }
}

}  // namespace
}  // namespace korvane
