// Humans on small block maps: speeds, turning, jumping, falling, the step-up and the probes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/map/collision.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "tests/support/human_placing.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

constexpr int SOLDIER = 2;
constexpr int MISSION_FIVE_PROBES = 1;    // probe_flag "0"
constexpr int MISSION_SEVEN_PROBES = 31;  // probe_flag "1"

struct World {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    NullPlatform platform;

    // A floor whose top is at height 0, wide enough for every test.
    explicit World(bool floor = true) {
        g->platform = &platform;
        g->game_state = STATE_MISSION;
        g->mission_index = MISSION_FIVE_PROBES;
        g->rng.seed(77);
        test::clear_map(*g);
        if (floor) test::add_box_block(*g, Vec3{-50, -1, -50}, Vec3{50, 0, 50});
    }
    void block(const Vec3& min, const Vec3& max) { test::add_box_block(*g, min, max); }
    void finish() { test::finish_map(*g); }
    Human& add(int i, float x, float y, float z, float yaw = 0.0f, int type = SOLDIER, int team = 1) {
        Human& h = test::place_ready_human(*g, i, Vec3{x, y, z}, type, team);
        h.yaw = yaw;
        h.body_yaw = yaw;
        return h;
    }
    // One frame of the humans; the AI that would empty the noises between frames is not here.
    void frame() {
        for (SoundEvent& e : g->sound_events) e.team_tag = 0;
        update_humans(*g);
    }
    int events() const {
        int n = 0;
        for (const SoundEvent& e : g->sound_events) n += e.team_tag != 0;
        return n;
    }
};

float horizontal(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

TEST(Movement, EveryModeSettlesAtTwiceItsVelocity) {
    struct Case {
        const char* what;
        uint16_t input;
        float settle;  // distance per frame once settled
        float angle;   // direction of travel relative to yaw
        uint8_t mode;
        int8_t spread;
        float noise;  // 0: no sound event
    };
    const float q = 0.785398f, r = 1.570796f;
    const Case cases[] = {
        {"forward", IN_MOVE_FORWARD, 0.14f, 0.0f, 1, 8, 4.0f},
        {"forward left", IN_MOVE_FORWARD | IN_MOVE_LEFT, 0.12f, -q, 1, 8, 4.0f},
        {"forward right", IN_MOVE_FORWARD | IN_MOVE_RIGHT, 0.12f, q, 1, 8, 4.0f},
        {"forward, both sides: left wins", IN_MOVE_FORWARD | IN_MOVE_LEFT | IN_MOVE_RIGHT, 0.12f, -q, 1, 8,
         4.0f},
        {"back", IN_MOVE_BACK, 0.08f, 3.141592f, 1, 6, 3.0f},
        {"back left", IN_MOVE_BACK | IN_MOVE_LEFT, 0.08f, q + 3.141592f, 1, 6, 3.0f},
        {"back right", IN_MOVE_BACK | IN_MOVE_RIGHT, 0.08f, -q + 3.141592f, 1, 6, 3.0f},
        {"left", IN_MOVE_LEFT, 0.10f, -r, 1, 7, 3.5f},
        {"right", IN_MOVE_RIGHT, 0.10f, r, 1, 7, 3.5f},
        {"both sides: left wins", IN_MOVE_LEFT | IN_MOVE_RIGHT, 0.10f, -r, 1, 7, 3.5f},
        {"walk", IN_WALK, 0.07f, 0.0f, 2, 4, 0.0f},
        {"walk overrides back", IN_WALK | IN_MOVE_BACK | IN_MOVE_LEFT, 0.07f, 0.0f, 2, 4, 0.0f},
        {"standing", 0, 0.0f, 0.0f, 0, 0, 0.0f},
    };
    const float yaw = 0.6f;
    for (const Case& c : cases) {
        World w;
        w.finish();
        Human& h = w.add(0, 0.5f, 0, 0.5f, yaw);
        h.team = 6;
        h.input = c.input;
        Vec3 before = h.pos;
        for (int frame = 0; frame < 40; ++frame) {
            before = h.pos;
            w.frame();
            ASSERT_EQ(h.state, HUMAN_READY) << c.what;
            EXPECT_EQ(w.events(), c.noise != 0.0f ? 1 : 0) << c.what;
        }
        const float step = horizontal(h.pos, before);
        EXPECT_NEAR(step, c.settle, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(h.pos.y, 0.0f) << c.what;
        EXPECT_EQ(h.move_mode, c.mode) << c.what;
        EXPECT_EQ(h.move_spread, c.spread) << c.what;
        if (c.settle > 0.0f) {
            const float dx = (h.pos.x - before.x) / step, dz = (h.pos.z - before.z) / step;
            EXPECT_NEAR(dx, std::sin(yaw + c.angle), 1e-3f) << c.what;
            EXPECT_NEAR(dz, std::cos(yaw + c.angle), 1e-3f) << c.what;
        }
        if (c.noise != 0.0f) {
            EXPECT_FLOAT_EQ(w.g->sound_events[0].radius, c.noise) << c.what;
            EXPECT_EQ(w.g->sound_events[0].team_tag, 7) << c.what;
            EXPECT_FLOAT_EQ(w.g->sound_events[0].pos.y, 0.0f) << c.what;
        }
    }
}

// The step of a running human along its facing, from rest: the speed times the float nearest the
// sine and cosine of the angle, at every angle.
TEST(Movement, RunningFollowsTheNearestFloatOfTheSine) {
    struct Row {
        uint16_t input;
        float speed;
        float turn;  // the row's angle relative to yaw
    };
    const Row rows[] = {{IN_MOVE_FORWARD, 0.07f, 0.0f},
                        {IN_MOVE_FORWARD | IN_MOVE_LEFT, 0.06f, -0.785398f},
                        {IN_MOVE_RIGHT, 0.05f, 1.570796f}};
    World w(false);
    w.finish();
    for (int k = -300; k <= 300; ++k) {
        const float yaw = 0.021f * static_cast<float>(k);
        for (const Row& r : rows) {
            Human& h = w.add(0, 0, 0, 0, yaw);
            h.input = r.input;
            w.frame();
            const long double angle = static_cast<long double>(yaw + r.turn);
            EXPECT_EQ(h.pos.x, r.speed * static_cast<float>(std::sin(angle))) << yaw << " " << r.input;
            EXPECT_EQ(h.pos.z, r.speed * static_cast<float>(std::cos(angle))) << yaw << " " << r.input;
        }
    }
}

TEST(Movement, RunningFromRestAddsThenHalves) {
    World w;
    w.finish();
    Human& h = w.add(0, 1.0f, 0, 1.0f, 0.0f);
    h.input = IN_MOVE_FORWARD;
    const float expected[] = {0.07f, 0.105f, 0.1225f, 0.13125f};
    for (float e : expected) {
        const float z = h.pos.z;
        w.frame();
        EXPECT_NEAR(h.pos.z - z, e, 1e-6f);
        EXPECT_FLOAT_EQ(h.pos.x, 1.0f);
    }
    // Let go: what was left after the last halving carries on, halving each frame.
    h.input = 0;
    float z = h.pos.z;
    w.frame();
    EXPECT_NEAR(h.pos.z - z, 0.065625f, 1e-6f);
    EXPECT_EQ(h.move_mode, 0);
    EXPECT_EQ(h.anim_frame, -1);
    z = h.pos.z;
    w.frame();
    EXPECT_NEAR(h.pos.z - z, 0.0328125f, 1e-6f);
}

TEST(Movement, LegPoses) {
    World w;
    w.finish();
    Human& h = w.add(0, 0, 0, 0);
    h.input = IN_MOVE_FORWARD;  // anim_step +4: a new pose every 4 frames
    int8_t frames[12];
    for (int8_t& f : frames) {
        w.frame();
        f = h.anim_frame;
    }
    const int8_t forward[12] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(frames[k], forward[k]) << k;

    World b;
    b.finish();
    Human& back = b.add(0, 0, 0, 0);
    back.input = IN_MOVE_BACK;  // anim_step -2: one pose back every 7 frames
    back.anim_frame = 0;
    const int8_t backward[8] = {5, 5, 5, 5, 5, 5, 5, 4};
    for (int k = 0; k < 8; ++k) {
        b.frame();
        EXPECT_EQ(back.anim_frame, backward[k]) << k;
    }

    World wk;
    wk.finish();
    Human& walker = wk.add(0, 0, 0, 0);
    walker.input = IN_WALK;
    int8_t seen[30];
    for (int8_t& f : seen) {
        wk.frame();
        f = walker.anim_frame;
    }
    EXPECT_EQ(seen[4], 0);  // unchanged until anim_step reaches 6
    EXPECT_EQ(seen[5], 15);
    EXPECT_EQ(seen[11], 16);
    EXPECT_EQ(seen[17], 17);
    EXPECT_EQ(seen[23], 18);
    EXPECT_EQ(walker.anim_step, 6);
    EXPECT_EQ(seen[29], 15);
    // Running out of a walking pose keeps it until the first running step, then runs the cycle.
    walker.input = IN_MOVE_FORWARD;
    wk.frame();
    EXPECT_EQ(walker.anim_frame, 15);
    wk.frame();
    EXPECT_EQ(walker.anim_frame, 0);
    for (int k = 0; k < 200; ++k) {
        wk.frame();
        ASSERT_GE(walker.anim_frame, 0) << k;
        ASSERT_LE(walker.anim_frame, 5) << k;
    }
}

// Backing away out of a pose outside the running cycle (standing, or a walking pose) steps to
// the cycle's last pose, so the leg mesh drawn always exists; then the cycle runs on backwards.
TEST(Movement, BackingOutOfAPoseOutsideTheCycle) {
    struct Case {
        const char* what;
        uint16_t before;  // the movement that sets the pose first
        int frames_before;
        int8_t pose_before;
    };
    const Case cases[] = {
        {"standing", 0, 1, -1},
        {"first walking pose", IN_WALK, 6, 15},
        {"last walking pose", IN_WALK, 24, 18},
    };
    for (const Case& c : cases) {
        World w;
        w.finish();
        Human& h = w.add(0, 0, 0, 0);
        h.input = c.before;
        for (int k = 0; k < c.frames_before; ++k) w.frame();
        ASSERT_EQ(h.anim_frame, c.pose_before) << c.what;
        h.anim_step = 0;
        h.input = IN_MOVE_BACK;
        w.frame();
        EXPECT_EQ(h.anim_frame, 5) << c.what;
        EXPECT_EQ(h.anim_step, 12) << c.what;
        for (int k = 0; k < 7; ++k) w.frame();
        EXPECT_EQ(h.anim_frame, 4) << c.what;
    }
}

TEST(Movement, TurnRampAndStop) {
    World w;
    w.finish();
    Human& h = w.add(0, 0, 0, 0);
    h.input = IN_TURN_RIGHT;
    const float degrees[] = {0.8f, 1.44f, 1.952f, 2.3616f};
    for (float d : degrees) {
        const float yaw = h.yaw;
        w.frame();
        EXPECT_NEAR((h.yaw - yaw) * RAD_TO_DEG, d, 1e-4f);
    }
    for (int k = 0; k < 60; ++k) w.frame();
    float yaw = h.yaw;
    w.frame();
    EXPECT_NEAR((h.yaw - yaw) * RAD_TO_DEG, 4.0f, 1e-3f);
    // Both keys stop it at once; so does letting go.
    h.input = IN_TURN_LEFT | IN_TURN_RIGHT;
    yaw = h.yaw;
    w.frame();
    EXPECT_FLOAT_EQ(h.yaw, yaw);
    h.input = IN_TURN_LEFT;
    w.frame();
    h.input = 0;
    yaw = h.yaw;
    w.frame();
    EXPECT_FLOAT_EQ(h.yaw, yaw);

    // Looking up ramps the same way and stops at 70 degrees.
    h.input = IN_TURN_UP;
    h.pitch = 0.0f;
    w.frame();
    EXPECT_NEAR(h.pitch * RAD_TO_DEG, 0.8f, 1e-4f);
    for (int k = 0; k < 40; ++k) w.frame();
    EXPECT_FLOAT_EQ(h.pitch, 1.2217302f);
    h.input = IN_TURN_DOWN;
    for (int k = 0; k < 80; ++k) w.frame();
    EXPECT_FLOAT_EQ(h.pitch, -1.2217302f);
}

TEST(Movement, TheMouseTurnsOnlyThePlayer) {
    World w;
    w.finish();
    Human& p = w.add(0, 0, 0, 0);
    Human& o = w.add(1, 5, 0, 5);
    w.g->player_index = 0;
    w.g->mouse_dx = 10;
    w.g->mouse_dy = -20;
    w.g->mouse_scale = 0.25f;
    w.frame();
    EXPECT_FLOAT_EQ(p.yaw, -(10.0f * 0.25f * DEG_TO_RAD));
    EXPECT_FLOAT_EQ(p.pitch, -20.0f * 0.25f * DEG_TO_RAD);
    EXPECT_FLOAT_EQ(o.yaw, 0.0f);
    EXPECT_FLOAT_EQ(o.pitch, 0.0f);
    // A big step is clamped at 70 degrees before the human moves.
    w.g->mouse_dy = 127;
    w.g->mouse_scale = 5.0f;
    w.frame();
    EXPECT_FLOAT_EQ(p.pitch, 1.2217302f);
}

TEST(Movement, AJumpRisesAboutOneAndAQuarterAndLastsAbout23Frames) {
    World w;
    w.finish();
    Human& h = w.add(0, 2, 0, 2);
    h.input = IN_JUMP;
    w.frame();  // lands in the first sub-step and takes off
    EXPECT_FLOAT_EQ(h.vel_y, 0.22f);
    EXPECT_FLOAT_EQ(h.pos.y, 0.0f);
    h.input = 0;
    float top = 0.0f;
    int airborne = 0;
    while (h.vel_y != 0.0f && airborne < 60) {
        w.frame();
        ++airborne;
        if (h.pos.y > top) top = h.pos.y;
        if (h.vel_y != 0.0f) {
            EXPECT_EQ(h.move_spread, 12);
        }
    }
    EXPECT_EQ(h.move_spread, 0);  // landed in the first sub-step of the last frame
    EXPECT_LT(h.pos.y, 0.05f);
    EXPECT_NEAR(top, 1.25f, 0.05f);
    EXPECT_GE(airborne, 21);
    EXPECT_LE(airborne, 25);
    EXPECT_EQ(h.hp, human_types[SOLDIER].max_hp);  // no damage from its own jump
    EXPECT_EQ(h.state, HUMAN_READY);
}

TEST(Movement, HoldingJumpJumpsAgainOnLanding) {
    World w;
    w.finish();
    Human& h = w.add(0, 2, 0, 2);
    h.input = IN_JUMP;
    int takeoffs = 0;
    for (int k = 0; k < 60; ++k) {
        const float v = h.vel_y;
        w.frame();
        if (h.vel_y == 0.22f && v != 0.22f) ++takeoffs;
    }
    EXPECT_GE(takeoffs, 2);
}

TEST(Movement, FallingDamageAtTheLimit) {
    struct Case {
        int16_t hp;
        bool dies;
    };
    // From high enough the fall ends at -0.7: 120 + rand() % 5 hit points.
    for (const Case c : {Case{120, true}, Case{100, true}, Case{1, true}, Case{300, false}}) {
        World w;
        w.finish();
        Human& h = w.add(0, 3, 40.0f, 3);
        h.hp = c.hp;
        Random r{};
        float landing_speed = 0.0f;
        for (int k = 0; k < 200 && h.pos.y > 0.05f; ++k) {
            r = w.g->rng;
            landing_speed = h.vel_y;
            w.frame();
        }
        ASSERT_FLOAT_EQ(landing_speed, -0.7f);
        EXPECT_EQ(h.state == HUMAN_DYING, c.dies) << c.hp;
        if (!c.dies) {
            const int damage = c.hp - h.hp;
            EXPECT_EQ(damage, 120 + r.rand() % 5) << c.hp;
        }
    }
}

TEST(Movement, LandingSpeedsAroundTheThreshold) {
    struct Case {
        float vel_y;
        int min_damage, max_damage;
    };
    const Case cases[] = {
        {-0.38f, 0, 0},
        {-0.3f, 0, 0},
        {-0.39f, 3, 8},  // (0.39 - 0.38) * 375 = 3.75, plus 0..4, truncated
        {-0.5f, 45, 49},
    };
    for (const Case& c : cases) {
        World w;
        w.finish();
        Human& h = w.add(0, 3, 0.05f, 3);
        h.vel_y = c.vel_y;
        h.hp = 100;
        w.frame();
        EXPECT_FLOAT_EQ(h.vel_y, 0.0f) << c.vel_y;
        EXPECT_GE(100 - h.hp, c.min_damage) << c.vel_y;
        EXPECT_LE(100 - h.hp, c.max_damage) << c.vel_y;
    }
}

TEST(Movement, FallingOutOfTheMapKills) {
    World w(false);
    w.finish();
    Human& h = w.add(0, 1, 0, 1);
    int frames = 0;
    while (h.state == HUMAN_READY && frames < 200) {
        w.frame();
        ++frames;
    }
    EXPECT_EQ(h.state, HUMAN_DYING);
    EXPECT_LT(h.pos.y, -10.0f);
    EXPECT_GT(h.pos.y, -12.0f);  // the test comes before this frame's fall
    EXPECT_EQ(h.hp, 0);
}

TEST(Movement, StandingStillMakesNoProbesNorFallOutTest) {
    World w(false);
    // A floor far below the map's lower limit, and a wall the human stands inside.
    w.block(Vec3{-5, -21, -5}, Vec3{5, -20, 5});
    w.block(Vec3{0.5f, -20, 0.5f}, Vec3{1.5f, -17, 1.5f});
    w.finish();
    Human& h = w.add(0, 1, -20.0f, 1);
    for (int k = 0; k < 5; ++k) w.frame();
    EXPECT_EQ(h.state, HUMAN_READY);
    EXPECT_FLOAT_EQ(h.pos.x, 1.0f);
    EXPECT_FLOAT_EQ(h.pos.y, -20.0f);
    EXPECT_FLOAT_EQ(h.pos.z, 1.0f);
    // Taking a step makes it a moving human: the fall-out test kills it.
    h.input = IN_MOVE_FORWARD;
    w.frame();
    EXPECT_EQ(h.state, HUMAN_DYING);
}

TEST(Movement, AWallStopsARunner) {
    World w;
    w.block(Vec3{-5, 0, 4}, Vec3{5, 3, 5});
    w.finish();
    Human& h = w.add(0, 0.5f, 0, 1.0f, 0.0f);
    h.input = IN_MOVE_FORWARD;
    for (int k = 0; k < 60; ++k) w.frame();
    EXPECT_LT(h.pos.z, 4.0f);
    EXPECT_GT(h.pos.z, 3.0f);
    EXPECT_FLOAT_EQ(h.pos.y, 0.0f);
    EXPECT_FALSE(point_in_blocks(*w.g, h.pos.x, h.pos.y + 1.0f, h.pos.z));
}

TEST(Movement, StepUpOntoALowStepOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    // Each blocked frame: up 0.04, then two sub-steps of falling before the ground test finds
    // nothing under the feet (they were pushed back out of the step).
    const float climb = 0.04f - (0.0066f + 0.0132f) * 0.33f;
    for (const Case c : {Case{0.2f, true}, Case{0.3f, true}, Case{0.5f, false}}) {
        World w;
        w.block(Vec3{-5, 0, 3}, Vec3{5, c.height, 30});
        w.finish();
        // Standing a little into the floor's top, as a landing leaves a human (feet exactly on a
        // face plane count as outside the block).
        Human& h = w.add(0, 0.5f, 0.02f, 1.0f, 0.0f);
        h.input = IN_MOVE_FORWARD;
        int climbing = 0;
        for (int k = 0; k < 60; ++k) {
            const Vec3 before = h.pos;
            w.frame();
            if (h.pos.z == before.z && std::fabs(h.pos.y - before.y - climb) < 1e-4f) ++climbing;
        }
        if (c.climbs) {
            EXPECT_GE(climbing, 4) << c.height;
            EXPECT_GT(h.pos.z, 6.0f) << c.height;
            EXPECT_NEAR(h.pos.y, c.height, 0.05f) << c.height;
        } else {
            EXPECT_EQ(climbing, 0) << c.height;
            EXPECT_LT(h.pos.z, 3.0f) << c.height;
            EXPECT_FLOAT_EQ(h.pos.y, 0.02f) << c.height;
        }
    }
    // Standing at the step without pushing: no climb.
    World w;
    w.block(Vec3{-5, 0, 3}, Vec3{5, 0.2f, 8});
    w.finish();
    Human& h = w.add(0, 0.5f, 0.02f, 2.9f, 0.0f);
    for (int k = 0; k < 10; ++k) w.frame();
    EXPECT_FLOAT_EQ(h.pos.y, 0.02f);
}

TEST(Movement, TheDisplacementLimitUndoesABigPush) {
    struct Case {
        float vel_x;
        bool moves;
    };
    for (const Case c : {Case{1.1f, true}, Case{1.19f, true}, Case{1.3f, false}, Case{5.0f, false}}) {
        World w;
        w.finish();
        Human& h = w.add(0, 1, 0, 1);
        h.vel_x = c.vel_x;
        w.frame();
        EXPECT_EQ(h.pos.x != 1.0f, c.moves) << c.vel_x;
        if (!c.moves) {
            EXPECT_FLOAT_EQ(h.pos.x, 1.0f);
            EXPECT_FLOAT_EQ(h.pos.z, 1.0f);
        }
        EXPECT_FLOAT_EQ(h.vel_x, c.vel_x * 0.5f) << c.vel_x;
    }
}

TEST(Movement, TheTwoExtraProbesFollowTheMissionFlag) {
    // A thin slab at chest height that only the probe 1.3 above the feet touches.
    struct Case {
        int game_state;
        int mission_index;
        int demo_mission;
        bool stopped;
    };
    const Case cases[] = {
        {STATE_MISSION, MISSION_FIVE_PROBES, 38, false},
        {STATE_MISSION, MISSION_SEVEN_PROBES, 38, true},
        // Behind the menu the demo's row counts, not the hovered entry.
        {STATE_MENU, MISSION_SEVEN_PROBES, 35, false},
        {STATE_MENU, -2, MISSION_SEVEN_PROBES, true},
        {STATE_MENU, -1, 35, false},
    };
    for (const Case& c : cases) {
        World w;
        w.block(Vec3{-5, 1.2f, 3}, Vec3{5, 1.4f, 5});
        w.finish();
        w.g->game_state = c.game_state;
        w.g->mission_index = c.mission_index;
        w.g->demo_mission = c.demo_mission;
        Human& h = w.add(0, 0.5f, 0, 1.0f, 0.0f);
        h.input = IN_MOVE_FORWARD;
        for (int k = 0; k < 60; ++k) w.frame();
        EXPECT_EQ(h.pos.z < 3.0f, c.stopped) << c.game_state << " " << c.mission_index;
    }
}

TEST(Movement, OnlyLivingHumansMove) {
    World w;
    w.finish();
    for (uint8_t s : {HUMAN_FREE, HUMAN_DEAD, HUMAN_DYING}) {
        Human& h = w.add(0, 1, 3.0f, 1);
        h.state = s;
        h.input = IN_MOVE_FORWARD;
        h.state_time = 0;
        w.frame();
        EXPECT_FLOAT_EQ(h.pos.z, 1.0f) << int{s};
        EXPECT_FLOAT_EQ(h.pos.y, 3.0f) << int{s};  // no gravity either
        EXPECT_EQ(h.state_time, s == HUMAN_FREE ? 0 : 1) << int{s};
    }
    for (uint8_t s : {HUMAN_READY, HUMAN_RELOADING, HUMAN_CHANGING}) {
        Human& h = w.add(0, 1, 0, 1);
        h.state = s;
        h.input = IN_MOVE_FORWARD;
        w.frame();
        EXPECT_GT(h.pos.z, 1.0f) << int{s};
    }
}

}  // namespace
}  // namespace korvane
