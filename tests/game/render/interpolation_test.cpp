/*
 * Checks the drawing of moments between two game steps. capture_drawn_state takes the drawn part
 * of a Game, interpolate_drawn_state mixes two such records by a fraction from 0 (previous) to 1
 * (current), and apply_drawn_state writes the mix into a copy, so the Game being stepped stays
 * unchanged. Records that jumped or were replaced between the steps take the current values
 * instead of a mix. look_ahead turns the copy's first-person view by mouse movement that the next
 * step has yet to apply, and SmoothView keeps the last two steps, fed by after_step and read
 * through at.
 */
#include "game/render/interpolation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/human/humans.h"
#include "game/render/smooth_view.h"
#include "game/shell/game.h"

namespace korvane {
namespace {

// Two steps of a small scene: a walking human, a flying bullet, a falling grenade, a ground
// weapon, a flying small object, a growing effect and a moving camera.
struct TwoSteps {
    DrawnState prev, cur;
    // The steps differ by small moves and share screen, map generation and the identity of their
    // records, so nothing here counts as a jump. A test that wants one changes the pair
    // afterwards.
    TwoSteps() {
        prev.game_state = cur.game_state = STATE_MISSION;
        prev.map_generation = cur.map_generation = 4;
        Human& a = prev.humans[2];
        a.state = HUMAN_READY;
        a.type = 1;
        a.pos = {1.0f, 0.0f, 2.0f};
        a.yaw = 0.2f;
        a.body_yaw = 0.1f;
        a.pitch = -0.1f;
        a.tilt = 0.0f;
        a.anim_frame = 3;
        Human& b = cur.humans[2];
        b = a;
        b.pos = {1.2f, 0.1f, 2.4f};
        b.yaw = 0.4f;
        b.body_yaw = 0.3f;
        b.pitch = 0.1f;
        b.tilt = 0.2f;
        b.anim_frame = 4;

        prev.bullets[5] = {{0.0f, 1.0f, 0.0f}, 0.5f, 0.0f, 8, 20, 30, 0, -1, 1};
        cur.bullets[5] = prev.bullets[5];
        cur.bullets[5].pos = {0.0f, 1.0f, 2.0f};
        // Down by one, as the same bullet in the next step; a life that went up would mean another
        // shot in the slot. The effect's lifetime below follows the same rule.
        cur.bullets[5].life = 19;

        prev.grenades[1] = {{3.0f, 2.0f, 3.0f}, {0, 0, 0}, 1.0f, 1, 50};
        cur.grenades[1] = {{3.0f, 1.6f, 3.2f}, {0, 0, 0}, 1.0f, 1, 49};

        prev.ground_weapons[7] = {{5.0f, 1.0f, 5.0f}, 0.0f, {0, 0, 0}, 3, 10, 20, 1};
        cur.ground_weapons[7] = {{5.0f, 0.8f, 5.0f}, 0.0f, {0, 0, 0}, 3, 10, 20, 1};

        prev.small_objects[4] = {{7.0f, 1.0f, 7.0f}, 0.0f, 0.5f, {0, 10, 0}, 5, 5, 3, 1};
        cur.small_objects[4] = {{7.0f, 1.1f, 7.0f}, 0.1f, 0.6f, {0, 10, 0}, 5, 5, 3, 1};

        prev.effects[9].pos = {1.0f, 2.0f, 3.0f};
        prev.effects[9].size = 0.2f;
        prev.effects[9].rotation = 1.0f;
        prev.effects[9].opacity = 200;
        prev.effects[9].darkness = 10;
        prev.effects[9].lifetime = 10;
        prev.effects[9].texture = EFFECT_TEXTURE_SMOKE;
        cur.effects[9] = prev.effects[9];
        cur.effects[9].pos = {1.0f, 2.2f, 3.0f};
        cur.effects[9].size = 0.4f;
        cur.effects[9].rotation = 1.2f;
        cur.effects[9].opacity = 100;
        cur.effects[9].darkness = 30;
        cur.effects[9].lifetime = 9;

        prev.cam_pos = {0.0f, 2.0f, 0.0f};
        cur.cam_pos = {0.5f, 2.0f, 1.0f};
        prev.cam_yaw = 0.0f;
        cur.cam_yaw = 0.4f;
        prev.cam_pitch = 0.2f;
        cur.cam_pitch = 0.0f;
    }
};

TEST(Interpolation, FractionZeroIsThePreviousStepAndOneTheCurrent) {
    TwoSteps t;
    DrawnState out;
    interpolate_drawn_state(t.prev, t.cur, 0.0f, out);
    EXPECT_EQ(out.humans[2].pos.x, t.prev.humans[2].pos.x);
    EXPECT_EQ(out.humans[2].pos.z, t.prev.humans[2].pos.z);
    EXPECT_EQ(out.humans[2].yaw, t.prev.humans[2].yaw);
    EXPECT_EQ(out.humans[2].tilt, t.prev.humans[2].tilt);
    EXPECT_EQ(out.bullets[5].pos.z, t.prev.bullets[5].pos.z);
    EXPECT_EQ(out.grenades[1].pos.y, t.prev.grenades[1].pos.y);
    EXPECT_EQ(out.ground_weapons[7].pos.y, t.prev.ground_weapons[7].pos.y);
    EXPECT_EQ(out.small_objects[4].rot_y, t.prev.small_objects[4].rot_y);
    EXPECT_EQ(out.effects[9].size, t.prev.effects[9].size);
    EXPECT_EQ(out.effects[9].opacity, t.prev.effects[9].opacity);
    EXPECT_EQ(out.cam_pos.z, t.prev.cam_pos.z);
    EXPECT_EQ(out.cam_pitch, t.prev.cam_pitch);
    // A pose is a whole mesh: the frame is the current one at any fraction.
    EXPECT_EQ(out.humans[2].anim_frame, 4);

    interpolate_drawn_state(t.prev, t.cur, 1.0f, out);
    // The byte comparison covers the whole record and shows that nothing of the mix at 0 is left
    // in out. Calculating prev + 1 x (cur - prev) could round to a neighbour of cur and fail here.
    EXPECT_EQ(std::memcmp(&out, &t.cur, sizeof out), 0) << "fraction 1 is the current step, to the bit";
    interpolate_drawn_state(t.prev, t.cur, 1.5f, out);
    EXPECT_EQ(std::memcmp(&out, &t.cur, sizeof out), 0) << "a late frame never runs ahead";
}

TEST(Interpolation, HalfWayIsTheMidpoint) {
    TwoSteps t;
    DrawnState out;
    interpolate_drawn_state(t.prev, t.cur, 0.5f, out);
    EXPECT_FLOAT_EQ(out.humans[2].pos.x, 1.1f);
    EXPECT_FLOAT_EQ(out.humans[2].pos.y, 0.05f);
    EXPECT_FLOAT_EQ(out.humans[2].pos.z, 2.2f);
    EXPECT_FLOAT_EQ(out.humans[2].yaw, 0.3f);
    EXPECT_FLOAT_EQ(out.humans[2].body_yaw, 0.2f);
    // -0.1 and 0.1 meet at zero, where the relative tolerance of EXPECT_FLOAT_EQ shrinks to almost
    // nothing, so this check uses a fixed one.
    EXPECT_NEAR(out.humans[2].pitch, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(out.humans[2].tilt, 0.1f);
    EXPECT_FLOAT_EQ(out.bullets[5].pos.z, 1.0f);
    EXPECT_FLOAT_EQ(out.grenades[1].pos.y, 1.8f);
    EXPECT_FLOAT_EQ(out.grenades[1].pos.z, 3.1f);
    EXPECT_FLOAT_EQ(out.ground_weapons[7].pos.y, 0.9f);
    EXPECT_FLOAT_EQ(out.small_objects[4].pos.y, 1.05f);
    EXPECT_FLOAT_EQ(out.small_objects[4].rot_x, 0.05f);
    EXPECT_FLOAT_EQ(out.effects[9].pos.y, 2.1f);
    EXPECT_FLOAT_EQ(out.effects[9].size, 0.3f);
    EXPECT_FLOAT_EQ(out.effects[9].rotation, 1.1f);
    EXPECT_EQ(out.effects[9].opacity, 150);
    EXPECT_EQ(out.effects[9].darkness, 20);
    EXPECT_FLOAT_EQ(out.cam_pos.x, 0.25f);
    EXPECT_FLOAT_EQ(out.cam_pos.z, 0.5f);
    EXPECT_FLOAT_EQ(out.cam_yaw, 0.2f);
    EXPECT_FLOAT_EQ(out.cam_pitch, 0.1f);
    // What is not drawn moving stays the current step's.
    EXPECT_EQ(out.humans[2].anim_frame, 4);
    EXPECT_EQ(out.bullets[5].life, 19);
    EXPECT_EQ(out.effects[9].lifetime, 9);
}

TEST(Interpolation, AnglesTurnTheShortWayRound) {
    // The plain difference from 3 to -3 is -6, but the short way is 2 pi - 6, about 0.283, across
    // the seam at pi. Half of it ends at about 3.1416, and the reverse turn at about -3.1416, as
    // each mix starts from its own first angle.
    EXPECT_NEAR(mix_angle(3.0f, -3.0f, 0.5f), 3.0f + 0.5f * (TWO_PI_F - 6.0f), 1e-5f);
    EXPECT_NEAR(mix_angle(-3.0f, 3.0f, 0.5f), -3.0f - 0.5f * (TWO_PI_F - 6.0f), 1e-5f);
    EXPECT_FLOAT_EQ(mix_angle(0.5f, 1.5f, 0.25f), 0.75f);
}

// A teleport never mixes: each case changes the current step so the record must be drawn as it
// is there, at any fraction.
TEST(Interpolation, JumpsAndNewRecordsAreNeverMixed) {
    // change may edit either step, since a human's return to life shows in prev. The lambdas
    // convert to plain function pointers because they capture nothing. The words in what also
    // choose the checks below, so rewording a case can change what it tests.
    struct Case {
        const char* what;
        void (*change)(DrawnState& prev, DrawnState& cur);
    };
    const Case cases[] = {
        {"a new mission or a restart (the map was loaded again)",
         [](DrawnState&, DrawnState& c) { c.map_generation = 5; }},
        {"another screen", [](DrawnState&, DrawnState& c) { c.game_state = STATE_MENU; }},
        {"a human put elsewhere",
         [](DrawnState&, DrawnState& c) {
             c.humans[2].pos = {30.0f, 0.0f, 2.0f};
         }},
        {"a human brought back to life", [](DrawnState& p, DrawnState&) { p.humans[2].state = HUMAN_DEAD; }},
        {"a human newly in its slot", [](DrawnState& p, DrawnState&) { p.humans[2].state = HUMAN_FREE; }},
        {"a new shot in the bullet's slot", [](DrawnState&, DrawnState& c) { c.bullets[5].life = 40; }},
        {"a new effect in the effect's slot", [](DrawnState&, DrawnState& c) { c.effects[9].lifetime = 30; }},
        {"a weapon dropped where another lay",
         [](DrawnState&, DrawnState& c) { c.ground_weapons[7].weapon = 4; }},
        {"the camera moved to a new place",
         [](DrawnState&, DrawnState& c) {
             c.cam_pos = {20.0f, 2.0f, 0.0f};
         }},
    };
    for (const Case& k : cases) {
        TwoSteps t;
        k.change(t.prev, t.cur);
        DrawnState out;
        interpolate_drawn_state(t.prev, t.cur, 0.5f, out);
        // A new map or another screen replaces the whole scene, so the entire record must equal
        // the current step and the checks by record are skipped.
        const bool whole_frame =
            t.cur.map_generation != t.prev.map_generation || t.cur.game_state != t.prev.game_state;
        if (whole_frame) {
            EXPECT_EQ(std::memcmp(&out, &t.cur, sizeof out), 0) << k.what;
            continue;
        }
        // Tested both ways: in the human cases x is the current step's, and in the others it must
        // be a mix, 1.1 against 1.2. A jump in one record therefore must not stop the others from
        // being mixed.
        EXPECT_EQ(out.humans[2].pos.x == t.cur.humans[2].pos.x,
                  std::string(k.what).find("human") != std::string::npos)
            << k.what;
        if (std::string(k.what).find("bullet") != std::string::npos) {
            EXPECT_EQ(out.bullets[5].pos.z, t.cur.bullets[5].pos.z) << k.what;
        }
        if (std::string(k.what).find("effect") != std::string::npos) {
            EXPECT_EQ(out.effects[9].size, t.cur.effects[9].size) << k.what;
        }
        if (std::string(k.what).find("weapon") != std::string::npos) {
            EXPECT_EQ(out.ground_weapons[7].pos.y, t.cur.ground_weapons[7].pos.y) << k.what;
        }
        if (std::string(k.what).find("camera") != std::string::npos) {
            EXPECT_EQ(out.cam_pos.x, t.cur.cam_pos.x) << k.what;
            // The yaw moved by just 0.4, but it is not mixed once the position has jumped: place
            // and direction switch together.
            EXPECT_EQ(out.cam_yaw, t.cur.cam_yaw) << k.what;
        }
    }
}

// The drawing reads the mixed record from a copy of the game; the game itself is untouched.
TEST(Interpolation, TheDrawingSeesTheMixedStateAndTheGameStaysAsItWas) {
    auto g = std::make_unique<Game>();
    auto view = std::make_unique<Game>();
    g->game_state = STATE_MISSION;
    g->humans[0].state = HUMAN_READY;
    g->humans[0].pos = {1.0f, 0.0f, 1.0f};
    g->cam_pos = {0.0f, 2.0f, 0.0f};
    DrawnState prev, cur, mixed;
    capture_drawn_state(*g, prev);
    g->humans[0].pos = {1.0f, 0.0f, 2.0f};
    g->cam_pos = {0.0f, 2.0f, 1.0f};
    capture_drawn_state(*g, cur);
    // Taken after both captures, so the byte comparison at the end covers the mixing and the
    // applying.
    const auto before = std::make_unique<Game>(*g);

    *view = *g;
    interpolate_drawn_state(prev, cur, 0.5f, mixed);
    apply_drawn_state(mixed, *view);
    EXPECT_FLOAT_EQ(view->humans[0].pos.z, 1.5f);
    EXPECT_FLOAT_EQ(view->cam_pos.z, 0.5f);
    EXPECT_EQ(std::memcmp(before.get(), g.get(), sizeof(Game)), 0);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

struct LookingPlayer {
    std::unique_ptr<Game> view = std::make_unique<Game>();
    DrawnState cur;
    LookingPlayer() {
        Game& v = *view;
        v.game_state = STATE_MISSION;
        v.first_person = 1;
        v.player_index = 1;
        v.mouse_scale = 0.25f;
        Human& h = v.humans[1];
        h.state = HUMAN_READY;
        h.yaw = 1.0f;
        h.pitch = 0.1f;
        v.cam_yaw = 1.0f;
        v.cam_pitch = 0.1f;
        capture_drawn_state(v, cur);
    }
};

// The turn the next step gives: mouse_dx = 320 - cursor, yaw -= mouse_dx x scale in degrees;
// mouse_dy = 240 - cursor (inverted: cursor - 240), pitch += mouse_dy x scale, held to 70 degrees.
TEST(LookAhead, TurnsTheViewAsTheNextStepWillTurnThePlayer) {
    struct Case {
        int dx, dy;
        bool invert;
        float yaw, pitch;  // expected change in degrees
    };
    // 40 counts right give 40 x 0.25 = 10 degrees of yaw. 12 counts down give -3 degrees of pitch,
    // and with the mouse inverted 12 up give the same. 1000 counts are cut to 127, which is 31.75
    // degrees.
    const Case cases[] = {
        {40, 0, false, 10.0f, 0.0f},           {-8, 12, false, -2.0f, -3.0f}, {0, -12, true, 0.0f, -3.0f},
        {1000, 0, false, 127 * 0.25f, 0.0f},  // a step takes 127 at most
        {-1000, 0, false, -127 * 0.25f, 0.0f},
    };
    for (const Case& c : cases) {
        LookingPlayer t;
        t.view->settings.invert_mouse = c.invert ? 1 : 0;
        look_ahead(t.cur, c.dx, c.dy, *t.view);
        EXPECT_NEAR(t.view->cam_yaw - 1.0f, c.yaw * DEG_TO_RAD, 1e-5f) << c.dx << "," << c.dy;
        EXPECT_NEAR(t.view->cam_pitch - 0.1f, c.pitch * DEG_TO_RAD, 1e-5f) << c.dx << "," << c.dy;
        // The human in the view turns with the camera, so anything drawn from the human's yaw
        // keeps pace with the eye.
        EXPECT_FLOAT_EQ(t.view->humans[1].yaw - 1.0f, t.view->cam_yaw - 1.0f);
    }
    LookingPlayer part;
    look_ahead(part.cur, 2.5f, 0.0f, *part.view);
    EXPECT_NEAR(part.view->cam_yaw - 1.0f, 2.5f * 0.25f * DEG_TO_RAD, 1e-5f)
        << "a stick's share: fractions of counts";
    LookingPlayer t;
    // 1.1 rad is about 63 degrees. 400 counts up ask for 100 more, and even 127 counts would add
    // 31.75, so either way the sum passes the 70-degree limit.
    t.cur.humans[1].pitch = 1.1f;
    look_ahead(t.cur, 0, -400, *t.view);  // far up from near the limit: held at it
    EXPECT_FLOAT_EQ(t.view->humans[1].pitch, PITCH_LIMIT);
}

// Each case breaks one condition of a setup that would otherwise turn by 10 degrees of yaw. The
// dead player is marked in cur alone, so look_ahead has to take the human's state from there and
// not from the view. The exact comparison requires the angles to stay untouched.
TEST(LookAhead, OnlyInFirstPersonWithTheLivingPlayerSteering) {
    const struct {
        const char* what;
        void (*change)(Game& v, DrawnState& cur);
    } cases[] = {
        {"third person", [](Game& v, DrawnState&) { v.first_person = 0; }},
        {"the menu's demo", [](Game& v, DrawnState&) { v.game_state = STATE_MENU; }},
        {"the AI steering", [](Game& v, DrawnState&) { v.autoplay = 1; }},
        {"no player", [](Game& v, DrawnState&) { v.player_index = -1; }},
        {"a dead player", [](Game&, DrawnState& cur) { cur.humans[1].state = HUMAN_DEAD; }},
    };
    for (const auto& c : cases) {
        LookingPlayer t;
        c.change(*t.view, t.cur);
        look_ahead(t.cur, 40, 20, *t.view);
        EXPECT_EQ(t.view->cam_yaw, 1.0f) << c.what;
        EXPECT_EQ(t.view->cam_pitch, 0.1f) << c.what;
    }
}

TEST(SmoothViewCopy, MixesTheLastTwoStepsAndLeavesTheGameAlone) {
    auto g = std::make_unique<Game>();
    SmoothView smooth;
    g->game_state = STATE_OPENING;
    g->humans[4].state = HUMAN_READY;
    g->humans[4].pos = {0.0f, 0.0f, 0.0f};
    smooth.after_step(*g);
    EXPECT_EQ(smooth.at(*g, 0.5f, 0, 0).humans[4].pos.x, 0.0f) << "one step: drawn as it is";
    // A move of 1 is small enough to be mixed, unlike the 29 of the human put elsewhere in the
    // jump cases.
    g->humans[4].pos = {1.0f, 0.0f, 0.0f};
    g->frame_count = 7;
    smooth.after_step(*g);
    const auto before = std::make_unique<Game>(*g);
    // v is a reference, so its values are checked before at is called again, which may rewrite
    // what it refers to.
    const Game& v = smooth.at(*g, 0.25f, 0, 0);
    EXPECT_FLOAT_EQ(v.humans[4].pos.x, 0.25f);
    EXPECT_EQ(v.frame_count, 7) << "everything else is the current step's";
    EXPECT_EQ(smooth.at(*g, 1.0f, 0, 0).humans[4].pos.x, 1.0f);
    EXPECT_EQ(std::memcmp(before.get(), g.get(), sizeof(Game)), 0);
}

}  // namespace
}  // namespace korvane
