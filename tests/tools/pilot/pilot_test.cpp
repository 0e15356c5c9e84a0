// The pilot's boundary: a figure behind a wall or outside the view is not known to it, the view
// is the wide one, a noise gives a bearing only and only within its radius; and played against
// a standing enemy, its first shot comes no sooner than the reaction allows, a turn towards a
// noise no sooner than 250 ms, and no turn is faster than the hands' cap.
#include "tools/pilot/pilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/settings_file.h"
#include "game/mission/mission_setup.h"
#include "game/render/camera.h"
#include "game/render/draw_list.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "game/world/sound_events.h"
#include "tests/support/map_builder.h"
#include "tools/pilot/limits.h"
#include "tools/pilot/perception.h"

namespace korvane {
namespace {

constexpr int PLAYER_TYPE = 0;
constexpr int ENEMY_TYPE = 1;

// A floor 100 x 100 with a wall 2 thick and 4 high across x = -3..3 at z 9..11; the player at
// the origin looking along +z, on team 0, with an MP5.
struct PilotField {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    NullPlatform platform;
    Game& g = *game;
    int player = -1;

    PilotField() {
        g.platform = &platform;
        set_default_settings(g.settings);
        g.rng.seed(7);
        test::clear_map(g);
        test::add_box_block(g, {-50.0f, -1.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
        test::add_box_block(g, {-3.0f, 0.0f, 9.0f}, {3.0f, 4.0f, 11.0f});
        test::finish_map(g);
        g.mission_index = 1;
        g.mission_result = RESULT_RUNNING;
        g.game_state = STATE_MISSION;
        g.first_person = 1;
        g.fire_released = 1;
        g.mouse_scale = static_cast<float>(g.settings.sensitivity) * 0.01f;
        player = add_human(g, 0.0f, 0.0f, 0.0f, 0.0f, PLAYER_TYPE, 0, WEAPON_MP5, WEAPON_NONE, -1);
        g.player_index = player;
        g.humans[player].ai_level = 0;
        g.humans[player].slot = 0;
        camera_step(g);
    }
    // An enemy that stands where it is put and never acts.
    int enemy(float x, float z, float yaw = PI_F) {
        const int i = add_human(g, x, 0.0f, z, yaw, ENEMY_TYPE, 1, WEAPON_NONE, WEAPON_NONE, -1);
        g.humans[i].ai_level = 0;
        return i;
    }
    Percept look() {
        Percept p;
        perceive(g, PerceptQuery{}, p);
        return p;
    }
};

bool sees(const Percept& p, int id) {
    for (int k = 0; k < p.seen_count; ++k)
        if (p.seen[k].id == id) return true;
    return false;
}

TEST(PilotSight, OnlyFiguresInTheWideViewAndInTheOpenAreSeen) {
    // Wide view: 65 degrees high; 16:9 makes it about 97 degrees across, 48.6 to each side.
    struct Case {
        const char* what;
        float x, z;
        bool seen;
    };
    const Case cases[] = {
        {"in front, in the open (beside the wall)", 6.0f, 12.0f, true},
        {"straight behind the wall", 0.0f, 14.0f, false},
        {"behind the player", 0.0f, -8.0f, false},
        {"45 degrees to the right: outside a 4:3 view, inside the wide one", 8.0f, 8.0f, true},
        {"60 degrees to the left: outside the wide view", -10.4f, 6.0f, false},
        {"in the open but further than the fog lets it show", 20.0f, 65.0f, false},
    };
    for (const Case& c : cases) {
        PilotField f;
        const int e = f.enemy(c.x, c.z);
        EXPECT_EQ(sees(f.look(), e), c.seen) << c.what;
    }
}

TEST(PilotSight, SomeOfTheBodyShowingIsEnough) {
    // Behind a wall 1.2 high the legs are hidden and the chest and head show.
    PilotField f;
    test::clear_map(f.g);
    test::add_box_block(f.g, {-50.0f, -1.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
    test::add_box_block(f.g, {-3.0f, 0.0f, 9.0f}, {3.0f, 1.2f, 11.0f});
    test::finish_map(f.g);
    const int e = f.enemy(0.0f, 14.0f);
    EXPECT_TRUE(sees(f.look(), e));
}

TEST(PilotHearing, ANoiseGivesABearingWithinItsRadiusOnly) {
    PilotField f;
    // A shot of team 1 8 units to the right: inside its 12-unit radius.
    add_sound_event(f.g, 8.0f, 1.9f, 0.0f, 12.0f, 2);
    Percept p = f.look();
    ASSERT_EQ(p.heard_count, 1);
    EXPECT_NEAR(p.heard[0].bearing, HALF_PI_F, 1e-3f);
    EXPECT_TRUE(p.heard[0].someone);
    // Nothing of where it came from but the bearing, and the shooter is not seen.
    EXPECT_EQ(p.seen_count, 0);
    // The same shot 13 units away is not heard; nor is the player's own team.
    for (SoundEvent& s : f.g.sound_events) s.team_tag = 0;
    add_sound_event(f.g, 13.0f, 1.9f, 0.0f, 12.0f, 2);
    add_sound_event(f.g, -3.0f, 1.9f, 0.0f, 12.0f, 1);
    EXPECT_EQ(f.look().heard_count, 0);
}

// Runs the pilot on the field for `frames` frames; after each, `each(frame, record)`.
template <class Each>
void play(PilotField& f, Pilot& pilot, int frames, Each each) {
    for (int k = 0; k < frames; ++k) {
        const InputRecord rec = pilot.next(f.g);
        each(k, rec);
        frame_step(f.g, rec, *f.list);
    }
}

float turn_degrees(const PilotField& f, const InputRecord& rec) {
    const float dx = static_cast<float>(rec.cursor_x - 320), dy = static_cast<float>(rec.cursor_y - 240);
    return std::sqrt(dx * dx + dy * dy) * f.g.mouse_scale;
}

TEST(PilotReaction, TheFirstShotComesNoSoonerThanTheReactionAllows) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        PilotField f;
        const int e = f.enemy(4.0f, 7.0f);
        Pilot pilot(seed);
        const uint8_t fire = bound_key_code(f.g.settings, ACTION_FIRE);
        int first_fire = -1;
        long first_seen = -1;
        float worst_turn = 0;
        play(f, pilot, 90, [&](int k, const InputRecord& rec) {
            if (first_seen < 0 && pilot.memory().contacts[e].in_sight) first_seen = k;
            if (first_fire < 0 && (rec.keys[fire] & 0x80) != 0) first_fire = k;
            worst_turn = std::fmax(worst_turn, turn_degrees(f, rec));
        });
        ASSERT_EQ(first_seen, 0) << "seed " << seed << ": the enemy stands in view from the start";
        ASSERT_GE(first_fire, 0) << "seed " << seed << ": the pilot never fired at an enemy in the open";
        EXPECT_GE(first_fire - first_seen, PILOT_LIMITS.first_shot_frames) << "seed " << seed;
        EXPECT_LE(worst_turn, PILOT_LIMITS.max_turn_degrees_per_frame() + 1e-3f) << "seed " << seed;
    }
}

TEST(PilotReaction, AnEnemyBehindTheWallIsNeitherKnownNorShotAt) {
    // A wall 50 wide: however the pilot walks in two seconds, it does not get round it.
    PilotField f;
    test::add_box_block(f.g, {-25.0f, 0.0f, 9.0f}, {25.0f, 4.0f, 11.0f});
    test::finish_map(f.g);
    const int e = f.enemy(0.0f, 14.0f);
    Pilot pilot(4);
    const uint8_t fire = bound_key_code(f.g.settings, ACTION_FIRE);
    bool fired = false;
    bool known = false;
    play(f, pilot, 60, [&](int, const InputRecord& rec) {
        fired = fired || (rec.keys[fire] & 0x80) != 0;
        known = known || pilot.memory().contacts[e].known;
    });
    EXPECT_FALSE(known);
    EXPECT_FALSE(fired);
}

TEST(PilotReaction, ATurnTowardsANoiseWaitsAQuarterOfASecondAndKeepsToTheCap) {
    // The pilot walks straight at a marked spot ahead, looking along its way; a shot behind it,
    // out of view, turns the view round, but only from 250 ms after it, and never faster than
    // the cap.
    PilotField f;
    test::clear_map(f.g);
    test::add_box_block(f.g, {-50.0f, -1.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
    test::finish_map(f.g);
    f.enemy(45.0f, -45.0f);  // someone left to fight, so the mission goes on
    f.g.points[0].pos = {0.0f, 0.0f, 40.0f};
    f.g.points[0].point_type = POINT_STEP_ARRIVAL;
    f.g.points[0].param1 = 1;
    f.g.points[0].param2 = POINT_NONE;
    f.g.points[1].point_type = POINT_HUMAN;
    f.g.points[1].point_id = static_cast<uint8_t>(f.player);
    f.g.point_count = 2;
    f.g.objective_chains[0] = 0;
    Pilot pilot(5);
    int first_turn = -1;
    float worst = 0;
    const float start_yaw = f.g.humans[f.player].yaw;
    for (int k = 0; k < 60; ++k) {
        if (k == 1) add_sound_event(f.g, 0.0f, 1.9f, -6.0f, 12.0f, 2);
        const InputRecord rec = pilot.next(f.g);
        // The walk's own corrections are a step or two; the sweep round is several degrees.
        if (first_turn < 0 && std::abs(rec.cursor_x - 320) * f.g.mouse_scale > 2.0f) first_turn = k;
        worst = std::fmax(worst, turn_degrees(f, rec));
        frame_step(f.g, rec, *f.list);
    }
    // The noise is in the table when the pilot decides frame 1.
    ASSERT_GE(first_turn, 0) << "the pilot never turned to the noise";
    EXPECT_GE(first_turn - 1, PILOT_LIMITS.sound_turn_frames);
    EXPECT_LE(worst, PILOT_LIMITS.max_turn_degrees_per_frame() + 1e-3f);
    const float turned = std::fabs(f.g.humans[f.player].yaw - start_yaw);
    EXPECT_GT(turned, 2.5f) << "the view came round towards the noise behind";
}

}  // namespace
}  // namespace korvane
