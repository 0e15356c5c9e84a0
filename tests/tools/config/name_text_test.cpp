/*
 * Checks the conversion of names between UTF-8 and CP932 in both directions, and the cutting of a
 * CP932 name to a byte limit. Bad input never stops a conversion: the unusable part becomes a
 * question mark and the rest is kept.
 */
#include "tools/config/name_text.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(NameText, AsciiPassesBothWays) {
    const std::string text = "korvaneplayer 1-2_3!~";
    std::string bytes;
    EXPECT_TRUE(utf8_to_cp932(text, bytes));
    EXPECT_EQ(bytes, text);
    EXPECT_EQ(cp932_to_utf8(bytes.c_str(), bytes.size()), text);
}

TEST(NameText, JapaneseIsStoredInCp932) {
    // Nine bytes become five: each kanji goes from three bytes to two, the katakana from three to
    // one.
    const std::string utf8 = "\xE5\x90\x8D\xE5\x89\x8D\xEF\xBD\xB1";  // 名前 and a half-width katakana
    const std::string cp932 = "\x96\xBC\x91\x4F\xB1";
    std::string bytes;
    EXPECT_TRUE(utf8_to_cp932(utf8, bytes));
    EXPECT_EQ(bytes, cp932);
    EXPECT_EQ(cp932_to_utf8(cp932.c_str(), cp932.size()), utf8);
}

TEST(NameText, WhatCannotBeConvertedBecomesAQuestionMark) {
    std::string bytes;
    // The literal is split because the compiler would otherwise take the b as another digit of the
    // \x80 escape.
    EXPECT_FALSE(
        utf8_to_cp932("a\xF0\x9F\x98\x80"
                      "b",
                      bytes));  // an emoji
    EXPECT_EQ(bytes, "a?b");
    // Only the lead byte is replaced; the b after it is no continuation byte and must survive.
    EXPECT_FALSE(
        utf8_to_cp932("a\xC3"
                      "b",
                      bytes));  // broken UTF-8
    EXPECT_EQ(bytes, "a?b");
    // Two bytes of an unfinished three-byte character give one question mark, not two.
    EXPECT_FALSE(utf8_to_cp932("ab\xE5\x90", bytes));  // cut short at the end
    EXPECT_EQ(bytes, "ab?");
    const char bad[] =
        "x\xFF"
        "y";
    EXPECT_EQ(cp932_to_utf8(bad, 3), "x?y");
    const char lone_lead[] = "xy\x82";
    EXPECT_EQ(cp932_to_utf8(lone_lead, 3), "xy?");
}

TEST(NameText, ReadingStopsAtTheZeroOrTheLimit) {
    // This array has no terminating zero, so only the limit keeps the read inside it.
    const char field[] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(cp932_to_utf8(field, 3), "abc");
    EXPECT_EQ(cp932_to_utf8("ab\0cd", 5), "ab");
}

TEST(NameText, CutKeepsDoubleByteCharactersWhole) {
    const std::string kana = "\x82\xa0";
    EXPECT_EQ(cp932_cut("abc", 20), 3u);
    EXPECT_EQ(cp932_cut(std::string(25, 'a'), 20), 20u);
    // 19 + 2 bytes would pass the limit of 20, so the whole character goes and 19 remain; with 18
    // before it, the character just fits.
    EXPECT_EQ(cp932_cut(std::string(19, 'a') + kana, 20), 19u);
    EXPECT_EQ(cp932_cut(std::string(18, 'a') + kana, 20), 20u);
    EXPECT_EQ(cp932_cut("\xB1\xB2", 1), 1u) << "half-width katakana take one byte";
    EXPECT_EQ(cp932_cut("a\x82", 20), 1u) << "a lead byte without its second byte is dropped";
}

}  // namespace
}  // namespace korvane
