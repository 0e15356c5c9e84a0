/*
 * Checks grenades from the throw to the blast, first with no blocks added and then against walls
 * and floors. add_grenade turns an aim and a speed into a velocity in a free slot; update_grenades
 * moves the grenade, applies gravity and drag, and counts the fuse. When the fuse reaches 0 the
 * same update frees the slot and deals the blast to humans and small objects, with effects and
 * sounds. A human is tested at two points, low and high, and each test that reaches him adds its
 * own damage, push and splash. CombatGame gives each test a fresh game and keeps the sounds
 * played, so they can be counted in order.
 */
#include "game/world/grenades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/sound/sound.h"
#include "game/world/effects.h"
#include "game/world/small_objects.h"
#include "game/world/sound_events.h"
#include "tests/support/combat_game.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

using test::CombatGame;

// A grenade lying still at (x, y, z) that explodes in the next update.
void explode_at(Game& g, float x, float y, float z) {
    // Fuse 1 runs out in the next update. Speed 0 keeps the grenade in place until then, because
    // gravity only changes the position one frame later, so the blast is centred exactly on the
    // given point.
    add_grenade(g, x, y, z, 0, 0, 0.0f, 1, 1);
}

TEST(Grenades, AddSetsVelocityFromTheAim) {
    CombatGame f;
    // The aim is a quarter turn of yaw and 30 degrees of pitch. Yaw 0 is +z, so this throw goes
    // along +x with 0.8 * cos 30, about 0.69, and rises with 0.8 * sin 30 = 0.4.
    add_grenade(f.g, 1.0f, 2.0f, 3.0f, 1.570796f, 0.5235987f, 0.8f, 100, 1);
    const Grenade& n = f.g.grenades[0];
    EXPECT_EQ(n.active, 1);
    EXPECT_EQ(n.fuse, 100);
    EXPECT_FLOAT_EQ(n.pos.y, 2.0f);
    EXPECT_NEAR(n.vel.x, 0.8f * std::cos(0.5235987f), 1e-6f);
    EXPECT_NEAR(n.vel.y, 0.4f, 1e-6f);
    EXPECT_NEAR(n.vel.z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(n.draw_yaw, 1.570796f + 3.141592f);
}

// At every aim the velocity takes the floats nearest the sines and cosines.
TEST(Grenades, AddTakesTheNearestFloatOfEachSineAndCosine) {
    CombatGame f;
    for (int k = -200; k <= 200; ++k) {
        const float yaw = 0.029f * static_cast<float>(k);
        const float pitch = 0.0063f * static_cast<float>(k);
        // Frees slot 0 so that the next throw lands there again. Otherwise the three slots would
        // fill up and slot 0 would keep the first aim.
        f.g.grenades[0].active = 0;
        add_grenade(f.g, 0, 0, 0, yaw, pitch, 0.8f, 100, 1);
        const Grenade& n = f.g.grenades[0];
        const float sy = static_cast<float>(std::sin(static_cast<long double>(yaw)));
        const float cy = static_cast<float>(std::cos(static_cast<long double>(yaw)));
        const float sp = static_cast<float>(std::sin(static_cast<long double>(pitch)));
        const float cp = static_cast<float>(std::cos(static_cast<long double>(pitch)));
        // The comparison is exact, so the order of the products matters too: sine and cosine are
        // multiplied first and the speed last. Another grouping may round to a neighbouring float.
        EXPECT_EQ(n.vel.x, 0.8f * (sy * cp)) << yaw << " " << pitch;
        EXPECT_EQ(n.vel.y, 0.8f * sp) << yaw << " " << pitch;
        EXPECT_EQ(n.vel.z, 0.8f * (cy * cp)) << yaw << " " << pitch;
    }
}

TEST(Grenades, TableOfThreeDropsTheFourth) {
    CombatGame f;
    // Each grenade carries its number as x, so a fourth one stored anywhere would show as x = 3.
    for (int i = 0; i < 4; ++i) add_grenade(f.g, static_cast<float>(i), 0, 0, 0, 0, 0.8f, 100, 1);
    EXPECT_FLOAT_EQ(f.g.grenades[2].pos.x, 2.0f);
    for (const Grenade& n : f.g.grenades) EXPECT_NE(n.pos.x, 3.0f);
}

TEST(Grenades, FliesUnderGravityAndDrag) {
    CombatGame f;
    add_grenade(f.g, 0, 10.0f, 0, 0, 0, 0.5f, 100, 1);
    update_grenades(f.g);
    const Grenade& n = f.g.grenades[0];
    EXPECT_FLOAT_EQ(n.pos.z, 0.5f);
    EXPECT_FLOAT_EQ(n.pos.y, 10.0f);  // gravity shows from the next frame
    // The order is move, gravity, drag. Position uses the old velocity, and the drag of 0.98 also
    // shrinks the gravity added in the same frame.
    EXPECT_FLOAT_EQ(n.vel.z, 0.5f * 0.98f);
    EXPECT_FLOAT_EQ(n.vel.y, -0.017f * 0.98f);
    EXPECT_EQ(n.fuse, 99);
}

TEST(Grenades, FuseCountsDownInBytes) {
    struct Case {
        int fuse;
        int updates;
    };
    // The fuse is lowered first and tested afterwards. A fuse of 0 therefore wraps to 255 and
    // needs 256 updates in all, the longest a grenade can last.
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{100, 100}, Case{0, 256}}) {
        CombatGame f;
        add_grenade(f.g, 0, 500.0f, 0, 0, 0, 0.0f, c.fuse, 1);
        int updates = 0;
        while (f.g.grenades[0].active != 0 && updates < 1000) {
            update_grenades(f.g);
            ++updates;
        }
        EXPECT_EQ(updates, c.updates) << c.fuse;
    }
}

TEST(Grenades, BlastDamage) {
    struct Case {
        const char* what;
        float gx, gy;
        int hp_after;
    };
    // The low point is at y 0.2 and the high one at 1.8. Inside a reach of 8 the damage is (8 -
    // distance) times 10 for the low test and 12.5 for the high one, each cut to a whole number.
    // At 7.5 away the low test gives 0.5 * 10 = 5; the high point is 7.669 away and gives 4.14, so
    // 4.
    const Case cases[] = {
        {"at the feet: 80 + 80", 0.0f, 0.2f, 1000 - 160},
        {"at head height: 64 + 100", 0.0f, 1.8f, 1000 - 164},
        {"7.5 away at the feet: 5 + 4", 7.5f, 0.2f, 1000 - 9},
        {"8.0 exactly is out of reach", 8.0f, 0.2f, 1000},
        {"8.0 exactly from the head, far from the feet", 8.0f, 1.8f, 1000},
    };
    for (const Case& c : cases) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0);
        h.hp = 1000;
        explode_at(f.g, c.gx, c.gy, 0);
        update_grenades(f.g);
        EXPECT_EQ(f.g.grenades[0].active, 0) << c.what;
        EXPECT_EQ(h.hp, c.hp_after) << c.what;
        // A human out of reach must keep more than his hp: no hit direction is set and no push is
        // given.
        if (c.hp_after == 1000) {
            EXPECT_EQ(h.hit_from, HIT_FROM_NONE) << c.what;
            EXPECT_EQ(h.vel_x, 0.0f) << c.what;
        }
    }
}

TEST(Grenades, PushesAwayAndPointsTowardTheGrenade) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0);
    h.hp = 1000;
    explode_at(f.g, 7.5f, 0.2f, 0);
    update_grenades(f.g);
    // The high test adds its own push of (8 - distance) * 0.015, so the sum must go beyond the
    // 0.01 of the low test.
    EXPECT_LT(h.vel_x, -0.5f * 0.02f);  // the low test alone pushes 0.01 away
    EXPECT_GT(h.vel_y, 0.0f);           // the grenade lies below the head
    EXPECT_NEAR(h.vel_z, 0.0f, 1e-7f);
    EXPECT_EQ(h.hit_from, 90);

    CombatGame behind;
    Human& b = behind.place(0, 0, 0, 0, 0);
    b.hp = 1000;
    explode_at(behind.g, 0, 0.2f, -3.0f);
    update_grenades(behind.g);
    // Straight behind: atan2 gives the float pi, just above 3.141592, which wraps to -179.99...
    EXPECT_EQ(b.hit_from, -179);
    EXPECT_GT(b.vel_z, 0.0f);
}

TEST(Grenades, AtTheFeetTheHighTestLiftsTheBody) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0);
    h.hp = 1000;
    explode_at(f.g, 0, 0.2f, 0);
    update_grenades(f.g);
    // The low point coincides with the grenade: no direction, no push; the high one is lifted.
    EXPECT_FLOAT_EQ(h.vel_y, (8.0f - 1.6f) * 0.015f);
    EXPECT_FLOAT_EQ(h.vel_x, 0.0f);
    EXPECT_EQ(h.hit_from, 0);
}

TEST(Grenades, HitsTheLivingTheDyingAndTheThrowersTeamButNotCorpses) {
    CombatGame f;
    for (int i = 0; i < 4; ++i) f.place(i, 0.5f * static_cast<float>(i), 0, 0, i % 2);
    f.g.humans[2].state = HUMAN_DYING;
    f.g.humans[3].state = HUMAN_DEAD;
    // All four stand well within 8 of the grenade, the farthest about 3.4 away, so only his state
    // can spare human 3.
    explode_at(f.g, 0, 0.2f, 3.0f);
    update_grenades(f.g);
    EXPECT_LT(f.g.humans[0].hp, 100);
    EXPECT_LT(f.g.humans[1].hp, 100);
    EXPECT_LT(f.g.humans[2].hp, 100);
    EXPECT_EQ(f.g.humans[3].hp, 100);
    EXPECT_EQ(f.g.humans[3].hit_from, HIT_FROM_NONE);
}

TEST(Grenades, ExplosionEffectsAndSounds) {
    CombatGame f;
    f.g.cam_pos = {1.0f, 2.0f, 3.0f};
    explode_at(f.g, 1.0f, 2.0f, 3.0f);
    update_grenades(f.g);
    // The explosion takes the first five slots in a fixed order: the flash, the dark smoke, then
    // three clouds. Clouds vary in size and place, so those are checked as ranges, with a little
    // room for rounding.
    ASSERT_EQ(f.active_effects(), 5);
    const Effect& flash = f.g.effects[0];
    EXPECT_EQ(flash.texture, EFFECT_TEXTURE_MFLASH);
    EXPECT_FLOAT_EQ(flash.size, 2.0f);
    EXPECT_EQ(flash.lifetime, 2);
    const Effect& dark = f.g.effects[1];
    EXPECT_EQ(dark.texture, EFFECT_TEXTURE_SMOKE);
    EXPECT_EQ(dark.darkness, 220);
    EXPECT_EQ(dark.lifetime, 40);
    for (int i = 2; i < 5; ++i) {
        const Effect& cloud = f.g.effects[i];
        EXPECT_EQ(cloud.lifetime, 100);
        EXPECT_GE(cloud.size, 2.0f - 1e-5f);
        EXPECT_LE(cloud.size, 4.0f + 1e-5f);
        EXPECT_NEAR(cloud.pos.x, 1.0f, 0.05f + 1e-6f);
        EXPECT_EQ(cloud.opacity_change, -1);
    }
    EXPECT_FLOAT_EQ(f.g.sound_events[0].radius, 8.0f);
    EXPECT_FLOAT_EQ(f.g.sound_events[0].pos.y, 2.0f);
    EXPECT_EQ(f.g.sound_events[0].team_tag, 255);
    ASSERT_EQ(f.platform.sounds.size(), 2u);
    EXPECT_EQ(f.platform.sounds[0].id, SOUND_BANG);
    EXPECT_EQ(f.platform.sounds[0].volume, 94);
    EXPECT_EQ(f.platform.sounds[1].id, SOUND_BANG4);
    EXPECT_EQ(f.platform.sounds[1].volume, 99);
}

TEST(Grenades, BloodOrSmokeOnEachTest) {
    for (int blood : {1, 0}) {
        CombatGame f;
        f.g.settings.blood = static_cast<uint8_t>(blood);
        f.place(0, 0, 0, 0, 0);
        explode_at(f.g, 2.0f, 1.0f, 0);
        update_grenades(f.g);
        int splashes = 0;
        for (const Effect& e : f.g.effects) {
            // The explosion's own effects live 2, 40 and 100 frames, so an endless lifetime picks
            // out just the splashes, one for each of the two tests.
            if (e.lifetime != EFFECT_LIFETIME_ENDLESS) continue;
            ++splashes;
            if (blood) {
                EXPECT_EQ(e.texture, EFFECT_TEXTURE_BLOOD);
                EXPECT_FLOAT_EQ(e.size, 0.2f);
                EXPECT_EQ(e.opacity_change, -20);
            } else {
                EXPECT_EQ(e.texture, EFFECT_TEXTURE_SMOKE);
                EXPECT_FLOAT_EQ(e.size, 0.3f);
                EXPECT_FLOAT_EQ(e.pos.y, 1.8f) << "the puff is at head height for both tests";
            }
        }
        EXPECT_EQ(splashes, 2) << blood;
        if (blood) {
            // The splashes follow the five explosion effects, the low test first. Blood appears at
            // the height of the point that was hit.
            EXPECT_FLOAT_EQ(f.g.effects[5].pos.y, 0.2f);
            EXPECT_FLOAT_EQ(f.g.effects[6].pos.y, 1.8f);
        }
    }
}

TEST(Grenades, SmallObjectsInReach) {
    CombatGame f;
    f.g.cam_pos = {0, 1.0f, 3.0f};
    // Small objects get a single test at 12.5 per unit: 3 away gives 62.5, cut to 62, and 7.5 away
    // gives 6.25, cut to 6. The reach excludes 8.0 itself, as it does for humans.
    add_small_object(f.g, 0, 1.0f, 3.0f, 0, 0, 0);  // can, 3 away: 8 - 62 -> destroyed
    add_small_object(f.g, 0, 1.0f, 7.5f, 0, 7, 0);  // chair, 7.5 away: 50 - 6
    add_small_object(f.g, 0, 1.0f, 8.0f, 0, 7, 0);  // chair, 8.0 away: untouched
    explode_at(f.g, 0, 1.0f, 0);
    update_grenades(f.g);
    EXPECT_EQ(f.g.small_objects[0].hp, SMALL_OBJECT_DESTROYED);
    EXPECT_EQ(f.g.small_objects[1].hp, 44);
    EXPECT_EQ(f.g.small_objects[2].hp, 50);
    // Two of the four sounds are the objects being hit, which come first; the other two are the
    // explosion.
    ASSERT_EQ(f.platform.sounds.size(), 4u);
    EXPECT_EQ(f.platform.sounds[0].id, SOUND_CAN);
    EXPECT_EQ(f.platform.sounds[0].volume, 91);  // 92 heard at the can
    EXPECT_EQ(f.platform.sounds[1].id, SOUND_DAN);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

using test::CombatGame;

TEST(GrenadeBlocks, ThrownAtAWallComesBackAtHalfSpeed) {
    CombatGame f;
    test::clear_map(f.g);
    test::add_box_block(f.g, {-5.0f, -1.0f, 0.5f}, {5.0f, 5.0f, 1.5f});
    test::finish_map(f.g);
    f.g.cam_pos = {0, 2.0f, 0};
    add_grenade(f.g, 0, 2.0f, 0, 0, 0, 0.8f, 100, 1);
    // The step of 0.8 would pass the wall's face at z = 0.5. The grenade does not move this frame;
    // its speed is turned round and halved to -0.4, and gravity and drag still follow.
    update_grenades(f.g);
    const Grenade& n = f.g.grenades[0];
    EXPECT_NEAR(n.pos.z, 0.0f, 1e-6f) << "kept where it was this frame";
    EXPECT_NEAR(n.vel.z, -0.4f * 0.98f, 1e-5f);
    EXPECT_NEAR(n.vel.x, 0.0f, 1e-5f);
    EXPECT_NEAR(n.vel.y, -0.017f * 0.98f, 1e-5f);
    ASSERT_EQ(f.platform.sounds.size(), 1u);
    EXPECT_EQ(f.platform.sounds[0].id, SOUND_CCO);
}

TEST(GrenadeBlocks, DroppedOnAFloorBouncesLowerUntilTheClinkStops) {
    CombatGame f;
    test::clear_map(f.g);
    test::add_box_block(f.g, {-50.0f, -2.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
    test::finish_map(f.g);
    f.g.cam_pos = {0, 1.0f, 0};
    // Fuse 0 lasts 256 updates, one more than the loop runs, so no explosion can add its sounds or
    // free the slot.
    add_grenade(f.g, 0, 30.0f, 0, 0, 0, 0.0f, 0, 1);
    std::vector<float> impact_speeds;
    std::vector<float> peaks;
    float peak = -1.0f;
    bool rising = false;
    for (int frame = 0; frame < 255; ++frame) {
        // A copy is needed because the update changes the slot in place. A bounce is seen as the
        // vertical speed turning from falling to rising between the copy and the slot.
        const Grenade before = f.g.grenades[0];
        const size_t sounds = f.platform.sounds.size();
        update_grenades(f.g);
        const Grenade& n = f.g.grenades[0];
        ASSERT_GE(n.pos.y, 0.0f) << frame;
        if (before.vel.y < 0 && n.vel.y > 0) {
            const float speed = std::fabs(before.vel.y);
            impact_speeds.push_back(speed);
            EXPECT_EQ(f.platform.sounds.size() - sounds, speed > 0.4f ? 1u : 0u) << "bounce at " << speed;
            // A peak is stored only when the next bounce ends it, so a rise still under way at the
            // end is left out. The start value of -1 means there has been no bounce yet.
            if (peak >= 0) peaks.push_back(peak);
            peak = n.pos.y;
            rising = true;
        }
        if (rising) peak = std::max(peak, n.pos.y);
    }
    ASSERT_GE(impact_speeds.size(), 3u);
    EXPECT_GT(impact_speeds[0], 0.4f) << "the first impact clinks";
    EXPECT_LE(impact_speeds.back(), 0.4f) << "the last ones are silent";
    for (size_t i = 1; i < peaks.size(); ++i) EXPECT_LT(peaks[i], peaks[i - 1]);
}

// Human at the origin, grenade at `at`, hp 1000; returns the damage taken.
int blast_damage_with_wall(const Vec3& wall_min, const Vec3& wall_max, const Vec3& at) {
    // Every case has a wall; the open one puts it at z = 20, beyond the grenade, so the map is
    // built the same way each time.
    CombatGame f;
    test::clear_map(f.g);
    test::add_box_block(f.g, wall_min, wall_max);
    test::finish_map(f.g);
    Human& h = f.place(0, 0, 0, 0, 1);
    h.hp = 1000;
    add_grenade(f.g, at.x, at.y, at.z, 0, 0, 0.0f, 1, 1);
    update_grenades(f.g);
    return 1000 - h.hp;
}

TEST(GrenadeBlocks, WallsHideTheTestsTheyStandIn) {
    // A low wall between grenade and feet: only the high test, trunc((8 - 3.2696) x -12.5).
    EXPECT_EQ(blast_damage_with_wall({-5, -1, 1.0f}, {5, 1.0f, 1.5f}, {0, 0.5f, 3.0f}), 59);
    // The same grenade without the wall: both tests.
    EXPECT_EQ(blast_damage_with_wall({-5, -1, 20.0f}, {5, 1.0f, 21.0f}, {0, 0.5f, 3.0f}), 59 + 49);
    // A full wall: a grenade 1 unit away on the other side does nothing.
    EXPECT_EQ(blast_damage_with_wall({-5, -1, 0.5f}, {5, 5.0f, 1.0f}, {0, 1.0f, 1.5f}), 0);
}

TEST(GrenadeBlocks, WallsShieldSmallObjects) {
    CombatGame f;
    test::clear_map(f.g);
    test::add_box_block(f.g, {-5, -1, 1.0f}, {5, 5.0f, 1.5f});
    test::finish_map(f.g);
    // Both cans are 3 away, where the blast deals 62 to their 8 hp, so only the wall can make the
    // difference.
    add_small_object(f.g, 0, 1.0f, 3.0f, 0, 0, 0);   // behind the wall
    add_small_object(f.g, 0, 1.0f, -3.0f, 0, 0, 0);  // in the open
    add_grenade(f.g, 0, 1.0f, 0, 0, 0, 0.0f, 1, 1);
    update_grenades(f.g);
    EXPECT_EQ(f.g.small_objects[0].hp, 8);
    EXPECT_EQ(f.g.small_objects[1].hp, SMALL_OBJECT_DESTROYED);
}

}  // namespace
}  // namespace korvane
