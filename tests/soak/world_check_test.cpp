// korvane-sim's --check: a sound world passes, and each kind of fault is named.
#include "programs/korvane-sim/world_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "game/shell/game.h"

namespace korvane {
namespace {

// NaN makes every ordered comparison false, so it tests more than an ordinary value out of range
// does.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// The baseline both for the passing test and for the faults: it fills at least one record in each
// of several tables, so that a case can spoil a single field and have that field named.
std::unique_ptr<Game> sound_world() {
    auto g = std::make_unique<Game>();
    g->game_state = STATE_MISSION;
    g->mission_index = 5;
    g->point_count = 3;
    g->player_index = 0;
    for (int i = 0; i < 4; ++i) {
        Human& h = g->humans[i];
        h.state = HUMAN_READY;
        h.pos = {static_cast<float>(i), 0.0f, 1.0f};
        h.slot = 1;
        h.weapon[1] = 10;
        h.ai_level = 3;
        // Humans 0 to 2 name points 0 to 2, all below point_count 3. Human 3 carries the value for
        // no point, which must pass as well.
        h.ai_point = static_cast<uint8_t>(i == 3 ? AI_POINT_NONE : i);
    }
    g->bullets[0].life = 5;
    // No human hit yet: -1 has to pass, while a case below expects 20 to be refused.
    g->bullets[0].last_hit = -1;
    g->effects[2].lifetime = 9;
    g->effects[2].texture = 14;
    g->ground_weapons[1].weapon = 13;
    g->small_objects[0].hp = -20;  // in its destruction flight
    g->small_objects[0].type = 9;
    g->sound_events[0].team_tag = 255;
    // Step 2 is the highest index that point_count 3 allows; the chain case below sets 3 and must
    // fail.
    g->objective_chains[1] = 2;
    g->skin_slots[4] = 21;
    return g;
}

TEST(WorldCheck, ASoundWorldPasses) {
    auto g = sound_world();
    // The starting text shows that a passing check empties the message and doesn't merely leave it
    // alone.
    char message[256] = "untouched";
    EXPECT_TRUE(check_world(*g, message, sizeof message)) << message;
    EXPECT_STREQ(message, "");
    // So does a fresh one, and the menu's hover codes.
    auto fresh = std::make_unique<Game>();
    EXPECT_TRUE(check_world(*fresh, message, sizeof message)) << message;
    fresh->game_state = STATE_MENU;
    // A negative index passes here because the state is the menu; in the mission state a case
    // below expects -1 to be refused.
    fresh->mission_index = -3;
    EXPECT_TRUE(check_world(*fresh, message, sizeof message)) << message;
}

TEST(WorldCheck, EachFaultIsFoundAndNamed) {
    struct Case {
        const char* expected;
        std::function<void(Game&)> spoil;
    };
    // Each expected text names the table, the record, the field and usually the bad value. Several
    // cases sit one step past a limit, such as ai_point 3 with three points. The ai cases use
    // indexes 4, 7 and 9, where sound_world places no human, so those arrays must be checked even
    // for free humans.
    const Case cases[] = {
        {"human 2 pos.y is nan", [](Game& g) { g.humans[2].pos.y = NaN; }},
        {"human 1 yaw is inf", [](Game& g) { g.humans[1].yaw = INF; }},
        {"human 0 vel_z is", [](Game& g) { g.humans[0].vel_z = -INF; }},
        {"human 3 type is 39", [](Game& g) { g.humans[3].type = 39; }},
        {"human 1 weapon[1] is 19", [](Game& g) { g.humans[1].weapon[1] = 19; }},
        {"human 1 slot is 2", [](Game& g) { g.humans[1].slot = 2; }},
        {"human 2 ai_point is 3", [](Game& g) { g.humans[2].ai_point = 3; }},
        {"human 0 hit_from is -181", [](Game& g) { g.humans[0].hit_from = -181; }},
        {"ai 7 ai_target is 20", [](Game& g) { g.ai_target[7] = 20; }},
        {"ai 4 ai_mode is 4", [](Game& g) { g.ai_mode[4] = 4; }},
        {"ai 9 ai_home.z is nan", [](Game& g) { g.ai_home[9].z = NaN; }},
        {"shell 0 player_index is 20", [](Game& g) { g.player_index = 20; }},
        {"shell 0 mission_index is -1", [](Game& g) { g.mission_index = -1; }},
        {"camera 0 cam_pos.x is nan", [](Game& g) { g.cam_pos.x = NaN; }},
        {"point 1 pos.z is inf", [](Game& g) { g.points[1].pos.z = INF; }},
        {"chain 1 step is 3", [](Game& g) { g.objective_chains[1] = 3; }},
        {"skin 4 slot is 53", [](Game& g) { g.skin_slots[4] = 53; }},
        {"bullet 0 last_hit is 20", [](Game& g) { g.bullets[0].last_hit = 20; }},
        {"bullet 0 pitch is nan", [](Game& g) { g.bullets[0].pitch = NaN; }},
        {"effect 2 texture is 53", [](Game& g) { g.effects[2].texture = 53; }},
        {"effect 2 size is nan", [](Game& g) { g.effects[2].size = NaN; }},
        {"ground weapon 1 weapon is 19", [](Game& g) { g.ground_weapons[1].weapon = 19; }},
        {"small object 0 type is 10", [](Game& g) { g.small_objects[0].type = 10; }},
        {"sound event 0 radius is nan", [](Game& g) { g.sound_events[0].radius = NaN; }},
        {"message 3 has no end",
         [](Game& g) {
             g.screen_messages[3].age = 0;
             // Filling the whole array leaves no terminating zero anywhere in the text.
             for (char& c : g.screen_messages[3].text) c = 'x';
         }},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps one fault from hiding or causing the next.
        auto g = sound_world();
        c.spoil(*g);
        char message[256] = {};
        EXPECT_FALSE(check_world(*g, message, sizeof message)) << c.expected;
        // Only part of the message has to match, so a case may leave out the value, as the vel_z
        // one does.
        EXPECT_NE(std::string(message).find(c.expected), std::string::npos) << message;
    }
}

// Puts values that would be faults in used records into records that sound_world leaves free, and
// expects the check to skip them. Stale data in a free record is therefore no fault. Point 3 is
// the first one past point_count 3.
TEST(WorldCheck, FreeRecordsAreNotLookedAt) {
    auto g = sound_world();
    g->humans[5].pos.x = NaN;  // free
    g->bullets[3].pos.x = NaN;
    g->effects[10].texture = 200;
    g->ground_weapons[8].pos.y = INF;
    g->small_objects[4].type = 50;
    g->sound_events[9].radius = NaN;
    g->points[3].pos.x = NaN;  // beyond point_count
    char message[256] = {};
    EXPECT_TRUE(check_world(*g, message, sizeof message)) << message;
}

}  // namespace
}  // namespace korvane
