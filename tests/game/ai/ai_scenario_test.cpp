// Whole fights on a floor, with every world update of a mission frame: a patroller shot in the
// back, a duel, a zombie's bites, and a mission set up from its files fighting by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/shell/game_states.h"
#include "tests/game/ai/ai_fixture.h"
#include "tests/game/mission/mission_fixture.h"

namespace korvane {
namespace {

using test::AiWorld;

// How far b lies to the right of where a faces.
float bearing_to(const Human& a, const Human& b) {
    float d = angle_of(b.pos.x - a.pos.x, b.pos.z - a.pos.z) - a.yaw;
    wrap_angle(d);
    return d;
}

TEST(AiScenario, APatrollerShotInTheBackTurnsTowardTheShotAndFights) {
    AiWorld w;
    Human& a = w.place(0, 0, 0, 0, 0, 1, test::TYPE_RIFLEMAN);  // on patrol, facing +z
    Human& b = w.place(1, 0, 0, -8, 0, 2, test::TYPE_SOLDIER);  // behind it, facing its back
    b.ai_level = 0;                                             // steered by this test
    AiWorld::hold(b, WEAPON_MP5SD, 30, 60);                     // silenced: the shot itself is not heard at 8
    b.pitch = -0.075f;                                          // at the body
    b.hp = 30000;
    const int16_t hp_before = a.hp;

    int hit_frame = -1;
    for (int f = 0; f < 200 && hit_frame < 0; ++f) {
        b.input = IN_FIRE;
        w.frame();
        if (a.hp < hp_before) {
            hit_frame = f;
        } else {
            ASSERT_EQ(w.mode(0), AI_PATROL) << "noticed from behind in frame " << f;
        }
    }
    ASSERT_GE(hit_frame, 0) << "never hit";
    b.input = 0;
    // The hit is noticed through its noise, in the next AI frame.
    ASSERT_EQ(w.mode(0), AI_PATROL);
    ASSERT_NE(a.hit_from, HIT_FROM_NONE);
    ASSERT_GT(a.hp, 0);
    w.frame();
    EXPECT_EQ(w.mode(0), AI_ALERT);
    // The alerted step turns it toward where the shot came from, from the next frame on.
    w.frame();
    EXPECT_EQ(w.mode(0), AI_ALERT);
    EXPECT_TRUE(w.has(0, IN_TURN_LEFT | IN_TURN_RIGHT));

    int faced = -1;
    int fighting = -1;
    const int16_t b_hp = b.hp;
    for (int f = 0; f < 600 && b.hp == b_hp; ++f) {
        w.frame();
        if (faced < 0 && std::fabs(bearing_to(a, b)) < 0.2f) faced = f;
        if (fighting < 0 && (w.mode(0) == AI_CLOSE_COMBAT || w.mode(0) == AI_FAR_COMBAT)) {
            fighting = f;
            EXPECT_EQ(w.g.ai_target[0], 1);
            // Turning toward the shot brought the shooter into the alerted human's wider view.
            EXPECT_LT(std::fabs(bearing_to(a, b)), 1.1344638f);
        }
    }
    EXPECT_GE(fighting, 0) << "never fought back";
    EXPECT_GE(faced, 0) << "never turned to face the shooter";
    EXPECT_LT(b.hp, b_hp) << "never hit the shooter";
}

TEST(AiScenario, ADuelBetweenTwoArmedSoldiersEndsWithOneDead) {
    int wins[2] = {0, 0};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        AiWorld w(true, seed);
        w.place(0, 0, 0, 0, 0, 1, test::TYPE_RIFLEMAN);
        w.place(1, 0.5f, 0, 14, 3.141592f, 2, test::TYPE_RIFLEMAN);
        int frames = 0;
        while (frames < 6000 && w.g.humans[0].state != HUMAN_DEAD && w.g.humans[1].state != HUMAN_DEAD) {
            w.frame();
            ++frames;
        }
        // Let any bullet still in flight land, and a falling body finish falling.
        for (int f = 0; f < 40; ++f) w.frame();
        const int dead = (w.g.humans[0].state == HUMAN_DEAD) + (w.g.humans[1].state == HUMAN_DEAD);
        ASSERT_EQ(dead, 1) << "after " << frames << " frames";
        const int winner = w.g.humans[0].state == HUMAN_DEAD ? 1 : 0;
        EXPECT_TRUE(human_alive(w.g.humans[winner]));
        // The winner stops fighting a dead target (and may already be back on patrol).
        EXPECT_LE(w.mode(winner), AI_ALERT);
        ++wins[winner];
    }
    EXPECT_GT(wins[0], 0);
    EXPECT_GT(wins[1], 0);
}

TEST(AiScenario, AZombieBitesEveryFifteenFramesInCombat) {
    AiWorld w;
    Human& z = w.place(0, 0, 0, 0, 0, 1, test::TYPE_ZOMBIE);
    Human& v = w.place(1, 0, 0, 0.3f, 3.141592f, 2, test::TYPE_SOLDIER);  // in reach, in front
    v.ai_level = 0;                                                       // stands and takes it
    v.hp = 30000;
    std::vector<int> fire_frames;
    std::vector<int> bite_frames;
    int intervals = 0;
    int last_fire = -1;  // within the current stretch of combat
    int16_t hp = v.hp;
    for (int f = 0; f < 400; ++f) {
        update_ai(w.g);
        const bool fighting = w.mode(0) == AI_CLOSE_COMBAT || w.mode(0) == AI_FAR_COMBAT;
        if (!fighting) last_fire = -1;  // a give-up ends the stretch
        if (w.has(0, IN_FIRE)) {
            ASSERT_TRUE(fighting) << f;
            fire_frames.push_back(f);
            if (last_fire >= 0) {
                EXPECT_EQ(f - last_fire, 15) << f;
                ++intervals;
            }
            last_fire = f;
        }
        update_effects(w.g);
        update_humans(w.g);
        update_bullets(w.g);
        if (v.hp < hp) {
            bite_frames.push_back(f);
            // 15..19 a bite; bitten again in its own update if the first bite left it in reach.
            EXPECT_GE(hp - v.hp, 15);
            EXPECT_LE(hp - v.hp, 38);
            hp = v.hp;
        }
        if (w.mode(0) == AI_CLOSE_COMBAT || w.mode(0) == AI_FAR_COMBAT) {
            EXPECT_FALSE(w.has(0, IN_MOVE_FORWARD | IN_MOVE_BACK | IN_MOVE_LEFT | IN_MOVE_RIGHT));
        }
    }
    EXPECT_GE(intervals, 10);
    // Every bite comes in a frame the AI asked for one, and most asks find the victim in reach.
    for (const int f : bite_frames) {
        EXPECT_NE(std::find(fire_frames.begin(), fire_frames.end(), f), fire_frames.end()) << f;
    }
    EXPECT_GE(bite_frames.size(), fire_frames.size() / 2);
    EXPECT_EQ(z.state, HUMAN_READY);
}

TEST(AiScenario, TheGlockFlipsModesUntilAClearLeavesItOnFullAutomatic) {
    AiWorld w;
    Human& h = w.place(0, 0, 0, 0, 0, 1, test::TYPE_GUNMAN);
    h.slot = 0;  // the Glock in the hand
    Human& t = w.place(1, 0, 0, 6, 3.141592f, 2);
    t.ai_level = 0;
    t.hp = 30000;
    int flips = 0;
    uint8_t last = h.weapon[0];
    for (int f = 0; f < 400; ++f) {
        w.g.ai_mode[0] = AI_CLOSE_COMBAT;
        w.g.ai_target[0] = 1;
        h.spare[0] = 100;
        w.frame();
        if (h.weapon[0] != last) ++flips;
        last = h.weapon[0];
        ASSERT_TRUE(last == WEAPON_GLOCK18_SEMI || last == WEAPON_GLOCK18_FULL);
    }
    EXPECT_GT(flips, 2);
    // Once on full automatic with the bit cleared, nothing asks for the other mode again.
    EXPECT_EQ(h.weapon[0], WEAPON_GLOCK18_FULL);
    EXPECT_FALSE(w.has(0, IN_FIRE_MODE));
}

// A mission from its files: two squads on running paths toward each other, no player, through
// the mission set-up and the mission's own frame step.
TEST(AiScenario, AMissionFromItsFilesFightsByItself) {
    test::MissionFixture m;
    std::vector<Point> points;
    points.push_back(test::file_point(0, 0, 0, 0, 4, test::TYPE_RIFLEMAN, 1, 100));
    points.push_back(test::file_point(0, 0, 0, 0, 4, test::TYPE_RIFLEMAN, 2, 101));
    for (int i = 0; i < 8; ++i) {
        const bool red = i >= 4;
        const float x = -60.0f + 40.0f * static_cast<float>(i % 4);  // map units
        const float z = red ? 150.0f : -150.0f;
        const int path = 10 + i;
        points.push_back(
            test::file_point(x, 0, z, red ? 3.141592f : 0.0f, POINT_HUMAN, red ? 101 : 100, path, 20 + i));
        points.push_back(test::file_point(x, 0, red ? 40.0f : -40.0f, 0, POINT_PATH, PATH_RUN, path, path));
    }
    m.write_mission(5, points);
    m.g().rng.seed(77);
    m.g().player_index = -1;
    m.start(5);
    Game& g = m.g();
    ASSERT_EQ(g.game_state, STATE_MISSION);
    ASSERT_EQ(g.player_index, -1);

    int fired[3] = {0, 0, 0};
    for (int f = 0; f < 3000; ++f) {
        step_game_state(g);
        for (const Bullet& b : g.bullets) {
            if (b.life != 0 && b.team <= 2) fired[b.team] += 1;
        }
    }
    int dead[3] = {0, 0, 0};
    for (const Human& h : g.humans) {
        if (h.state == HUMAN_DEAD || h.state == HUMAN_DYING) dead[h.team] += 1;
    }
    EXPECT_GT(fired[1], 0);
    EXPECT_GT(fired[2], 0);
    EXPECT_GT(dead[1] + dead[2], 2);
}

}  // namespace
}  // namespace korvane
