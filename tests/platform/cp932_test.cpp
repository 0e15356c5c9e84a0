// Briefing texts in CP932 become UTF-8; text that is not CP932 fails cleanly.
#include <gtest/gtest.h>

#include "platform/assets/text.h"

namespace korvane {
namespace {

// Runs cp932_to_utf8 over two tables: byte strings with their exact UTF-8, and malformed input
// with a fragment of the expected reason. Both loops fill the output with "stale" first, so a
// decoder that leaves the string untouched or appends to it is caught. Since one test covers a
// whole table, the row's name is streamed into the checks to tell which row failed.
TEST(Cp932, ConvertsToUtf8) {
    struct Case {
        const char* name;
        std::vector<uint8_t> cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"empty", {}, ""},
        {"ascii with CR LF", {'O', 'K', '\r', '\n', '1'}, "OK\r\n1"},
        // "Direct3Dの作成に失敗しました"
        {"kanji and kana",
         {0x44, 0x69, 0x72, 0x65, 0x63, 0x74, 0x33, 0x44, 0x82, 0xcc, 0x8d, 0xec, 0x90, 0xac,
          0x82, 0xc9, 0x8e, 0xb8, 0x94, 0x73, 0x82, 0xb5, 0x82, 0xdc, 0x82, 0xb5, 0x82, 0xbd},
         "Direct3D\xE3\x81\xAE\xE4\xBD\x9C\xE6\x88\x90\xE3\x81\xAB\xE5\xA4\xB1\xE6\x95\x97\xE3\x81\x97\xE3"
         "\x81\xBE"
         "\xE3\x81\x97\xE3\x81\x9F"},
        {"half-width katakana", {0xB1}, "\xEF\xBD\xB1"},
        {"circled one (a Windows extension)", {0x87, 0x40}, "\xE2\x91\xA0"},
        {"backslash and tilde stay ASCII", {0x5C, 0x7E}, "\\~"},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        const DecodeResult r = cp932_to_utf8(c.cp932.data(), c.cp932.size(), out);
        EXPECT_TRUE(r.ok) << c.name << ": " << r.reason;
        EXPECT_EQ(out, c.utf8) << c.name;
    }
}

// A failure has to empty the output as well as report a reason. The offsets count from zero and
// point at the lead byte: in 'a', 'b', 0x81, 0x20 the broken pair starts at byte 2, not at the
// trail byte 3.
TEST(Cp932, InvalidTextFails) {
    struct Case {
        const char* name;
        std::vector<uint8_t> cp932;
        const char* reason_part;
    };
    const Case cases[] = {
        {"lead byte at the end", {'a', 0x82}, "ends inside"},
        {"lead byte and a bad trail byte", {'a', 'b', 0x81, 0x20}, "at byte 2"},
        {"undefined byte", {0xFD}, "at byte 0"},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        const DecodeResult r = cp932_to_utf8(c.cp932.data(), c.cp932.size(), out);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_NE(r.reason.find(c.reason_part), std::string::npos) << c.name << ": " << r.reason;
    }
}

}  // namespace
}  // namespace korvane
