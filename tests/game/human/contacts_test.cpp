/*
 * Checks what happens when two humans touch, when a human's hit points run out, and while its body
 * falls. Each test places humans in a fresh game, sets the fields that matter by hand, runs one
 * step function or update_humans, and reads the result back from the humans, the effects, the
 * ground weapons and the sound events. Random results are predicted by copying the game's
 * generator before the step and drawing from the copy, so the number and order of draws are part
 * of what is fixed here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/human/human_steps.h"
#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "game/sound/sound.h"
#include "tests/support/human_placing.h"

namespace korvane {
namespace {

constexpr int SOLDIER = 2;  // normal, M92F and MAC10
constexpr int ZOMBIE = 29;
constexpr int ROBOT = 10;

// The game keeps the address of the platform member, so a Fixture has to stay where it was built.
// Sound, blood and recording are switched on because the bite tests count drops, sound events and
// played sounds.
struct Fixture {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    NullPlatform platform;

    Fixture() {
        g->platform = &platform;
        platform.record = true;
        g->settings.sound = 1;
        g->settings.blood = 1;
        // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
        g->rng.seed(1234);
    }
    Human& add(int i, float x, float y, float z, int type, int team) {
        return test::place_ready_human(*g, i, Vec3{x, y, z}, type, team);
    }
    int effects() const { return test::live_effects(*g); }
    int events() const { return test::live_sound_events(*g); }
    int ground() const { return test::weapons_on_the_ground(*g); }
};

TEST(Contacts, OverlappingHumansArePushedApart) {
    Fixture f;
    Human& a = f.add(0, 0.0f, 0, 0, SOLDIER, 1);
    Human& b = f.add(1, 0.3f, 0.5f, 0, SOLDIER, 1);
    // The second argument is the index of the human being examined; one call moves both members of
    // the pair. The height difference of 0.5 plays no part in the size of the push.
    contact_step(*f.g, 0);
    // p = 0.5 - 0.3 = 0.2; half of it along the direction from b to a.
    EXPECT_NEAR(a.vel_x, -0.1f, 1e-6f);
    EXPECT_NEAR(b.vel_x, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(a.vel_z, 0.0f);
    EXPECT_FLOAT_EQ(b.vel_z, 0.0f);
    EXPECT_FLOAT_EQ(a.pos.x, 0.0f);  // velocities only, positions stay
    EXPECT_FLOAT_EQ(b.pos.x, 0.3f);
}

TEST(Contacts, WhoTouches) {
    struct Case {
        const char* what;
        float dx, dy, dz;
        uint8_t other_state;
        bool pushed;
    };
    // The horizontal limit is strict: the diagonal case is sqrt(0.35 * 0.35 * 2) = 0.495 apart and
    // touches, while exactly 0.5 does not. Height is tested separately, with the limit between 1.9
    // and 1.95. A human that reloads or changes weapons still counts as a body; a dying, dead or
    // free one does not.
    const Case cases[] = {
        {"close", 0.2f, 0, 0.2f, HUMAN_READY, true},
        {"diagonal just inside", 0.35f, 0, 0.35f, HUMAN_READY, true},
        {"exactly 0.5 apart", 0.5f, 0, 0, HUMAN_READY, false},
        {"beyond", 0.6f, 0, 0, HUMAN_READY, false},
        {"1.9 above", 0.2f, 1.9f, 0, HUMAN_READY, true},
        {"1.95 above", 0.2f, 1.95f, 0, HUMAN_READY, false},
        {"2 below", 0.2f, -2.0f, 0, HUMAN_READY, false},
        {"reloading", 0.2f, 0, 0, HUMAN_RELOADING, true},
        {"changing", 0.2f, 0, 0, HUMAN_CHANGING, true},
        {"dying", 0.2f, 0, 0, HUMAN_DYING, false},
        {"dead", 0.2f, 0, 0, HUMAN_DEAD, false},
        {"free", 0.2f, 0, 0, HUMAN_FREE, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The examined human has the higher index here, so the search has to cover lower indexes
        // too. Every case has a nonzero dx, which is why looking at vel_x alone is enough to see a
        // push.
        Human& a = f.add(5, 0, 0, 0, SOLDIER, 1);
        Human& b = f.add(2, c.dx, c.dy, c.dz, SOLDIER, 1);
        b.state = c.other_state;
        contact_step(*f.g, 5);
        EXPECT_EQ(a.vel_x != 0.0f, c.pushed) << c.what;
        EXPECT_EQ(b.vel_x != 0.0f, c.pushed) << c.what;
    }
}

TEST(Contacts, SamePlaceIsNotPushedButStillBitten) {
    Fixture f;
    Human& z = f.add(0, 1, 0, 1, ZOMBIE, 2);
    Human& v = f.add(1, 1, 0, 1, SOLDIER, 1);
    z.input = IN_FIRE;
    // At distance zero there is no direction to push along, so both velocities must stay at zero
    // rather than become NaN from a division by the distance. The bite still lands and costs 15 to
    // 19 hit points.
    contact_step(*f.g, 0);
    EXPECT_FLOAT_EQ(z.vel_x, 0.0f);
    EXPECT_FLOAT_EQ(v.vel_x, 0.0f);
    EXPECT_FLOAT_EQ(v.vel_z, 0.0f);
    EXPECT_LE(v.hp, 110 - 15);
    EXPECT_GE(v.hp, 110 - 19);
}

TEST(Contacts, AZombieBiteDoesEverything) {
    Fixture f;
    Human& z = f.add(0, 0, 1.0f, 0, ZOMBIE, 2);
    Human& v = f.add(1, 0, 1.5f, 0.4f, SOLDIER, 1);
    z.input = IN_FIRE;
    z.yaw = 0.0f;
    // This is a copy, so drawing from it leaves the game's generator alone. The damage has to be
    // the first draw of the step; a draw added before it would make this prediction fail.
    Random expected = f.g->rng;
    const int damage = 15 + expected.rand() % 5;
    contact_step(*f.g, 0);
    EXPECT_EQ(v.hp, 110 - damage);
    // p = 0.1; n = (0, 0, -1) from the victim toward the zombie: push 0.05 each, the bite
    // pushes the victim a further 0.1 away.
    EXPECT_NEAR(z.vel_z, -0.05f, 1e-6f);
    EXPECT_NEAR(v.vel_z, 0.05f + 0.1f, 1e-6f);
    EXPECT_EQ(z.hp, 1600);
    // Facing +z: the bearing is yaw + 3.141592, which the wrap leaves alone, times 57.29579.
    EXPECT_EQ(v.hit_from, 180);
    EXPECT_EQ(f.effects(), 3);
    // The drops start halfway between the two humans: the biter is at z = 0 and the victim at z =
    // 0.4, which gives 0.2.
    for (int k = 0; k < 3; ++k) {
        const Effect& e = f.g->effects[k];
        EXPECT_EQ(e.texture, EFFECT_TEXTURE_BLOOD);
        EXPECT_FLOAT_EQ(e.pos.x, 0.0f);
        EXPECT_FLOAT_EQ(e.pos.y, 1.0f + 1.85f);  // the biter's height
        EXPECT_FLOAT_EQ(e.pos.z, 0.2f);
        EXPECT_EQ(e.opacity, 255);
        EXPECT_GE(e.lifetime, 15);
        EXPECT_LE(e.lifetime, 25);
    }
    // The sound event stored in the game and the sound played on the platform are separate results
    // of one bite. The ASSERTs stop the test before element 0 of an empty list is read.
    ASSERT_EQ(f.events(), 1);
    EXPECT_FLOAT_EQ(f.g->sound_events[0].radius, 4.0f);
    EXPECT_EQ(f.g->sound_events[0].team_tag, 255);
    EXPECT_FLOAT_EQ(f.g->sound_events[0].pos.y, 2.85f);
    ASSERT_EQ(f.platform.sounds.size(), 1u);
    EXPECT_EQ(f.platform.sounds[0].id, SOUND_HIT2);
}

TEST(Contacts, BloodSettingOffMakesNoDrops) {
    Fixture f;
    f.g->settings.blood = 0;
    f.add(0, 0, 0, 0, ZOMBIE, 2).input = IN_FIRE;
    Human& v = f.add(1, 0.1f, 0, 0, SOLDIER, 1);
    // The setting removes the drops alone; the damage and the sound event must remain.
    contact_step(*f.g, 0);
    EXPECT_LT(v.hp, 110);
    EXPECT_EQ(f.effects(), 0);
    EXPECT_EQ(f.events(), 1);
}

TEST(Contacts, WhoBites) {
    struct Case {
        const char* what;
        int type_i, team_i;
        uint16_t input_i;
        int type_j, team_j;
        uint16_t input_j;
        bool i_bitten, j_bitten;
    };
    // The pair stands 0.2 apart in every case, so touching is certain and only the types, the
    // teams and IN_FIRE decide. The examined human is always i, which matters when both are
    // zombies: i's input settles the matter and j gets no turn of its own.
    const Case cases[] = {
        {"zombie i bites", ZOMBIE, 2, IN_FIRE, SOLDIER, 1, 0, false, true},
        {"zombie i not biting", ZOMBIE, 2, 0, SOLDIER, 1, 0, false, false},
        {"zombie j bites i", SOLDIER, 1, 0, ZOMBIE, 2, IN_FIRE, true, false},
        {"same team", ZOMBIE, 1, IN_FIRE, SOLDIER, 1, 0, false, false},
        {"same team, j zombie", SOLDIER, 3, 0, ZOMBIE, 3, IN_FIRE, false, false},
        // Two zombies: the one examined first decides, even if it does not bite.
        {"two zombies, i idle", ZOMBIE, 2, 0, ZOMBIE, 3, IN_FIRE, false, false},
        {"two zombies, i bites", ZOMBIE, 2, IN_FIRE, 32, 3, IN_FIRE, false, true},
        {"soldier firing", SOLDIER, 1, IN_FIRE, SOLDIER, 2, IN_FIRE, false, false},
        {"robot firing", ROBOT, 1, IN_FIRE, SOLDIER, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        Human& a = f.add(0, 0, 0, 0, c.type_i, c.team_i);
        Human& b = f.add(1, 0.2f, 0, 0, c.type_j, c.team_j);
        a.input = c.input_i;
        b.input = c.input_j;
        contact_step(*f.g, 0);
        // Types start with different hit points, so a bite shows as falling below the maximum of
        // the human's own type.
        EXPECT_EQ(a.hp < human_types[c.type_i].max_hp, c.i_bitten) << c.what;
        EXPECT_EQ(b.hp < human_types[c.type_j].max_hp, c.j_bitten) << c.what;
        EXPECT_EQ(f.events(), (c.i_bitten || c.j_bitten) ? 1 : 0) << c.what;
    }
}

TEST(Contacts, AVictimBittenByJIsDrawnTowardsIt) {
    Fixture f;
    Human& v = f.add(0, 0, 0, 0, SOLDIER, 1);
    Human& z = f.add(1, 0.4f, 0, 0, ZOMBIE, 2);
    z.input = IN_FIRE;
    z.yaw = 1.570796f;  // facing +x, toward... away from the victim
    // In AZombieBiteDoesEverything the extra 0.1 also ran from the human at index 0 toward the one
    // at index 1. There the victim was index 1 and was thrown back; here it is index 0, so the
    // same direction brings it closer, a net 0.05 toward the zombie.
    contact_step(*f.g, 0);
    // p = 0.1, n = (-1, 0, 0): the push moves v by -0.05, the bite draws it by +0.1.
    EXPECT_NEAR(v.vel_x, -0.05f + 0.1f, 1e-6f);
    EXPECT_NEAR(z.vel_x, 0.05f, 1e-6f);
    // Bearing: yaw + pi = 270 degrees, wrapped to -90.
    EXPECT_EQ(v.hit_from, -90);
}

TEST(DeathCheck, ThrowsBothWeaponsAway) {
    Fixture f;
    Human& h = f.add(3, 2.0f, 1.0f, -1.0f, SOLDIER, 1);
    h.weapon[0] = WEAPON_M92F;
    h.rounds[0] = 7;
    h.spare[0] = 30;
    h.weapon[1] = WEAPON_MAC10;
    h.rounds[1] = 11;
    h.spare[1] = 60;
    h.hp = 0;
    h.state_time = 40;
    Random r = f.g->rng;
    // A braced list is evaluated from left to right, so draws[k] really is draw number k. Each
    // weapon slot takes four of them: 0 to 3 for slot 0 and 4 to 7 for slot 1.
    const int draws[8] = {r.rand(), r.rand(), r.rand(), r.rand(), r.rand(), r.rand(), r.rand(), r.rand()};
    death_check(*f.g, 3);
    EXPECT_EQ(h.state, HUMAN_DYING);
    EXPECT_EQ(h.state_time, 0);
    // The slots are emptied so that a weapon is not both in the hands and on the ground.
    EXPECT_EQ(h.weapon[0], WEAPON_NONE);
    EXPECT_EQ(h.weapon[1], WEAPON_NONE);
    EXPECT_EQ(h.rounds[0], 7);  // rounds and spare are left behind
    EXPECT_EQ(h.spare[1], 60);
    ASSERT_EQ(f.ground(), 2);
    const GroundWeapon& w0 = f.g->ground_weapons[0];
    const GroundWeapon& w1 = f.g->ground_weapons[1];
    EXPECT_EQ(w0.weapon, WEAPON_M92F);
    EXPECT_EQ(w0.rounds, 7);
    EXPECT_EQ(w0.spare, 30);
    EXPECT_EQ(w1.weapon, WEAPON_MAC10);
    EXPECT_EQ(w1.rounds, 11);
    EXPECT_EQ(w1.spare, 60);
    // The weapon starts 1.6 above the feet, which are at 1.0.
    EXPECT_FLOAT_EQ(w0.pos.y, 2.6f);
    EXPECT_FLOAT_EQ(w0.pos.x, 2.0f);
    EXPECT_EQ(w0.falling, 1);
    // Slot 0: rotation, direction, speed, upward speed, in that order.
    EXPECT_FLOAT_EQ(w0.draw_yaw, static_cast<float>(draws[0] % 360) * DEG_TO_RAD);
    const float dir = static_cast<float>(draws[1] % 360) * DEG_TO_RAD;
    // The remainder of 0 to 9 gives a horizontal speed from 0.03 to 0.12; the upward speed below
    // runs from 0 to 0.19.
    const float speed = 0.03f + 0.01f * static_cast<float>(draws[2] % 10);
    EXPECT_FLOAT_EQ(w0.vel.x, std::sin(dir) * speed);
    EXPECT_FLOAT_EQ(w0.vel.z, std::cos(dir) * speed);
    EXPECT_FLOAT_EQ(w0.vel.y, 0.01f * static_cast<float>(draws[3] % 20));
    EXPECT_FLOAT_EQ(w1.draw_yaw, static_cast<float>(draws[4] % 360) * DEG_TO_RAD);
    EXPECT_FLOAT_EQ(w1.vel.y, 0.01f * static_cast<float>(draws[7] % 20));
    // Equal states mean that exactly eight numbers were drawn. One more or fewer would shift every
    // random result that follows in the game.
    EXPECT_EQ(f.g->rng.state, r.state);
}

TEST(DeathCheck, AnEmptySlotAddsNothingButStillDraws) {
    Fixture f;
    Human& h = f.add(0, 0, 0, 0, SOLDIER, 1);
    h.weapon[0] = WEAPON_NONE;
    h.weapon[1] = WEAPON_UMP;
    h.hp = -20;
    Random r = f.g->rng;
    // Four draws for each slot are used up even though slot 0 is empty, so the sequence afterwards
    // does not depend on what the human carried. The UMP still lands in the first ground entry,
    // because the empty slot takes none.
    for (int k = 0; k < 8; ++k) r.rand();
    death_check(*f.g, 0);
    EXPECT_EQ(f.ground(), 1);
    EXPECT_EQ(f.g->ground_weapons[0].weapon, WEAPON_UMP);
    EXPECT_EQ(f.g->rng.state, r.state);
}

TEST(DeathCheck, OneHitPointLeftKeepsLiving) {
    Fixture f;
    Human& h = f.add(0, 0, 0, 0, SOLDIER, 1);
    h.weapon[0] = WEAPON_M4;
    h.hp = 1;
    const Random before = f.g->rng;
    // Death needs 0 hit points or fewer. A living human must leave the generator untouched as
    // well.
    death_check(*f.g, 0);
    EXPECT_EQ(h.state, HUMAN_READY);
    EXPECT_EQ(h.weapon[0], WEAPON_M4);
    EXPECT_EQ(f.ground(), 0);
    EXPECT_EQ(f.g->rng.state, before.state);
}

// update_humans is used for dying humans only: a dying human touches no block.
TEST(Dying, TiltAndAimOverTheWholeFall) {
    Fixture f;
    Human& h = f.add(0, 0, 0, 0, SOLDIER, 1);
    h.state = HUMAN_DYING;
    h.state_time = 1;
    h.yaw = 0.0f;
    h.pitch = 0.2f;
    h.body_yaw = 2.0f;
    h.hit_from = 10;
    float tilt = 0.0f;
    float pitch = 0.2f;
    for (int t = 1; t <= 15; ++t) {
        update_humans(*f.g);
        // The first step sets the tilt to 1 degree, and each later step t adds t * 0.75 degrees.
        // Over t = 2 to 15 that is 119 * 0.75 = 89.25, so the fall ends at 90.25 degrees.
        tilt = (t == 1) ? DEG_TO_RAD : tilt + static_cast<float>(t) * 0.013089966f;
        // The aim moves 6 degrees a step and stops at a quarter turn; starting from 0.2 it gets
        // there on step 14.
        pitch = std::fmin(pitch + 0.104719736f, 1.570796f);
        EXPECT_FLOAT_EQ(h.tilt, tilt) << t;
        EXPECT_FLOAT_EQ(h.pitch, pitch) << t;
    }
    EXPECT_EQ(h.state, HUMAN_DEAD);
    // The counter starts over when the human becomes dead, so it reads 1 here and not 16.
    EXPECT_EQ(h.state_time, 1);
    EXPECT_FLOAT_EQ(h.body_yaw, 0.0f);
    EXPECT_NEAR(h.tilt * RAD_TO_DEG, 90.25f, 0.01f);
    // Dead: stays as it is, only the kick and the counter still change.
    h.weapon_kick = 1.0f;
    update_humans(*f.g);
    EXPECT_FLOAT_EQ(h.tilt, tilt);
    EXPECT_FLOAT_EQ(h.weapon_kick, 0.5f);
    EXPECT_EQ(h.state_time, 2);
}

TEST(Dying, WhichWayItFalls) {
    struct Case {
        float yaw;
        int16_t hit_from;
        float pitch;
        float first_tilt;
        float first_pitch;
    };
    // A hit from within 90 degrees of the facing tilts the body one way, and any other hit, or
    // none, the other way: with yaw 0, 89 gives a positive tilt and -91 a negative one. Yaw 3.0 is
    // about 172 degrees, so a hit from 0 counts as from behind. The pitch moves away from level by
    // its own sign, whatever the tilt does.
    const Case cases[] = {
        {0.0f, 0, -0.5f, DEG_TO_RAD, -0.5f - 0.104719736f},  // from the front: backwards
        {0.0f, 180, 0.0f, -DEG_TO_RAD, -0.104719736f},       // from behind: forwards; pitch 0 sinks
        {0.0f, HIT_FROM_NONE, 0.3f, -DEG_TO_RAD, 0.3f + 0.104719736f},  // never hit
        {1.570796f, 90, -1.5f, DEG_TO_RAD, -1.570796f},                 // clamped at the floor
        {3.0f, 0, 0.1f, -DEG_TO_RAD, 0.1f + 0.104719736f},
        {0.0f, 89, 0.1f, DEG_TO_RAD, 0.1f + 0.104719736f},
        {0.0f, -91, 0.1f, -DEG_TO_RAD, 0.1f + 0.104719736f},
    };
    for (const Case& c : cases) {
        Fixture f;
        Human& h = f.add(0, 0, 0, 0, SOLDIER, 1);
        h.state = HUMAN_DYING;
        h.state_time = 1;
        h.yaw = c.yaw;
        h.pitch = c.pitch;
        h.hit_from = c.hit_from;
        dying_step(*f.g, 0);
        EXPECT_FLOAT_EQ(h.tilt, c.first_tilt) << c.yaw << " " << c.hit_from;
        EXPECT_FLOAT_EQ(h.pitch, c.first_pitch) << c.yaw << " " << c.hit_from;
    }
}

TEST(Dying, ARobotSmokesWhenItsFallEnds) {
    Fixture f;
    Human& h = f.add(0, 3, 0.5f, 4, ROBOT, 1);
    h.state = HUMAN_DYING;
    h.state_time = 1;
    h.hit_from = 0;
    // Fourteen steps must pass without smoke; the puffs appear only on the fifteenth, the one that
    // turns the robot dead.
    for (int t = 1; t < 15; ++t) {
        update_humans(*f.g);
        ASSERT_EQ(f.effects(), 0) << t;
    }
    update_humans(*f.g);
    EXPECT_EQ(h.state, HUMAN_DEAD);
    ASSERT_EQ(f.effects(), 3);
    for (int k = 0; k < 3; ++k) {
        const Effect& e = f.g->effects[k];
        EXPECT_EQ(e.texture, EFFECT_TEXTURE_SMOKE);
        // The smoke starts 0.2 above the feet, which are at 0.5.
        EXPECT_FLOAT_EQ(e.pos.y, 0.7f);
        EXPECT_NEAR(e.pos.x, 3.0f, 0.051f);
        EXPECT_EQ(e.opacity, 80);
        EXPECT_EQ(e.lifetime, 80);
        EXPECT_GE(e.size, 1.0f - 1e-6f);
        EXPECT_LE(e.size, 3.0f + 1e-6f);
    }
    // A soldier does not smoke.
    Fixture s;
    Human& m = s.add(0, 0, 0, 0, SOLDIER, 1);
    m.state = HUMAN_DYING;
    // Starting at 15 makes the next update the last step of the fall.
    m.state_time = 15;
    update_humans(*s.g);
    EXPECT_EQ(m.state, HUMAN_DEAD);
    EXPECT_EQ(s.effects(), 0);
}

TEST(Dying, HitPointsLostWhileDyingChangeNothing) {
    Fixture f;
    Human& h = f.add(0, 0, 0, 0, SOLDIER, 1);
    h.state = HUMAN_DYING;
    h.state_time = 3;
    h.hp = -50;
    h.weapon[0] = WEAPON_M4;
    // A death check run again on a dying human would set state_time back to 0 and throw the weapon
    // away, so hit points below zero must have no effect in this state.
    update_humans(*f.g);
    EXPECT_EQ(h.state, HUMAN_DYING);
    EXPECT_EQ(h.weapon[0], WEAPON_M4);
    EXPECT_EQ(f.ground(), 0);
}

}  // namespace
}  // namespace korvane
