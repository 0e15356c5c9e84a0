/*
 * Checks one frame at a time how a human's held weapon fires, recoils, reloads, changes and is
 * thrown away. A test builds a CombatGame and places a human whose weapon lands in slot 1. It then
 * writes input bits by hand, calls the weapon step, and reads the outcome from the human and from
 * the game's bullet, effect, grenade and sound tables. Nothing rebuilds the input between frames,
 * so a bit stays set until the weapon step or the test clears it. Expected random values come from
 * a copy of the game's generator, taken before the frame and drawn in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/human/humans.h"
#include "game/sound/sound.h"
#include "game/world/bullets.h"
#include "game/world/effects.h"
#include "game/world/grenades.h"
#include "game/world/ground_weapons.h"
#include "game/world/sound_events.h"
#include "tests/support/combat_game.h"

namespace korvane {
namespace {

using test::CombatGame;

// The weapon steps of one frame, and the state clock that the human update advances after them.
void frame(Game& g, int index) {
    update_human_weapons(g, index);
    // The clock moves after the weapon step, so a frame that enters a state with the clock at 0
    // leaves it at 1, and frame n of that state sees n - 1. The reload and change tests count
    // their frames on this. The cast wraps 255 to 0.
    g.humans[index].state_time = static_cast<uint8_t>(g.humans[index].state_time + 1);
}

// A life of 0 marks a free entry in the bullet table, so counting the nonzero ones gives the shots
// still flying.
int bullets_in_flight(const Game& g) {
    int n = 0;
    for (const Bullet& b : g.bullets) n += b.life != 0 ? 1 : 0;
    return n;
}

// The gap between shots is the weapon's own firing interval: 4 frames for the MP5, 3 for the
// MAC10, 5 for the UMP. Eighteen frames stop just short of the MAC10's next shot at 18 and the
// others' at 20.
TEST(WeaponHandling, FullAutoCadence) {
    struct Case {
        int weapon;
        std::vector<int> shots;  // frames that fire while the trigger is held from frame 0
    };
    const Case cases[] = {
        {WEAPON_MP5, {0, 4, 8, 12, 16}},
        {WEAPON_MAC10, {0, 3, 6, 9, 12, 15}},
        {WEAPON_UMP, {0, 5, 10, 15}},
    };
    for (const Case& c : cases) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, c.weapon);
        std::vector<int> shots;
        for (int t = 0; t < 18; ++t) {
            const int before = h.rounds[1];
            h.input = IN_FIRE;
            frame(f.g, 0);
            // A drop in the magazine is the sign of a shot, which works even though the bullets
            // are wiped each frame.
            if (h.rounds[1] != before) shots.push_back(t);
            for (Bullet& b : f.g.bullets) b.life = 0;  // keep the table from filling
        }
        EXPECT_EQ(shots, c.shots) << weapon_names[static_cast<size_t>(c.weapon)];
    }
}

// The weapon step clears only the fire bit of a semi-automatic and leaves the movement bit alone.
// The ten further frames show that the cleared bit, and not just the wait between shots, stops a
// second round.
TEST(WeaponHandling, SemiAutoReleasesTheTrigger) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0, WEAPON_M92F);
    h.input = IN_FIRE | IN_MOVE_FORWARD;
    frame(f.g, 0);
    EXPECT_EQ(h.rounds[1], 14);
    EXPECT_EQ(h.input, IN_MOVE_FORWARD);
    for (int t = 0; t < 10; ++t) frame(f.g, 0);
    EXPECT_EQ(h.rounds[1], 14) << "no second shot without a new pull";

    // The contrast case: a full automatic leaves the fire bit set, so it goes on firing for as
    // long as the input is held.
    Human& auto_fire = f.place(1, 0, 0, 0, 0, WEAPON_MP5);
    auto_fire.input = IN_FIRE;
    frame(f.g, 1);
    EXPECT_EQ(auto_fire.input, IN_FIRE);
}

TEST(WeaponHandling, FirstShotSpreadIsBeforeItsOwnRecoil) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5, 0, 0.3f);
    h.pitch = 0.1f;
    h.move_spread = 8;
    h.shot_spread = 2;
    // The copy must be taken before the frame runs, so that it yields the same numbers the shot is
    // about to draw.
    Random replay = f.g.rng;
    h.input = IN_FIRE;
    frame(f.g, 0);
    replay.rand();  // the flash's rotation
    replay.rand();  // the smoke's rotation
    // The spread is move_spread 8 plus shot_spread 2. Had this shot's recoil of 7 been added
    // first, it would be 17 and both angles below would differ.
    const int s = 10;
    // The remainder gives 0 to 20, shifted to -10 to 10. One step is 0.15 degrees, so this shot
    // strays at most 1.5 degrees on each axis. Pitch is drawn before yaw; swapping these two lines
    // would break the match.
    const int d1 = replay.rand() % (2 * s + 1) - s;
    const int d2 = replay.rand() % (2 * s + 1) - s;
    const Bullet& b = f.g.bullets[0];
    EXPECT_FLOAT_EQ(b.yaw, 0.3f + static_cast<float>(d2) * 0.0026179934f);
    EXPECT_FLOAT_EQ(b.pitch, 0.1f + static_cast<float>(d1) * 0.0026179934f);
    EXPECT_FLOAT_EQ(b.pos.y, 1.9f);
    EXPECT_EQ(b.steps, 10);
    EXPECT_EQ(b.life, 40);
    EXPECT_EQ(b.power, 44);
    EXPECT_EQ(b.pierce, 0);
    EXPECT_EQ(b.team, 0);
    // Recoil raised it to 9 for the next shot; the recovery took one back.
    EXPECT_EQ(h.shot_spread, 8);
    EXPECT_FLOAT_EQ(h.weapon_kick, 7 * 0.0087266445f);
}

TEST(WeaponHandling, SpreadMaxBoundsTheBurstAtTheEndOfTheFrame) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
    h.shot_spread = 20;
    h.input = IN_FIRE;
    frame(f.g, 0);
    // Recovery comes before the bound: 20 + 7 - 1 = 26 is cut to 21. Bounding first and recovering
    // afterwards would leave 20.
    EXPECT_EQ(h.shot_spread, 21);  // 20 + 7 - 1, held at spread_max 21
}

// The penalty of 20 applies only when the shooter is the player and the zoom is off. With
// move_spread 8 the shot strays up to 28 steps, against 8 otherwise.
TEST(WeaponHandling, UnzoomedSniperShotIsWild) {
    struct Case {
        const char* what;
        bool player;
        int zoomed;
        int spread_used;
    };
    const Case cases[] = {
        {"player unzoomed: 20 + move_spread", true, 0, 20 + 8},
        {"player zoomed: no penalty", true, 1, 0 + 8},
        {"not the player: no penalty", false, 0, 0 + 8},
    };
    for (const Case& c : cases) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, WEAPON_PSG1);
        h.move_spread = 8;
        // An index of -1 matches no human, so the shooter counts as someone other than the player.
        f.g.player_index = c.player ? 0 : -1;
        f.g.zoomed = c.zoomed;
        const float pitch = h.pitch;
        Random replay = f.g.rng;
        h.input = IN_FIRE;
        frame(f.g, 0);
        // These two draws belong to the flash and the smoke, which come before the bullet's pitch.
        replay.rand();
        replay.rand();
        const int s = c.spread_used;
        const int d1 = replay.rand() % (2 * s + 1) - s;
        EXPECT_FLOAT_EQ(f.g.bullets[0].pitch, pitch + static_cast<float>(d1) * 0.0026179934f) << c.what;
        // The sniper scope never raises shot_spread; the wild shot is brought back to 19.
        EXPECT_EQ(h.shot_spread, c.player && c.zoomed == 0 ? 19 : 0) << c.what;
        // Any shooter's view kicks up 2.4 .. 3.6 degrees.
        EXPECT_GE(h.pitch - pitch, 2.4f * 0.017453289f - 1e-6f) << c.what;
        EXPECT_LE(h.pitch - pitch, 3.6f * 0.017453289f + 1e-6f) << c.what;
        EXPECT_FLOAT_EQ(h.weapon_kick, 0.069813155f) << c.what;
        EXPECT_EQ(h.input & IN_FIRE, 0) << c.what;
    }
}

// For a zoomed player the recoil goes into the view and not into the spread: shot_spread only
// recovers, 5 - 1 = 4. In the other two cases the view stays still and the spread grows, 5 + 8 - 1
// = 12. The weapon model kicks by the same 4 degrees each time.
TEST(WeaponHandling, LowPowerScopeKicksTheViewOnlyWhenThePlayerIsZoomed) {
    struct Case {
        bool player;
        int zoomed;
        bool view_kick;
    };
    for (const Case c : {Case{true, 1, true}, Case{true, 0, false}, Case{false, 1, false}}) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, WEAPON_AUG);
        f.g.player_index = c.player ? 0 : -1;
        f.g.zoomed = c.zoomed;
        h.shot_spread = 5;
        h.input = IN_FIRE;
        frame(f.g, 0);
        if (c.view_kick) {
            EXPECT_GE(h.pitch, 1.2f * 0.017453289f - 1e-6f);
            EXPECT_LE(h.pitch, 2.0f * 0.017453289f + 1e-6f);
            EXPECT_EQ(h.shot_spread, 4);
        } else {
            EXPECT_FLOAT_EQ(h.pitch, 0.0f);
            EXPECT_EQ(h.shot_spread, 5 + 8 - 1);
        }
        EXPECT_FLOAT_EQ(h.weapon_kick, 8 * 0.0087266445f);
    }
}

TEST(WeaponHandling, ShotSoundFlashSmokeAndCasing) {
    struct Case {
        int weapon;
        int sound;
        float flash;
        int volume;  // heard at the muzzle
    };
    const Case cases[] = {
        {WEAPON_MP5, SOUND_BANG1, 44 * 0.003f, 91},
        {WEAPON_AK47, SOUND_BANG2, 64 * 0.003f, 95},
        {WEAPON_MP5SD, SOUND_KA, 0.06f, 94},
    };
    for (const Case& c : cases) {
        CombatGame f;
        Human& h = f.place(0, 2.0f, 0, 5.0f, 0, c.weapon, 0, 0.7f);
        h.pitch = -0.2f;
        const WeaponSpec& w = weapon_specs[static_cast<size_t>(c.weapon)];
        // The muzzle point as the weapon table places it.
        Vec3 v = {w.muzzle_offset[0] * 0.01f, w.muzzle_offset[1] * 0.01f, w.muzzle_offset[2] * 0.01f};
        // The pitch turns the offset before it is raised to 1.6, so the muzzle swings about that
        // height and not about the feet. Tilt and yaw then turn the raised point as a whole.
        // Changing the order would move the expected point.
        rotate_roll_pitch_yaw(v, 0, h.pitch, 0);
        v.y += 1.6f;
        rotate_roll_pitch_yaw(v, 0, h.tilt, h.yaw);
        const Vec3 p = {2.0f + v.x, v.y, 5.0f + v.z};
        // With the camera exactly at the muzzle, distance takes nothing off the volume, and the
        // table can list plain numbers.
        f.g.cam_pos = p;
        h.input = IN_FIRE;
        frame(f.g, 0);

        ASSERT_EQ(f.platform.sounds.size(), 1u);
        EXPECT_EQ(f.platform.sounds[0].id, c.sound);
        EXPECT_EQ(f.platform.sounds[0].volume, c.volume);

        // The effects are read by table position: flash first, smoke second, casing third, the
        // order in which the shot creates them in an empty table.
        const Effect& flash = f.g.effects[0];
        EXPECT_EQ(flash.texture, EFFECT_TEXTURE_MFLASH);
        EXPECT_FLOAT_EQ(flash.size, c.flash);
        EXPECT_EQ(flash.opacity, 200);
        EXPECT_EQ(flash.lifetime, 1);
        EXPECT_FLOAT_EQ(flash.pos.x, p.x);
        EXPECT_FLOAT_EQ(flash.pos.y, p.y);
        EXPECT_FLOAT_EQ(flash.pos.z, p.z);

        const Effect& smoke = f.g.effects[1];
        EXPECT_EQ(smoke.texture, EFFECT_TEXTURE_SMOKE);
        EXPECT_FLOAT_EQ(smoke.size, static_cast<float>(w.damage) * 0.0015f);
        EXPECT_EQ(smoke.darkness, 40);
        EXPECT_EQ(smoke.opacity, 105);
        EXPECT_FLOAT_EQ(smoke.vel.y, 0.01f);
        // Losing 7 a frame from 105 brings the smoke to 0 after 15 frames, exactly its lifetime.
        EXPECT_EQ(smoke.opacity_change, -7);
        EXPECT_EQ(smoke.lifetime, 15);

        const Effect& casing = f.g.effects[2];
        EXPECT_EQ(casing.texture, EFFECT_TEXTURE_CASING);
        EXPECT_FLOAT_EQ(casing.size, static_cast<float>(w.damage) * 0.0006f);
        EXPECT_FLOAT_EQ(casing.accel_y, -0.015f);
        // The spin is random in either direction, so only its limit of 12 degrees a frame is
        // checked.
        EXPECT_LE(std::fabs(casing.spin), 12 * 0.017453289f + 1e-6f);
        EXPECT_EQ(casing.lifetime, 25);
        EXPECT_EQ(f.active_effects(), 3);
        EXPECT_EQ(bullets_in_flight(f.g), 1);

        const SoundEvent& noise = f.g.sound_events[0];
        // A silenced weapon is noticed within 3 units instead of 12.
        EXPECT_FLOAT_EQ(noise.radius, w.silenced ? 3.0f : 12.0f);
        EXPECT_FLOAT_EQ(noise.pos.x, p.x);
        EXPECT_EQ(noise.team_tag, 1);
    }
}

// Each row spoils one condition and keeps the trigger held. The unchanged round count and the
// silent platform show that the shot was refused outright, not merely left without a bullet.
TEST(WeaponHandling, NothingFiresWithoutTheConditions) {
    struct Case {
        const char* what;
        int weapon;
        int rounds;
        int state;
        int fire_wait;
    };
    const Case cases[] = {
        {"empty magazine", WEAPON_MP5, 0, HUMAN_READY, 0},
        {"empty hands", WEAPON_NONE, 5, HUMAN_READY, 0},
        {"still cooling down", WEAPON_MP5, 5, HUMAN_READY, 2},
        {"reloading", WEAPON_MP5, 5, HUMAN_RELOADING, 0},
        {"changing", WEAPON_MP5, 5, HUMAN_CHANGING, 0},
    };
    for (const Case& c : cases) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, c.weapon);
        h.rounds[1] = static_cast<uint8_t>(c.rounds);
        h.state = static_cast<uint8_t>(c.state);
        h.fire_wait = static_cast<int8_t>(c.fire_wait);
        h.input = IN_FIRE;
        update_human_weapons(f.g, 0);
        EXPECT_EQ(bullets_in_flight(f.g), 0) << c.what;
        EXPECT_EQ(h.rounds[1], c.rounds) << c.what;
        EXPECT_EQ(f.platform.sounds.size(), 0u) << c.what;
    }
}

// A reload discards what is in the magazine and fills it from the spare rounds alone, up to its
// capacity. So 10 + 60 becomes 30 + 30 and not 30 + 40, and a full MP5 with 45 spare ends at 30 +
// 15.
TEST(WeaponHandling, ReloadArithmetic) {
    struct Case {
        const char* what;
        int weapon;
        int rounds, spare;
        int rounds_after, spare_after;
    };
    const Case cases[] = {
        {"MP5 10 + 60", WEAPON_MP5, 10, 60, 30, 30},
        {"MP5 10 + 10: the ten left are lost", WEAPON_MP5, 10, 10, 10, 0},
        {"MP5 full magazine still reloads", WEAPON_MP5, 30, 45, 30, 15},
        {"M249 spare 200", WEAPON_M249, 0, 200, 100, 100},
        {"grenade in hand swapped, the held one lost", WEAPON_GRENADE, 1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, c.weapon);
        h.rounds[1] = static_cast<uint8_t>(c.rounds);
        h.spare[1] = static_cast<uint8_t>(c.spare);
        const int reload_time = weapon_specs[static_cast<size_t>(c.weapon)].reload_time;
        h.input = IN_RELOAD;
        frame(f.g, 0);
        h.input = 0;
        int frames = 1;
        // The limit of 300 ends the loop if the reload never finishes, so the test fails instead
        // of hanging.
        while (h.state == HUMAN_RELOADING && frames < 300) {
            EXPECT_FLOAT_EQ(h.weapon_kick, -0.34906578f) << c.what;
            frame(f.g, 0);
            ++frames;
        }
        EXPECT_EQ(h.state, HUMAN_READY) << c.what;
        EXPECT_EQ(frames, reload_time + 1) << c.what << ": the last frame sees state_time reach reload_time";
        EXPECT_EQ(h.rounds[1], c.rounds_after) << c.what;
        EXPECT_EQ(h.spare[1], c.spare_after) << c.what;
    }
}

// Either lack is enough to refuse: a weapon with no spare rounds, or spare rounds with no weapon
// to load them into.
TEST(WeaponHandling, NoReloadWithoutSpareOrWeapon) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
    h.spare[1] = 0;
    h.input = IN_RELOAD;
    frame(f.g, 0);
    EXPECT_EQ(h.state, HUMAN_READY);
    Human& unarmed = f.place(1, 0, 0, 0, 0, WEAPON_NONE);
    unarmed.spare[1] = 5;
    unarmed.input = IN_RELOAD;
    frame(f.g, 1);
    EXPECT_EQ(unarmed.state, HUMAN_READY);
}

// The one in hand and the two spare go at frames 0, 30 and 60, the next being taken up from the
// spare ones. The loop runs past frame 90 to show that no fourth follows, and the slot is then
// empty.
TEST(WeaponHandling, ThreeGrenadesOneEveryThirtyFrames) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 1, WEAPON_GRENADE);
    ASSERT_EQ(h.rounds[1], 1);
    ASSERT_EQ(h.spare[1], 2);
    std::vector<int> throws;
    for (int t = 0; t < 100; ++t) {
        int before = 0;
        for (const Grenade& n : f.g.grenades) before += n.active;
        h.input = IN_FIRE;
        frame(f.g, 0);
        int after = 0;
        for (const Grenade& n : f.g.grenades) after += n.active;
        // Grenades are not advanced here, so none goes off and the active count can only rise by a
        // throw. For the same reason the first one still has its full fuse of 100 at the end.
        if (after != before) {
            throws.push_back(t);
            EXPECT_FLOAT_EQ(h.weapon_kick, 0.34906578f);
            EXPECT_EQ(h.input, IN_FIRE) << "a throw does not release the trigger";
        }
    }
    EXPECT_EQ(throws, (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(h.weapon[1], WEAPON_NONE);
    EXPECT_EQ(h.rounds[1], 0);
    EXPECT_EQ(h.spare[1], 0);
    const Grenade& n = f.g.grenades[0];
    EXPECT_EQ(n.fuse, 100);
    EXPECT_FLOAT_EQ(n.pos.y, 1.9f);
    EXPECT_NEAR(std::sqrt(n.vel.x * n.vel.x + n.vel.y * n.vel.y + n.vel.z * n.vel.z), 0.8f, 1e-5f);
}

// The move from spare to hand needs no input: an empty hand with 2 spare becomes 1 and 1 in a
// single frame.
TEST(WeaponHandling, NextGrenadeTakenIntoTheHand) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 1, WEAPON_GRENADE);
    h.rounds[1] = 0;
    h.spare[1] = 2;
    frame(f.g, 0);
    EXPECT_EQ(h.rounds[1], 1);
    EXPECT_EQ(h.spare[1], 1);
}

// With both bits set in one frame the drop is handled first, so the fire bit finds an empty hand.
// The magazine and spare rounds go with the weapon to the ground.
TEST(WeaponHandling, ThrowingAwayEmptiesTheSlotBeforeFiring) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
    h.input = IN_DROP_WEAPON | IN_FIRE;
    frame(f.g, 0);
    EXPECT_EQ(h.weapon[1], WEAPON_NONE);
    EXPECT_EQ(h.rounds[1], 0);
    EXPECT_EQ(h.spare[1], 0);
    EXPECT_EQ(bullets_in_flight(f.g), 0);
    EXPECT_EQ(f.platform.sounds.size(), 0u);
    const GroundWeapon& thrown = f.g.ground_weapons[0];
    EXPECT_EQ(thrown.weapon, WEAPON_MP5);
    EXPECT_EQ(thrown.rounds, 30);
    EXPECT_EQ(thrown.spare, 60);
    EXPECT_FLOAT_EQ(thrown.pos.y, 1.6f);
    EXPECT_FLOAT_EQ(thrown.pos.z, 0.5f);
    EXPECT_FLOAT_EQ(thrown.draw_yaw, 3.141592f);
}

// Thrown away half a unit ahead at every facing: the floats nearest the sine and cosine.
TEST(WeaponHandling, ThrownAwayAheadAtEveryFacing) {
    // The steps of 0.043 run from -6.45 to 6.45 radians, a little over a full turn each way, so
    // negative yaws and yaws beyond one turn are covered too.
    for (int k = -150; k <= 150; ++k) {
        CombatGame f;
        const float yaw = 0.043f * static_cast<float>(k);
        Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5, 0, yaw);
        h.input = IN_DROP_WEAPON;
        frame(f.g, 0);
        const GroundWeapon& thrown = f.g.ground_weapons[0];
        // The comparison is exact, with no tolerance. It can be, because the human stands at the
        // origin and halving a float of this size loses nothing, so the only rounding is that of
        // the sine itself.
        EXPECT_EQ(thrown.pos.x, 0.5f * static_cast<float>(std::sin(static_cast<long double>(yaw)))) << yaw;
        EXPECT_EQ(thrown.pos.z, 0.5f * static_cast<float>(std::cos(static_cast<long double>(yaw)))) << yaw;
    }
}

TEST(WeaponHandling, ChangingToAnEmptySlotTakesTenFrames) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
    f.g.player_index = 0;
    f.g.zoomed = 1;
    h.input = IN_SWITCH_WEAPON;
    frame(f.g, 0);
    h.input = 0;
    EXPECT_EQ(h.slot, 0);
    EXPECT_EQ(h.state, HUMAN_CHANGING);
    EXPECT_EQ(f.g.zoomed, 0);
    EXPECT_FLOAT_EQ(h.weapon_kick, -20 * 0.017453289f);
    int frames = 1;
    while (h.state == HUMAN_CHANGING && frames < 100) {
        // Read before the frame, since frame() advances the clock after the weapon step has used
        // it.
        const int state_time = h.state_time;
        frame(f.g, 0);
        ++frames;
        // The weapon rises 2 degrees a frame from -20: the first pass sees a clock of 1 and gives
        // -18, the last sees 10 and gives 0. With the frame that began the change, that makes 11.
        EXPECT_FLOAT_EQ(h.weapon_kick, static_cast<float>(2 * state_time - 20) * 0.017453289f);
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(h.state, HUMAN_READY);
    EXPECT_EQ(h.weapon[0], WEAPON_NONE);
    h.input = IN_FIRE;
    frame(f.g, 0);
    EXPECT_EQ(bullets_in_flight(f.g), 0) << "unarmed until it changes back";
}

// The weapon step does not clear this bit, so leaving it set flips the mode again on the next
// frame. One press gives one change only if the input carries the bit for a single frame.
TEST(WeaponHandling, FireModeTogglesEveryFrameTheBitIsSet) {
    CombatGame f;
    Human& h = f.place(0, 0, 0, 0, 0, WEAPON_GLOCK18_SEMI);
    h.input = IN_FIRE_MODE;
    frame(f.g, 0);
    EXPECT_EQ(h.weapon[1], WEAPON_GLOCK18_FULL);
    frame(f.g, 0);
    EXPECT_EQ(h.weapon[1], WEAPON_GLOCK18_SEMI);
    h.state = HUMAN_RELOADING;
    h.spare[1] = 0;
    frame(f.g, 0);
    EXPECT_EQ(h.weapon[1], WEAPON_GLOCK18_FULL) << "in any living state";

    // A weapon without a second mode ignores the bit.
    Human& other = f.place(1, 0, 0, 0, 0, WEAPON_MP5);
    other.input = IN_FIRE_MODE;
    frame(f.g, 1);
    EXPECT_EQ(other.weapon[1], WEAPON_MP5);
}

// Each frame takes one off and then holds the result within the weapon's bounds. For the MP5, 2 to
// 21, 10 gives 9, 2 gives 1 and is raised back to 2, and 40 gives 39 and is cut to 21. Empty hands
// allow only 0, so 15 drops there at once.
TEST(WeaponHandling, AimRecoveryHeldBetweenTheWeaponsBounds) {
    struct Case {
        int weapon;
        int before, after;
    };
    const Case cases[] = {
        {WEAPON_MP5, 10, 9},  {WEAPON_MP5, 2, 2},   {WEAPON_MP5, 0, 2},
        {WEAPON_MP5, 40, 21}, {WEAPON_NONE, 15, 0}, {WEAPON_PSG1, 20, 19},
    };
    for (const Case& c : cases) {
        CombatGame f;
        Human& h = f.place(0, 0, 0, 0, 0, c.weapon);
        h.shot_spread = static_cast<int8_t>(c.before);
        frame(f.g, 0);
        EXPECT_EQ(h.shot_spread, c.after) << c.weapon << " from " << c.before;
    }
}

}  // namespace
}  // namespace korvane
