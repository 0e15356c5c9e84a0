// One AI frame: who is driven, what is cleared, the reset, and the exact order of the random
// draws in each mode (checked against a copy of the random source that replays the rules).
#include <gtest/gtest.h>

#include <string>

#include "tests/game/ai/ai_fixture.h"

namespace korvane {
namespace {

using test::AiWorld;

TEST(AiSkills, TheFiveRows) {
    const AiSkill expected[AI_SKILL_COUNT] = {{1, 25, 5}, {1, 20, 2}, {2, 18, 2}, {3, 16, 1}, {4, 14, 1}};
    for (int level = 0; level < AI_SKILL_COUNT; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(ai_skills[level].aim, expected[level].aim);
        EXPECT_EQ(ai_skills[level].fire, expected[level].fire);
        EXPECT_EQ(ai_skills[level].notice, expected[level].notice);
    }
}

TEST(AiFrame, ResetPutsEveryoneOnPatrolAndKeepsTargetsAndHomes) {
    AiWorld w;
    for (int i = 0; i < AI_TABLE_SIZE; ++i) {
        w.g.ai_mode[i] = static_cast<uint8_t>(1 + i % 3);
        w.g.ai_returning[i] = 1;
        w.g.ai_target[i] = static_cast<int8_t>(19 - i);
        w.g.ai_home[i] = {static_cast<float>(i), -static_cast<float>(i)};
    }
    const uint32_t before = w.g.rng.state;
    reset_ai(w.g);
    EXPECT_EQ(w.g.rng.state, before);
    for (int i = 0; i < AI_TABLE_SIZE; ++i) {
        EXPECT_EQ(w.g.ai_mode[i], AI_PATROL);
        EXPECT_EQ(w.g.ai_returning[i], 0);
        EXPECT_EQ(w.g.ai_target[i], 19 - i);
        EXPECT_EQ(w.g.ai_home[i].x, static_cast<float>(i));
        EXPECT_EQ(w.g.ai_home[i].z, -static_cast<float>(i));
    }
}

TEST(AiFrame, FreeRecordsThePlayerAndLevelZeroAreNotDriven) {
    AiWorld w;
    const uint16_t bits = IN_SWITCH_WEAPON | IN_DROP_WEAPON | IN_MOVE_FORWARD;
    w.place(0, 0, 0, 0, 0, 1).input = bits;
    w.place(1, 5, 0, 0, 0, 1).input = bits;
    w.g.humans[1].ai_level = 0;
    w.place(2, 10, 0, 0, 0, 1).input = bits;
    w.g.humans[2].state = HUMAN_FREE;
    w.place(3, 15, 0, 0, 0, 1).input = bits;  // driven
    w.g.player_index = 0;
    update_ai(w.g);
    EXPECT_EQ(w.g.humans[0].input, bits);
    EXPECT_EQ(w.g.humans[1].input, bits);
    EXPECT_EQ(w.g.humans[2].input, bits);
    EXPECT_FALSE(w.has(3, IN_SWITCH_WEAPON | IN_DROP_WEAPON));

    // With autoplay the player's human is driven like the others.
    w.g.autoplay = 1;
    update_ai(w.g);
    EXPECT_FALSE(w.has(0, IN_SWITCH_WEAPON | IN_DROP_WEAPON));
}

TEST(AiFrame, DeadAndDyingHumansAreStillDriven) {
    for (const uint8_t state : {uint8_t{HUMAN_DYING}, uint8_t{HUMAN_DEAD}}) {
        AiWorld w;
        w.place(0, 0, 0, 0, 0, 1).input = IN_DROP_WEAPON;
        w.g.humans[0].state = state;
        update_ai(w.g);
        EXPECT_FALSE(w.has(0, IN_DROP_WEAPON)) << int{state};
    }
}

TEST(AiFrame, OnlySwitchAndDropAreClearedAtTheStart) {
    AiWorld w;
    // A guard standing on its point: its step touches nothing but the random glances, and its
    // pitch is inside the band it keeps.
    w.point(0, 0, 0, 0, POINT_PATH, PATH_GUARD, 0);
    Human& h = w.place(0, 0, 0, 0, 0, 1);
    h.ai_point = 0;
    h.pitch = -0.52f;
    const uint16_t kept = IN_FIRE | IN_RELOAD | IN_JUMP | IN_MOVE_BACK | IN_FIRE_MODE;
    int frames_checked = 0;
    for (int f = 0; f < 40; ++f) {
        Random copy = w.g.rng;
        const bool cleared = copy.rand() % 20 == 1;
        h.input = static_cast<uint16_t>(kept | IN_SWITCH_WEAPON | IN_DROP_WEAPON);
        update_ai(w.g);
        if (cleared) continue;
        ++frames_checked;
        EXPECT_EQ(h.input & ~(IN_TURN_LEFT | IN_TURN_RIGHT), kept);
    }
    EXPECT_GT(frames_checked, 30);
}

TEST(AiFrame, EveryNoiseIsRemovedAfterTheFrame) {
    AiWorld w;
    w.place(0, 0, 0, 0, 0, 1);
    for (int k = 0; k < MAX_SOUND_EVENTS; ++k) {
        w.g.sound_events[k].team_tag = static_cast<uint8_t>(1 + k);
        w.g.sound_events[k].radius = 100.0f;
    }
    update_ai(w.g);
    for (const SoundEvent& e : w.g.sound_events) EXPECT_EQ(e.team_tag, 0);
    // Even with nobody to drive.
    w.g.humans[0].state = HUMAN_FREE;
    w.g.sound_events[3].team_tag = 255;
    update_ai(w.g);
    EXPECT_EQ(w.g.sound_events[3].team_tag, 0);
}

TEST(AiFrame, AModeBeyondTheFourRunsOnlyTheTail) {
    AiWorld w;
    Human& h = w.place(0, 0, 0, 0, 0, 1);
    AiWorld::hold(h, WEAPON_CASE, 0, 0);
    w.g.ai_mode[0] = 7;
    h.input = IN_TURN_UP | IN_MOVE_FORWARD;
    const uint32_t before = w.g.rng.state;
    update_ai(w.g);
    EXPECT_EQ(w.g.rng.state, before);
    EXPECT_EQ(h.input, IN_TURN_DOWN | IN_MOVE_FORWARD);
    EXPECT_EQ(w.g.ai_mode[0], 7);
}

// The draws of the looking, replayed: tries pick a human, and only a live human of another team
// takes the notice draw. Every candidate here lies outside every sighting limit.
void replay_looking(Random& r, const Game& g, int self, int tries, int notice) {
    for (int k = 0; k < tries; ++k) {
        const Human& t = g.humans[r.rand() % MAX_HUMANS];
        if (t.state == HUMAN_FREE || t.state == HUMAN_DEAD || t.team == g.humans[self].team) continue;
        (void)(r.rand() % notice);
    }
}

TEST(AiDrawOrder, PatrolOfAGuardOnItsPoint) {
    AiWorld w(false, 99);
    w.point(0, 0, 0, 0, POINT_PATH, PATH_GUARD, 0);
    Human& h = w.place(0, 0, 0, 0, 0, 1, test::TYPE_GUARD);  // notice 2
    h.ai_point = 0;
    h.pitch = -0.52f;
    w.place(1, 0, 0, -5, 0, 2).ai_level = 0;  // an enemy right behind: looked at, never seen
    w.place(2, 0, 0, 5, 0, 1).ai_level = 0;   // a friend ahead
    for (int f = 0; f < 300; ++f) {
        SCOPED_TRACE(f);
        Random r = w.g.rng;
        uint16_t expected = h.input;
        if (r.rand() % 20 == 1) expected = 0;
        if (r.rand() % 70 == 1) expected |= IN_TURN_LEFT;
        if (r.rand() % 70 == 1) expected |= IN_TURN_RIGHT;
        replay_looking(r, w.g, 0, 3, ai_skills[2].notice);
        update_ai(w.g);
        ASSERT_EQ(h.input, expected);
        ASSERT_EQ(w.g.rng.state, r.state);
        ASSERT_EQ(w.mode(0), AI_PATROL);
    }
}

TEST(AiDrawOrder, AlertWithNothingToTurnTo) {
    AiWorld w(false, 5);
    Human& h = w.place(0, 0, 0, 0, 0, 1);  // notice 1
    h.pitch = 0.0f;
    w.place(1, 0, 0, -5, 0, 2).ai_level = 0;
    int back_to_patrol = 0;
    for (int f = 0; f < 400; ++f) {
        SCOPED_TRACE(f);
        w.g.ai_mode[0] = AI_ALERT;
        Random r = w.g.rng;
        uint16_t expected = h.input;
        if (r.rand() % 15 == 1) expected = 0;
        if ((expected & IN_TURN_RIGHT) == 0 && r.rand() % 10 == 1) expected |= IN_TURN_LEFT;
        if ((expected & IN_TURN_LEFT) == 0 && r.rand() % 10 == 1) expected |= IN_TURN_RIGHT;
        replay_looking(r, w.g, 0, 4, 1);
        const bool patrol = r.rand() % 100 == 1;
        update_ai(w.g);
        ASSERT_EQ(h.input, expected);
        ASSERT_EQ(w.g.rng.state, r.state);
        ASSERT_EQ(w.mode(0), patrol ? AI_PATROL : AI_ALERT);
        back_to_patrol += patrol;
    }
    EXPECT_GT(back_to_patrol, 0);
}

struct CombatOdds {
    uint8_t mode;
    int clear, forward, back, left, right;
    int aim_modulus_extra;  // rand() % (A + 1 + extra) < A + extra
    int fire_extra;
    int give_up;
};

class AiCombatDrawOrder : public ::testing::TestWithParam<CombatOdds> {};

// A rifleman at level 3 fights an enemy 6 ahead, a little to the left and above its aim, inside
// the trigger cone, in plain sight, with a full magazine: every row but the trigger, the steering
// and the give-up takes no draw.
TEST_P(AiCombatDrawOrder, RowsDrawInTheirOrder) {
    const CombatOdds& o = GetParam();
    AiWorld w(false, 31);
    Human& h = w.place(0, 0, 0, 0, 0.01f, 1, test::TYPE_RIFLEMAN);
    h.pitch = -0.01f;                                   // the target's feet lie 0.01 above the aim
    w.place(1, -0.04f, 0.0f, 6.0f, 0, 2).ai_level = 0;  // bearing error -0.0167
    const int aim = ai_skills[3].aim + o.aim_modulus_extra;
    const int fire = ai_skills[3].fire + o.fire_extra;
    int fired = 0;
    for (int f = 0; f < 400; ++f) {
        SCOPED_TRACE(f);
        w.g.ai_mode[0] = o.mode;
        w.g.ai_target[0] = 1;
        Random r = w.g.rng;
        uint16_t expected = h.input;
        if (r.rand() % o.clear == 1) expected = 0;
        if (r.rand() % o.forward == 1) expected |= IN_MOVE_FORWARD;
        if (r.rand() % o.back == 1) expected |= IN_MOVE_BACK;
        if (r.rand() % o.left == 1) expected |= IN_MOVE_LEFT;
        if (r.rand() % o.right == 1) expected |= IN_MOVE_RIGHT;
        if (r.rand() % (aim + 1) < aim) expected |= IN_TURN_LEFT;  // d < 0
        if (r.rand() % (aim + 1) < aim) expected |= IN_TURN_UP;    // e > 0
        if (r.rand() % fire == 1) expected |= IN_FIRE;
        const bool give_up = r.rand() % o.give_up == 1;
        update_ai(w.g);
        ASSERT_EQ(h.input, expected);
        ASSERT_EQ(w.g.rng.state, r.state);
        ASSERT_EQ(w.mode(0), give_up ? uint8_t{AI_ALERT} : o.mode);
        fired += (expected & IN_FIRE) != 0;
    }
    EXPECT_GT(fired, 0);
}

INSTANTIATE_TEST_SUITE_P(BothFights, AiCombatDrawOrder,
                         ::testing::Values(CombatOdds{AI_CLOSE_COMBAT, 6, 80, 90, 70, 70, 0, 0, 500},
                                           CombatOdds{AI_FAR_COMBAT, 4, 100, 140, 120, 120, 1, 2, 400}),
                         [](const ::testing::TestParamInfo<CombatOdds>& param_info) {
                             return std::string(param_info.param.mode == AI_CLOSE_COMBAT ? "Close" : "Far");
                         });

TEST(AiDrawOrder, CloseCombatTooCloseBacksOffAndLostSightDraws) {
    AiWorld w(false, 8);
    Human& h = w.place(0, 0, 0, 0, 0, 1);
    w.place(1, 0, 0, 1.5f, 0, 2).ai_level = 0;  // 1.5 away: too close
    w.wall({-1.0f, 0.0f, 0.5f}, {1.0f, 3.0f, 0.6f});
    h.pitch = 0.5f;  // far off the target: no trigger draw
    for (int f = 0; f < 200; ++f) {
        SCOPED_TRACE(f);
        w.g.ai_mode[0] = AI_CLOSE_COMBAT;
        w.g.ai_target[0] = 1;
        Random r = w.g.rng;
        uint16_t expected = h.input;
        if (r.rand() % 6 == 1) expected = 0;
        if (r.rand() % 80 == 1) expected |= IN_MOVE_FORWARD;
        if (r.rand() % 90 == 1) expected |= IN_MOVE_BACK;
        if (r.rand() % 70 == 1) expected |= IN_MOVE_LEFT;
        if (r.rand() % 70 == 1) expected |= IN_MOVE_RIGHT;
        expected &= ~IN_MOVE_FORWARD;
        if (r.rand() % 80 == 1) expected |= IN_MOVE_BACK;
        if (r.rand() % 4 < 3) expected |= IN_TURN_DOWN;  // e < 0, d exactly 0
        const bool lost = r.rand() % 40 == 1;
        const bool give_up = r.rand() % 500 == 1;
        update_ai(w.g);
        ASSERT_EQ(h.input, expected);
        ASSERT_EQ(w.g.rng.state, r.state);
        ASSERT_EQ(w.mode(0), lost || give_up ? AI_ALERT : AI_CLOSE_COMBAT);
    }
}

// The looking, replayed with sightings: only a candidate inside the far limits and in plain sight
// takes the 1/2 draw; one hidden behind a wall takes none, whether it stands inside the close or
// only the far limits.
TEST(AiDrawOrder, OnlyAFarSightingInViewDrawsTheHalf) {
    AiWorld w(false, 12);
    w.wall({-4.0f, 0.0f, 14.0f}, {-0.5f, 3.0f, 15.0f});
    w.wall({-3.0f, 0.0f, 4.5f}, {-0.2f, 3.0f, 5.5f});
    Human& h = w.place(0, 0, 0, 0, 0, 1);  // level 3: notice 1, no path
    h.pitch = -0.52f;
    w.place(1, 0.0f, 0.0f, 30.0f, 0, 2).ai_level = 0;   // far limits, in view
    w.place(2, -3.0f, 0.0f, 30.0f, 0, 2).ai_level = 0;  // far limits, behind the far wall
    w.place(3, -1.0f, 0.0f, 10.0f, 0, 2).ai_level = 0;  // close limits, behind the near wall
    int looked_at[4] = {0, 0, 0, 0};
    int far_fights = 0;
    for (int f = 0; f < 400; ++f) {
        SCOPED_TRACE(f);
        w.g.ai_mode[0] = AI_PATROL;
        w.g.ai_returning[0] = 0;
        h.input = 0;
        Random r = w.g.rng;
        (void)r.rand();  // 1/20 clear
        bool fights = false;
        for (int k = 0; k < 3 && !fights; ++k) {
            const int t = r.rand() % MAX_HUMANS;
            if (t < 1 || t > 3) continue;
            (void)r.rand();  // notice
            ++looked_at[t];
            if (t == 1) fights = r.rand() % 2 == 1;
        }
        update_ai(w.g);
        ASSERT_EQ(w.g.rng.state, r.state);
        ASSERT_EQ(w.mode(0), fights ? AI_FAR_COMBAT : AI_PATROL);
        if (fights) {
            ASSERT_EQ(w.g.ai_target[0], 1);
            ++far_fights;
        }
    }
    EXPECT_GT(looked_at[1], 0);
    EXPECT_GT(looked_at[2], 0);
    EXPECT_GT(looked_at[3], 0);
    EXPECT_GT(far_fights, 0);
}

// An alerted human turning toward a hit: the frame it comes within 2 degrees it drops hit_from
// and, in the same frame, glances like one with nothing to turn to; the 1/100 is drawn every
// frame but only sends it back to patrol once hit_from is dropped.
TEST(AiDrawOrder, AlertTurnsTowardTheHitThenGlances) {
    struct Case {
        int16_t hit_from;
        uint16_t turn;
        bool faced;
    };
    // clang-format off
    const Case cases[] = {
        {1, IN_TURN_RIGHT, true},
        {-1, IN_TURN_LEFT, true},
        {10, IN_TURN_RIGHT, false},
        {-10, IN_TURN_LEFT, false},
        {179, IN_TURN_RIGHT, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit_from);
        AiWorld w(false, 40);
        Human& h = w.place(0, 0, 0, 0, 0, 1);
        h.pitch = 0.0f;
        int back_to_patrol = 0;
        for (int f = 0; f < 300; ++f) {
            SCOPED_TRACE(f);
            w.g.ai_mode[0] = AI_ALERT;
            h.hit_from = c.hit_from;
            h.input = 0;
            Random r = w.g.rng;
            uint16_t expected = 0;
            (void)r.rand();  // 1/15 clear of bits already clear
            expected |= c.turn;
            if (c.faced) {
                if ((expected & IN_TURN_RIGHT) == 0 && r.rand() % 10 == 1) expected |= IN_TURN_LEFT;
                if ((expected & IN_TURN_LEFT) == 0 && r.rand() % 10 == 1) expected |= IN_TURN_RIGHT;
            }
            replay_looking(r, w.g, 0, 4, 1);
            const bool patrol = r.rand() % 100 == 1 && c.faced;
            update_ai(w.g);
            ASSERT_EQ(h.input, expected);
            ASSERT_EQ(w.g.rng.state, r.state);
            ASSERT_EQ(h.hit_from, c.faced ? HIT_FROM_NONE : c.hit_from);
            ASSERT_EQ(w.mode(0), patrol ? AI_PATROL : AI_ALERT);
            back_to_patrol += patrol;
        }
        if (c.faced) {
            EXPECT_GT(back_to_patrol, 0);
        }
    }
}

// The ammunition rules of the alerted and the fighting, replayed: the reload odds are drawn only
// when there are spare rounds, and nothing at all is drawn while the magazine holds a round.
struct AmmoDrawCase {
    const char* name;
    uint8_t mode;
    int rounds;
    int spare;
    int other_spare;
};

class AiAmmunitionDrawOrder : public ::testing::TestWithParam<AmmoDrawCase> {};

TEST_P(AiAmmunitionDrawOrder, OddsDrawnOnlyWhenTheyCount) {
    const AmmoDrawCase& c = GetParam();
    AiWorld w(false, 77);
    Human& h = w.place(0, 0, 0, 0, 0.01f, 1, test::TYPE_RIFLEMAN);  // level 3, AK47 in the hand
    w.place(1, -0.04f, 0.0f, 6.0f, 0, 2).ai_level = 0;              // in view, inside the trigger cone
    const bool fighting = c.mode != AI_ALERT;
    const bool close = c.mode == AI_CLOSE_COMBAT;
    const int aim = ai_skills[3].aim + (close ? 0 : 1);
    const int fire = ai_skills[3].fire + (close ? 0 : 2);
    int asked = 0;
    for (int f = 0; f < 400; ++f) {
        SCOPED_TRACE(f);
        w.g.ai_mode[0] = c.mode;
        w.g.ai_target[0] = 1;
        h.hit_from = HIT_FROM_NONE;
        h.pitch = fighting ? -0.01f : 0.0f;
        h.yaw = fighting ? 0.01f : 3.141592f;  // the alerted one faces away: nothing to sight
        h.rounds[1] = static_cast<uint8_t>(c.rounds);
        h.spare[1] = static_cast<uint8_t>(c.spare);
        h.weapon[0] = WEAPON_M92F;
        h.rounds[0] = 0;
        h.spare[0] = static_cast<uint8_t>(c.other_spare);
        h.input = 0;
        Random r = w.g.rng;
        uint16_t expected = 0;
        uint16_t ammo = 0;
        if (fighting) {
            if (r.rand() % (close ? 6 : 4) == 1) expected = 0;
            if (r.rand() % (close ? 80 : 100) == 1) expected |= IN_MOVE_FORWARD;
            if (r.rand() % (close ? 90 : 140) == 1) expected |= IN_MOVE_BACK;
            if (r.rand() % (close ? 70 : 120) == 1) expected |= IN_MOVE_LEFT;
            if (r.rand() % (close ? 70 : 120) == 1) expected |= IN_MOVE_RIGHT;
            if (r.rand() % (aim + 1) < aim) expected |= IN_TURN_LEFT;
            if (r.rand() % (aim + 1) < aim) expected |= IN_TURN_UP;
            if (r.rand() % fire == 1) expected |= IN_FIRE;
            if (c.rounds == 0 && r.rand() % 8 == 1) {
                if (c.spare > 0 && (close ? r.rand() % 4 <= 2 : r.rand() % 5 <= 3)) {
                    ammo = IN_RELOAD;
                } else if (c.other_spare > 0) {
                    ammo = IN_SWITCH_WEAPON;
                } else if (c.spare == 0) {
                    ammo = IN_DROP_WEAPON;
                }
            }
            (void)r.rand();  // give up
        } else {
            (void)r.rand();  // 1/15 clear of bits already clear
            if (r.rand() % 10 == 1) expected |= IN_TURN_LEFT;
            if ((expected & IN_TURN_LEFT) == 0 && r.rand() % 10 == 1) expected |= IN_TURN_RIGHT;
            if (c.rounds == 0 && r.rand() % 10 == 1) {
                if (c.spare > 0 && r.rand() % 5 <= 3) {
                    ammo = IN_RELOAD;
                } else if (c.other_spare > 0) {
                    ammo = IN_SWITCH_WEAPON;
                } else if (c.spare == 0) {
                    ammo = IN_DROP_WEAPON;
                }
            }
            replay_looking(r, w.g, 0, 4, 1);
            (void)r.rand();  // 1/100
        }
        expected |= ammo;
        update_ai(w.g);
        ASSERT_EQ(w.g.rng.state, r.state);
        ASSERT_EQ(h.input, expected);
        asked += ammo != 0;
    }
    if (c.rounds == 0) {
        EXPECT_GT(asked, 0);
    } else {
        EXPECT_EQ(asked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AlertAndFights, AiAmmunitionDrawOrder,
                         ::testing::Values(AmmoDrawCase{"AlertFull", AI_ALERT, 30, 60, 15},
                                           AmmoDrawCase{"AlertSpare", AI_ALERT, 0, 60, 0},
                                           AmmoDrawCase{"AlertNoSpareOther", AI_ALERT, 0, 0, 15},
                                           AmmoDrawCase{"AlertNothing", AI_ALERT, 0, 0, 0},
                                           AmmoDrawCase{"CloseFull", AI_CLOSE_COMBAT, 30, 60, 15},
                                           AmmoDrawCase{"CloseSpareAndOther", AI_CLOSE_COMBAT, 0, 60, 15},
                                           AmmoDrawCase{"CloseNoSpareOther", AI_CLOSE_COMBAT, 0, 0, 15},
                                           AmmoDrawCase{"CloseNothing", AI_CLOSE_COMBAT, 0, 0, 0},
                                           AmmoDrawCase{"FarSpareAndOther", AI_FAR_COMBAT, 0, 60, 15},
                                           AmmoDrawCase{"FarNothing", AI_FAR_COMBAT, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<AmmoDrawCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

// The zombie's bite counter is a signed byte: counted down past -128 it comes round to 127 and
// bites no more until it has counted down again.
TEST(AiFrame, TheZombiesBiteCounterWrapsAsAByte) {
    struct Case {
        int8_t before;
        int8_t after;
        bool bites;
    };
    const Case cases[] = {{2, 1, false}, {1, 30, true}, {0, 30, true}, {-127, 30, true}, {-128, 127, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.before});
        AiWorld w(false);
        Human& z = w.place(0, 0, 0, 0, 0, 1, test::TYPE_ZOMBIE);
        w.place(1, 0, 0, 6, 0, 2).ai_level = 0;
        w.g.ai_mode[0] = AI_FAR_COMBAT;
        w.g.ai_target[0] = 1;
        z.input = 0;
        z.fire_wait = c.before;
        update_ai(w.g);
        EXPECT_EQ(z.fire_wait, c.after);
        EXPECT_EQ(w.has(0, IN_FIRE), c.bites);
    }
}

}  // namespace
}  // namespace korvane
