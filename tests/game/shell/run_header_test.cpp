// The header of a run file: its bytes, reading them back, the settings it carries and how it is
// checked against a command line.
#include "game/shell/run_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/settings_file.h"
#include "game/shell/input_record.h"

namespace korvane {
namespace {

// Builds a header for a run from a chosen mission, used as the valid starting point by the tests
// below. Mission, seed and flags are set directly, while the keys, sensitivity, invert_mouse and
// blood go through take_run_settings. The tests expect exactly these values, so a change here must
// be matched there.
RunHeader sample_header() {
    RunHeader h;
    h.mission = 12;
    // Four different bytes, so a wrong byte order shows: little-endian puts 0xD4 at offset 12 and
    // 0xA1 at offset 15.
    h.seed = 0xA1B2C3D4u;
    h.flags = RUN_FLAG_AUTOPLAY;
    Settings s{};
    set_default_settings(s);
    s.keys[ACTION_FIRE] = 7;
    s.sensitivity = 31;
    s.invert_mouse = 1;
    s.blood = 0;
    // Comes after the settings above are changed, since the header takes the values they have at
    // this call.
    take_run_settings(s, h);
    return h;
}

// Pins the byte layout by fixed offsets as well as by a round trip, because a writer and reader
// that changed together would still agree with each other. The version is at 4, the header's
// length at 6, the kind of start at 8, the mission at 9, the flags at 10, the seed at 12 to 15 and
// the keys from 16.
TEST(RunHeader, WritesItsFieldsLittleEndianAndReadsThemBack) {
    const RunHeader h = sample_header();
    uint8_t bytes[RUN_HEADER_SIZE];
    write_run_header(h, bytes);
    EXPECT_EQ(std::memcmp(bytes, "KVRN", 4), 0);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[6], RUN_HEADER_SIZE);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 12);
    EXPECT_EQ(bytes[10], RUN_FLAG_AUTOPLAY);
    EXPECT_EQ(bytes[12], 0xD4);
    EXPECT_EQ(bytes[15], 0xA1);
    EXPECT_EQ(bytes[16 + ACTION_FIRE], 7);
    EXPECT_EQ(bytes[34], 31);
    EXPECT_EQ(bytes[35], 1);
    EXPECT_EQ(bytes[36], 0);

    RunHeader back;
    char why[160] = {};
    ASSERT_EQ(read_run_header(bytes, sizeof bytes, back, why, sizeof why), RunHeaderRead::GOOD) << why;
    EXPECT_EQ(back.mission, 12);
    EXPECT_EQ(back.seed, 0xA1B2C3D4u);
    EXPECT_EQ(back.flags, RUN_FLAG_AUTOPLAY);
    EXPECT_EQ(std::memcmp(back.keys, h.keys, sizeof h.keys), 0);
    EXPECT_EQ(back.sensitivity, 31);
    EXPECT_EQ(back.invert_mouse, 1);
    EXPECT_EQ(back.blood, 0);
}

// The start byte at 8 tells the opening from a run of mission 0, as both have 0 in the mission
// byte. Reading start 0 gives mission -1 back.
TEST(RunHeader, TheOpeningIsAStartOfItsOwn) {
    RunHeader h;
    h.seed = 5;
    uint8_t bytes[RUN_HEADER_SIZE];
    write_run_header(h, bytes);
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[9], 0);
    RunHeader back;
    char why[160] = {};
    ASSERT_EQ(read_run_header(bytes, sizeof bytes, back, why, sizeof why), RunHeaderRead::GOOD) << why;
    EXPECT_EQ(back.mission, -1);
    EXPECT_EQ(back.seed, 5u);
}

TEST(RunHeader, ABareRunOfRecordsHasNone) {
    // A record's first bytes are key states (0 or 0x80), never the magic.
    InputRecord r;
    r.keys[1] = 0x80;
    uint8_t bytes[INPUT_RECORD_SIZE];
    write_input_record(r, bytes);
    RunHeader h;
    char why[160] = {};
    EXPECT_EQ(read_run_header(bytes, sizeof bytes, h, why, sizeof why), RunHeaderRead::NONE);
    // No bytes at all also count as having no header, not as a damaged one.
    EXPECT_EQ(read_run_header(bytes, 0, h, why, sizeof why), RunHeaderRead::NONE);
}

TEST(RunHeader, OneThatDoesNotFitIsRefusedWithItsReason) {
    struct Case {
        size_t at;
        uint8_t value;
        const char* why;
    };
    const Case cases[] = {
        {4, 2, "it is a run file of version 2; this game reads version 1"},
        {6, 41, "its header says it is 41 bytes long; a version 1 header is 40"},
        {8, 2, "its start is 2; known are 0 (the opening) and 1 (a chosen mission)"},
        {9, 39, "it names mission 39, past the mission table"},
        {10, 8, "its flags 8 are not known"},
    };
    // Each round patches one byte of a freshly written valid header, so that byte is the only
    // possible cause of the refusal and of its text.
    for (const Case& c : cases) {
        uint8_t bytes[RUN_HEADER_SIZE];
        write_run_header(sample_header(), bytes);
        bytes[c.at] = c.value;
        RunHeader h;
        char why[160] = {};
        EXPECT_EQ(read_run_header(bytes, sizeof bytes, h, why, sizeof why), RunHeaderRead::BAD) << c.why;
        EXPECT_STREQ(why, c.why);
    }
    // The opening with a mission named, or set up again: neither fits.
    RunHeader opening;
    // A default header starts at the opening, so bytes 8 and 9 are both 0 before the patch.
    // Mission 3 is within the table and is refused only because it contradicts the start.
    uint8_t bytes[RUN_HEADER_SIZE];
    write_run_header(opening, bytes);
    bytes[9] = 3;
    RunHeader h;
    char why[160] = {};
    EXPECT_EQ(read_run_header(bytes, sizeof bytes, h, why, sizeof why), RunHeaderRead::BAD);
    EXPECT_STREQ(why, "it names mission 3 but starts at the opening");
    // Written afresh to undo the mission byte, which would otherwise still be wrong when the flags
    // are tested.
    write_run_header(opening, bytes);
    bytes[10] = RUN_FLAG_RESTART;
    EXPECT_EQ(read_run_header(bytes, sizeof bytes, h, why, sizeof why), RunHeaderRead::BAD);
    EXPECT_STREQ(why, "its flags 2 are not known for a run from the opening");
    // Cut short.
    write_run_header(sample_header(), bytes);
    // The length passed decides, not the buffer: all 40 bytes are there, but only 12 are offered.
    // The magic lies within them, so the result is BAD where a run without the magic gives NONE.
    EXPECT_EQ(read_run_header(bytes, 12, h, why, sizeof why), RunHeaderRead::BAD);
    EXPECT_STREQ(why, "its header is cut short (12 of 40 bytes)");
}

TEST(RunHeader, SettingsOutsideConfigDatsRangesAreRefused) {
    struct Case {
        size_t at;
        uint8_t value;
        const char* why;  // nullptr: accepted
    };
    // Tries both sides of each limit: sensitivity 9 and 51 are refused, 10 and 50 accepted. The
    // 255 rows also show that the bytes are read as unsigned, since a signed read would report -1.
    const Case cases[] = {
        {34, 0, "its sensitivity is 0; config.dat's settings allow 10 to 50"},
        {34, 9, "its sensitivity is 9; config.dat's settings allow 10 to 50"},
        {34, 51, "its sensitivity is 51; config.dat's settings allow 10 to 50"},
        {34, 255, "its sensitivity is 255; config.dat's settings allow 10 to 50"},
        {35, 2, "its invert_mouse is 2; config.dat's settings allow 0 to 1"},
        {35, 255, "its invert_mouse is 255; config.dat's settings allow 0 to 1"},
        {36, 2, "its blood is 2; config.dat's settings allow 0 to 1"},
        {36, 128, "its blood is 128; config.dat's settings allow 0 to 1"},
        {34, 10, nullptr},
        {34, 50, nullptr},
        {35, 0, nullptr},
        {35, 1, nullptr},
        {36, 0, nullptr},
        {36, 1, nullptr},
    };
    for (const Case& c : cases) {
        uint8_t bytes[RUN_HEADER_SIZE];
        write_run_header(sample_header(), bytes);
        bytes[c.at] = c.value;
        RunHeader h;
        char why[160] = {};
        const RunHeaderRead read = read_run_header(bytes, sizeof bytes, h, why, sizeof why);
        if (c.why != nullptr) {
            EXPECT_EQ(read, RunHeaderRead::BAD) << c.why;
            EXPECT_STREQ(why, c.why);
        } else {
            // The value is widened to unsigned because a uint8_t would be streamed as a character.
            EXPECT_EQ(read, RunHeaderRead::GOOD)
                << "byte " << c.at << " = " << unsigned{c.value} << ": " << why;
            // Picks the field that belongs to the patched offset, to show that an accepted value
            // also arrives unchanged.
            EXPECT_EQ(c.at == 34 ? h.sensitivity : c.at == 35 ? h.invert_mouse : h.blood, c.value);
        }
    }
}

// The bools in RunAsked say whether a mission or a seed was asked for. In the last row mission -1
// and seed 1 both differ from the header, yet the complaint is about --restart, as neither bool is
// set. The seed is reported in decimal: 0xA1B2C3D4 is 2712847316.
TEST(RunHeader, TheCommandLineMustAgreeWithIt) {
    const RunHeader h = sample_header();
    struct Case {
        RunAsked asked;
        const char* why;  // nullptr: it fits
    };
    const Case cases[] = {
        {{}, nullptr},
        {{true, 12, true, 0xA1B2C3D4u, RUN_FLAG_AUTOPLAY}, nullptr},
        {{true, 11, false, 1, 0}, "the run was recorded from mission 12, not mission 11"},
        {{true, -1, false, 1, 0}, "the run was recorded from mission 12, not the opening"},
        {{false, -1, true, 9, 0}, "the run was recorded with seed 2712847316, not 9"},
        {{false, -1, false, 1, RUN_FLAG_RESTART}, "the run was recorded without --restart"},
    };
    for (const Case& c : cases) {
        // Starts as an empty string, so it can be printed even when nothing was written to it.
        char why[160] = {};
        EXPECT_EQ(run_header_fits(h, c.asked, why, sizeof why), c.why == nullptr) << why;
        if (c.why != nullptr) {
            EXPECT_STREQ(why, c.why);
        }
    }
}

TEST(RunHeader, CarriesOnlyTheSettingsTheReplayDependsOn) {
    Settings recorded{};
    set_default_settings(recorded);
    recorded.keys[ACTION_JUMP] = 3;
    recorded.sensitivity = 40;
    recorded.blood = 0;
    RunHeader h;
    take_run_settings(recorded, h);
    // Built separately from the recorded settings, so those can reach it only through the header.
    Settings now{};
    set_default_settings(now);
    // Neither field is carried by the header, so both must come through apply_run_settings
    // unchanged.
    now.full_screen = 1;
    now.brightness = 9;
    apply_run_settings(h, now);
    EXPECT_EQ(now.keys[ACTION_JUMP], 3);
    EXPECT_EQ(now.sensitivity, 40);
    EXPECT_EQ(now.blood, 0);
    EXPECT_EQ(now.full_screen, 1) << "the player's own settings stay";
    EXPECT_EQ(now.brightness, 9);
}

}  // namespace
}  // namespace korvane
