/*
 * Checks the key table from both sides: codes and names at sampled indices must belong together,
 * and looking up a binding must give 0 when the stored index or the action lies outside its range.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/settings.h"

namespace korvane {
namespace {

TEST(KeyTable, CodesAndNamesLineUp) {
    struct Case {
        int index;
        uint8_t code;
        const char* name;
    };
    const Case cases[] = {
        {0, 0x26, "UP"},       {3, 0x27, "RIGHT"},  {4, 0x60, "NUM0"},   {13, 0x69, "NUM9"},
        {14, 0x08, "BS"},      {15, 0x0D, "ENTER"}, {17, 0x20, "SPACE"}, {18, 0x01, "MOUSE L"},
        {19, 0x02, "MOUSE R"}, {21, 0x11, "CTRL"},  {22, 0x30, "0"},     {31, 0x39, "9"},
        {32, 0x41, "A"},       {57, 0x5A, "Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_codes[c.index], c.code) << c.index;
        EXPECT_STREQ(key_names[c.index], c.name) << c.index;
    }
}

TEST(KeyTable, IndexOutsideTableIsNeverDown) {
    Settings s{};
    s.keys[ACTION_FIRE] = 18;
    EXPECT_EQ(bound_key_code(s, ACTION_FIRE), 0x01);
    // Index 57 is Z, the last key, so 58 is the first index past the end and 255 the largest a
    // byte can hold.
    for (int index : {58, 100, 255}) {
        s.keys[ACTION_FIRE] = static_cast<uint8_t>(index);
        EXPECT_EQ(bound_key_code(s, ACTION_FIRE), 0) << index;
    }
    EXPECT_EQ(bound_key_code(s, -1), 0);
    EXPECT_EQ(bound_key_code(s, ACTION_COUNT), 0);
}

}  // namespace
}  // namespace korvane
