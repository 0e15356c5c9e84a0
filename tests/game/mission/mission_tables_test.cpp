/*
 * Pins the mission table to literal strings and ties its row constants to the rows they stand for.
 * One test compares chosen rows field by field with a local list; the others walk the whole table,
 * or its playable and demo ranges, to check what must hold for a group. The table is shared by the
 * tests but only read, so they can run in any order. Checks inside loops stream the row number, so
 * a failure names its row.
 */
#include "game/mission/mission_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace korvane {
namespace {

TEST(Missions, RowsAsListed) {
    struct Case {
        int row;
        const char *map_dir, *file_stem, *probe, *night, *menu_name, *title;
    };
    const Case cases[] = {
        {0, "./data/map9/", "tr", "0", "0", "DUEL_TRAINING", "DUEL training"},
        {1, "./data/map1/", "ext", "0", "0", "BUILDING_EXT", "BUILDING extermination"},
        {3, "./data/map2/", "ext", "0", "0", "SNOW BASE_EXT", "SNOW BASE extermination"},
        {11, "./data/map12/", "ext", "0", "0", "TUNNEL_EXT", "TUNNEL extermination"},
        {16, "./data/map10/", "kt", "0", "0", "ALLEY_KT", "ALLEY kill the target"},
        {20, "./data/map10/", "ext", "0", "1", "ALLEY_EXT", "ALLEY extermination"},
        {21, "./data/map12/", "esc", "0", "1", "TUNNEL_ESC", "TUNNEL escape"},
        {28, "./data/map4/", "de", "0", "0", "MBASE_DE", "MILITARY BASE destroy"},
        {29, "./data/map2/", "re", "0", "0", "SNOW BASE_RE", "SNOW BASE release"},
        {31, "./data/map11/", "ext", "1", "0", "SCHOOL_EXT", "SCHOOL extermination"},
        {32, "./data/map11/", "ext2", "1", "0", "SCHOOL_EXT2", "SCHOOL extermination2"},
        {33, "./data/map2/", "demo", "0", "0", "DEMO1", "SNOW BASE demo"},
        {37, "./data/map5/", "demo", "0", "0", "DEMO5", "UNDERGROUND demo"},
        {38, "./data/map10/", "op", "0", "0", "OPENING", "ALLEY opening"},
    };
    // The EXPECT checks do not stop at a mismatch, so one run reports the wrong fields of all
    // listed rows. They compare text, not pointers.
    for (const Case& c : cases) {
        const Mission& m = missions[c.row];
        EXPECT_STREQ(m.map_dir, c.map_dir) << c.row;
        EXPECT_STREQ(m.file_stem, c.file_stem) << c.row;
        EXPECT_STREQ(m.probe_flag, c.probe) << c.row;
        EXPECT_STREQ(m.night_flag, c.night) << c.row;
        EXPECT_STREQ(m.menu_name, c.menu_name) << c.row;
        EXPECT_STREQ(m.title, c.title) << c.row;
    }
}

TEST(Missions, EveryRowIsComplete) {
    for (int i = 0; i < MISSION_COUNT; ++i) {
        const Mission& m = missions[i];
        const std::string dir = m.map_dir;
        // With position 0, rfind can match only at the start, so this is a prefix test; a miss
        // returns npos, not 0.
        EXPECT_EQ(dir.rfind("./data/map", 0), 0u) << i;
        EXPECT_EQ(dir.back(), '/') << i;
        EXPECT_GT(std::strlen(m.file_stem), 0u) << i;
        EXPECT_GT(std::strlen(m.menu_name), 0u) << i;
        EXPECT_GT(std::strlen(m.title), 0u) << i;
        EXPECT_TRUE(std::strcmp(m.probe_flag, "0") == 0 || std::strcmp(m.probe_flag, "1") == 0) << i;
        EXPECT_TRUE(std::strcmp(m.night_flag, "0") == 0 || std::strcmp(m.night_flag, "1") == 0) << i;
    }
}

TEST(Missions, OnlyRows20And21AreNightAndOnly31And32Probe) {
    for (int i = 0; i < MISSION_COUNT; ++i) {
        // Comparing two bools checks both directions: row 20 without the flag fails, and so does
        // row 5 with it.
        EXPECT_EQ(missions[i].night_flag[0] == '1', i == 20 || i == 21) << i;
        EXPECT_EQ(missions[i].probe_flag[0] != '0', i == 31 || i == 32) << i;
    }
}

TEST(Missions, GroupsOfRows) {
    // The menu scrolls eight rows from offsets 0..25: rows 0..32 can be chosen, 33 cannot.
    EXPECT_EQ(25 + 8, PLAYABLE_MISSION_COUNT);
    EXPECT_LT(32, PLAYABLE_MISSION_COUNT);
    EXPECT_GE(33, PLAYABLE_MISSION_COUNT);
    EXPECT_STREQ(missions[TRAINING_MISSION].file_stem, "tr");
    for (int i = FIRST_DEMO_MISSION; i < FIRST_DEMO_MISSION + DEMO_MISSION_COUNT; ++i) {
        EXPECT_STREQ(missions[i].file_stem, "demo") << i;
    }
    // The demos end right before the opening, which is the last row, so adding a row behind it or
    // between them breaks these checks.
    EXPECT_EQ(FIRST_DEMO_MISSION + DEMO_MISSION_COUNT, OPENING_MISSION);
    EXPECT_EQ(OPENING_MISSION, MISSION_COUNT - 1);
    EXPECT_STREQ(missions[OPENING_MISSION].menu_name, "OPENING");
    for (int i = 0; i < PLAYABLE_MISSION_COUNT; ++i) EXPECT_STRNE(missions[i].file_stem, "demo") << i;
}

}  // namespace
}  // namespace korvane
