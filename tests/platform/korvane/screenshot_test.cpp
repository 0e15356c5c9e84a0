/*
 * Checks how a screenshot is named, when the key asks for one and what the player is told when it
 * cannot be saved. The naming test needs only a time, a game state, a mission, a label and a
 * serial. The other two configure a Screenshots object with a folder and a key before they hand it
 * a fresh Game.
 */
#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "game/render/draw_list.h"
#include "game/shell/game.h"

namespace korvane {
namespace {

// Takes the year and month as people write them and shifts them to what std::tm holds: 2026 is
// stored as 126 and March as 2.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ScreenshotName, DateTimeThenWhatWasOnTheScreen) {
    const std::tm t = at(2026, 3, 7, 9, 5, 2);
    // Serial 1 leaves no mark in the name, while 2 appends _2. The menu and opening rows pass
    // mission 38 and expect no number.
    struct Case {
        int state, mission;
        const char* menu_name;
        int serial;
        const char* want;
    } cases[] = {
        {STATE_MISSION, 1, "BUILDING_EXT", 1, "2026-03-07_09-05-02_mission-01_building-ext.png"},
        {STATE_MISSION, 3, "SNOW BASE_EXT", 1, "2026-03-07_09-05-02_mission-03_snow-base-ext.png"},
        {STATE_BRIEFING, 12, "HOSTAGE", 1, "2026-03-07_09-05-02_briefing-12_hostage.png"},
        {STATE_MENU, 38, "OPENING", 1, "2026-03-07_09-05-02_menu.png"},
        {STATE_OPENING, 38, "", 1, "2026-03-07_09-05-02_opening.png"},
        {STATE_MISSION, 1, "BUILDING_EXT", 2, "2026-03-07_09-05-02_mission-01_building-ext_2.png"},
        // Signs a file name should not carry are dropped; an empty label leaves the row alone.
        {STATE_MISSION, 7, "../A/B*?", 1, "2026-03-07_09-05-02_mission-07_a-b.png"},
        {STATE_MISSION, 7, "", 1, "2026-03-07_09-05-02_mission-07.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screenshot_file_name(t, c.state, c.mission, c.menu_name, c.serial), c.want) << c.want;
}

TEST(Screenshots, TheKeyIsTakenOnItsPressOnly) {
    auto g = std::make_unique<Game>();
    Screenshots shots;
    shots.configure("/tmp/pictures", 0x79);
    EXPECT_FALSE(shots.wanted(*g));
    g->key_now[0x79] = 0x80;
    EXPECT_TRUE(shots.wanted(*g));
    g->key_before[0x79] = 0x80;
    EXPECT_FALSE(shots.wanted(*g)) << "held down: one shot";
    shots.configure("/tmp/pictures", 0);
    // With key_before cleared, 0x79 looks freshly pressed again, so only the key code 0 can
    // explain the refusal.
    g->key_before[0x79] = 0;
    EXPECT_FALSE(shots.wanted(*g)) << "no key set: none";
}

TEST(Screenshots, WithoutAFolderTheLineSaysWhyAndGoesAway) {
    auto g = std::make_unique<Game>();
    auto list = std::make_unique<DrawList>();
    Screenshots shots;
    shots.configure("", 0x79);
    shots.save(*g, 640, 480, 1000);
    EXPECT_EQ(shots.message(), "screenshot not saved: no pictures folder (HOME is not set)");
    shots.add_message(*list, 1500);
    EXPECT_EQ(list->count, 2) << "the line and its shadow";
    list = std::make_unique<DrawList>();
    // The line saved at 1000 is already gone at exactly 5000, so its last moment is 4999.
    shots.add_message(*list, 1000 + 4000);
    EXPECT_EQ(list->count, 0) << "gone after four seconds";
}

}  // namespace
}  // namespace korvane
