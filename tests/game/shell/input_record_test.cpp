// Input records and the world checksum that korvane-sim compares runs by.
#include "game/shell/input_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "game/shell/game.h"
#include "game/shell/world_checksum.h"

namespace korvane {
namespace {

// The layout is checked byte by byte before the round trip, because a writer and reader that
// shared the same wrong order would still agree with each other.
TEST(InputRecord, KeysThenCursorLittleEndian) {
    InputRecord r;
    r.keys[0x01] = 0x80;
    // The low bit is set here as well as the high one, so the byte must be stored as it is and not
    // reduced to down or up.
    r.keys[0x57] = 0x81;
    r.keys[255] = 0x80;
    r.cursor_x = 321;
    r.cursor_y = -2;
    uint8_t bytes[INPUT_RECORD_SIZE];
    write_input_record(r, bytes);
    EXPECT_EQ(bytes[0x01], 0x80);
    EXPECT_EQ(bytes[0x57], 0x81);
    EXPECT_EQ(bytes[255], 0x80);
    // 321 is 0x0141, so 0x41 comes first and 0x01 second.
    EXPECT_EQ(bytes[256], 0x41);
    EXPECT_EQ(bytes[257], 0x01);
    // -2 in 16 bits is 0xFFFE; reading it back must extend the sign, or it would return as 65534.
    EXPECT_EQ(bytes[258], 0xFE);
    EXPECT_EQ(bytes[259], 0xFF);
    InputRecord back;
    read_input_record(bytes, back);
    EXPECT_EQ(std::memcmp(back.keys, r.keys, 256), 0);
    EXPECT_EQ(back.cursor_x, 321);
    EXPECT_EQ(back.cursor_y, -2);
}

TEST(WorldChecksum, SameWorldSameSumAndEveryTableCounts) {
    auto a = std::make_unique<Game>();
    auto b = std::make_unique<Game>();
    EXPECT_EQ(world_checksum(*a), world_checksum(*b));
    const uint64_t empty = world_checksum(*a);

    struct Change {
        const char* what;
        void (*apply)(Game&);
    };
    // Several entries touch a high index, so a sum that stopped early in a table would miss them.
    // The camera's -0.0f compares equal to 0.0f and differs only in its sign bit, so the sum has
    // to take the bits of a float.
    const Change changes[] = {
        {"a human's position", [](Game& g) { g.humans[19].pos.x = 1e-7f; }},
        {"a human's hit_from", [](Game& g) { g.humans[3].hit_from = 5; }},
        {"a loaded point",
         [](Game& g) {
             // The count is raised too, since a point at or past it is left out of the sum.
             g.point_count = 1;
             g.points[0].param2 = 3;
         }},
        {"a chain", [](Game& g) { g.objective_chains[2] = 4; }},
        {"a bullet", [](Game& g) { g.bullets[29].pitch = 0.5f; }},
        {"a grenade", [](Game& g) { g.grenades[2].fuse = 9; }},
        {"a ground weapon", [](Game& g) { g.ground_weapons[41].spare = 1; }},
        {"a small object", [](Game& g) { g.small_objects[24].spin_y = -1; }},
        {"an effect", [](Game& g) { g.effects[59].growth = 0.25f; }},
        {"a sound event", [](Game& g) { g.sound_events[24].radius = 2; }},
        {"the camera", [](Game& g) { g.cam_pitch = -0.0f; }},
        {"the state counter", [](Game& g) { g.state_counter = 1; }},
        {"the random source", [](Game& g) { g.rng.rand(); }},
        {"a message",
         [](Game& g) {
             g.screen_messages[0].age = 3;
             std::snprintf(g.screen_messages[0].text, MESSAGE_TEXT_SIZE, "objective complete");
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh game for each entry keeps one change from hiding another.
        auto g = std::make_unique<Game>();
        c.apply(*g);
        EXPECT_NE(world_checksum(*g), empty);
    }

    // Stale points past the count are not part of the world.
    a->points[5].point_id = 77;
    EXPECT_EQ(world_checksum(*a), empty);
}

}  // namespace
}  // namespace korvane
