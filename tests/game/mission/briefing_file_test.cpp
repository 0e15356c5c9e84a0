// Reading a briefing file: the two name lines with their dropped last byte, the sky digit, the
// skipped byte, the text, and the cuts that keep long input inside its buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/mission/briefing.h"

namespace korvane {
namespace {

// The size goes along with the pointer, so the reader is given a byte count and need not look for
// a terminator.
BriefingFile read(const std::string& text) {
    BriefingFile b;
    read_briefing_bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), b);
    return b;
}

TEST(BriefingFile, Cases) {
    struct Case {
        const char* what;
        std::string file;
        const char* picture1;
        const char* picture2;
        bool second;
        int sky;
        std::string text;
    };
    // A name runs to its line feed and then loses its last byte, which is the carriage return in a
    // CR LF file and a real letter otherwise: "pic1" becomes "pic". The check for "!" sees what is
    // left, so "!" before a bare line feed is an empty name and still counts as a second picture.
    // A name ended by the end of the file stays whole, as "alone" does. The sky is the byte minus
    // '0', so ':' gives 10, and the one byte after it is skipped, which leaves the line feed of a
    // CR LF in the text.
    const Case cases[] = {
        {"CR LF, two pictures", "map_a\r\nmap_b\r\n3\r\nGo in.\r\nGet out.", "map_a", "map_b", true, 3,
         "\nGo in.\r\nGet out."},
        {"\"!\" for no second picture", "one\r\n!\r\n0\r\nText", "one", "!", false, 0, "\nText"},
        {"\"!\" followed by more", "one\r\n!none\r\n2\r\nT", "one", "!none", false, 2, "\nT"},
        {"LF only loses the last character of each name", "pic1\npic2\n4\nText", "pic", "pic", true, 4,
         "Text"},
        {"empty text after CR LF is just the line feed", "a\r\n!\r\n1\r\n", "a", "!", false, 1, "\n"},
        {"empty text after LF is empty", "a\n!\n1\n", "", "", true, 1, ""},
        {"empty second line still names a picture", "a\r\n\r\n5\r\nx", "a", "", true, 5, "\nx"},
        {"the sky byte is taken as it is", "a\r\n!\r\n:\r\n", "a", "!", false, 10, "\n"},
        {"a file that ends after the first name", "alone", "alone", "", false, 0, ""},
        {"a file that ends before the sky digit", "a\r\nb\r\n", "a", "b", true, 0, ""},
        {"an empty file", "", "", "", false, 0, ""},
        {"an empty first line", "\n\n7", "", "", true, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BriefingFile b = read(c.file);
        EXPECT_STREQ(b.picture[0], c.picture1);
        EXPECT_STREQ(b.picture[1], c.picture2);
        EXPECT_EQ(b.second_picture, c.second);
        EXPECT_EQ(b.sky_number, c.sky);
        EXPECT_EQ(std::string(b.text), c.text);
    }
}

TEST(BriefingFile, LongNamesAreCutToFitThePicturePath) {
    const std::string long_name(300, 'n');
    // Without its carriage return the second name is 236 letters long, just one over the limit.
    const BriefingFile b = read(long_name + "\r\n" + std::string(236, 'm') + "\r\n2\r\nrest");
    EXPECT_EQ(std::strlen(b.picture[0]), static_cast<size_t>(BRIEFING_NAME_MAX));
    EXPECT_EQ(std::strlen(b.picture[1]), static_cast<size_t>(BRIEFING_NAME_MAX));
    EXPECT_EQ(BRIEFING_NAME_MAX, 235);
    // The cut does not lose the place in the file.
    EXPECT_EQ(b.sky_number, 2);
    EXPECT_STREQ(b.text, "\nrest");
    // "./data/briefing/" + name + ".bmp" with its terminator fills the 256-byte path exactly.
    EXPECT_EQ(16 + BRIEFING_NAME_MAX + 4 + 1, BRIEFING_PATH_SIZE);
}

TEST(BriefingFile, NamesUpToTheLimitAreKeptWhole) {
    const std::string name(235, 'k');
    // The x is character 236 of its line, so the cut to 235 leaves exactly the name.
    const BriefingFile b = read(name + "\r\n" + name + "x\r\n1\r\n");
    EXPECT_EQ(std::string(b.picture[0]), name);
    EXPECT_EQ(std::string(b.picture[1]), name);
}

TEST(BriefingFile, LongTextIsCutToTheBuffer) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += static_cast<char>('a' + i % 26);
    // Only a carriage return follows the digit here and it is the skipped byte, so the text starts
    // at its first letter.
    const BriefingFile b = read("a\r\n!\r\n1\r" + text);
    EXPECT_EQ(std::strlen(b.text), static_cast<size_t>(BRIEFING_TEXT_SIZE - 1));
    EXPECT_EQ(std::string(b.text), text.substr(0, BRIEFING_TEXT_SIZE - 1));
    const BriefingFile fits = read("a\r\n!\r\n1\r" + text.substr(0, 799));
    EXPECT_EQ(std::string(fits.text), text.substr(0, 799));
}

}  // namespace
}  // namespace korvane
