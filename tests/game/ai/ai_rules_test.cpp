// The AI's rules one at a time: what a patrolling or alerted human sees and hears, the three
// ammunition rules, paths, followers, returning home, and the rows of the fights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/game/ai/ai_fixture.h"

namespace korvane {
namespace {

using test::AiWorld;

// Modes are read as unsigned bytes, so -1 cannot equal a mode that first_sighting returns.
constexpr int NEVER = -1;

// ---------------------------------------------------------------------------------------------
// Sighting limits. The looker stands at the origin facing +z; the other human stands at a
// bearing (degrees, positive to the right), a horizontal distance and a height above it. The
// looker's mode is put back before every frame, so only the looking can change it; nobody moves.

struct SightCase {
    const char* name;
    uint8_t looker_mode;
    // Measured from +z, the way the looker faces: 90 is due right along +x, -90 due left and 180
    // straight behind.
    float bearing_deg;
    // Horizontal only; the height is added on top, so a high target is further away in a straight
    // line than this number says.
    float distance;
    float height;
    int expected;  // the combat mode chosen, or NEVER
};

// The first combat mode chosen within `frames`, or NEVER.
int first_sighting(AiWorld& w, uint8_t looker_mode, int frames = 600) {
    // Each glance picks a human at random, so a visible enemy is usually missed in a given frame.
    // With three picks a frame on patrol and four when alerted, 600 frames give up to 1800 or 2400
    // picks, enough for the one enemy to come up.
    for (int f = 0; f < frames; ++f) {
        w.g.ai_mode[0] = looker_mode;
        update_ai(w.g);
        const uint8_t m = w.mode(0);
        if (m == AI_CLOSE_COMBAT || m == AI_FAR_COMBAT) return m;
    }
    // This is a result by trial: no pick in all these frames led to a fight. Shortening the loop
    // would weaken the negative cases and could make the positive ones fail by chance.
    return NEVER;
}

// Sine goes to x and cosine to z because the bearing starts at +z: bearing 90 at distance 5 gives
// x = 5 and z = 0. The reference returned is the placed record itself, so a caller can still
// change its state or weapon before the first frame.
Human& place_at_bearing(AiWorld& w, int index, float bearing_deg, float distance, float height, int team) {
    const float b = bearing_deg * DEG_TO_RAD;
    Human& t = w.place(index, std::sin(b) * distance, height, std::cos(b) * distance, 0, team);
    t.ai_level = 0;  // only the looker is driven
    return t;
}

class AiSighting : public ::testing::TestWithParam<SightCase> {};

// Human 1 is the only possible target, so the chosen mode depends on its bearing, distance and
// height alone.
TEST_P(AiSighting, LimitsOfTheGlance) {
    const SightCase& c = GetParam();
    AiWorld w(false);
    w.place(0, 0, 0, 0, 0, 1);  // level 3: notice 1
    place_at_bearing(w, 1, c.bearing_deg, c.distance, c.height, 2);
    EXPECT_EQ(first_sighting(w, c.looker_mode), c.expected);
    // The target is checked only after a sighting, because without one ai_target holds nothing
    // this test has set.
    if (c.expected != NEVER) {
        EXPECT_EQ(w.g.ai_target[0], 1);
    }
}

// The looker's modes are bytes, to fit SightCase::looker_mode, while the two results below are
// ints, so that they share a type with NEVER.
constexpr uint8_t P = AI_PATROL;
constexpr uint8_t A = AI_ALERT;
constexpr int CLOSE = AI_CLOSE_COMBAT;
constexpr int FAR = AI_FAR_COMBAT;

// Heights for an elevation of the target's feet at 10 and 30 units.
const float UP25_AT10 = 10.0f * std::tan(25.0f * DEG_TO_RAD);
// The height is the horizontal distance times the tangent of the elevation: 10 * tan(35 degrees)
// is about 7.0. The elevation is therefore exact only for a target placed at the distance in the
// constant's name.
const float UP35_AT10 = 10.0f * std::tan(35.0f * DEG_TO_RAD);
const float UP45_AT10 = 10.0f * std::tan(45.0f * DEG_TO_RAD);
const float UP18_AT30 = 30.0f * std::tan(18.0f * DEG_TO_RAD);
const float UP22_AT30 = 30.0f * std::tan(22.0f * DEG_TO_RAD);

// The rows come in pairs just inside and just outside a limit. At 15 units a bearing of 54 is seen
// and 56 is not; at 30 units the same happens between 29 and 31. Straight ahead, 19.9 gives the
// close fight, 20.1 the far one and 40.1 none. The two rows behind the looker show that nearness
// alone does not give a target away.
INSTANTIATE_TEST_SUITE_P(
    Patrol, AiSighting,
    ::testing::Values(
        SightCase{"AheadAt10", P, 0, 10, 0, CLOSE}, SightCase{"Right54At15", P, 54, 15, 0, CLOSE},
        SightCase{"Left54At15", P, -54, 15, 0, CLOSE}, SightCase{"Right56At15", P, 56, 15, 0, NEVER},
        SightCase{"Left56At15", P, -56, 15, 0, NEVER}, SightCase{"BehindAt1", P, 180, 1, 0, NEVER},
        SightCase{"BehindRightAt3", P, 120, 3, 0, NEVER}, SightCase{"AheadAt19_9", P, 0, 19.9f, 0, CLOSE},
        SightCase{"AheadAt20_1", P, 0, 20.1f, 0, FAR}, SightCase{"Right29At30", P, 29, 30, 0, FAR},
        SightCase{"Right31At30", P, 31, 30, 0, NEVER}, SightCase{"AheadAt39_9", P, 0, 39.9f, 0, FAR},
        SightCase{"AheadAt40_1", P, 0, 40.1f, 0, NEVER}, SightCase{"Above25At10", P, 0, 10, UP25_AT10, CLOSE},
        SightCase{"Below25At10", P, 0, 10, -UP25_AT10, CLOSE},
        SightCase{"Above35At10", P, 0, 10, UP35_AT10, NEVER},
        SightCase{"Above18At30", P, 0, 30, UP18_AT30, FAR},
        SightCase{"Above22At30", P, 0, 30, UP22_AT30, NEVER}),
    [](const ::testing::TestParamInfo<SightCase>& param_info) { return std::string(param_info.param.name); });

// The alerted limits are wider than those of patrol: 64 degrees instead of 54 at 15 units, 39
// instead of 29 at 30 units, and a reach of 49.9 instead of 39.9. A target 35 degrees up at 10
// units is missed on patrol but starts a close fight here.
INSTANTIATE_TEST_SUITE_P(Alert, AiSighting,
                         ::testing::Values(SightCase{"Right64At15", A, 64, 15, 0, CLOSE},
                                           SightCase{"Left64At15", A, -64, 15, 0, CLOSE},
                                           SightCase{"Right66At15", A, 66, 15, 0, NEVER},
                                           SightCase{"BehindAt1", A, 180, 1, 0, NEVER},
                                           SightCase{"Right39At30", A, 39, 30, 0, FAR},
                                           SightCase{"Right41At30", A, 41, 30, 0, NEVER},
                                           SightCase{"AheadAt49_9", A, 0, 49.9f, 0, FAR},
                                           SightCase{"AheadAt50_1", A, 0, 50.1f, 0, NEVER},
                                           SightCase{"Above35At10", A, 0, 10, UP35_AT10, CLOSE},
                                           SightCase{"Above45At10", A, 0, 10, UP45_AT10, NEVER}),
                         [](const ::testing::TestParamInfo<SightCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

// The enemy stands 5 units straight ahead, well inside the limits of both modes, so only its team
// and its state can decide the outcome.
TEST(AiSightingTargets, OwnTeamNeverAnyOtherTeamAndThePlayerYes) {
    struct Case {
        int team;
        uint8_t state;
        bool is_player;
        int expected;
    };
    // Teams 0 and 200 show that a team only has to differ from the looker's; there is no list of
    // hostile teams. Being the player changes nothing either way: on the looker's team it is
    // ignored, on another it is a target.
    const Case cases[] = {
        {1, HUMAN_READY, false, NEVER},  // own team
        {1, HUMAN_READY, true, NEVER},   // the player, on the looker's team
        {2, HUMAN_READY, true, CLOSE},   // the player's human is a target like any other
        {0, HUMAN_READY, false, CLOSE},  // any other team
        {200, HUMAN_READY, false, CLOSE},  {2, HUMAN_RELOADING, false, CLOSE},
        {2, HUMAN_CHANGING, false, CLOSE}, {2, HUMAN_DYING, false, CLOSE},  // still counts while falling
        {2, HUMAN_DEAD, false, NEVER},     {2, HUMAN_FREE, false, NEVER},
    };
    for (uint8_t mode : {P, A}) {
        for (const Case& c : cases) {
            // The bytes are converted to int for the message, since a uint8_t would be streamed as
            // a character.
            SCOPED_TRACE(testing::Message() << "mode " << int{mode} << " team " << c.team << " state "
                                            << int{c.state} << " player " << c.is_player);
            AiWorld w(false);
            w.place(0, 0, 0, 0, 0, 1);
            // The state is written after the placing, so the case's value is the one the looker
            // meets.
            place_at_bearing(w, 1, 0, 5, 0, c.team).state = c.state;
            if (c.is_player) w.g.player_index = 1;
            EXPECT_EQ(first_sighting(w, mode), c.expected);
        }
    }
}

TEST(AiSightingTargets, AWallHidesButALowWallDoesNot) {
    for (const float wall_height : {3.0f, 1.5f}) {
        SCOPED_TRACE(wall_height);
        AiWorld w;
        w.wall({-2.0f, 0.0f, 4.0f}, {2.0f, wall_height, 5.0f});
        w.place(0, 0, 0, 0, 0, 1);
        place_at_bearing(w, 1, 0, 10, 0, 2);
        EXPECT_EQ(first_sighting(w, P), wall_height > 1.9f ? NEVER : CLOSE);
        w.g.ai_mode[0] = AI_PATROL;
        EXPECT_EQ(first_sighting(w, A), wall_height > 1.9f ? NEVER : CLOSE);
    }
}

// A level with notice 1 passes its notice draw every time, while notice 2 passes about half the
// time, so the mean wait should roughly double. The accepted ratio of 1.6 to 2.5 leaves room for
// chance around 2.
TEST(AiSightingTargets, LowNoticeWastesMostGlances) {
    // Level 1 (notice 2) spots a visible enemy about half as often per glance as level 3.
    auto frames_to_spot = [](int type) {
        long total = 0;
        for (uint32_t seed = 1; seed <= 1000; ++seed) {
            // Both skill levels run through the same 1000 seeds, each in a fresh world, so neither
            // gets a luckier set of starts and the result is the same on every run.
            AiWorld w(false, seed);
            w.place(0, 0, 0, 0, 0, 1, type);
            place_at_bearing(w, 1, 0, 5, 0, 2);
            int f = 0;
            // The mode is not put back here: the first frame that leaves patrol ends the count.
            // The cap of 5000 keeps a world without any sighting from looping forever.
            while (w.mode(0) == AI_PATROL && f < 5000) {
                update_ai(w.g);
                ++f;
            }
            total += f;
        }
        return static_cast<double>(total) / 1000.0;
    };
    const double sharp = frames_to_spot(test::TYPE_SOLDIER);
    const double dull = frames_to_spot(test::TYPE_GUARD);
    EXPECT_GT(dull / sharp, 1.6);
    EXPECT_LT(dull / sharp, 2.5);
}

// ---------------------------------------------------------------------------------------------
// Hearing. The listener's head is at (0, 1.9, 0); a noise of radius 12 lies at a distance from it.

struct HearCase {
    const char* name;
    int listener_team;
    // The tag is the maker's team plus one: 3 is a noise of team 2. 0 marks a free slot and 255 a
    // noise that every team hears.
    int team_tag;
    float distance;
    bool heard;
};

class AiHearing : public ::testing::TestWithParam<HearCase> {};

// A single frame is enough, since hearing takes no random draw: the outcome follows from the
// distance and the tag.
TEST_P(AiHearing, RadiusAndTeam) {
    const HearCase& c = GetParam();
    AiWorld w(false);
    w.place(0, 0, 0, 0, 0, c.listener_team);
    // A slot in the middle of the table shows that the listener looks beyond the first entry.
    SoundEvent& e = w.g.sound_events[4];
    // The noise lies at the height of the head, so the distance in the case is the whole distance
    // and no height difference adds to it.
    e.pos = {0.0f, 1.9f, c.distance};
    e.radius = 12.0f;
    e.team_tag = static_cast<uint8_t>(c.team_tag);
    update_ai(w.g);
    EXPECT_EQ(w.mode(0), c.heard ? AI_ALERT : AI_PATROL);
    // Leaving patrol also marks the human as having a place to go back to, so the flag has to
    // change together with the mode.
    EXPECT_EQ(w.g.ai_returning[0], c.heard ? 1 : 0);
    // The slot is freed at the end of the frame whether or not anyone heard the noise.
    EXPECT_EQ(e.team_tag, 0);
}

// The radius is inclusive: 12.0 is heard and 12.1 is not. A listener of team 1 ignores tag 2, its
// own, but hears tag 1, which is team 0. For team 254 its own tag would also be 255, and the row
// shows that the meaning "everyone" wins.
INSTANTIATE_TEST_SUITE_P(
    Noises, AiHearing,
    ::testing::Values(
        HearCase{"EnemyAt11_9", 1, 3, 11.9f, true}, HearCase{"EnemyAt12", 1, 3, 12.0f, true},
        HearCase{"EnemyAt12_1", 1, 3, 12.1f, false}, HearCase{"OwnTeamAt1", 1, 2, 1.0f, false},
        HearCase{"OwnTeamZeroAt1", 0, 1, 1.0f, false}, HearCase{"TeamZeroByTeamOne", 1, 1, 1.0f, true},
        HearCase{"EveryoneByTeam0", 0, 255, 5.0f, true}, HearCase{"EveryoneByTeam1", 1, 255, 5.0f, true},
        HearCase{"EveryoneByTeam254", 254, 255, 5.0f, true}, HearCase{"EveryoneAt12_1", 1, 255, 12.1f, false},
        HearCase{"FreeSlot", 1, 0, 1.0f, false}),
    [](const ::testing::TestParamInfo<HearCase>& param_info) { return std::string(param_info.param.name); });

// The feet are at 2.0, so the head is at 3.9 and the noise hangs straight above it. Its horizontal
// distance is 0, so if height were ignored, or measured from the feet, one of the two cases would
// come out wrong.
TEST(AiHearingMore, DistanceIsMeasuredFromTheHeadIn3D) {
    for (const float above : {11.9f, 12.1f}) {
        AiWorld w(false);
        w.place(0, 0, 2.0f, 0, 0, 1);
        SoundEvent& e = w.g.sound_events[0];
        e.pos = {0.0f, 2.0f + 1.9f + above, 0.0f};
        e.radius = 12.0f;
        e.team_tag = 255;
        update_ai(w.g);
        EXPECT_EQ(w.mode(0), above < 12.0f ? AI_ALERT : AI_PATROL) << above;
    }
}

TEST(AiHearingMore, OnlyPatrollingHumansListen) {
    // The same frame with and without a loud noise next to a fighting human (an alerted one
    // would stay alerted either way).
    for (const uint8_t mode : {uint8_t{AI_CLOSE_COMBAT}, uint8_t{AI_FAR_COMBAT}}) {
        SCOPED_TRACE(int{mode});
        uint8_t modes[2];
        uint16_t inputs[2];
        for (int noisy = 0; noisy < 2; ++noisy) {
            // Both runs start from the same seed and differ only in the noise, so any difference
            // in mode or input would come from hearing it.
            AiWorld w(false, 17);
            w.place(0, 0, 0, 0, 0, 1);
            place_at_bearing(w, 1, 0, 8, 0, 2);
            w.g.ai_mode[0] = mode;
            w.g.ai_target[0] = 1;
            w.g.humans[0].hit_from = 90;
            // Half a unit from the head, with a radius of 50 and the tag for everyone, this noise
            // would be heard by any human that listens.
            if (noisy) w.g.sound_events[0] = SoundEvent{{0.0f, 1.9f, 0.5f}, 50.0f, 255};
            update_ai(w.g);
            modes[noisy] = w.mode(0);
            inputs[noisy] = w.g.humans[0].input;
        }
        EXPECT_EQ(modes[0], modes[1]);
        EXPECT_EQ(inputs[0], inputs[1]);
        // Comparing the two runs alone would also pass if both had left the fight in the same way,
        // so the mode is checked against the starting one as well.
        EXPECT_EQ(modes[1], mode);
    }
}

TEST(AiHearingMore, ANoiseIsHeardInOneFrameOnly) {
    AiWorld w(false);
    w.place(0, 0, 0, 0, 0, 1);
    w.g.sound_events[0] = SoundEvent{{0.0f, 1.9f, 3.0f}, 12.0f, 3};
    // The reset clears modes and return flags but leaves the noises in place, so the frame that
    // follows still hears this one.
    reset_ai(w.g);
    update_ai(w.g);
    EXPECT_EQ(w.mode(0), AI_ALERT);
    // Back on patrol, the old noise is gone.
    w.g.ai_mode[0] = AI_PATROL;
    update_ai(w.g);
    EXPECT_EQ(w.mode(0), AI_PATROL);
}

// ---------------------------------------------------------------------------------------------
// Ammunition rules.

struct Magazine {
    // The first three values go into slot 1, the weapon in the hand; the other three go into slot
    // 0, the one that a switch would bring up.
    int weapon;
    int rounds;
    int spare;
    int other_weapon;
    int other_rounds;
    int other_spare;
};

// Both slots and the choice of hand are overwritten, so it must come after place() to replace what
// the human was armed with, and calling it again restores the same starting point.
void load(Human& h, const Magazine& m) {
    h.slot = 1;
    h.weapon[1] = static_cast<uint8_t>(m.weapon);
    h.rounds[1] = static_cast<uint8_t>(m.rounds);
    h.spare[1] = static_cast<uint8_t>(m.spare);
    h.weapon[0] = static_cast<uint8_t>(m.other_weapon);
    h.rounds[0] = static_cast<uint8_t>(m.other_rounds);
    h.spare[0] = static_cast<uint8_t>(m.other_spare);
}

// On patrol the ammunition rule takes no draw, so the expected bit must appear in all 20 frames.
// The input is zeroed before each one, which means that a bit found afterwards was asked for in
// that very frame.
TEST(AiAmmunition, PatrolDecidesEveryFrame) {
    struct Case {
        Magazine m;
        uint16_t expected;
    };
    // Only an empty magazine triggers the rule: with 5 rounds left nothing is asked for, even
    // without spare ones.
    const Case cases[] = {
        {{WEAPON_MP5, 0, 10, WEAPON_NONE, 0, 0}, IN_RELOAD},
        {{WEAPON_MP5, 0, 0, WEAPON_NONE, 0, 0}, IN_DROP_WEAPON},
        {{WEAPON_MP5, 0, 0, WEAPON_M92F, 15, 30}, IN_DROP_WEAPON},  // a patroller never switches
        {{WEAPON_CASE, 0, 0, WEAPON_NONE, 0, 0}, 0},                // nor drops the case
        {{WEAPON_MP5, 5, 0, WEAPON_NONE, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m.weapon << " " << c.m.rounds << "+" << c.m.spare);
        AiWorld w(false);
        Human& h = w.place(0, 0, 0, 0, 0, 1);
        load(h, c.m);
        h.pitch = -0.52f;
        for (int f = 0; f < 20; ++f) {
            h.input = 0;
            update_ai(w.g);
            EXPECT_EQ(h.input & (IN_RELOAD | IN_SWITCH_WEAPON | IN_DROP_WEAPON), c.expected);
        }
    }
}

struct OddsCase {
    const char* name;
    uint8_t mode;
    Magazine m;
    // The three values are shares of all frames, from 0 to 1. They need not add up to 1, since in
    // most frames nothing is asked for.
    double reload;
    double change;
    double drop;
};

class AiAmmunitionOdds : public ::testing::TestWithParam<OddsCase> {};

// The share of frames in which each bit is asked for, over many frames with the mode and the
// bits put back each time (the fighters face a live enemy in sight).
TEST_P(AiAmmunitionOdds, ShareOfFrames) {
    const OddsCase& c = GetParam();
    // The fixed seed makes the counts the same on every run, so the tolerance below is not a
    // source of occasional failures.
    AiWorld w(false, 2024);
    Human& h = w.place(0, 0, 0, 0, 0, 1);
    place_at_bearing(w, 1, 0, 8, 0, 2);
    constexpr int FRAMES = 20000;
    int reload = 0, change = 0, drop = 0;
    for (int f = 0; f < FRAMES; ++f) {
        // Weapons, input, mode and target are all put back, so every frame is an independent trial
        // of the same situation.
        load(h, c.m);
        h.input = 0;
        w.g.ai_mode[0] = c.mode;
        w.g.ai_target[0] = 1;
        update_ai(w.g);
        reload += (h.input & IN_RELOAD) != 0;
        change += (h.input & IN_SWITCH_WEAPON) != 0;
        drop += (h.input & IN_DROP_WEAPON) != 0;
    }
    // A share of 0 must be met exactly, because one wrong request already breaks the rule. Other
    // shares may be off by 15 percent: 0.1 * 0.2 over 20000 frames expects 400 and accepts counts
    // between 340 and 460.
    auto near = [](int count, double p) {
        const double expected = p * FRAMES;
        if (p == 0.0) return count == 0;
        return count > expected * 0.85 && count < expected * 1.15;
    };
    EXPECT_TRUE(near(reload, c.reload)) << reload;
    EXPECT_TRUE(near(change, c.change)) << change;
    EXPECT_TRUE(near(drop, c.drop)) << drop;
}

constexpr Magazine SPARE_ONLY = {WEAPON_MP5, 0, 30, WEAPON_NONE, 0, 0};
// Here the other weapon has rounds but no spare ones, and in EMPTY_BUT_OTHER it is the reverse.
// Between them they show that either kind of ammunition makes a switch worthwhile.
constexpr Magazine SPARE_AND_OTHER = {WEAPON_MP5, 0, 30, WEAPON_M92F, 15, 0};
constexpr Magazine EMPTY = {WEAPON_MP5, 0, 0, WEAPON_NONE, 0, 0};
constexpr Magazine EMPTY_CASE = {WEAPON_CASE, 0, 0, WEAPON_NONE, 0, 0};
constexpr Magazine EMPTY_BUT_OTHER = {WEAPON_MP5, 0, 0, WEAPON_M92F, 0, 15};

// The first factor is the chance that the rule is considered at all, 1/10 when alerted and 1/8 in
// a fight; the second splits it between reloading and switching. Close up with spare rounds and
// another loaded weapon, 0.125 * 0.75 is about 1875 reloads and 0.125 * 0.25 about 625 switches in
// 20000 frames. With no other weapon the second part is lost. An empty case is kept when alerted
// but dropped in a close fight.
INSTANTIATE_TEST_SUITE_P(
    ThreeVariants, AiAmmunitionOdds,
    ::testing::Values(
        OddsCase{"AlertSpare", A, SPARE_ONLY, 0.1 * 0.8, 0, 0},
        OddsCase{"AlertSpareAndOther", A, SPARE_AND_OTHER, 0.1 * 0.8, 0.1 * 0.2, 0},
        OddsCase{"AlertEmpty", A, EMPTY, 0, 0, 0.1}, OddsCase{"AlertEmptyCase", A, EMPTY_CASE, 0, 0, 0},
        OddsCase{"AlertEmptyButOther", A, EMPTY_BUT_OTHER, 0, 0.1, 0},
        OddsCase{"CloseSpare", AI_CLOSE_COMBAT, SPARE_ONLY, 0.125 * 0.75, 0, 0},
        OddsCase{"CloseSpareAndOther", AI_CLOSE_COMBAT, SPARE_AND_OTHER, 0.125 * 0.75, 0.125 * 0.25, 0},
        OddsCase{"CloseEmpty", AI_CLOSE_COMBAT, EMPTY, 0, 0, 0.125},
        OddsCase{"CloseEmptyCase", AI_CLOSE_COMBAT, EMPTY_CASE, 0, 0, 0.125},
        OddsCase{"CloseEmptyButOther", AI_CLOSE_COMBAT, EMPTY_BUT_OTHER, 0, 0.125, 0},
        OddsCase{"FarSpare", AI_FAR_COMBAT, SPARE_ONLY, 0.125 * 0.8, 0, 0},
        OddsCase{"FarSpareAndOther", AI_FAR_COMBAT, SPARE_AND_OTHER, 0.125 * 0.8, 0.125 * 0.2, 0},
        OddsCase{"FarEmpty", AI_FAR_COMBAT, EMPTY, 0, 0, 0.125}),
    [](const ::testing::TestParamInfo<OddsCase>& param_info) { return std::string(param_info.param.name); });

// ---------------------------------------------------------------------------------------------
// Paths.

TEST(AiPath, WalkPointAheadThenTheNextOneAtHalfAUnit) {
    AiWorld w(false);
    w.point(0, 0.0f, 0.0f, 0.6f, POINT_PATH, PATH_WALK, 1);
    w.point(1, 5.0f, 0.0f, 5.0f, POINT_PATH, PATH_WALK, 0);
    Human& h = w.place(0, 0, 0, 0, 0.1f, 1);  // the point lies 5.7 degrees to the left
    h.ai_point = 0;
    h.pitch = -0.52f;
    update_ai(w.g);
    // At 5.7 degrees off, the point is close enough to straight ahead to walk and still far enough
    // off to turn, so both bits are set together.
    EXPECT_EQ(h.input & (IN_WALK | IN_TURN_LEFT | IN_TURN_RIGHT | IN_MOVE_FORWARD), IN_WALK | IN_TURN_LEFT);
    EXPECT_EQ(h.ai_point, 0);

    h.pos.z = 0.1f;  // 0.5 from the point: arrived
    h.input = 0;
    update_ai(w.g);
    EXPECT_EQ(h.ai_point, 1);
    // The frame of arrival only moves on to the next point; no step toward it is asked for yet.
    EXPECT_EQ(h.input & (IN_WALK | IN_MOVE_FORWARD), 0);
}

TEST(AiPath, EachModeMovesOnlyOnceFacingThePoint) {
    struct Case {
        int mode;
        float bearing_deg;
        uint16_t move;
    };
    // Each pair brackets the bearing within which a mode moves: 6 degrees for walking, 50 for
    // running and 4 for guarding. Outside it the human turns on the spot, so a walker does not
    // drift away from its line.
    const Case cases[] = {
        {PATH_WALK, 5.9f, IN_WALK},
        {PATH_WALK, 6.1f, 0},
        {PATH_RUN, 49.0f, IN_MOVE_FORWARD},
        {PATH_RUN, 51.0f, 0},
        {PATH_GUARD, 3.9f, IN_WALK},
        {PATH_GUARD, 4.1f, 0},
        {7, 3.9f, IN_WALK},
        {7, 4.1f, 0},  // an unknown mode walks like a guard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.bearing_deg);
        AiWorld w(false);
        // Ten units is far beyond the half unit that counts as arrival, so the step is still
        // approaching its point.
        const float b = c.bearing_deg * DEG_TO_RAD;
        w.point(0, 10.0f * std::sin(b), 0.0f, 10.0f * std::cos(b), POINT_PATH, c.mode, 0);
        Human& h = w.place(0, 0, 0, 0, 0, 1);
        h.ai_point = 0;
        h.pitch = -0.52f;
        h.input = IN_FIRE | IN_MOVE_BACK;  // cleared by the path step
        update_ai(w.g);
        EXPECT_EQ(h.input, c.move | IN_TURN_RIGHT);
    }
}

// The guard starts 0.2 and 0.1 off its point, about 0.22 away and so within the half unit that
// counts as being there. It has no reason to step closer, and its position must stay exactly the
// same, not merely near.
TEST(AiPath, AGuardOnItsPointNeverLeavesIt) {
    AiWorld w;
    w.point(0, 3.0f, 0.0f, 3.0f, POINT_PATH, PATH_GUARD, 0);
    Human& h = w.place(0, 3.2f, 0, 2.9f, 0, 1);
    h.ai_point = 0;
    float yaw_min = h.yaw, yaw_max = h.yaw;
    for (int f = 0; f < 3000; ++f) {
        w.frame();
        ASSERT_EQ(h.pos.x, 3.2f) << f;
        ASSERT_EQ(h.pos.z, 2.9f) << f;
        yaw_min = std::min(yaw_min, h.yaw);
        yaw_max = std::max(yaw_max, h.yaw);
        ASSERT_FALSE(w.has(0, IN_WALK | IN_MOVE_FORWARD | IN_MOVE_BACK | IN_MOVE_LEFT | IN_MOVE_RIGHT));
    }
    // The angle is in radians; 0.2 is about 11 degrees between the furthest looks to the two
    // sides.
    EXPECT_GT(yaw_max - yaw_min, 0.2f);  // it glances about
    EXPECT_EQ(w.mode(0), AI_PATROL);
    EXPECT_EQ(h.ai_point, 0);
}

TEST(AiPath, AGuardWalksToItsPointAndStaysNearIt) {
    AiWorld w;
    w.point(0, 3.0f, 0.0f, 3.0f, POINT_PATH, PATH_GUARD, 0);
    Human& h = w.place(0, 0, 0, 0, 0, 1);
    h.ai_point = 0;
    float worst = 0;
    for (int f = 0; f < 3000; ++f) {
        w.frame();
        const float dx = h.pos.x - 3.0f;
        const float dz = h.pos.z - 3.0f;
        // The first 1000 frames are left out, because the walk from the origin begins about 4.2
        // units away and would count as straying.
        if (f > 1000) worst = std::max(worst, std::sqrt(dx * dx + dz * dz));
    }
    // Arriving, the walking bit stays set until a random clear, so it may overshoot a little
    // and come back.
    EXPECT_LT(worst, 2.0f);
    EXPECT_EQ(w.mode(0), AI_PATROL);
}

TEST(AiPath, WalkersFollowTheLoopOfPoints) {
    AiWorld w;
    w.point(0, 0.0f, 0.0f, 6.0f, POINT_PATH, PATH_RUN, 1);
    w.point(1, 6.0f, 0.0f, 6.0f, POINT_PATH, PATH_WALK, 2);
    w.point(2, 6.0f, 0.0f, 0.0f, POINT_PATH, PATH_RUN, 0);
    Human& h = w.place(0, 0, 0, 0, 0, 1);
    h.ai_point = 0;
    int visits[3] = {0, 0, 0};
    uint8_t last = h.ai_point;
    for (int f = 0; f < 4000; ++f) {
        w.frame();
        if (h.ai_point != last) {
            // The number changes when a point is reached and then names the next goal, so this
            // also proves that no point of the loop is skipped. After point 2 the sum wraps to 0.
            EXPECT_EQ(h.ai_point, (last + 1) % 3);
            last = h.ai_point;
            ++visits[last];
        }
    }
    // Point 0 becomes the goal again only at the end of a full round, so three visits mean three
    // finished loops.
    EXPECT_GE(visits[0], 3);
    EXPECT_GE(visits[1], 3);
    EXPECT_GE(visits[2], 3);
    EXPECT_EQ(w.mode(0), AI_PATROL);
}

TEST(AiPath, NoPathMeansStandingStill) {
    // ai_point names no loaded point: beyond point_count, or the "none" value a path that
    // ended in a broken reference leaves behind.
    for (const uint8_t ai_point : {uint8_t{1}, uint8_t{119}, AI_POINT_NONE}) {
        // One point is loaded, so 1 is the first number out of range, and 119 lies far beyond it.
        SCOPED_TRACE(int{ai_point});
        AiWorld w;
        w.point(0, 5.0f, 0.0f, 5.0f, POINT_PATH, PATH_RUN, 0);
        Human& h = w.place(0, 1, 0, 1, 0, 1);
        h.ai_point = ai_point;
        for (int f = 0; f < 500; ++f) w.frame();
        EXPECT_FLOAT_EQ(h.pos.x, 1.0f);
        EXPECT_FLOAT_EQ(h.pos.z, 1.0f);
        EXPECT_EQ(w.mode(0), AI_PATROL);
        // The unusable number is left as it was rather than replaced by a point that exists.
        EXPECT_EQ(h.ai_point, ai_point);
    }
}

TEST(AiPath, LeavingPatrolStoresHomeAndTheWayBackComesFirst) {
    AiWorld w(false);
    w.point(0, -20.0f, 0.0f, 0.0f, POINT_PATH, PATH_RUN, 0);
    Human& h = w.place(0, 2, 0, 3, 0, 1);
    h.ai_point = 0;
    w.g.sound_events[0] = SoundEvent{{2.0f, 1.9f, 4.0f}, 5.0f, 255};
    update_ai(w.g);
    ASSERT_EQ(w.mode(0), AI_ALERT);
    EXPECT_EQ(w.g.ai_returning[0], 1);
    EXPECT_EQ(w.g.ai_home[0].x, 2.0f);
    // Home is where the human stood when it heard the noise, not the path point it was heading
    // for.
    EXPECT_EQ(w.g.ai_home[0].z, 3.0f);

    // Back on patrol somewhere else: home lies straight ahead, the path point behind.
    w.g.ai_mode[0] = AI_PATROL;
    // Home is 8 units straight ahead, so the exact input of one forward bit shows that the return,
    // and not the path, is steering.
    h.pos = {2.0f, 0.0f, -5.0f};
    h.yaw = 0.0f;
    h.pitch = -0.52f;
    update_ai(w.g);
    EXPECT_EQ(h.input, IN_MOVE_FORWARD);
    EXPECT_EQ(w.g.ai_returning[0], 1);
    // Two degrees off: it only turns.
    h.yaw = 0.036f;
    // 0.036 radians is about 2.06 degrees. The forward bit of the previous frame is gone as well,
    // so the step on the way home clears old movement before it decides.
    update_ai(w.g);
    EXPECT_EQ(h.input, IN_TURN_LEFT);
    // Within half a unit of home the return is over and the path takes over again.
    h.pos = {2.0f, 0.0f, 2.6f};
    // Home is 0.4 away in this frame. The flag is dropped here, and the path is looked at only in
    // the next check.
    update_ai(w.g);
    EXPECT_EQ(w.g.ai_returning[0], 0);
    h.yaw = 0.0f;
    update_ai(w.g);
    // The path point at x = -20 lies to the left while home is almost straight ahead, so a left
    // turn can only come from the path.
    EXPECT_EQ(h.input & (IN_TURN_LEFT | IN_TURN_RIGHT), IN_TURN_LEFT);
}

// ---------------------------------------------------------------------------------------------
// Followers: path point 1 follows the leader spawned at human point 0.

struct FollowWorld : AiWorld {
    // The chain has two links: the follow point names point 0, and the id stored there names the
    // human to follow. A test must still call leader_at, since no leader is placed here.
    FollowWorld() : AiWorld(false) {
        point(0, 0.0f, 0.0f, 0.0f, POINT_HUMAN, 0, 0, 3);  // the leader is human 3
        point(1, 0.0f, 0.0f, 0.0f, POINT_PATH, PATH_FOLLOW, 0);
        Human& f = place(0, 0, 0, 0, 0, 1);
        f.ai_point = 1;
        f.pitch = -0.52f;
    }
    // The leader shares the follower's team, so it is never taken for an enemy, and it is not
    // driven, so it stays where it is put.
    Human& leader_at(float bearing_deg, float distance) {
        const float b = bearing_deg * DEG_TO_RAD;
        Human& l = place(3, std::sin(b) * distance, 0, std::cos(b) * distance, 0, 1);
        l.ai_level = 0;
        return l;
    }
};

TEST(AiFollower, RunsWalksOrWaitsByTheDistance) {
    struct Case {
        float bearing_deg;
        float distance;
        uint16_t expected;  // of the turning and moving bits
    };
    // The follower runs at 5 units, walks at 2.0 and 2.4, and waits at 1. It moves only while the
    // leader is within 20 degrees of straight ahead: at 19 it runs and turns, at 21 it only turns.
    const Case cases[] = {
        {0, 5.0f, IN_MOVE_FORWARD},
        {0, 2.4f, IN_WALK},
        {0, 2.0f, IN_WALK},
        {-15, 5.0f, IN_MOVE_FORWARD | IN_TURN_LEFT},
        {19, 5.0f, IN_MOVE_FORWARD | IN_TURN_RIGHT},
        {21, 5.0f, IN_TURN_RIGHT},
        {90, 5.0f, IN_TURN_RIGHT},
        {180, 1.0f, 0},
    };
    const uint16_t bits = IN_MOVE_FORWARD | IN_WALK | IN_TURN_LEFT | IN_TURN_RIGHT;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bearing_deg << " at " << c.distance);
        FollowWorld w;
        w.leader_at(c.bearing_deg, c.distance);
        update_ai(w.g);
        // A waiting follower may turn or not; only its staying in place is checked.
        if (c.distance <= 1.8f) {
            EXPECT_EQ(w.g.humans[0].input & (IN_MOVE_FORWARD | IN_WALK), 0);
        } else {
            EXPECT_EQ(w.g.humans[0].input & bits, c.expected);
        }
    }
}

// A waiting follower sets no movement bit, but it does not clear an old one either. It therefore
// keeps running until the random clear.
TEST(AiFollower, KeepsItsBitsUntilARandomClear) {
    FollowWorld w;
    w.leader_at(0, 1.0f);
    Human& f = w.g.humans[0];
    f.input = IN_MOVE_FORWARD;
    int frames = 0;
    while ((f.input & IN_MOVE_FORWARD) != 0 && frames < 1000) {
        // The copy is taken before the frame, and the clear is the first draw of a patrolling
        // human, so one draw from the copy tells in advance whether the bit will go.
        Random r = w.g.rng;
        const bool clear = r.rand() % 20 == 1;
        update_ai(w.g);
        ++frames;
        EXPECT_EQ((f.input & IN_MOVE_FORWARD) == 0, clear);
    }
    EXPECT_GT(frames, 1);
}

TEST(AiFollower, FollowsTheLeaderAcrossTheFloor) {
    AiWorld w;
    // The human point has a next point of its own, the start of the leader's path. The follower
    // has to go by the id, 1, and stay with the human instead of that path.
    w.point(0, 0.0f, 0.0f, 0.0f, POINT_HUMAN, 0, 2, 1);  // the leader is human 1
    w.point(1, 0.0f, 0.0f, 0.0f, POINT_PATH, PATH_FOLLOW, 0);
    w.point(2, 0.0f, 0.0f, 20.0f, POINT_PATH, PATH_WALK, 3);
    w.point(3, 20.0f, 0.0f, 20.0f, POINT_PATH, PATH_GUARD, 3);
    Human& f = w.place(0, -1, 0, -1, 0, 1);
    f.ai_point = 1;
    Human& l = w.place(1, 0, 0, 0, 0, 1);
    l.ai_point = 2;
    for (int frame = 0; frame < 3000; ++frame) w.frame();
    const float dx = f.pos.x - l.pos.x;
    const float dz = f.pos.z - l.pos.z;
    EXPECT_NEAR(l.pos.x, 20.0f, 2.0f);
    EXPECT_NEAR(l.pos.z, 20.0f, 2.0f);
    // Both start about 1.4 apart, so the closeness means something only together with the two
    // checks above, which show that the leader really crossed the floor.
    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 3.0f);
}

TEST(AiFollower, AnAlertedFollowerGoesBackWhenItsLeaderIsAway) {
    for (const float distance : {2.4f, 2.6f}) {
        SCOPED_TRACE(distance);
        FollowWorld w;
        // The leader stands behind the follower, which shows that only the distance counts here;
        // the limit lies between 2.4 and 2.6.
        w.leader_at(180, distance);
        w.g.ai_mode[0] = AI_ALERT;
        w.g.humans[0].hit_from = 90;  // still turning: the 1/100 return cannot apply
        update_ai(w.g);
        EXPECT_EQ(w.mode(0), distance > 2.5f ? AI_PATROL : AI_ALERT);
    }
    // Even with an enemy sighted in the same frame.
    FollowWorld w;
    w.leader_at(180, 10.0f);
    place_at_bearing(w, 1, 0, 5, 0, 2);
    int sightings = 0;
    for (int f = 0; f < 300; ++f) {
        w.g.ai_mode[0] = AI_ALERT;
        w.g.humans[0].hit_from = 90;
        update_ai(w.g);
        EXPECT_EQ(w.mode(0), AI_PATROL);
        // The target is not put back between frames, so after a sighting the later frames count
        // too. The sum only proves that the enemy was noticed although the mode came out as
        // patrol.
        sightings += w.g.ai_target[0] == 1;
    }
    EXPECT_GT(sightings, 0);
}

TEST(AiFollower, ALeaderThatWasNeverPlacedLeavesTheFollowerStill) {
    // None of these ids names a human that was placed. Human 0 follows a point whose id leads
    // nowhere, and human 1 a point that has no next point at all.
    for (const int id : {int{POINT_ID_NONE}, 20, 40}) {
        SCOPED_TRACE(id);
        AiWorld w;
        w.point(0, 0.0f, 0.0f, 0.0f, POINT_HUMAN, 0, 0, id);
        w.point(1, 0.0f, 0.0f, 0.0f, POINT_PATH, PATH_FOLLOW, 0);
        w.point(2, 0.0f, 0.0f, 0.0f, POINT_PATH, PATH_FOLLOW, POINT_NONE);
        for (int i = 0; i < 2; ++i) {
            // The two stand 4 units apart, so each has its own position to compare at the end.
            Human& f = w.place(i, 4.0f * static_cast<float>(i), 0, 0, 0, 1);
            f.ai_point = static_cast<uint8_t>(1 + i);
        }
        // Patrol and alert frames in turn: neither finds a leader to go to.
        for (int f = 0; f < 300; ++f) {
            w.g.ai_mode[0] = w.g.ai_mode[1] = f % 2 == 0 ? AI_PATROL : AI_ALERT;
            w.frame();
        }
        EXPECT_FLOAT_EQ(w.g.humans[0].pos.x, 0.0f);
        EXPECT_FLOAT_EQ(w.g.humans[0].pos.z, 0.0f);
        EXPECT_FLOAT_EQ(w.g.humans[1].pos.x, 4.0f);
        EXPECT_FLOAT_EQ(w.g.humans[1].pos.z, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Rows of the fights.

TEST(AiCombat, TheUnarmedRaiseTheirHandsOrGiveUp) {
    for (const bool target_armed : {true, false}) {
        SCOPED_TRACE(target_armed);
        AiWorld w(false);
        Human& h = w.place(0, 0, 0, 0, 0, 1, test::TYPE_CIVILIAN);
        Human& t = place_at_bearing(w, 1, 0, 6, 0, 2);
        if (!target_armed) AiWorld::hold(t, WEAPON_NONE, 0, 0);
        for (int f = 0; f < 50; ++f) {
            w.g.ai_mode[0] = AI_CLOSE_COMBAT;
            w.g.ai_target[0] = 1;
            // Both pitch bits and a forward step are set beforehand, so the checks prove that the
            // wrong ones are cleared and not merely left unset.
            h.input = IN_MOVE_FORWARD | IN_TURN_DOWN | IN_TURN_UP;
            update_ai(w.g);
            if (target_armed) {
                EXPECT_TRUE(w.has(0, IN_TURN_UP));
                EXPECT_FALSE(w.has(0, IN_TURN_DOWN | IN_MOVE_FORWARD));
            } else {
                // Facing an unarmed target the fight ends in the same frame, without a draw, so
                // this holds in all 50 frames.
                EXPECT_EQ(w.mode(0), AI_ALERT);
                EXPECT_TRUE(w.has(0, IN_TURN_DOWN));
                EXPECT_FALSE(w.has(0, IN_TURN_UP));
            }
        }
    }
}

TEST(AiCombat, AZombieWithoutWeaponFightsOn) {
    AiWorld w(false);
    w.place(0, 0, 0, 0, 0, 1, test::TYPE_ZOMBIE);
    place_at_bearing(w, 1, 0, 6, 0, 2);
    int in_combat = 0;
    for (int f = 0; f < 100; ++f) {
        w.g.ai_mode[0] = AI_CLOSE_COMBAT;
        w.g.ai_target[0] = 1;
        update_ai(w.g);
        in_combat += w.mode(0) == AI_CLOSE_COMBAT;
    }
    EXPECT_GE(in_combat, 98);  // only the 1/500 give-up can end it
}

TEST(AiCombat, TheSemiAutomaticGlockAsksForTheOtherModeUpClose) {
    for (const uint8_t mode : {uint8_t{AI_CLOSE_COMBAT}, uint8_t{AI_FAR_COMBAT}}) {
        AiWorld w(false);
        Human& h = w.place(0, 0, 0, 0, 0, 1, test::TYPE_GUNMAN);
        h.slot = 0;  // the Glock in the hand
        place_at_bearing(w, 1, 0, 6, 0, 2);
        w.g.ai_mode[0] = mode;
        w.g.ai_target[0] = 1;
        update_ai(w.g);
        // There are no odds in this request: one close frame must show it, and one far frame must
        // not.
        EXPECT_EQ(w.has(0, IN_FIRE_MODE), mode == AI_CLOSE_COMBAT) << int{mode};
    }
}

TEST(AiCombat, ATargetDeadOrGoneEndsTheFight) {
    struct Case {
        uint8_t state;
        bool ends;
    };
    for (const uint8_t mode : {uint8_t{AI_CLOSE_COMBAT}, uint8_t{AI_FAR_COMBAT}}) {
        // A dying or reloading target still counts as an opponent; only a dead or free record ends
        // the fight.
        for (const Case c : {Case{HUMAN_DEAD, true}, Case{HUMAN_FREE, true}, Case{HUMAN_DYING, false},
                             Case{HUMAN_RELOADING, false}}) {
            SCOPED_TRACE(testing::Message() << int{mode} << " " << int{c.state});
            AiWorld w(false, 3);
            w.place(0, 0, 0, 0, 0, 1);
            place_at_bearing(w, 1, 0, 6, 0, 2).state = c.state;
            int ended = 0;
            for (int f = 0; f < 20; ++f) {
                w.g.ai_mode[0] = mode;
                w.g.ai_target[0] = 1;
                update_ai(w.g);
                ended += w.mode(0) == AI_ALERT;
            }
            if (c.ends) {
                EXPECT_EQ(ended, 20);
            } else {
                // With a living target the only way out is the give-up draw, 1 in 500 close and 1
                // in 400 far, so one ending in 20 frames is allowed for.
                EXPECT_LE(ended, 1);
            }
        }
    }
}

TEST(AiCombat, TheCaseKeepsTheAimDown) {
    for (const uint8_t mode : {P, A, uint8_t{AI_CLOSE_COMBAT}, uint8_t{AI_FAR_COMBAT}}) {
        AiWorld w(false);
        Human& h = w.place(0, 0, 0, 0, 0, 1);
        AiWorld::hold(h, WEAPON_CASE, 0, 0);
        // The aim is already far down, and the downward bit must be set all the same.
        h.pitch = -1.0f;
        place_at_bearing(w, 1, 0, 6, 0, 2);
        for (int f = 0; f < 30; ++f) {
            w.g.ai_mode[0] = mode;
            w.g.ai_target[0] = 1;
            update_ai(w.g);
            EXPECT_TRUE(w.has(0, IN_TURN_DOWN)) << int{mode};
            EXPECT_FALSE(w.has(0, IN_TURN_UP)) << int{mode};
        }
    }
}

TEST(AiZombie, OnlyWalksNeverShootsOutsideAFightAndHangsItsHead) {
    struct Case {
        uint8_t mode;
        float pitch;
        uint16_t pitch_bit;
    };
    // The head is held near -1.05 outside a fight and near -0.2 in one. Below that it is raised
    // and above it lowered, so -1.2 asks for up on patrol while -0.3 asks for up in a fight.
    const Case cases[] = {
        {P, -1.2f, IN_TURN_UP},
        {P, -1.0f, IN_TURN_DOWN},
        {P, -1.05f, 0},
        {A, -1.2f, IN_TURN_UP},
        {AI_CLOSE_COMBAT, -0.3f, IN_TURN_UP},
        {AI_CLOSE_COMBAT, -0.1f, IN_TURN_DOWN},
        {AI_FAR_COMBAT, -0.2f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.mode} << " " << c.pitch);
        AiWorld w(false);
        Human& z = w.place(0, 0, 0, 0, 0, 1, test::TYPE_ZOMBIE);
        place_at_bearing(w, 1, 60, 6, 0, 2);  // outside the 20-degree walking cone
        for (int f = 0; f < 60; ++f) {
            w.g.ai_mode[0] = c.mode;
            w.g.ai_target[0] = 1;
            z.pitch = c.pitch;
            // Every movement, fire and pitch bit is set before the frame, so a bit that is missing
            // afterwards was taken away by the zombie's rules.
            z.input = IN_MOVE_FORWARD | IN_MOVE_BACK | IN_MOVE_LEFT | IN_MOVE_RIGHT | IN_FIRE | IN_TURN_UP |
                      IN_TURN_DOWN;
            // Counting down from 5 reaches only 4, so no bite can set the fire bit in this test.
            z.fire_wait = 5;
            update_ai(w.g);
            const uint8_t m = w.mode(0);
            ASSERT_FALSE(w.has(0, IN_MOVE_FORWARD | IN_MOVE_BACK | IN_MOVE_LEFT | IN_MOVE_RIGHT | IN_FIRE));
            // An alerted zombie can sight the enemy at 60 degrees and start a fight, where the
            // other head position applies, so the pitch is compared only if the mode stayed the
            // same.
            if (m == c.mode) {
                EXPECT_EQ(z.input & (IN_TURN_UP | IN_TURN_DOWN), c.pitch_bit);
            }
        }
    }
}

TEST(AiZombie, InAFightItWalksOnlyFacingItsTarget) {
    for (const float bearing : {19.0f, 21.0f}) {
        AiWorld w(false);
        Human& z = w.place(0, 0, 0, 0, 0, 1, test::TYPE_ZOMBIE);
        z.pitch = -0.2f;
        place_at_bearing(w, 1, bearing, 6, 0, 2);
        w.g.ai_mode[0] = AI_CLOSE_COMBAT;
        w.g.ai_target[0] = 1;
        z.input = 0;
        // A random step forward also comes out as walking.
        Random r = w.g.rng;
        (void)r.rand();
        // The second draw of the frame decides on the random step forward. It is read from a copy,
        // so the test knows whether walking at 21 degrees is allowed this time.
        const bool step = r.rand() % 80 == 1;
        update_ai(w.g);
        EXPECT_EQ(w.has(0, IN_WALK), bearing < 20.0f || step) << bearing;
    }
}

// No call but update_ai runs between the bites, so nothing else can be lowering the counter.
TEST(AiZombie, TheAiAloneCountsTheBiteDownEveryThirtyFrames) {
    AiWorld w(false);
    Human& z = w.place(0, 0, 0, 0, 0, 1, test::TYPE_ZOMBIE);
    place_at_bearing(w, 1, 0, 6, 0, 2);
    int last = -1;
    int bites = 0;
    for (int f = 0; f < 200; ++f) {
        w.g.ai_mode[0] = AI_CLOSE_COMBAT;
        w.g.ai_target[0] = 1;
        update_ai(w.g);
        if (w.has(0, IN_FIRE)) {
            if (last >= 0) {
                EXPECT_EQ(f - last, 30);
            } else {
                // The counter of a freshly placed zombie lets it bite at once; the wait applies
                // only from then on.
                EXPECT_EQ(f, 0);  // the first combat frame
            }
            EXPECT_EQ(z.fire_wait, 30);
            last = f;
            ++bites;
        }
    }
    // The bites fall on frames 0, 30, 60, 90, 120, 150 and 180; the next would come at 210, after
    // the loop has ended.
    EXPECT_EQ(bites, 7);
}

}  // namespace
}  // namespace korvane
