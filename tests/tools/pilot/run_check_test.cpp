// korvane-solve --check's judge: a run the pilot made passes it; a run that turns faster than
// the cap, fires at a foe behind a wall, fires before the reaction time, taps a movement key or
// reverses one in a frame fails it, at the frame where it does.
#include "tools/pilot/run_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/settings_file.h"
#include "game/mission/mission_setup.h"
#include "game/render/camera.h"
#include "game/render/draw_list.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "tests/support/map_builder.h"
#include "tools/pilot/limits.h"
#include "tools/pilot/pilot.h"

namespace korvane {
namespace {

// The player at the origin looking along +z, one foe in the open ahead at (3, 8) and one behind
// a wall at (0, 16); neither acts.
struct CheckField {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    NullPlatform platform;
    Game& g = *game;

    CheckField() {
        g.platform = &platform;
        set_default_settings(g.settings);
        g.rng.seed(3);
        test::clear_map(g);
        test::add_box_block(g, {-50.0f, -1.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
        test::add_box_block(g, {-20.0f, 0.0f, 12.0f}, {20.0f, 4.0f, 13.0f});
        test::finish_map(g);
        g.mission_index = 1;
        g.mission_result = RESULT_RUNNING;
        g.game_state = STATE_MISSION;
        g.first_person = 1;
        g.fire_released = 1;
        g.mouse_scale = static_cast<float>(g.settings.sensitivity) * 0.01f;
        g.player_index = add_human(g, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, WEAPON_MP5, WEAPON_NONE, -1);
        g.humans[g.player_index].ai_level = 0;
        g.humans[g.player_index].slot = 0;
        for (const Vec3& at : {Vec3{3.0f, 0.0f, 8.0f}, Vec3{0.0f, 0.0f, 16.0f}}) {
            const int e = add_human(g, at.x, at.y, at.z, PI_F, 1, 1, WEAPON_NONE, WEAPON_NONE, -1);
            g.humans[e].ai_level = 0;
        }
        camera_step(g);
    }
    uint8_t key(int action) const { return bound_key_code(g.settings, action); }
};

// Plays `frames` frames of input from `make` and gives the judge's report.
RunCheckReport judge(int frames, const std::function<InputRecord(CheckField&, int)>& make) {
    CheckField f;
    RunCheck check;
    for (int k = 0; k < frames; ++k) {
        const InputRecord rec = make(f, k);
        check.frame(f.g, rec);
        frame_step(f.g, rec, *f.list);
    }
    return check.report();
}

TEST(RunCheck, ThePilotsOwnRunPasses) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        auto pilot = std::make_shared<Pilot>(seed);
        const RunCheckReport r = judge(150, [pilot](CheckField& f, int) { return pilot->next(f.g); });
        EXPECT_TRUE(r.passed()) << "seed " << seed << ": " << r.describe();
        EXPECT_GT(r.fire_frames, 0) << "seed " << seed << ": the pilot never fired at the foe in the open";
    }
}

TEST(RunCheck, ARunBeyondTheLimitsFailsWhereItDoes) {
    struct Case {
        const char* what;
        std::function<InputRecord(CheckField&, int)> make;
        long fault_frame;
    };
    // The foe in the open is 20.6 degrees to the right: 82 cursor steps at the default 0.25.
    const Case cases[] = {
        {"a turn of 20 degrees in a frame",
         [](CheckField&, int k) {
             InputRecord r;
             if (k == 5) r.cursor_x = 320 + 80;
             return r;
         },
         5},
        {"fire straight ahead at the foe behind the wall",
         [](CheckField& f, int k) {
             InputRecord r;
             if (k < 10) r.cursor_y = 240 - 12;  // up from the start's 30 degrees down
             if (k >= 20) r.keys[f.key(ACTION_FIRE)] = 0x80;
             return r;
         },
         20},
        {"forward tapped for one frame",
         [](CheckField& f, int k) {
             InputRecord r;
             if (k == 10) r.keys[f.key(ACTION_MOVE_FORWARD)] = 0x80;
             return r;
         },
         11},
        {"forward let go as back goes down",
         [](CheckField& f, int k) {
             InputRecord r;
             r.keys[f.key(k < 10 ? ACTION_MOVE_FORWARD : ACTION_MOVE_BACK)] = 0x80;
             return r;
         },
         10},
    };
    for (const Case& c : cases) {
        const RunCheckReport r = judge(40, c.make);
        EXPECT_FALSE(r.passed()) << c.what << ": " << r.describe();
        EXPECT_EQ(r.first_fault, c.fault_frame) << c.what << ": " << r.describe();
    }
}

// Looks away from the foe in the open (which stands in view at the start), then sweeps back onto
// it, within the cap, and fires a short burst `fire_from` frames after the cross is on it.
std::function<InputRecord(CheckField&, int)> sweep_and_fire(int fire_from, int& on_target) {
    return [fire_from, &on_target](CheckField& f, int k) {
        InputRecord r;
        const Human& h = f.g.humans[f.g.player_index];
        if (k < 8) {
            r.cursor_x = 320 - 44;  // 11 degrees a frame to the left, 4 up
            r.cursor_y = 240 - 16;
            return r;
        }
        const Vec3 chest = {3.0f, 1.4f, 8.0f};
        const float want_yaw = angle_of(chest.x - h.pos.x, chest.z - h.pos.z);
        const float want_pitch = angle_of(chest.y - 1.9f, std::sqrt(3.0f * 3.0f + 8.0f * 8.0f));
        float dx = (want_yaw - h.yaw) * RAD_TO_DEG, dy = (want_pitch - h.pitch) * RAD_TO_DEG;
        const float size = std::sqrt(dx * dx + dy * dy);
        if (size > 11.0f) {
            dx *= 11.0f / size;
            dy *= 11.0f / size;
        }
        r.cursor_x = static_cast<int16_t>(320 + static_cast<int>(dx / f.g.mouse_scale));
        r.cursor_y = static_cast<int16_t>(240 - static_cast<int>(dy / f.g.mouse_scale));
        if (on_target < 0 && size < 1.0f) on_target = k;
        // A short burst: a longer one outlives the foe.
        if (on_target >= 0 && k >= on_target + fire_from && k < on_target + fire_from + 5)
            r.keys[f.key(ACTION_FIRE)] = 0x80;
        return r;
    };
}

TEST(RunCheck, FireAtAFoeJustComeIntoSightFailsAndWaitingPasses) {
    // Fired on as soon as the sweep reaches it: the foe came into view only a few frames before.
    int on_target = -1;
    const RunCheckReport soon = judge(60, sweep_and_fire(0, on_target));
    ASSERT_GE(on_target, 0) << "the sweep never reached the foe";
    EXPECT_FALSE(soon.passed()) << soon.describe();
    EXPECT_EQ(soon.first_fault, on_target) << soon.describe();
    EXPECT_GT(soon.fire_too_soon, 0) << soon.describe();
    EXPECT_LT(soon.least_reaction, PILOT_LIMITS.first_shot_frames) << soon.describe();
    // The same, fire held back the reaction time after the cross is on it.
    on_target = -1;
    const RunCheckReport waited = judge(60, sweep_and_fire(PILOT_LIMITS.first_shot_frames, on_target));
    EXPECT_TRUE(waited.passed()) << waited.describe();
    EXPECT_GT(waited.fire_frames, 0) << waited.describe();
}

}  // namespace
}  // namespace korvane
