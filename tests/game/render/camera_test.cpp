/*
 * Sets up a Game by hand, runs camera_step and reads the camera's angles and position back. The
 * player's angles plus the orbit offsets make the target; third person closes a fifth of the gap
 * in a step, while first person takes the player's angles at once. When first_person and
 * last_view_mode differ, the step resets the offsets, so a test that wants no reset sets the two
 * equal beforehand. The last tests cover the view matrix and a wall that shortens the camera's
 * distance.
 */
#include "game/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/shell/player_step.h"
#include "render_test_util.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

using namespace render_test;

// Windows virtual-key codes, 96 plus the digit; they index key_now.
constexpr int VK_NUMPAD4 = 100;
constexpr int VK_NUMPAD5 = 101;
constexpr int VK_NUMPAD6 = 102;
constexpr int VK_NUMPAD8 = 104;

Human& player(Game& g) {
    g.game_state = STATE_MISSION;
    g.player_index = 3;
    Human& h = g.humans[3];
    h.state = HUMAN_READY;
    h.pos = {2.0f, 1.0f, -4.0f};
    h.yaw = 0.5f;
    h.pitch = -0.2f;
    return h;
}

// 0x80 is the bit that Windows sets in its keyboard-state array for a key that is down.
void hold(Game& g, int key, bool down) {
    g.key_now[key] = down ? 0x80 : 0;
}

TEST(Camera, FirstPersonSitsAtTheEyesWithoutSmoothing) {
    Fixture f;
    Game& g = *f.g;
    Human& h = player(g);
    g.first_person = 1;
    g.last_view_mode = 1;
    camera_step(g);
    EXPECT_FLOAT_EQ(g.cam_yaw, 0.5f);
    EXPECT_FLOAT_EQ(g.cam_pitch, -0.2f);
    // The eye is 1.9 above pos, plus 0.01 forward turned by the same angles as the view.
    Vec3 o = {0, 0, 0.01f};
    rotate_roll_pitch_yaw(o, 0, -0.2f, 0.5f);
    EXPECT_FLOAT_EQ(g.cam_pos.x, h.pos.x + o.x);
    EXPECT_FLOAT_EQ(g.cam_pos.y, h.pos.y + 1.9f + o.y);
    EXPECT_FLOAT_EQ(g.cam_pos.z, h.pos.z + o.z);
}

TEST(Camera, ThirdPersonFollowsWithAFifthOfTheDifference) {
    Fixture f;
    Game& g = *f.g;
    Human& h = player(g);
    g.first_person = 0;
    g.last_view_mode = 1;
    g.cam_yaw = 0;
    g.cam_pitch = 0;
    camera_step(g);  // the change of view resets the offsets: yaw 0, pitch -20 degrees
    EXPECT_FLOAT_EQ(g.cam_yaw_offset, 0.0f);
    EXPECT_FLOAT_EQ(g.cam_pitch_offset, -0.34906578f);
    EXPECT_FLOAT_EQ(g.cam_yaw, 0.2f * 0.5f);
    // The target is the offset plus the player's own pitch, about -0.549; a fifth of the way from
    // 0 is about -0.110.
    EXPECT_FLOAT_EQ(g.cam_pitch, 0.2f * (-0.34906578f - 0.2f));
    // The position uses the angles already smoothed in this step, not the target, and has no
    // smoothing of its own.
    Vec3 o = {0, 0.3f, -1.4f};
    rotate_roll_pitch_yaw(o, 0, g.cam_pitch, g.cam_yaw);
    EXPECT_FLOAT_EQ(g.cam_pos.x, h.pos.x + o.x);
    EXPECT_FLOAT_EQ(g.cam_pos.y, h.pos.y + 1.9f + o.y);
    EXPECT_FLOAT_EQ(g.cam_pos.z, h.pos.z + o.z);
    for (int i = 0; i < 200; i++) camera_step(g);
    EXPECT_NEAR(g.cam_yaw, 0.5f, 1e-4);
}

TEST(Camera, KeypadOrbitsInThirdPersonWithoutLimit) {
    Fixture f;
    Game& g = *f.g;
    player(g);
    g.first_person = 0;
    g.last_view_mode = 0;
    hold(g, VK_NUMPAD4, true);
    float last = g.cam_yaw;
    for (int i = 1; i <= 200; i++) {
        camera_step(g);
        // 0.034906577 rad is 2 degrees, so 200 steps reach 400 degrees: the offset is not wrapped
        // at a full turn.
        EXPECT_NEAR(g.cam_yaw_offset, 0.034906577f * static_cast<float>(i), 1e-4);
        EXPECT_GT(g.cam_yaw, last);  // keeps turning, lagging behind the offset
        EXPECT_LT(g.cam_yaw, 0.5f + g.cam_yaw_offset);
        last = g.cam_yaw;
    }
    EXPECT_GT(g.cam_yaw_offset, 6.9f);  // more than a full turn
    hold(g, VK_NUMPAD4, false);

    struct Case {
        int key;
        float yaw, pitch;
    };
    const Case cases[] = {
        {VK_NUMPAD6, -0.034906577f, 0}, {VK_NUMPAD8, 0, -0.034906577f}, {VK_NUMPAD5, 0, 0.034906577f}};
    // Each case is measured from the offsets just before it, and its key is released so that it
    // cannot add to the next.
    for (const Case& c : cases) {
        const float yaw = g.cam_yaw_offset;
        const float pitch = g.cam_pitch_offset;
        hold(g, c.key, true);
        camera_step(g);
        hold(g, c.key, false);
        EXPECT_FLOAT_EQ(g.cam_yaw_offset, yaw + c.yaw) << c.key;
        EXPECT_FLOAT_EQ(g.cam_pitch_offset, pitch + c.pitch) << c.key;
    }
    // Several keys in one frame.
    hold(g, VK_NUMPAD4, true);
    hold(g, VK_NUMPAD8, true);
    const float yaw = g.cam_yaw_offset;
    const float pitch = g.cam_pitch_offset;
    camera_step(g);
    EXPECT_FLOAT_EQ(g.cam_yaw_offset, yaw + 0.034906577f);
    EXPECT_FLOAT_EQ(g.cam_pitch_offset, pitch - 0.034906577f);
}

TEST(Camera, KeypadDoesNothingInFirstPerson) {
    Fixture f;
    Game& g = *f.g;
    player(g);
    g.first_person = 1;
    g.last_view_mode = 1;
    for (int key : {VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6, VK_NUMPAD8}) hold(g, key, true);
    camera_step(g);
    EXPECT_EQ(g.cam_yaw_offset, 0.0f);
    EXPECT_EQ(g.cam_pitch_offset, 0.0f);
    EXPECT_FLOAT_EQ(g.cam_yaw, 0.5f);
}

TEST(Camera, ToggledViewResetsTheOffsets) {
    Fixture f;
    Game& g = *f.g;
    player(g);
    g.first_person = 1;
    camera_step(g);      // the first step of a mission notices the view mode
    g.first_person = 0;  // F1
    hold(g, VK_NUMPAD4, true);
    for (int i = 0; i < 10; i++) camera_step(g);
    EXPECT_NE(g.cam_yaw_offset, 0.0f);
    // Keypad 4 is still down here, so offsets of zero need both the reset and a first-person view
    // that ignores the key.
    g.first_person = 1;  // F1 again
    camera_step(g);
    EXPECT_EQ(g.cam_yaw_offset, 0.0f);
    EXPECT_EQ(g.cam_pitch_offset, 0.0f);
    EXPECT_FLOAT_EQ(g.cam_yaw, 0.5f);
    g.first_person = 0;
    hold(g, VK_NUMPAD4, false);
    camera_step(g);
    EXPECT_EQ(g.cam_yaw_offset, 0.0f);
    EXPECT_FLOAT_EQ(g.cam_pitch_offset, -0.34906578f);
}

TEST(Camera, F1TwiceThroughThePlayerControlReturnsToFirstPersonWithOffsetsReset) {
    constexpr int VK_F1 = 112;
    Fixture f;
    Game& g = *f.g;
    player(g);
    g.first_person = 1;
    // key_now is saved before the new keys are set, so a fresh press differs from key_before in
    // its first frame. player_control has to run before camera_step for the camera to see the
    // switched view in the same frame.
    auto frame = [&](bool f1, bool keypad) {
        std::memcpy(g.key_before, g.key_now, sizeof(g.key_now));
        hold(g, VK_F1, f1);
        hold(g, VK_NUMPAD4, keypad);
        player_control(g);
        camera_step(g);
    };
    frame(false, false);
    frame(true, false);  // third person
    EXPECT_EQ(g.first_person, 0);
    EXPECT_FLOAT_EQ(g.cam_pitch_offset, -0.34906578f);
    frame(false, true);
    frame(false, true);
    EXPECT_FLOAT_EQ(g.cam_yaw_offset, 2 * 0.034906577f);
    frame(true, false);  // back to first person
    EXPECT_EQ(g.first_person, 1);
    EXPECT_EQ(g.cam_yaw_offset, 0.0f);
    EXPECT_EQ(g.cam_pitch_offset, 0.0f);
    EXPECT_FLOAT_EQ(g.cam_yaw, g.humans[3].yaw);
}

TEST(Camera, DeadPlayerIsOrbitedAndLookedDownOn) {
    Fixture f;
    Game& g = *f.g;
    Human& h = player(g);
    h.state = HUMAN_DEAD;
    h.pitch = 0.3f;
    g.first_person = 1;
    g.last_view_mode = 1;
    camera_step(g);
    EXPECT_EQ(g.first_person, 0);
    // The modes were equal on entry, so this step has no reset: the orbit starts from 0 with 1
    // degree of yaw and -1.5 degrees of pitch.
    EXPECT_FLOAT_EQ(g.cam_yaw_offset, 0.017453289f);
    EXPECT_FLOAT_EQ(g.cam_pitch_offset, -0.026179934f);
    // F1 cannot bring the first-person view back while dead; the next step sees the change to
    // third person and resets the offsets once.
    camera_step(g);
    EXPECT_FLOAT_EQ(g.cam_yaw_offset, 0.017453289f);
    EXPECT_FLOAT_EQ(g.cam_pitch_offset, -0.34906578f - 0.026179934f);
    for (int i = 0; i < 300; i++) {
        camera_step(g);
        EXPECT_EQ(g.first_person, 0);
    }
    // Settled looking straight down: the offset plus the pitch within a step of -90 degrees.
    const float v = g.cam_pitch_offset + h.pitch;
    // The band runs from -89 degrees to one 1.5-degree step below -91. The player's 0.3 rad is
    // about 17.2 degrees, so 17.2 - 20 - 58 x 1.5 = -89.8 is the first value past -89, well within
    // the steps run.
    EXPECT_LE(v, -1.5533427f + 1e-6f);
    EXPECT_GE(v, -1.5882493f - 0.026179934f);
    // The reset in the second step discarded the first degree; that step and the 300 after it add
    // one degree each.
    EXPECT_NEAR(g.cam_yaw_offset, 0.017453289f * 301, 1e-3);
}

TEST(Camera, NoPlayerLeavesTheCameraAlone) {
    Fixture f;
    Game& g = *f.g;
    // -1 means no player and is no valid index into humans, so the step must not read a slot.
    g.player_index = -1;
    g.cam_pos = {1, 2, 3};
    g.cam_yaw = 0.7f;
    camera_step(g);
    EXPECT_EQ(g.cam_pos.x, 1.0f);
    EXPECT_EQ(g.cam_yaw, 0.7f);
}

TEST(Camera, ViewLooksAlongTheCameraAngles) {
    Fixture f;
    Game& g = *f.g;
    g.cam_pos = {1, 2, 3};
    g.cam_yaw = 0.4f;
    g.cam_pitch = -0.25f;
    const Matrix v = view_matrix(g);
    // A point straight ahead lands on the view's +z axis.
    const Vec3 ahead = {1 + 5 * std::sin(0.4f) * std::cos(-0.25f), 2 + 5 * std::sin(-0.25f),
                        3 + 5 * std::cos(0.4f) * std::cos(-0.25f)};
    const Vec3 p = transform_coord(ahead, v);
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    f.list->begin();
    set_view(g, *f.list);
    ASSERT_EQ(f.list->count, 1);
    EXPECT_EQ(f.list->commands[0].op, DRAW_SET_VIEW);
    // The command stores the matrix flat in row order: element 6 is row 1, column 2.
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(f.list->commands[0].matrix.m[i], v.m[i / 4][i % 4]);
}

TEST(Camera, WallBehindThePlayerPullsTheEyeToItsSurface) {
    Fixture f;
    Game& g = *f.g;
    test::clear_map(g);
    // A wall whose near face is 0.8 behind the player (the player faces +z).
    test::add_box_block(g, {-5.0f, -1.0f, -3.0f}, {5.0f, 5.0f, -0.8f});
    test::finish_map(g);
    Human& h = g.humans[0];
    g.player_index = 0;
    h.state = HUMAN_READY;
    h.pos = {0, 0, 0};
    h.yaw = 0;
    h.pitch = 0;
    g.first_person = 0;
    g.last_view_mode = 0;
    g.cam_pitch_offset = 0;
    for (int i = 0; i < 100; i++) camera_step(g);  // settled
    // Unblocked the eye would be 1.4 behind the head; the wall stops it at its surface on the
    // line from the head.
    EXPECT_NEAR(g.cam_pos.z, -0.8f, 1e-4);
    EXPECT_NEAR(g.cam_pos.x, 0.0f, 1e-4);
    Vec3 o = {0, 0.3f, -1.4f};
    rotate_roll_pitch_yaw(o, 0, g.cam_pitch, g.cam_yaw);
    // About 0.571 at the settled angles, which puts the eye at 1.9 + 0.571 x 0.3, about 2.07 high.
    const float t = (-0.8f - 0.0f) / o.z;  // fraction of the way from the head
    EXPECT_NEAR(g.cam_pos.y, 1.9f + t * o.y, 1e-4);

    // Without the wall the eye takes its full distance.
    test::clear_map(g);
    test::finish_map(g);
    // One step is enough: the angles have settled already, and the distance is not smoothed, so it
    // springs back at once.
    camera_step(g);
    EXPECT_NEAR(g.cam_pos.z, o.z, 1e-4);
    EXPECT_NEAR(g.cam_pos.y, 1.9f + o.y, 1e-4);
}

}  // namespace
}  // namespace korvane
