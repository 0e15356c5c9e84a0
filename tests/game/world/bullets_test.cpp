/*
 * Fires bullets into small hand-built scenes and checks what one or more frames of flight do to
 * the bullet, to humans, small objects and walls, and to the effects and sounds left behind. A
 * typical test fills a CombatGame, adds a bullet, calls update_bullets and then reads the bullet
 * back from slot 0, which holds because the game starts without bullets. Flight goes in sub-steps
 * of 0.25, and hits are looked for at the points between them, so the start positions are chosen
 * to put those points exactly inside or outside a target. Damage has a random part, so hit points
 * are compared with ranges, while the bullet's own power and pierce are exact.
 */
#include "game/world/bullets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/sound/sound.h"
#include "game/world/effects.h"
#include "game/world/small_objects.h"
#include "game/world/sound_events.h"
#include "tests/support/combat_game.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

using test::CombatGame;

TEST(BulletDamage, FormulasAndTheirTruncation) {
    struct Case {
        const char* what;
        int zone;
        int16_t hp;
        int power, r;
        int16_t expected;
    };
    // Damage is r plus 0.7, 1 or 2 times the power for legs, body and head. For the legs the
    // remaining hit points are truncated, not the damage: 5 - 0.7 = 4.3 gives 4, where truncating
    // the damage first would leave 5. The product has to be rounded to float before the
    // subtraction: 0.7f x 70 is slightly below 49, and kept at higher precision 10 minus it would
    // truncate to -38.
    const Case cases[] = {
        {"legs: 100 - (3 + 30.8)", ZONE_LEGS, 100, 44, 3, 66},
        {"legs: 100 - (0 + 28.7)", ZONE_LEGS, 100, 41, 0, 71},
        {"legs: truncated toward zero, not down", ZONE_LEGS, 10, 44, 0, -20},
        {"legs: 70 x 0.7 in float is 49", ZONE_LEGS, 100, 70, 7, 44},
        {"legs: 0.7 x 70 is 49 in float, so 10 - 49 is -39, not -38", ZONE_LEGS, 10, 70, 0, -39},
        {"legs: 5 - 0.7 stays 4", ZONE_LEGS, 5, 1, 0, 4},
        {"legs: -0.7 truncates to 0", ZONE_LEGS, 0, 1, 0, 0},
        {"body: 100 - (44 + 10)", ZONE_BODY, 100, 44, 10, 46},
        {"body: integer, no fraction", ZONE_BODY, 3, 61, 0, -58},
        {"body: 16-bit wrap", ZONE_BODY, -32700, 200, 10, 32626},
        {"head: 100 - (20 + 88)", ZONE_HEAD, 100, 44, 20, -8},
        {"head: 115 - (0 + 140)", ZONE_HEAD, 115, 70, 0, -25},
        {"head: power 255", ZONE_HEAD, 2500, 255, 5, 1985},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hit_points_after_hit(c.zone, c.hp, c.power, c.r), c.expected) << c.what;
    }
}

// A bullet of team 0 that reaches (x, y, 0) after exactly one sub-step along +z.
void shoot_through(Game& g, float x, float y, int power, int pierce, int steps = 1, int team = 0) {
    // After the position come yaw, pitch, sub-steps per frame, frames of life, power, pierce and
    // team. Starting at -0.25 puts the first tested point at z = 0, where the victims stand.
    add_bullet(g, x, y, -0.25f, 0.0f, 0.0f, steps, 40, power, pierce, team);
}

TEST(Bullets, ZoneByHeightAndReach) {
    struct Case {
        const char* what;
        float x, h;
        int spread;  // the victim's shot_spread names the zone; 0 = missed
        // The bounds cover the random part of the damage: 0 to 7 for legs, 0 to 10 for the body, 0
        // to 20 for the head. At power 44 a head hit leaves between 100 - 88 - 20 = -8 and 100 -
        // 88 = 12.
        int hp_low, hp_high;
    };
    // Each zone includes its lower height and excludes its upper one, so 1.05 is body and 2.04 is
    // a miss. The reach shrinks upward, from 0.26 to 0.24 to 0.15.
    const Case cases[] = {
        {"feet level is legs", 0.0f, 0.0f, 8, 62, 69},
        {"just below 1.05 is legs", 0.0f, 1.0499f, 8, 62, 69},
        {"1.05 exactly is body", 0.0f, 1.05f, 10, 46, 56},
        {"just below 1.75 is body", 0.0f, 1.7499f, 10, 46, 56},
        {"1.75 exactly is head", 0.0f, 1.75f, 15, -8, 12},
        {"just below 2.04 is head", 0.0f, 2.0399f, 15, -8, 12},
        {"2.04 is over the head", 0.0f, 2.04f, 0, 100, 100},
        {"below the feet", 0.0f, -0.01f, 0, 100, 100},
        {"legs reach 0.26", 0.25f, 0.5f, 8, 62, 69},
        {"legs reach is strict", 0.26f, 0.5f, 0, 100, 100},
        {"body reach 0.24", 0.23f, 1.3f, 10, 46, 56},
        {"body reach is strict", 0.245f, 1.3f, 0, 100, 100},
        {"head reach 0.15", 0.14f, 1.9f, 15, -8, 12},
        {"head reach is strict", 0.16f, 1.9f, 0, 100, 100},
    };
    for (const Case& c : cases) {
        CombatGame f;
        Human& victim = f.place(0, 0, 0, 0, 1);
        shoot_through(f.g, c.x, c.h, 44, 0);
        update_bullets(f.g);
        EXPECT_EQ(victim.shot_spread, c.spread) << c.what;
        EXPECT_GE(victim.hp, c.hp_low) << c.what;
        EXPECT_LE(victim.hp, c.hp_high) << c.what;
        // A hit with no pierce left ends the bullet; a miss flies on.
        EXPECT_EQ(f.g.bullets[0].life, c.spread != 0 ? 0 : 39) << c.what;
    }
}

TEST(Bullets, HitPushesShakesAndRecordsTheDirection) {
    CombatGame f;
    Human& victim = f.place(0, 0, 0, 0, 1);
    // The victim is already moving faster than the push, so adding to the velocity, or keeping the
    // larger value, would show up below.
    victim.vel_x = 3.0f;
    victim.vel_z = 3.0f;
    shoot_through(f.g, 0, 0.5f, 44, 0);
    update_bullets(f.g);
    EXPECT_FLOAT_EQ(victim.vel_x, 0.0f);  // set, not added
    // The push is 0.7 of the bullet's sub-step vector: 0.25 x 0.7 = 0.175 along z and nothing
    // along x.
    EXPECT_FLOAT_EQ(victim.vel_z, 0.25f * 0.7f);
    EXPECT_EQ(victim.hit_from, 180);  // a shot along +z came from straight behind
}

TEST(Bullets, HitFromIsTheShotsBearingInWholeDegrees) {
    struct Case {
        float yaw;
        int16_t expected;
    };
    // The value is the yaw in degrees minus 180, brought into the range above -180 up to 180 and
    // truncated. A yaw of 0.5 is 28.65 degrees, which gives -151.35 and so -151; a yaw of -90
    // degrees gives -270, which wraps to 90. The yaws beyond a full turn show that whole turns
    // drop out.
    const Case cases[] = {
        // 3.141592 x 57.29579 is 180 in float arithmetic, and -3.141592 gives -180, stored as 180.
        {0.0f, 180},    {1.570796f, -90},  {-1.570796f, 90},
        {3.141592f, 0}, {-6.283184f, 180}, {6.283184f * 3.0f + 1.0f, -122},
        {0.5f, -151}};
    for (const Case& c : cases) {
        CombatGame f;
        Human& victim = f.place(0, 0, 0, 0, 1);
        // Start 0.25 back along the direction of travel so the first sub-step is at the body.
        const Vec3 step = {0.25f * std::sin(c.yaw), 0, 0.25f * std::cos(c.yaw)};
        add_bullet(f.g, -step.x, 1.3f, -step.z, c.yaw, 0, 1, 40, 10, 0, 0);
        update_bullets(f.g);
        // Confirms that the shot landed on the body before the bearing is trusted; after a miss
        // hit_from would say nothing about this yaw.
        EXPECT_EQ(victim.shot_spread, 10) << c.yaw;
        EXPECT_EQ(victim.hit_from, c.expected) << c.yaw;
    }
}

TEST(Bullets, PierceCostsAndPowerKept) {
    struct Case {
        const char* what;
        float h;
        int power, pierce;
        bool passes;
        int power_after, pierce_after;
    };
    // Passing through costs one pierce for legs or body and two for the head. The kept power is
    // truncated: 44 x 0.6 = 26.4 gives 26. A bullet that cannot pay stops with its power and
    // pierce unchanged, so a head hit with pierce 1 still reads 1 afterwards.
    const Case cases[] = {
        {"legs with pierce 0 stops", 0.5f, 44, 0, false, 44, 0},
        {"legs with pierce 1 passes, x0.7", 0.5f, 44, 1, true, 30, 0},
        {"legs: 70 x 0.7 is 49 in float", 0.5f, 70, 1, true, 49, 0},
        {"body with pierce 1 passes, x0.6", 1.3f, 44, 1, true, 26, 0},
        {"body: 70 x 0.6", 1.3f, 70, 3, true, 42, 2},
        {"head with pierce 1 stops", 1.9f, 44, 1, false, 44, 1},
        {"head with pierce 2 passes, x0.5", 1.9f, 44, 2, true, 22, 0},
        {"head: 255 x 0.5", 1.9f, 255, 5, true, 127, 3},
    };
    for (const Case& c : cases) {
        CombatGame f;
        // The victim is in slot 3 so that the last_hit checked below cannot be mistaken for a zero
        // or for the -1 of a new bullet.
        f.place(3, 0, 0, 0, 1);
        shoot_through(f.g, 0, c.h, c.power, c.pierce);
        update_bullets(f.g);
        const Bullet& b = f.g.bullets[0];
        EXPECT_EQ(b.life != 0, c.passes) << c.what;
        EXPECT_EQ(b.power, c.power_after) << c.what;
        EXPECT_EQ(b.pierce, c.pierce_after) << c.what;
        if (c.passes) {
            EXPECT_EQ(b.last_hit, 3) << c.what;
        }
    }
}

TEST(Bullets, PierceOnePassesOneHumanAndStopsAtTheSecond) {
    CombatGame f;
    Human& a = f.place(0, 0, 0, 1.0f, 1);
    Human& b = f.place(1, 0, 0, 2.0f, 1);
    Human& c = f.place(2, 0, 0, 3.0f, 1);
    // Thirteen sub-steps from 0.1 reach z = 3.35, so one frame could cover all three humans. The
    // single pierce is spent on the first at z = 0.85, and the second, reached at 1.85, is hurt
    // but ends the flight before the third.
    add_bullet(f.g, 0, 1.3f, 0.1f, 0, 0, 13, 40, 44, 1, 0);
    update_bullets(f.g);
    EXPECT_LT(a.hp, 100);
    EXPECT_LT(b.hp, 100);
    EXPECT_EQ(c.hp, 100);
    EXPECT_EQ(f.g.bullets[0].life, 0);
}

TEST(Bullets, NeverTheSameHumanTwiceInARowButBackAfterAnother) {
    CombatGame f;
    // Sub-step points at z = 0.75, 1.0, 1.25: A (z = 1.0) is within 0.26 of all three, B (z = 1.25)
    // of the last two. 0.75: A. 1.0: A was last, B. 1.25: A again, and then B again in the same
    // sub-step, since A is now the last one hit.
    Human& a = f.place(0, 0, 0, 1.0f, 1);
    Human& b = f.place(1, 0, 0, 1.25f, 1);
    add_bullet(f.g, 0, 0.5f, 0.5f, 0, 0, 3, 40, 100, 10, 0);
    update_bullets(f.g);
    const Bullet& shot = f.g.bullets[0];
    // Four hits on the legs cost one pierce each, 10 - 4 = 6.
    EXPECT_EQ(shot.pierce, 6);
    EXPECT_EQ(shot.last_hit, 1);
    EXPECT_EQ(shot.power, 23);  // 100 -> 70 -> 49 -> 34 -> 23
    // A took legs hits of power 100 and 49, B of 70 and 34.
    EXPECT_LE(a.hp, 100 - 70 - 34);
    // The 15 allows for the random part of two leg hits, up to 7 each, and for the fraction lost
    // in truncation.
    EXPECT_GE(a.hp, 100 - 70 - 34 - 15);
    EXPECT_LE(b.hp, 100 - 49 - 23);
    EXPECT_GE(b.hp, 100 - 49 - 23 - 15);
}

TEST(Bullets, SkipsOwnTeamTheDyingAndTheDead) {
    // All three stand on the same spot in the bullet's path, and the bullet has no pierce. A hit
    // on any of them would have ended it, so a life of 39 shows that it passed them all.
    CombatGame f;
    Human& friendly = f.place(0, 0, 0, 0, 0);
    Human& dying = f.place(1, 0, 0, 0, 1);
    dying.state = HUMAN_DYING;
    Human& dead = f.place(2, 0, 0, 0, 1);
    dead.state = HUMAN_DEAD;
    shoot_through(f.g, 0, 1.3f, 44, 0);
    update_bullets(f.g);
    EXPECT_EQ(friendly.hp, 100);
    EXPECT_EQ(dying.hp, 100);
    EXPECT_EQ(dead.hp, 100);
    EXPECT_EQ(f.g.bullets[0].life, 39);
}

TEST(Bullets, BloodSprayAndDrops) {
    struct Case {
        const char* what;
        int blood;
        int type;
        float h;
        int blood_effects, smoke_effects;
    };
    // The drops scale with the bullet's power and the zone's factor, truncated: 44 x 0.07 = 3.08
    // gives 3. With blood off, a single puff takes the place of the spray and the drops together.
    const Case cases[] = {
        {"legs: spray + trunc(44 x 0.049) = 2 drops", 1, 0, 0.5f, 3, 0},
        {"body: spray + trunc(44 x 0.07) = 3 drops", 1, 0, 1.3f, 4, 0},
        {"head: spray + trunc(44 x 0.14) = 6 drops", 1, 0, 1.9f, 7, 0},
        {"robot: the spray only", 1, 10, 1.3f, 1, 0},
        {"blood off: one dust puff", 0, 0, 1.9f, 0, 1},
    };
    for (const Case& c : cases) {
        CombatGame f;
        f.g.settings.blood = static_cast<uint8_t>(c.blood);
        f.place(0, 0, 0, 0, 1, 0, c.type);
        shoot_through(f.g, 0, c.h, 44, 0);
        update_bullets(f.g);
        EXPECT_EQ(f.effects_with_texture(EFFECT_TEXTURE_BLOOD), c.blood_effects) << c.what;
        EXPECT_EQ(f.effects_with_texture(EFFECT_TEXTURE_SMOKE), c.smoke_effects) << c.what;
    }
}

TEST(Bullets, SprayIsThrownBackAndLastsTwentyFrames) {
    CombatGame f;
    f.place(0, 0, 0, 0, 1);
    shoot_through(f.g, 0, 1.9f, 44, 0);
    update_bullets(f.g);
    // The effect table starts empty, so the spray, which is added first, is entry 0 and the six
    // drops of a head hit at power 44 follow in entries 1 to 6.
    const Effect& spray = f.g.effects[0];
    EXPECT_EQ(spray.texture, EFFECT_TEXTURE_BLOOD);
    EXPECT_FLOAT_EQ(spray.size, 0.15f);
    EXPECT_EQ(spray.opacity, 240);
    EXPECT_FLOAT_EQ(spray.vel.z, -0.025f);
    EXPECT_FLOAT_EQ(spray.growth, 0.05f);  // head value
    // 240 - 20 x 12 = 0, so the spray has just faded out when its lifetime ends. Changing one of
    // the three values alone would make it vanish abruptly or linger unseen.
    EXPECT_EQ(spray.opacity_change, -12);
    EXPECT_EQ(spray.lifetime, 20);
    for (int i = 1; i <= 6; ++i) {
        const Effect& drop = f.g.effects[i];
        EXPECT_FLOAT_EQ(drop.accel_y, -0.01f);
        EXPECT_GE(drop.lifetime, 17);
        EXPECT_LE(drop.lifetime, 27);
        // Size and lifetime are random within these limits; the small tolerance absorbs float
        // rounding at the ends of the range.
        EXPECT_GE(drop.size, 0.08f - 1e-6f);
        EXPECT_LE(drop.size, 0.24f + 1e-6f);
    }
}

TEST(Bullets, HitSoundUnlessSilent) {
    // Neither team is the victim's, so both bullets hit and only the sound may differ.
    for (int team : {0, BULLET_TEAM_SILENT}) {
        CombatGame f;
        f.g.cam_pos = {0, 1.3f, 0};  // at the hit: the base volume less the float 0.01
        f.place(0, 0, 0, 0, 1);
        shoot_through(f.g, 0, 1.3f, 44, 0, 1, team);
        update_bullets(f.g);
        EXPECT_LT(f.g.humans[0].hp, 100);
        if (team == 0) {
            ASSERT_EQ(f.platform.sounds.size(), 1u);
            EXPECT_EQ(f.platform.sounds[0].id, SOUND_HIT2);
            EXPECT_EQ(f.platform.sounds[0].volume, 69);  // body: 70
        } else {
            EXPECT_EQ(f.platform.sounds.size(), 0u) << "a silent bullet hits without a sound";
            EXPECT_EQ(f.effects_with_texture(EFFECT_TEXTURE_BLOOD), 4) << "but not without blood";
        }
    }
}

TEST(Bullets, NoisesOfFlightAndHits) {
    struct Case {
        float h;
        float radius;
    };
    for (const Case c : {Case{0.5f, 4.0f}, Case{1.3f, 5.0f}, Case{1.9f, 6.0f}}) {
        CombatGame f;
        f.place(0, 0, 0, 0, 1);
        // A copy of the generator predicts the bullet's coin toss for the in-flight noise without
        // disturbing the game. It holds only while that toss is the first random number drawn
        // after this point, so an earlier draw in add_bullet or update_bullets would break the
        // prediction.
        Random replay = f.g.rng;
        const bool in_flight = replay.rand() % 2 == 1;
        shoot_through(f.g, 0, c.h, 44, 0);
        update_bullets(f.g);
        // Indexes the event expected next: the impact noise is entry 1 when the in-flight noise
        // came first, and entry 0 otherwise.
        int n = 0;
        if (in_flight) {
            EXPECT_FLOAT_EQ(f.g.sound_events[n].radius, 2.0f);
            EXPECT_FLOAT_EQ(f.g.sound_events[n].pos.z, -0.25f) << "where the frame started";
            EXPECT_EQ(f.g.sound_events[n].team_tag, 255);
            ++n;
        }
        EXPECT_FLOAT_EQ(f.g.sound_events[n].radius, c.radius);
        EXPECT_FLOAT_EQ(f.g.sound_events[n].pos.y, c.h);
        EXPECT_EQ(f.g.sound_events[n].team_tag, 255);
        // A team_tag of 0 marks an unused event, so the impact is the last noise of the frame.
        EXPECT_EQ(f.g.sound_events[n + 1].team_tag, 0);
    }
}

TEST(Bullets, InFlightNoiseOneFrameInTwo) {
    CombatGame f;
    // At height 5 there is nothing to hit, and 40 frames of life outlast the 30 below, so the coin
    // toss is the only random draw in each frame and the copied generator keeps pace.
    add_bullet(f.g, 0, 5.0f, 0, 0, 0, 1, 40, 44, 0, 0);
    Random replay = f.g.rng;
    int expected = 0;
    int heard = 0;
    for (int frame = 0; frame < 30; ++frame) {
        expected += replay.rand() % 2 == 1 ? 1 : 0;
        update_bullets(f.g);
        for (SoundEvent& e : f.g.sound_events) {
            heard += e.team_tag != 0 ? 1 : 0;
            // Emptying the table by hand after each frame keeps a noise from being counted twice.
            e.team_tag = 0;
        }
    }
    EXPECT_EQ(heard, expected);
    // Agreement with the copy alone would also hold for a generator stuck on one value; these
    // bounds require both outcomes to occur.
    EXPECT_GT(heard, 5);
    EXPECT_LT(heard, 25);
}

TEST(Bullets, LastFrameMovesOneSubStep) {
    CombatGame f;
    // Ten sub-steps per frame but one frame of life: the last frame makes a single sub-step, so
    // the bullet ends at 0.25 and not at 2.5.
    add_bullet(f.g, 0, 5.0f, 0, 0, 0, 10, 1, 44, 0, 0);
    update_bullets(f.g);
    EXPECT_EQ(f.g.bullets[0].life, 0);
    EXPECT_FLOAT_EQ(f.g.bullets[0].pos.z, 0.25f);

    // The first bullet is spent, so this one takes slot 0 again. Its first frame makes all ten
    // sub-steps to 2.5, and its last adds one, to 2.75.
    add_bullet(f.g, 0, 5.0f, 0, 0, 0, 10, 2, 44, 0, 0);
    update_bullets(f.g);
    EXPECT_FLOAT_EQ(f.g.bullets[0].pos.z, 2.5f);
    update_bullets(f.g);
    EXPECT_FLOAT_EQ(f.g.bullets[0].pos.z, 2.75f);
    EXPECT_EQ(f.g.bullets[0].life, 0);
}

TEST(Bullets, StepVectorFollowsYawAndPitch) {
    CombatGame f;
    // A quarter turn of yaw points along +x and the pitch is 30 degrees. Four sub-steps make one
    // unit of travel, so y rises by 0.5, x by about 0.866, and z stays at 3.
    add_bullet(f.g, 1.0f, 2.0f, 3.0f, 1.570796f, 0.5235987f, 4, 40, 44, 0, 0);
    update_bullets(f.g);
    const Bullet& b = f.g.bullets[0];
    EXPECT_NEAR(b.pos.x, 1.0f + 4 * 0.25f * std::cos(0.5235987f), 1e-5f);
    EXPECT_NEAR(b.pos.y, 2.0f + 4 * 0.25f * 0.5f, 1e-5f);
    EXPECT_NEAR(b.pos.z, 3.0f, 1e-5f);
}

// The step vector of every angle: 0.25 times the floats nearest the sines and cosines.
TEST(Bullets, StepVectorTakesTheNearestFloatOfEachSineAndCosine) {
    CombatGame f;
    for (int k = -200; k <= 200; ++k) {
        const float yaw = 0.031f * static_cast<float>(k);
        const float pitch = 0.0077f * static_cast<float>(k);
        // Frees slot 0 for the next angle. The previous bullet still has 39 frames to live, and
        // without this the new one would go to slot 1 while the checks kept reading the old one.
        f.g.bullets[0].life = 0;
        add_bullet(f.g, 0, 0, 0, yaw, pitch, 1, 40, 44, 0, 0);
        update_bullets(f.g);
        const Bullet& b = f.g.bullets[0];
        // The reference values are computed in long double and rounded to float once at the end.
        const float sy = static_cast<float>(std::sin(static_cast<long double>(yaw)));
        const float cy = static_cast<float>(std::cos(static_cast<long double>(yaw)));
        const float sp = static_cast<float>(std::sin(static_cast<long double>(pitch)));
        const float cp = static_cast<float>(std::cos(static_cast<long double>(pitch)));
        // Exact equality is possible because the bullet starts at the origin and makes one
        // sub-step, so its position is the step vector itself with no rounding from additions.
        EXPECT_EQ(b.pos.x, 0.25f * sy * cp) << yaw << " " << pitch;
        EXPECT_EQ(b.pos.y, 0.25f * sp) << yaw << " " << pitch;
        EXPECT_EQ(b.pos.z, 0.25f * cy * cp) << yaw << " " << pitch;
    }
}

TEST(Bullets, TableOfThirtyTakesTheLowestFreeSlot) {
    CombatGame f;
    for (int i = 0; i < MAX_BULLETS; ++i)
        add_bullet(f.g, static_cast<float>(i), 0, 0, 0, 0, 10, 40, 44, 0, 0);
    // With all slots taken the new bullet is dropped. The others carry their slot number as x, so
    // 99 would reveal one that had been overwritten.
    add_bullet(f.g, 99.0f, 0, 0, 0, 0, 10, 40, 44, 0, 0);
    for (const Bullet& b : f.g.bullets) EXPECT_NE(b.pos.x, 99.0f);
    f.g.bullets[12].life = 0;
    add_bullet(f.g, 99.0f, 0, 0, 0, 0, 10, 40, 44, 0, 0);
    EXPECT_EQ(f.g.bullets[12].pos.x, 99.0f);
    // A reused slot must forget the last human hit, or the new bullet would pass through that
    // human untouched.
    EXPECT_EQ(f.g.bullets[12].last_hit, -1);
}

TEST(Bullets, CanIsHitAtMostTwiceAndLargeObjectsAtEverySubStep) {
    struct Case {
        const char* what;
        int type;
        float start_z;  // the sub-step points are start_z + 0.25 k
        int power;
        int hp_after, power_after;
    };
    // Each hit takes a quarter of the power, rounded down, off the object's hit points, and then
    // leaves the bullet 0.7 of its power, truncated. The can starts at 8: power 8 takes 2 and
    // becomes 5, then takes 1 and becomes 3. The chair sees powers 20, 14, 9, 6 and 4, which take
    // 5 + 3 + 2 + 1 + 1 = 12.
    const Case cases[] = {
        // Points -0.125 and 0.125 lie within the can's 0.13: two hits of -2 and -1.
        {"can, two points inside", 0, -1.125f, 8, 5, 3},
        // Only the point 0.0 lies within 0.13.
        {"can, one point inside", 0, -1.0f, 8, 6, 5},
        // The chair (size 56, reach 0.728): points -0.5 .. 0.5, five hits.
        {"chair, five points inside", 7, -1.0f, 20, 38, 2},
    };
    for (const Case& c : cases) {
        CombatGame f;
        const int index = add_small_object(f.g, 0, 1.0f, 0, 0, c.type, 0);
        ASSERT_EQ(index, 0);
        // Nine sub-steps carry the bullet past the object within one frame. Its pierce is 0, and
        // objects cost power but no pierce.
        add_bullet(f.g, 0, 1.0f, c.start_z, 0, 0, 9, 40, c.power, 0, 0);
        update_bullets(f.g);
        EXPECT_EQ(f.g.small_objects[0].hp, c.hp_after) << c.what;
        EXPECT_EQ(f.g.bullets[0].power, c.power_after) << c.what;
        EXPECT_NE(f.g.bullets[0].life, 0) << c.what << ": objects do not stop a bullet";
    }
}

TEST(Bullets, CanDestroyedByPower32) {
    struct Case {
        int power;
        int hp_after;
        int volume;  // the hit sound, heard at the can
    };
    // The can has 8 hit points and loses a quarter of the power, so 32 is the least that destroys
    // it: 31 takes 7 and leaves 1. The destroying hit is also the louder one.
    const Case cases[] = {{32, SMALL_OBJECT_DESTROYED, 94}, {255, SMALL_OBJECT_DESTROYED, 94}, {31, 1, 89}};
    for (const Case& c : cases) {
        CombatGame f;
        f.g.cam_pos = {0, 1.0f, 0};
        add_small_object(f.g, 0, 1.0f, 0, 0, 0, 0);
        // A single sub-step ends at the can's centre, so there is exactly one hit and one sound.
        add_bullet(f.g, 0, 1.0f, -0.25f, 0, 0, 1, 40, c.power, 0, 0);
        update_bullets(f.g);
        EXPECT_EQ(f.g.small_objects[0].hp, c.hp_after) << c.power;
        ASSERT_EQ(f.platform.sounds.size(), 1u);
        EXPECT_EQ(f.platform.sounds[0].id, SOUND_CAN);
        EXPECT_EQ(f.platform.sounds[0].volume, c.volume);
        EXPECT_EQ(f.effects_with_texture(EFFECT_TEXTURE_SMOKE), 2) << "a puff back and one forward";
    }
}

TEST(Bullets, WhizNearTheCamera) {
    struct Case {
        const char* what;
        int player_index;
        int player_team;
        float cam_x;
        int whizzes;
    };
    // The distance limit is strict: with the camera 1.2 to the side, the nearest point is exactly
    // 1.2 away and stays silent.
    const Case cases[] = {
        {"an enemy bullet passing 1.0 from the camera", 5, 1, 1.0f, 5},
        {"the player's own team", 5, 0, 1.0f, 0},
        {"too far", 5, 1, 1.2f, 0},
        {"no player human: no whiz", -1, 1, 1.0f, 0},
    };
    for (const Case& c : cases) {
        CombatGame f;
        // The player stands 50 units off the path, so the bullet cannot hit him; only his team
        // matters here, while the distance is taken from the camera.
        f.place(5, 50.0f, 0, 0, c.player_team);
        f.g.player_index = c.player_index;
        f.g.cam_pos = {c.cam_x, 1.0f, 0.0f};
        // Sub-step points z = -1.0, -0.75, ... 1.25: within 1.2 of a camera 1.0 to the side are
        // the five from -0.5 to 0.5, each whizzing.
        add_bullet(f.g, 0, 1.0f, -1.25f, 0, 0, 10, 40, 44, 0, 0);
        update_bullets(f.g);
        EXPECT_EQ(f.sounds_with_id(SOUND_HYU), c.whizzes) << c.what;
    }
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

using test::CombatGame;

// A wall across the bullets' path along +z, from z0 to z1, 10 wide and 5 high.
void build_wall(Game& g, float z0, float z1) {
    // The order matters: the old map is cleared first, and finish_map comes only once the block is
    // in place.
    test::clear_map(g);
    test::add_box_block(g, {-5.0f, -1.0f, z0}, {5.0f, 5.0f, z1});
    test::finish_map(g);
}

TEST(BulletBlocks, AWallStopsABulletWithoutPierce) {
    CombatGame f;
    build_wall(f.g, 2.0f, 3.0f);
    f.g.cam_pos = {0, 1.0f, 2.0f};
    // The sub-step points are 0.1 + 0.25k, so the first one inside the wall is z = 2.1.
    add_bullet(f.g, 0, 1.0f, 0.1f, 0, 0, 13, 40, 44, 0, 0);
    update_bullets(f.g);
    const Bullet& b = f.g.bullets[0];
    EXPECT_EQ(b.life, 0);
    EXPECT_GT(b.pos.z, 2.0f);
    EXPECT_LT(b.pos.z, 2.0f + 0.25f + 1e-5f) << "stopped at the first sub-step inside";
    ASSERT_EQ(f.active_effects(), 1);
    const Effect& puff = f.g.effects[0];
    EXPECT_EQ(puff.texture, EFFECT_TEXTURE_SMOKE);
    EXPECT_FLOAT_EQ(puff.size, 0.15f);
    EXPECT_EQ(puff.darkness, 20);
    EXPECT_EQ(puff.lifetime, 20);
    EXPECT_FLOAT_EQ(puff.vel.z, -0.12f * 0.25f) << "thrown back toward the shooter";
    ASSERT_EQ(f.platform.sounds.size(), 1u);
    EXPECT_TRUE(f.platform.sounds[0].id == SOUND_HIT1 || f.platform.sounds[0].id == SOUND_HIT3);
    bool impact_noise = false;
    // The whole table is searched because a random in-flight noise may have been entered before
    // the impact.
    for (const SoundEvent& e : f.g.sound_events) impact_noise |= e.team_tag == 255 && e.radius == 3.0f;
    EXPECT_TRUE(impact_noise);
}

TEST(BulletBlocks, PierceIsPaidAtEverySubStepInside) {
    struct Case {
        const char* what;
        float thickness;
        int pierce;
        bool through;
        int power_after, pierce_after;
    };
    // Each point inside a wall costs one pierce and leaves 0.4 of the power, truncated: 70, 28,
    // 11, 4, 1. With pierce 3 the fourth point cannot be paid for, so the bullet stops there and
    // keeps its power of 4.
    const Case cases[] = {
        // Sub-step points z = 2.1, 2.35, ...: a 0.2 wall holds one of them.
        {"thin wall, pierce 1: through at x0.4", 0.2f, 1, true, 28, 0},
        {"thin wall, pierce 0: stopped", 0.2f, 0, false, 70, 0},
        // A 1.0 wall holds four sub-step points: 2.1, 2.35, 2.6, 2.85.
        {"thick wall, pierce 4: through", 1.0f, 4, true, 1, 0},
        {"thick wall, pierce 3: stopped at the fourth point", 1.0f, 3, false, 4, 0},
    };
    for (const Case& c : cases) {
        CombatGame f;
        build_wall(f.g, 2.0f, 2.0f + c.thickness);
        add_bullet(f.g, 0, 1.0f, 0.1f, 0, 0, 13, 40, 70, c.pierce, 0);
        update_bullets(f.g);
        const Bullet& b = f.g.bullets[0];
        EXPECT_EQ(b.life != 0, c.through) << c.what;
        EXPECT_EQ(b.power, c.power_after) << c.what;
        EXPECT_EQ(b.pierce, c.pierce_after) << c.what;
    }
}

TEST(BulletBlocks, ExitPuffFliesOnward) {
    CombatGame f;
    build_wall(f.g, 2.0f, 2.2f);
    add_bullet(f.g, 0, 1.0f, 0.1f, 0, 0, 13, 40, 70, 1, 0);
    update_bullets(f.g);
    ASSERT_EQ(f.active_effects(), 2);
    // The first puff marks the entry and drifts back toward the shooter; the second marks the
    // exit, drifting onward and slightly upward. The thin wall holds a single sub-step point, so
    // there is one of each.
    EXPECT_FLOAT_EQ(f.g.effects[0].vel.z, -0.12f * 0.25f);
    EXPECT_FLOAT_EQ(f.g.effects[1].vel.z, 0.25f * 0.25f);
    EXPECT_FLOAT_EQ(f.g.effects[1].vel.y, 0.01f);
}

TEST(BulletBlocks, SilentBulletMakesNoImpactButStillPaysAndIsHeard) {
    CombatGame f;
    build_wall(f.g, 2.0f, 2.2f);
    f.g.cam_pos = {0, 1.0f, 2.0f};
    add_bullet(f.g, 0, 1.0f, 0.1f, 0, 0, 13, 40, 70, 1, BULLET_TEAM_SILENT);
    update_bullets(f.g);
    EXPECT_EQ(f.platform.sounds.size(), 0u);
    ASSERT_EQ(f.active_effects(), 1) << "the exit puff only";
    // With no entry puff the exit puff moves up to entry 0; its forward speed tells the two apart.
    EXPECT_FLOAT_EQ(f.g.effects[0].vel.z, 0.25f * 0.25f);
    // The wall costs a silent bullet the same as any other: 70 x 0.4 = 28.
    EXPECT_EQ(f.g.bullets[0].power, 28);
    bool impact_noise = false;
    for (const SoundEvent& e : f.g.sound_events) impact_noise |= e.radius == 3.0f;
    // Only the audible sound and the entry puff are left out; the impact is still recorded as a
    // sound event.
    EXPECT_TRUE(impact_noise);
}

TEST(BulletBlocks, OnlyAFrameWhoseSegmentEntersABlockLooksForBlocks) {
    // Starting inside the wall, the frame's segment enters no face: the bullet flies out of it
    // untouched. Starting before it, the same wall stops it.
    struct Case {
        float start_z;
        bool stopped;
    };
    for (const Case c : {Case{0.5f, false}, Case{-0.5f, true}}) {
        CombatGame f;
        build_wall(f.g, 0.0f, 2.0f);
        // Ten sub-steps from 0.5 end at z = 3.0, beyond the far face at 2.0, so the bullet leaves
        // the wall within this frame and still makes no exit puff.
        add_bullet(f.g, 0, 1.0f, c.start_z, 0, 0, 10, 40, 44, 0, 0);
        update_bullets(f.g);
        EXPECT_EQ(f.g.bullets[0].life == 0, c.stopped) << c.start_z;
        EXPECT_EQ(f.active_effects(), c.stopped ? 1 : 0) << c.start_z;
    }
}

TEST(BulletBlocks, HumansBeforeTheWallAreHitFirst) {
    CombatGame f;
    build_wall(f.g, 2.0f, 3.0f);
    Human& h = f.place(0, 0, 0, 1.0f, 1);
    // The human is reached at z = 0.85 and takes the only pierce, so nothing is left to pay for
    // the wall at z = 2.1.
    add_bullet(f.g, 0, 1.3f, 0.1f, 0, 0, 13, 40, 44, 1, 0);
    update_bullets(f.g);
    EXPECT_LT(h.hp, 100);
    EXPECT_EQ(f.g.bullets[0].life, 0) << "through the human, stopped by the wall";
}

}  // namespace
}  // namespace korvane
