// Mission results: extermination, the player's death, the three chains with their steps, the
// missions without a player, and the mended steps that name no record.
#include "game/mission/objectives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/game/mission/mission_fixture.h"

namespace korvane {
namespace {

using test::file_point;
using test::MissionFixture;

// x and z are map units, a tenth of a world unit. The second parameter is 100, an id that no point
// in these tests carries, so such a human is tied to no path point.
Point human_at(float x, float z, int params_id, int id) {
    return file_point(x, 0, z, 0, POINT_HUMAN, params_id, 100, id);
}
// A type 4 point, which human points name by id in their first parameter; here its own two
// parameters hold the type and the team.
Point params(int type, int team, int id) {
    return file_point(0, 0, 0, 0, 4, type, team, id);
}
// param1 is the id of the record the step is about and next the id of the step that follows.
// Loading turns both into point indices, which is why the tests compare chains with indices. Only
// arrival steps are given a place here.
Point step(int type, int param1, int next, int id, float x = 0, float z = 0) {
    return file_point(x, 0, z, 0, type, param1, next, id);
}

// The players' side is team 1 (params 101), the enemies team 2 (params 102).
class Objectives : public ::testing::Test {
   protected:
    // The two params points go behind the test's own points, so a point's place in the test's list
    // is also its index after loading. The expected chain values, such as 3 for the fourth point,
    // rely on that.
    void set_up(std::vector<Point> points, int mission = 1) {
        points.push_back(params(2, 1, 101));
        points.push_back(params(3, 2, 102));
        f.write_mission(mission, points);
        f.start(mission);
        ASSERT_EQ(f.platform.error_count, 0);
    }
    Game& g() { return f.g(); }
    // Lists the slots in use, skipping those with age -1, as text plus the b value. That value
    // tells the sources of a success apart: 0 when no enemy is left, 10 when a chain's success
    // step was reached. Both kinds of failure give 20.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const ScreenMessage& m : g().screen_messages) {
            if (m.age != -1) out.push_back(std::string(m.text) + " " + std::to_string(m.b));
        }
        return out;
    }
    MissionFixture f;
};

TEST_F(Objectives, AMissionWithoutEnemiesIsWonAtOnce) {
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 101, 5)});
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_SUCCESS);
    EXPECT_EQ(messages(), std::vector<std::string>{"objective complete 0"});
    EXPECT_EQ(g().screen_messages[0].x, 68.0f);
    EXPECT_EQ(g().screen_messages[0].y, 250.0f);
    EXPECT_EQ(g().screen_messages[0].w, 28.0f);
    EXPECT_EQ(g().screen_messages[0].h, 35.0f);
    EXPECT_EQ(g().screen_messages[0].r, 255);
    EXPECT_EQ(g().screen_messages[0].g, 120);
}

// Humans are numbered in the order of their points here, so humans[1] and humans[2] are the
// enemies with ids 5 and 6. Only HUMAN_DEAD takes an enemy out of the count; HUMAN_DYING leaves
// the mission running.
TEST_F(Objectives, TheLastEnemyDeadWinsButADyingOneStillCounts) {
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 102, 5), human_at(20, 0, 102, 6)});
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
    g().humans[1].state = HUMAN_DEAD;
    g().humans[2].state = HUMAN_DYING;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
    g().humans[2].state = HUMAN_DEAD;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_SUCCESS);
}

TEST_F(Objectives, ThePlayersDeathLosesAndWinsOverTheLastEnemy) {
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 102, 5)});
    g().humans[0].state = HUMAN_DEAD;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_FAILURE);
    EXPECT_EQ(messages(), std::vector<std::string>{"mission failure 20"});
    EXPECT_EQ(g().screen_messages[0].x, 110.0f);

    // Starting again loads the mission file that set_up wrote, so both humans are alive again
    // before their states are set.
    f.start(1);
    g().humans[0].state = HUMAN_DEAD;
    g().humans[1].state = HUMAN_DEAD;
    // Empties the slots by hand, so that the list below holds only what the next check adds.
    for (ScreenMessage& m : g().screen_messages) m.age = -1;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_FAILURE);
    // With both sides dead in the same frame both messages appear, but the result is the failure.
    // Swapping the two decisions in check_objectives could turn this into a win.
    EXPECT_EQ(messages(), (std::vector<std::string>{"objective complete 0", "mission failure 20"}));
}

// The chain waits for human 6, a living teammate, so it cannot move. The win comes from the enemy
// count alone, and the chain still stands on its first step, point 3.
TEST_F(Objectives, KillingEveryEnemyWinsWhateverTheChainWaitsFor) {
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 102, 5), human_at(12, 0, 101, 6),
            step(POINT_STEP_TARGET_DEAD, 6, 90, 156), step(POINT_STEP_SUCCESS, 0, 0, 90)});
    g().humans[1].state = HUMAN_DEAD;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_SUCCESS);
    EXPECT_EQ(g().objective_chains[0], 3);
}

// A second enemy, id 5, stays alive throughout, so the enemy count cannot end the mission and the
// win must come from the chain.
TEST_F(Objectives, TargetDeadThenSuccessSetsTheResultOneFrameLater) {
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 102, 5), human_at(12, 0, 102, 6),
            step(POINT_STEP_TARGET_DEAD, 6, 90, 156), step(POINT_STEP_SUCCESS, 0, 0, 90)});
    ASSERT_EQ(g().objective_chains[0], 3);
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 3);
    g().humans[2].state = HUMAN_DYING;  // not dead yet
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 3);
    g().humans[2].state = HUMAN_DEAD;
    check_objectives(g());
    // The death moves chain 0 from point 3 to point 4 and does nothing else in this frame. The
    // success step is acted on in the next call, so result and message come one frame later.
    EXPECT_EQ(g().objective_chains[0], 4);
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
    EXPECT_TRUE(messages().empty());
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_SUCCESS);
    EXPECT_EQ(messages(), std::vector<std::string>{"objective complete 10"});
    EXPECT_EQ(g().objective_chains[0], 4);  // the success step stays current
}

// Id 146 starts chain 1. The target is a teammate, while the player and the enemy both live, so
// only the failure step can end the mission. It takes two calls: one to reach the step, one to act
// on it.
TEST_F(Objectives, AFailureStepLoses) {
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 102, 5), human_at(12, 0, 101, 6),
            step(POINT_STEP_TARGET_DEAD, 6, 91, 146), step(POINT_STEP_FAILURE, 0, 0, 91)});
    g().humans[2].state = HUMAN_DEAD;
    check_objectives(g());
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_FAILURE);
    EXPECT_EQ(messages(), std::vector<std::string>{"mission failure 20"});
}

TEST_F(Objectives, AReleaseActsAtOnceAndTheArrivalAfterItIsTestedNextFrame) {
    // Chain 2: release the guard's path point, then wait for the guard to reach (40, 0, 0) map
    // units (4 world units), then wait for the enemy's death. The tests run in step-type order,
    // so the arrival step that a release leads to is first looked at in the next frame.
    set_up({human_at(0, 0, 101, 0),                                   // 0 player
            human_at(10, 0, 102, 5),                                  // 1 enemy
            file_point(30, 0, 0, 0, POINT_HUMAN, 101, 50, 6),         // 2 the guarded human
            file_point(30, 0, 0, 0, POINT_PATH, PATH_GUARD, 50, 50),  // 3 its guard point
            step(POINT_STEP_RELEASE, 50, 92, 136),                    // 4
            step(POINT_STEP_ARRIVAL, 6, 93, 92, 40, 0),               // 5
            step(POINT_STEP_TARGET_DEAD, 5, 94, 93),                  // 6
            step(POINT_STEP_SUCCESS, 0, 0, 94)});                     // 7
    ASSERT_EQ(g().objective_chains[2], 4);
    // Loading leaves the path point on guard; the release step rewrites param1 of this point,
    // found through id 50.
    ASSERT_EQ(g().points[3].param1, PATH_GUARD);
    check_objectives(g());
    EXPECT_EQ(g().points[3].param1, PATH_WALK);
    EXPECT_EQ(g().objective_chains[2], 5);
    // The guard at 3.0 is 1.0 from the spot: it has arrived.
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[2], 6);
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
}

// The reverse order of the test above: arrivals are tested before releases, so a release reached
// through an arrival still acts in the same call. Chain 2 goes from 4 over 5 to 6 at once and then
// waits there.
TEST_F(Objectives, AnArrivalAndTheReleaseAfterItPassInOneFrame) {
    set_up({human_at(0, 0, 101, 0),                                   // 0 player
            human_at(10, 0, 102, 5),                                  // 1 enemy
            file_point(30, 0, 0, 0, POINT_HUMAN, 101, 50, 6),         // 2 the guarded human
            file_point(30, 0, 0, 0, POINT_PATH, PATH_GUARD, 50, 50),  // 3 its guard point
            step(POINT_STEP_ARRIVAL, 0, 92, 136, 1, 0),               // 4 the player where it starts
            step(POINT_STEP_RELEASE, 50, 93, 92),                     // 5
            step(POINT_STEP_OBJECT_DESTROYED, 70, 94, 93),            // 6 names no object: waits
            step(POINT_STEP_SUCCESS, 0, 0, 94)});                     // 7
    check_objectives(g());
    EXPECT_EQ(g().points[3].param1, PATH_WALK);
    EXPECT_EQ(g().objective_chains[2], 6);
}

TEST_F(Objectives, ArrivalIsWithinTwoAndAHalfIn3D) {
    // The spot at 100 map units becomes x = 10.0 in the world, and param1 0 names the player. The
    // first position is 2.0 away on the ground but 2.56 with the height, so it would pass if y
    // were ignored. The second shows that the limit itself counts as arrived.
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 102, 5), step(POINT_STEP_ARRIVAL, 0, 93, 156, 100, 0),
            step(POINT_STEP_TARGET_DEAD, 5, 94, 93)});
    Human& h = g().humans[0];
    h.pos = {10.0f - 2.0f, 1.6f, 0.0f};  // sqrt(4 + 2.56) = 2.56
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 2);
    h.pos = {10.0f - 2.0f, 1.5f, 0.0f};  // exactly 2.5
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 3);
}

TEST_F(Objectives, AnObjectCountsOnlyOnceItsFlightIsOver) {
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 102, 5),
            file_point(5, 0, 5, 0, POINT_SMALL_OBJECT, 0, 0, 31),
            step(POINT_STEP_OBJECT_DESTROYED, 31, 94, 156), step(POINT_STEP_TARGET_DEAD, 5, 95, 94)});
    // Loading has replaced the point's file id 31 with 0, the object's index in small_objects. The
    // step reaches the object through the point and then this index.
    ASSERT_EQ(g().points[2].point_id, 0);
    ASSERT_GT(g().small_objects[0].hp, 0);
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 3);
    // Of the hp values tried, only 0 lets the step pass: a positive one, SMALL_OBJECT_DESTROYED
    // and -1 all keep the chain on point 3. A test for hp <= 0 would move it too early.
    g().small_objects[0].hp = SMALL_OBJECT_DESTROYED;
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 3);
    g().small_objects[0].hp = -1;
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 3);
    g().small_objects[0].hp = 0;
    check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 4);
}

TEST_F(Objectives, WithoutAPlayerEveryLivingHumanIsAnEnemyAndNobodyLoses) {
    set_up({human_at(0, 0, 101, 3), human_at(10, 0, 102, 5), human_at(12, 0, 102, 6),
            step(POINT_STEP_TARGET_DEAD, 6, 90, 156), step(POINT_STEP_SUCCESS, 0, 0, 90)});
    // With no player there is no own side, so human 0 counts as an enemy although it is on team 1.
    g().player_index = -1;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
    g().humans[1].state = HUMAN_DEAD;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);  // human 0's team is nobody's own
    // This kills the chain's target, id 6. Human 0 still lives, so the enemy count does not win;
    // the chain moves to its success step, which wins in the next call.
    g().humans[2].state = HUMAN_DEAD;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
    check_objectives(g());  // the chain's success step
    EXPECT_EQ(g().mission_result, RESULT_SUCCESS);

    f.start(1);
    g().player_index = -1;
    // Unused slots stay HUMAN_FREE; only humans that were placed are marked dead.
    for (Human& h : g().humans) {
        if (h.state != HUMAN_FREE) h.state = HUMAN_DEAD;
    }
    for (ScreenMessage& m : g().screen_messages) m.age = -1;
    check_objectives(g());
    EXPECT_EQ(g().mission_result, RESULT_SUCCESS);  // nobody left at all; and no failure
    EXPECT_EQ(messages(), std::vector<std::string>{"objective complete 0"});
}

TEST_F(Objectives, StepsThatNameNoRecordWaitAndChainsThatEndStop) {
    set_up({human_at(0, 0, 101, 0), human_at(10, 0, 102, 5),
            file_point(0, 0, 0, 0, POINT_PATH, 0, 0, 200),   // 2: a point whose id is no human index
            step(POINT_STEP_TARGET_DEAD, 200, 90, 156),      // 3: waits for ever
            step(POINT_STEP_OBJECT_DESTROYED, 77, 90, 146),  // 4: names nothing (POINT_NONE)
            step(POINT_STEP_RELEASE, 77, 66, 136),           // 5: releases nothing, next is nothing
            step(POINT_STEP_SUCCESS, 0, 0, 90)});
    // Neither 77 nor 66 is the id of a point or the index of a loaded one, so loading turned both
    // references into POINT_NONE.
    ASSERT_EQ(g().points[4].param1, POINT_NONE);
    ASSERT_EQ(g().points[5].param2, POINT_NONE);
    // One call is enough to run the release and end chain 2. The further calls check that an ended
    // chain is left alone, not used as an index, and that the other two keep waiting.
    for (int i = 0; i < 3; ++i) check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 3);
    EXPECT_EQ(g().objective_chains[1], 4);
    EXPECT_EQ(g().objective_chains[2], POINT_NONE);
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
}

TEST_F(Objectives, AnObjectThatWasNeverPlacedNeverCounts) {
    std::vector<Point> points = {human_at(0, 0, 101, 0), human_at(10, 0, 102, 5)};
    // Fills every small object record first, so the next object point gets none. The shared id 40
    // does no harm, because no step names it.
    for (int i = 0; i < MAX_SMALL_OBJECTS; ++i)
        points.push_back(file_point(0, 0, 0, 0, POINT_SMALL_OBJECT, 0, 0, 40));
    points.push_back(file_point(0, 0, 0, 0, POINT_SMALL_OBJECT, 0, 0, 31));  // the 26th: no record
    points.push_back(step(POINT_STEP_OBJECT_DESTROYED, 31, 90, 156));
    points.push_back(step(POINT_STEP_SUCCESS, 0, 0, 90));
    set_up(points);
    // The point itself is loaded, but POINT_ID_NONE marks it as having no object record. The step
    // naming it must wait, not take a missing object for a destroyed one.
    ASSERT_EQ(g().points[2 + MAX_SMALL_OBJECTS].point_id, POINT_ID_NONE);
    for (int i = 0; i < 3; ++i) check_objectives(g());
    EXPECT_EQ(g().objective_chains[0], 3 + MAX_SMALL_OBJECTS);
    EXPECT_EQ(g().mission_result, RESULT_RUNNING);
}

}  // namespace
}  // namespace korvane
