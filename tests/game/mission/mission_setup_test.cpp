// Setting up a mission: the shell's resets, the emptied world, humans with their jitter and the
// player's choice, weapons with their rounds split, skins, sky, and the mended malformed files.
#include "game/mission/mission_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/human/human_tables.h"
#include "game/mission/briefing.h"
#include "tests/game/mission/mission_fixture.h"

namespace korvane {
namespace {

using test::file_point;
using test::MissionFixture;

// A human point (map units) whose type and team are in the parameter point `params_id`.
Point human_at(float x, float z, int params_id, int path_id, int id, float angle = 0.0f) {
    // An id of 0 marks the player's point in the file. Setting up the mission replaces the id with
    // the index of the human that was placed, so the mark can be read only before that.
    return file_point(x, 0.0f, z, angle, POINT_HUMAN, params_id, path_id, id);
}
// The type and the team travel in the two parameters, and a human point finds this one by its id.
// The position plays no part in these tests.
Point params(int type, int team, int id) {
    return file_point(0, 0, 0, 0, 4, type, team, id);
}

// Each value is first set to something other than what the set-up should leave, so a reset that is
// left out shows up as the old value.
TEST(MissionSetup, ResetsTheShellAndEmptiesTheWorldTables) {
    MissionFixture f;
    Game& g = f.g();
    f.write_mission(5, {human_at(0, 0, 100, 100, 0), params(2, 1, 100)});
    g.mission_result = RESULT_FAILURE;
    g.mouse_scale = 99.0f;
    g.game_state = STATE_MENU;
    g.state_counter = 77;
    g.cam_pos = {1, 2, 3};
    g.cam_yaw = g.cam_pitch = g.cam_roll = 1.0f;
    g.first_person = 0;
    g.zoomed = 1;
    g.hud_mode = 2;
    f.platform.cursor_x = 10;
    f.platform.cursor_y = 11;
    // All records are taken before the start. The mission has a single human point, so afterwards
    // record 0 is in use again and the others must be free.
    for (Human& h : g.humans) h.state = HUMAN_READY;
    g.effects[5].lifetime = 9;
    g.effects[5].size = 0.75f;
    g.ground_weapons[3].weapon = 2;
    g.ground_weapons[3].rounds = 4;
    g.sound_events[1].team_tag = 4;

    f.start(5);

    EXPECT_EQ(g.mission_result, RESULT_RUNNING);
    EXPECT_EQ(g.mouse_scale, 25.0f * 0.01f);
    EXPECT_EQ(g.game_state, STATE_MISSION);
    EXPECT_EQ(g.state_counter, 0);
    EXPECT_EQ(g.cam_pos.x, 0.0f);
    EXPECT_EQ(g.cam_pos.y, 0.0f);
    EXPECT_EQ(g.cam_pos.z, 0.0f);
    EXPECT_EQ(g.cam_yaw, 0.0f);
    EXPECT_EQ(g.cam_pitch, 0.0f);
    EXPECT_EQ(g.cam_roll, 0.0f);
    EXPECT_EQ(g.first_person, 1);
    EXPECT_EQ(g.zoomed, 0);
    EXPECT_EQ(g.hud_mode, 0);
    EXPECT_EQ(f.platform.cursor_x, 320);
    EXPECT_EQ(f.platform.cursor_y, 240);
    EXPECT_EQ(g.humans[0].state, HUMAN_READY);
    for (int i = 1; i < MAX_HUMANS; ++i) EXPECT_EQ(g.humans[i].state, HUMAN_FREE) << i;
    // Only the marker of each record is cleared.
    EXPECT_EQ(g.effects[5].lifetime, 0);
    EXPECT_EQ(g.effects[5].size, 0.75f);
    EXPECT_EQ(g.ground_weapons[3].weapon, 0);
    EXPECT_EQ(g.ground_weapons[3].rounds, 4);
    EXPECT_EQ(g.sound_events[1].team_tag, 0);
    EXPECT_EQ(g.running, 1);
    // A complete set of files must raise no error, which also shows that the values above come
    // from a set-up that ran normally.
    EXPECT_EQ(f.platform.error_count, 0);
}

TEST(MissionSetup, TheTrainingNeverEndsByItself) {
    MissionFixture f;
    f.write_mission(0, {human_at(0, 0, 100, 100, 0), params(2, 1, 100)});
    f.write_mission(1, {human_at(0, 0, 100, 100, 0), params(2, 1, 100)});
    f.start(0);
    EXPECT_EQ(f.g().mission_result, RESULT_ENDLESS);
    // The second start on the same game shows that the result is chosen anew for each mission: the
    // endless result of mission 0 must not carry over to mission 1.
    f.start(1);
    EXPECT_EQ(f.g().mission_result, RESULT_RUNNING);
}

// The enemy and the player use different parameter and path points, so a mix-up between the two
// humans shows in type, team or path. The player is the second human but the third point in the
// file, which keeps human indices and point indices apart: human 1 comes from point 2.
TEST(MissionSetup, HumansTakeTheirParametersJitterAndCreationValues) {
    MissionFixture f;
    Game& g = f.g();
    f.write_mission(1, {
                           human_at(10, 30, 100, 50, 7, 1.25f),            // 0: an enemy on a path
                           params(9, 2, 100),                              // 1
                           human_at(-40, 5, 101, 51, 0, -2.0f),            // 2: the player
                           params(0, 1, 101),                              // 3
                           file_point(0, 0, 0, 0, POINT_PATH, 0, 51, 50),  // 4
                           file_point(0, 0, 0, 0, POINT_PATH, 0, 50, 51),  // 5
                       });
    // Stale contents that the creation must overwrite.
    Human junk;
    // The records have to be free, or the set-up test could pass on leftovers; the other fields
    // get values that creation does not produce, so a field it forgets keeps a telltale number.
    junk.state = HUMAN_FREE;
    junk.tilt = 3;
    junk.vel_x = junk.vel_y = junk.vel_z = 1;
    junk.yaw_speed = junk.pitch_speed = 1;
    junk.anim_frame = junk.anim_step = 5;
    junk.move_mode = 2;
    junk.state_time = 99;
    junk.fire_wait = junk.shot_spread = junk.move_spread = 9;
    junk.input = 0xFFFF;
    junk.slot = 0;
    junk.hit_from = 45;
    junk.weapon_kick = 5.5f;
    for (Human& h : g.humans) h = junk;

    // The game and a second generator get the same seed, so the draws below repeat those of the
    // set-up. A further draw from the game's generator before the humans are placed would shift
    // them all and fail the exact comparisons.
    g.rng.seed(1234);
    Random expected;
    expected.seed(1234);
    // The draw for z comes before the one for x, and each human takes two. The remainder lies in 0
    // to 400, so minus 200 and times 0.0001 it gives -0.02 to 0.02: a remainder of 0 gives -0.02,
    // and 300 gives 0.01.
    const float jz0 = static_cast<float>(expected.rand() % 401 - 200) * 0.0001f;
    const float jx0 = static_cast<float>(expected.rand() % 401 - 200) * 0.0001f;
    const float jz1 = static_cast<float>(expected.rand() % 401 - 200) * 0.0001f;
    const float jx1 = static_cast<float>(expected.rand() % 401 - 200) * 0.0001f;
    // With equal draws for x and z in both humans, a set-up that swapped their order would pass
    // unnoticed.
    ASSERT_TRUE(jx0 != jz0 || jx1 != jz1) << "the seed should tell the two draws apart";

    f.start(1);

    const Human& enemy = g.humans[0];
    // Map units become world units by a factor of 0.1, so 10 lands at 1.0 before the jitter. The
    // sum is written the way the exact float comparison needs it; another order of operations
    // could differ in the last bit.
    EXPECT_EQ(enemy.pos.x, 10.0f * 0.1f + jx0);
    EXPECT_EQ(enemy.pos.y, 0.0f);
    EXPECT_EQ(enemy.pos.z, 30.0f * 0.1f + jz0);
    EXPECT_LE(std::abs(enemy.pos.x - 1.0f), 0.0201f);
    EXPECT_EQ(enemy.type, 9);
    EXPECT_EQ(enemy.team, 2);
    // The path id of the human point has become a place in the point table: id 50 belongs to point
    // 4. For the player, id 51 leads to point 5 in the same way.
    EXPECT_EQ(enemy.ai_point, 4);
    EXPECT_EQ(enemy.yaw, 1.25f);

    const Human& player = g.humans[1];
    EXPECT_EQ(g.player_index, 1);
    EXPECT_EQ(player.pos.x, -40.0f * 0.1f + jx1);
    EXPECT_EQ(player.pos.z, 5.0f * 0.1f + jz1);
    EXPECT_EQ(player.state, HUMAN_READY);
    EXPECT_EQ(player.type, 0);
    EXPECT_EQ(player.team, 1);
    EXPECT_EQ(player.yaw, -2.0f);
    EXPECT_EQ(player.body_yaw, -2.0f);
    EXPECT_EQ(player.tilt, 0.0f);
    // This is 30 degrees in radians, with a minus sign. Since positive pitch looks up, the player
    // starts out looking down.
    EXPECT_EQ(player.pitch, -0.5235987f);
    EXPECT_EQ(player.vel_x, 0.0f);
    EXPECT_EQ(player.vel_y, 0.0f);
    EXPECT_EQ(player.vel_z, 0.0f);
    EXPECT_EQ(player.yaw_speed, 0.0f);
    EXPECT_EQ(player.pitch_speed, 0.0f);
    EXPECT_EQ(player.anim_frame, 0);
    EXPECT_EQ(player.anim_step, 0);
    EXPECT_EQ(player.move_mode, 0);
    EXPECT_EQ(player.state_time, 0);
    EXPECT_EQ(player.fire_wait, 0);
    EXPECT_EQ(player.shot_spread, 0);
    EXPECT_EQ(player.move_spread, 0);
    EXPECT_EQ(player.input, 0);
    EXPECT_EQ(player.hp, 115);
    EXPECT_EQ(player.slot, 1);
    EXPECT_EQ(player.weapon[0], WEAPON_DESERT_EAGLE);
    EXPECT_EQ(player.weapon[1], WEAPON_P90);
    // In both hands the spare rounds are twice the loaded ones: 7 with 14 and 50 with 100.
    EXPECT_EQ(player.rounds[0], 7);
    EXPECT_EQ(player.rounds[1], 50);
    EXPECT_EQ(player.spare[0], 14);
    EXPECT_EQ(player.spare[1], 100);
    EXPECT_EQ(player.ai_level, 4);
    EXPECT_EQ(player.ai_point, 5);
    EXPECT_EQ(player.hit_from, HIT_FROM_NONE);
    EXPECT_EQ(player.weapon_kick, 5.5f);  // not written

    // The human points now hold the index of their human.
    EXPECT_EQ(g.points[0].point_id, 0);
    // The player's point had id 0 and now holds 1, while the enemy's point went from 7 to 0. After
    // the set-up an id of 0 therefore means human 0 and no longer the player; that is what
    // player_index is for.
    EXPECT_EQ(g.points[2].point_id, 1);
}

TEST(MissionSetup, JitterStaysWithinTwoHundredthsAcrossSeeds) {
    MissionFixture f;
    Game& g = f.g();
    f.write_mission(1, {human_at(100, 200, 100, 100, 0), params(2, 1, 100)});
    float min_dx = 1, max_dx = -1;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // The seed has to be set before each start, because the set-up takes its jitter from this
        // generator. Every start empties the human table first, so the one human is record 0 in
        // each round.
        g.rng.seed(seed);
        f.start(1);
        const float dx = g.humans[0].pos.x - 10.0f;
        const float dz = g.humans[0].pos.z - 20.0f;
        // The limit is slightly above 0.02 to leave room for rounding, as the offset is recovered
        // by subtracting 10 from a float.
        EXPECT_LE(std::abs(dx), 0.02001f);
        EXPECT_LE(std::abs(dz), 0.02001f);
        min_dx = std::min(min_dx, dx);
        max_dx = std::max(max_dx, dx);
    }
    // Staying within the limit would also be true of no jitter at all. Over 300 seeds the offsets
    // must pass half the range on both sides of the point.
    EXPECT_LT(min_dx, -0.01f);
    EXPECT_GT(max_dx, 0.01f);
}

TEST(MissionSetup, TheLastPlayerPointWinsAndNoneKeepsThePreviousPlayer) {
    MissionFixture f;
    Game& g = f.g();
    // Two points carry the player's mark, as humans 0 and 2, and the later one overwrites the
    // earlier choice.
    f.write_mission(1, {human_at(0, 0, 100, 100, 0), human_at(5, 0, 100, 100, 3), human_at(9, 0, 100, 100, 0),
                        params(2, 1, 100)});
    f.write_mission(2, {human_at(0, 0, 100, 100, 4), human_at(5, 0, 100, 100, 3), params(2, 1, 100)});
    f.start(1);
    EXPECT_EQ(g.player_index, 2);
    // Mission 2 has no point with id 0, so whatever stands here must survive the start. Trying
    // both -1 and 1 shows that the index is left alone and not set to some default.
    g.player_index = -1;
    f.start(2);
    EXPECT_EQ(g.player_index, -1);
    g.player_index = 1;
    f.start(2);
    EXPECT_EQ(g.player_index, 1);
}

TEST(MissionSetup, AFullHumanTableMakesThePointNameHumanZero) {
    MissionFixture f;
    Game& g = f.g();
    std::vector<Point> points;
    // The ids start at 10 so that none of the points that fill the table is taken for the player.
    for (int i = 0; i < MAX_HUMANS; ++i)
        points.push_back(human_at(static_cast<float>(i), 0, 100, 100, 10 + i));
    points.push_back(human_at(50, 50, 100, 100, 0));  // the 21st, marked as the player
    points.push_back(params(3, 2, 100));
    f.write_mission(1, points);
    f.start(1);
    for (const Human& h : g.humans) EXPECT_EQ(h.state, HUMAN_READY);
    // Adding a human to a full table returns 0, and the set-up stores that as if it were a new
    // index. The player's mark on the extra point thus selects human 0, and the point itself names
    // human 0 too.
    EXPECT_EQ(g.player_index, 0);
    EXPECT_EQ(g.points[MAX_HUMANS].point_id, 0);
    // The extra point lies at 50 map units, which would be 5.0 here. A position near 0 shows that
    // the full table left the first human untouched; the tolerance covers the jitter of 0.02.
    EXPECT_NEAR(g.humans[0].pos.x, 0.0f, 0.021f);  // human 0 is still the first point's
}

TEST(MissionSetup, GroundWeaponRoundsAreSplitIntoMagazineAndSpare) {
    struct Case {
        int weapon;
        int rounds_in_file;  // as the signed byte of the file
        int loaded;
        int spare;
    };
    // The loaded part is the smaller of the count and the weapon's magazine, and the spare part is
    // the rest. An MP5 with 45 rounds loads 30 and keeps 15, and with 20 it loads them all. The
    // byte -56 is read as 256 - 56 = 200, so 30 are loaded and 170 are spare. The case has a
    // magazine of 0, so all 5 go to the spare.
    const Case cases[] = {
        {WEAPON_MP5, 45, 30, 15},    {WEAPON_MP5, 20, 20, 0},
        {WEAPON_MP5, 30, 30, 0},     {WEAPON_MP5, -56, 30, 170},  // 200 rounds: the count is an unsigned byte
        {WEAPON_MP5, 0, 0, 0},       {WEAPON_GRENADE, 3, 1, 2},
        {WEAPON_M249, 127, 100, 27}, {WEAPON_CASE, 5, 0, 5},
    };
    MissionFixture f;
    Game& g = f.g();
    std::vector<Point> points;
    for (const Case& c : cases)
        points.push_back(file_point(10, 20, 30, 0.5f, POINT_GROUND_WEAPON, c.weapon, c.rounds_in_file, 0));
    f.write_mission(1, points);
    f.start(1);
    // Every point here places a weapon, so case i sits in record i; a skipped point would move all
    // later ones down.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const GroundWeapon& w = g.ground_weapons[i];
        EXPECT_EQ(w.weapon, cases[i].weapon);
        EXPECT_EQ(w.rounds, cases[i].loaded);
        EXPECT_EQ(w.spare, cases[i].spare);
        EXPECT_EQ(w.pos.x, 10.0f * 0.1f);
        EXPECT_EQ(w.pos.y, 20.0f * 0.1f);
        EXPECT_EQ(w.pos.z, 30.0f * 0.1f);
        EXPECT_EQ(w.draw_yaw, 0.5f);
        EXPECT_EQ(w.falling, 1);
        EXPECT_EQ(w.vel.x, 0.0f);
        EXPECT_EQ(w.vel.y, 0.0f);
    }
}

TEST(MissionSetup, WeaponIdsOutsideTheTablePlaceNothing) {
    MissionFixture f;
    Game& g = f.g();
    // The valid AK47 stands after three bad ids and must still land in record 0, which shows that
    // a refused point does not use up a record.
    f.write_mission(1, {file_point(0, 0, 0, 0, POINT_GROUND_WEAPON, WEAPON_COUNT, 10, 0),
                        file_point(0, 0, 0, 0, POINT_GROUND_WEAPON, -1, 10, 0),
                        file_point(0, 0, 0, 0, POINT_GROUND_WEAPON, 127, 10, 0),
                        file_point(0, 0, 0, 0, POINT_GROUND_WEAPON, WEAPON_AK47, 10, 0),
                        file_point(0, 0, 0, 0, POINT_GROUND_WEAPON, WEAPON_NONE, 10, 0)});
    f.start(1);
    EXPECT_EQ(g.ground_weapons[0].weapon, WEAPON_AK47);
    EXPECT_EQ(g.ground_weapons[0].rounds, 10);
    for (int i = 1; i < MAX_GROUND_WEAPONS; ++i) EXPECT_EQ(g.ground_weapons[i].weapon, 0) << i;
}

TEST(MissionSetup, AFullGroundWeaponTableSkipsTheRest) {
    MissionFixture f;
    Game& g = f.g();
    std::vector<Point> points;
    // Three points more than the table holds. Each M4 with 40 rounds splits into 30 and 10, and
    // the records must all show that split with nothing written over them by the surplus.
    for (int i = 0; i < MAX_GROUND_WEAPONS + 3; ++i) {
        points.push_back(file_point(static_cast<float>(i), 0, 0, 0, POINT_GROUND_WEAPON, WEAPON_M4, 40, 0));
    }
    f.write_mission(1, points);
    f.start(1);
    for (const GroundWeapon& w : g.ground_weapons) {
        EXPECT_EQ(w.weapon, WEAPON_M4);
        EXPECT_EQ(w.rounds, 30);
        EXPECT_EQ(w.spare, 10);
    }
}

TEST(MissionSetup, MalformedHumanPointsPlaceNothingAndLeaveNoIndexOutside) {
    MissionFixture f;
    Game& g = f.g();
    // The first three points fail for their parameters and place no one. The fourth lacks only its
    // path, which is no reason to refuse it: that human is placed without a path, and as the first
    // to succeed it takes record 0.
    f.write_mission(1, {
                           human_at(0, 0, 99, 100, 0),   // 0: parameter point 99 does not exist
                           human_at(0, 0, 101, 100, 5),  // 1: type 39 is past the table
                           human_at(0, 0, 102, 100, 6),  // 2: type -1
                           human_at(0, 0, 100, 77, 8),   // 3: path point 77 does not exist
                           params(3, 1, 100),            // 4
                           params(HUMAN_TYPE_COUNT, 1, 101),
                           params(-1, 1, 102),
                       });
    // Point 0 has the player's mark but places nobody, so the value set here has to survive.
    g.player_index = -1;
    f.start(1);
    EXPECT_EQ(g.points[0].point_id, POINT_ID_NONE);
    // The old id 5 must not stay behind, because after the set-up a human point's id is read as
    // the index of a human.
    EXPECT_EQ(g.points[1].point_id, POINT_ID_NONE);
    EXPECT_EQ(g.points[2].point_id, POINT_ID_NONE);
    EXPECT_EQ(g.points[3].point_id, 0);
    EXPECT_EQ(g.player_index, -1);  // the player's point placed nothing
    EXPECT_EQ(g.humans[0].state, HUMAN_READY);
    EXPECT_EQ(g.humans[0].type, 3);
    EXPECT_EQ(g.humans[0].ai_point, AI_POINT_NONE);
    for (int i = 1; i < MAX_HUMANS; ++i) EXPECT_EQ(g.humans[i].state, HUMAN_FREE) << i;
}

TEST(MissionSetup, AddHumanTakesTheLowestFreeRecordAndRefusesWhatItCannotBe) {
    MissionFixture f;
    Game& g = f.g();
    // A dead human still occupies its record, so the search for a free one has to go on to record
    // 1.
    g.humans[0].state = HUMAN_DEAD;
    // The two weapon arguments replace the type's own weapons, and -1 keeps the one the type has.
    // Here the first hand gets the AUG and the second stays with type 2.
    EXPECT_EQ(add_human(g, 1, 2, 3, 0.5f, 2, 1, WEAPON_AUG, -1, 4), 1);
    EXPECT_EQ(g.humans[1].weapon[0], WEAPON_AUG);
    EXPECT_EQ(g.humans[1].weapon[1], WEAPON_MAC10);  // type 2's second weapon
    EXPECT_EQ(g.humans[1].rounds[0], 30);
    EXPECT_EQ(g.humans[1].spare[1], 60);
    EXPECT_EQ(g.humans[1].ai_point, 4);
    // A type the table does not have adds nothing, as a full table does.
    EXPECT_EQ(add_human(g, 0, 0, 0, 0, HUMAN_TYPE_COUNT, 1, -1, -1, 0), 0);
    EXPECT_EQ(add_human(g, 0, 0, 0, 0, -3, 1, -1, -1, 0), 0);
    // The return value 0 is also a valid index and cannot tell a refusal from a human in record 0.
    // The records themselves have to be looked at: 2 is still free and 0 is still dead.
    EXPECT_EQ(g.humans[2].state, HUMAN_FREE);
    EXPECT_EQ(g.humans[0].state, HUMAN_DEAD);
    // Weapon ids past the table become empty hands.
    EXPECT_EQ(add_human(g, 0, 0, 0, 0, 2, 1, 40, 19, 0), 2);
    EXPECT_EQ(g.humans[2].weapon[0], WEAPON_NONE);
    EXPECT_EQ(g.humans[2].weapon[1], WEAPON_NONE);
    for (Human& h : g.humans) h.state = HUMAN_READY;
    // The refusal returns 0 once more, and the position checked below shows that record 0 was not
    // overwritten.
    EXPECT_EQ(add_human(g, 9, 9, 9, 0, 2, 1, -1, -1, 0), 0);
    EXPECT_EQ(g.humans[0].state, HUMAN_READY);
    EXPECT_NE(g.humans[0].pos.x, 9.0f);
}

TEST(MissionSetup, SkinsTakeTheLowestEmptySlotOncePerSkin) {
    MissionFixture f;
    Game& g = f.g();
    // Types 0 and 1 share skin 0; then eleven more skins, one more than there are slots.
    const int types[] = {0, 1, 2, 5, 7, 8, 9, 10, 11, 26, 14, 15, 16};
    std::vector<Point> points;
    for (int t : types) {
        points.push_back(human_at(0, 0, 100 + t, 100, 1));
        points.push_back(params(t, 1, 100 + t));
    }
    f.write_mission(1, points);
    // The old picture must be released before the skins are loaded. Otherwise slot 25 would count
    // as taken, and the sixth skin would move on to slot 26.
    f.platform.texture_paths[25] = "stale";
    f.start(1);
    const std::string model = f.dir + "/./data/model/";
    // Skins 0 to 9 fill slots 20 to 29 in turn. Types 0 and 1 share one entry and load one
    // picture, so type 2 already gets slot 21.
    EXPECT_EQ(g.skin_slots[0], 20);
    EXPECT_EQ(f.platform.texture_paths[20], model + "soldier_black.bmp");
    EXPECT_EQ(g.skin_slots[1], 21);
    EXPECT_EQ(g.skin_slots[2], 22);
    EXPECT_EQ(g.skin_slots[3], 23);
    EXPECT_EQ(g.skin_slots[4], 24);
    EXPECT_EQ(g.skin_slots[5], 25);
    EXPECT_EQ(f.platform.texture_paths[25], model + "soldier_blue.bmp");
    EXPECT_EQ(g.skin_slots[6], 26);
    EXPECT_EQ(g.skin_slots[7], 27);
    EXPECT_EQ(g.skin_slots[8], 28);
    EXPECT_EQ(g.skin_slots[9], 29);
    EXPECT_EQ(f.platform.texture_paths[29], model + "police.bmp");
    // The ten slots are used up, so this skin and the next keep -1, the same value as a skin no
    // human in the mission wears.
    EXPECT_EQ(g.skin_slots[10], -1);
    EXPECT_EQ(g.skin_slots[11], -1);
    for (int k = 12; k < HUMAN_SKIN_COUNT; ++k) EXPECT_EQ(g.skin_slots[k], -1) << k;
}

TEST(MissionSetup, ASkinThatFailsToLoadLeavesItsSlotToTheNext) {
    MissionFixture f;
    Game& g = f.g();
    f.write_mission(1, {human_at(0, 0, 100, 100, 1), params(2, 1, 100), human_at(0, 0, 101, 100, 2),
                        params(5, 1, 101), human_at(0, 0, 102, 100, 2), params(7, 1, 102)});
    f.platform.failing_texture = "soldier_green";
    f.platform.texture_paths[23] = "stale";
    f.start(1);
    // The failing skin has noted slot 20, but the slot stays empty, so the next skin finds it as
    // the lowest empty one and loads there. Both entries then name slot 20, which holds the second
    // skin's picture, and the third skin gets 21.
    EXPECT_EQ(g.skin_slots[1], 20);
    EXPECT_EQ(g.skin_slots[2], 20);
    EXPECT_EQ(g.skin_slots[3], 21);
    EXPECT_EQ(f.platform.texture_paths[20], f.dir + "/./data/model/soldier_white.bmp");
    EXPECT_EQ(f.platform.texture_paths[21], f.dir + "/./data/model/hage.bmp");
    EXPECT_EQ(f.platform.texture_paths[23], "");  // released with the other skin slots
}

TEST(MissionSetup, TheSkyPictureFollowsTheSkyNumber) {
    MissionFixture f;
    Game& g = f.g();
    f.write_mission(3, {human_at(0, 0, 100, 100, 0), params(2, 1, 100)});
    // The sky number is set before the start because the set-up only reads it; start_briefing is
    // what fills it in from the briefing file.
    g.sky_number = 3;
    f.start(3);
    EXPECT_EQ(f.platform.texture_paths[35], f.dir + "/./data/sky/sky3.bmp");
    // Number 0 means no sky picture, so the second start has to release the one loaded by the
    // first.
    g.sky_number = 0;
    f.start(3);
    EXPECT_EQ(f.platform.texture_paths[35], "");
}

TEST(MissionSetup, AMissingPointFileIsReportedAndKeepsTheOldPoints) {
    MissionFixture f;
    Game& g = f.g();
    f.write_mission(1, {human_at(0, 0, 100, 100, 0), params(2, 1, 100)});
    f.start(1);
    ASSERT_EQ(g.point_count, 2);
    // The map is there, so the point file is the only thing missing and exactly one error is
    // expected.
    f.write_empty_map(2);
    f.start(2);
    EXPECT_EQ(g.running, 0);
    ASSERT_EQ(f.platform.errors.size(), 1u);
    EXPECT_EQ(f.platform.errors[0], "error: point data open failed");
    EXPECT_EQ(g.point_count, 2);
    // The failure clears the running flag but does not cut the set-up short: the state is still
    // switched to the mission.
    EXPECT_EQ(g.game_state, STATE_MISSION);
}

TEST(MissionSetup, ChainsAndReferencesAreReadyAfterTheSetUp) {
    MissionFixture f;
    Game& g = f.g();
    f.write_mission(1, {human_at(0, 0, 100, 100, 30),                                 // 0
                        params(2, 1, 100),                                            // 1
                        file_point(0, 0, 0, 0, POINT_STEP_TARGET_DEAD, 30, 90, 146),  // 2
                        file_point(0, 0, 0, 0, POINT_STEP_SUCCESS, 0, 0, 90),         // 3
                        file_point(0, 0, 0, 0, POINT_STEP_FAILURE, 0, 0, 136)});      // 4
    f.start(1);
    EXPECT_EQ(g.objective_chains[0], -1);
    // Chain 1 starts at point 2 and chain 2 at point 4, given as places in the point table. Chain
    // 0 has no first step in this file and stays at -1.
    EXPECT_EQ(g.objective_chains[1], 2);
    EXPECT_EQ(g.objective_chains[2], 4);
    // Ids from the file have become table places: 30 belonged to point 0 and 90 belongs to point
    // 3. The search for 30 has to come before the humans are placed, since placing one overwrites
    // that id with its index.
    EXPECT_EQ(g.points[2].param1, 0);
    EXPECT_EQ(g.points[2].param2, 3);
    EXPECT_EQ(g.points[0].point_id, 0);  // now the human's index
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

using test::file_point;
using test::MissionFixture;

TEST(MissionSetupObjects, SmallObjectsTakeTheirIndexAndStandOnTheFloor) {
    MissionFixture f;
    Game& g = f.g();
    // The first parameter is the type and the second says whether the object is dropped to the
    // floor. Heights are in map units, so 5 is 0.5 and 15 is 1.5 in the world.
    std::vector<Point> points = {
        file_point(10, 5, 10, 0.5f, POINT_SMALL_OBJECT, 0, 1, 40),   // a can 0.5 above the floor
        file_point(20, 15, 20, 0.0f, POINT_SMALL_OBJECT, 7, 1, 41),  // a chair 1.5 above: stays
        file_point(30, 5, 30, 0.0f, POINT_SMALL_OBJECT, 8, 0, 42),   // not dropped
        file_point(40, 5, 40, 0.0f, POINT_SMALL_OBJECT, 10, 1, 43),  // no such type
    };
    for (int i = 0; i < MAX_SMALL_OBJECTS; ++i)
        points.push_back(file_point(0, 5, 0, 0, POINT_SMALL_OBJECT, 1, 0, 44));
    f.write_mission(1, points);
    f.start(1);
    EXPECT_EQ(g.points[0].point_id, 0);
    EXPECT_EQ(g.points[1].point_id, 1);
    EXPECT_EQ(g.points[2].point_id, 2);
    EXPECT_EQ(g.points[3].point_id, POINT_ID_NONE);
    EXPECT_EQ(g.points[4].point_id, 3);
    // From point 4 on, an object's index is one less than its point's, because point 3 had no
    // valid type and took no record. Point MAX_SMALL_OBJECTS therefore gets the last record, and
    // the three points after it find the table full.
    EXPECT_EQ(g.points[3 + MAX_SMALL_OBJECTS - 3].point_id, MAX_SMALL_OBJECTS - 1);
    EXPECT_EQ(g.points[3 + MAX_SMALL_OBJECTS - 2].point_id, POINT_ID_NONE);  // the table is full
    EXPECT_EQ(g.points[3 + MAX_SMALL_OBJECTS].point_id, POINT_ID_NONE);
    const SmallObject& can = g.small_objects[0];
    EXPECT_EQ(can.type, 0);
    EXPECT_EQ(can.hp, 8);
    EXPECT_NEAR(can.pos.y, 0.10f, 1e-6f);  // on the floor at 0, lifted by its size
    EXPECT_EQ(can.rot_y, 0.5f);
    // The drop is asked for here too, but the floor lies too far below, so the chair keeps the
    // height from the file.
    EXPECT_EQ(g.small_objects[1].pos.y, 15.0f * 0.1f);
    EXPECT_EQ(g.small_objects[2].pos.y, 5.0f * 0.1f);
}

TEST(MissionSetupBriefing, PicturesSkyAndTextGoWhereTheScreensReadThem) {
    MissionFixture f;
    Game& g = f.g();
    f.write_briefing(9, "yard\r\nhall\r\n4\r\nAcross the yard.\r\n");
    f.write_briefing(15, "yard\r\n!\r\n0\r\n" + std::string(1000, 'x'));
    f.write_briefing(16, std::string(400, 'n') + "\r\n!\r\n1\r\n");
    f.platform.texture_paths[43] = "kept";
    g.game_state = STATE_MENU;
    g.state_counter = 7;
    g.mission_index = 9;
    start_briefing(g);
    EXPECT_EQ(g.game_state, STATE_BRIEFING);
    // The counter's old value moves into the fade before the counter is set again; in the other
    // order the 7 would be lost. The counter then becomes 1 with a second picture and 0 without
    // one.
    EXPECT_EQ(g.menu_fade, 7);
    EXPECT_EQ(g.state_counter, 1);
    EXPECT_EQ(g.sky_number, 4);
    EXPECT_STREQ(g.briefing_text, "\nAcross the yard.\r\n");
    EXPECT_EQ(f.platform.texture_paths[42], f.dir + "/./data/briefing/yard.bmp");
    EXPECT_EQ(f.platform.texture_paths[43], f.dir + "/./data/briefing/hall.bmp");

    f.platform.texture_paths[43] = "kept";
    g.state_counter = 3;
    g.mission_index = 15;
    start_briefing(g);
    EXPECT_EQ(g.menu_fade, 3);
    EXPECT_EQ(g.state_counter, 0);
    EXPECT_EQ(g.sky_number, 0);
    EXPECT_EQ(f.platform.texture_paths[43], "kept");  // "!": the second slot is left alone
    // The text begins with the line feed left over after the skipped carriage return. That takes
    // one place and the terminator another, so two fewer letters than the buffer size remain.
    EXPECT_EQ(std::string(g.briefing_text), "\n" + std::string(BRIEFING_TEXT_SIZE - 2, 'x'));

    g.mission_index = 16;
    start_briefing(g);
    const std::string path = f.platform.texture_paths[42];
    // The extra 1 takes off the slash between the game folder and the relative path.
    const std::string relative = path.substr(f.dir.size() + 1);
    EXPECT_EQ(relative, "./data/briefing/" + std::string(BRIEFING_NAME_MAX, 'n') + ".bmp");
    // The prefix of 16, the name of 235 and the ending of 4 make 255 characters, and the
    // terminator fills the last byte.
    EXPECT_EQ(relative.size() + 1, static_cast<size_t>(BRIEFING_PATH_SIZE));
    EXPECT_EQ(f.platform.error_count, 0);
}

}  // namespace
}  // namespace korvane
