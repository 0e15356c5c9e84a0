#include "game/human/player_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/settings.h"
#include "common/virtual_keys.h"
#include "game/human/human_tables.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"
#include "game/shell/player_step.h"
#include "tests/game/mission/mission_fixture.h"

namespace korvane {
namespace {

// Key indices into key_codes.
constexpr uint8_t K_UP = 0, K_DOWN = 1, K_LEFT = 2, K_RIGHT = 3, K_SPACE = 17, K_MOUSE_L = 18, K_MOUSE_R = 19,
                  K_A = 32, K_C = 34, K_D = 35, K_F = 37, K_Q = 48, K_R = 49, K_S = 50, K_W = 54, K_X = 55,
                  K_1 = 23, K_2 = 24, K_NUM0 = 4;

struct Fixture {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    NullPlatform platform;

    Fixture() {
        g->platform = &platform;
        const uint8_t keys[ACTION_COUNT] = {K_UP,      K_DOWN, K_LEFT, K_RIGHT, K_W, K_S,
                                            K_A,       K_D,    K_C,    K_SPACE, K_R, K_F,
                                            K_MOUSE_R, K_X,    K_Q,    K_1,     K_2, K_MOUSE_L};
        std::memcpy(g->settings.keys, keys, sizeof keys);
        g->player_index = 4;
        Human& h = g->humans[4];
        h.state = HUMAN_READY;
        h.slot = 1;
        h.weapon[0] = WEAPON_M92F;  // semi-automatic
        h.weapon[1] = WEAPON_MP5;   // full automatic
    }
    Human& player() { return g->humans[4]; }
    void hold(uint8_t key_index) { g->key_now[key_codes[key_index]] = 0x80; }
    void held_before(uint8_t key_index) { g->key_before[key_codes[key_index]] = 0x80; }
    // Every key let go long enough that the next hold is a fresh press.
    void release_all() {
        std::memset(g->key_before, 0, 256);
        std::memset(g->key_now, 0, 256);
    }
};

TEST(PlayerControl, EachBindingSetsItsBit) {
    struct Case {
        uint8_t key;
        uint16_t bit;
    };
    const Case cases[] = {
        {K_UP, IN_TURN_UP},     {K_DOWN, IN_TURN_DOWN},  {K_LEFT, IN_TURN_LEFT},  {K_RIGHT, IN_TURN_RIGHT},
        {K_W, IN_MOVE_FORWARD}, {K_S, IN_MOVE_BACK},     {K_A, IN_MOVE_LEFT},     {K_D, IN_MOVE_RIGHT},
        {K_C, IN_WALK},         {K_SPACE, IN_JUMP},      {K_R, IN_RELOAD},        {K_F, IN_DROP_WEAPON},
        {K_X, IN_FIRE_MODE},    {K_Q, IN_SWITCH_WEAPON}, {K_1, IN_SWITCH_WEAPON}, {K_MOUSE_L, IN_FIRE},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.player().input = 0xFFFF;  // rebuilt from nothing every frame
        f.hold(c.key);
        player_control(*f.g);
        EXPECT_EQ(f.player().input, c.bit) << static_cast<int>(c.key);
    }
}

TEST(PlayerControl, HeldAndNewlyPressed) {
    struct Case {
        uint8_t key;
        uint16_t bit;
        bool while_held;
    };
    const Case cases[] = {
        {K_W, IN_MOVE_FORWARD, true}, {K_UP, IN_TURN_UP, true},       {K_C, IN_WALK, true},
        {K_SPACE, IN_JUMP, false},    {K_R, IN_RELOAD, false},        {K_F, IN_DROP_WEAPON, false},
        {K_X, IN_FIRE_MODE, false},   {K_Q, IN_SWITCH_WEAPON, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.hold(c.key);
        f.held_before(c.key);
        player_control(*f.g);
        EXPECT_EQ((f.player().input & c.bit) != 0, c.while_held) << static_cast<int>(c.key);
    }
}

TEST(PlayerControl, FireFollowsTheWeaponInTheSelectedSlot) {
    Fixture f;
    // Full automatic: every frame the button is held.
    for (int frame = 0; frame < 3; ++frame) {
        f.hold(K_MOUSE_L);
        player_control(*f.g);
        EXPECT_TRUE(f.player().input & IN_FIRE) << frame;
        std::memcpy(f.g->key_before, f.g->key_now, 256);
    }
    // Semi-automatic, the same button still held: nothing; a fresh press fires once.
    f.player().slot = 0;
    player_control(*f.g);
    EXPECT_FALSE(f.player().input & IN_FIRE);
    f.release_all();
    f.hold(K_MOUSE_L);
    player_control(*f.g);
    EXPECT_TRUE(f.player().input & IN_FIRE);
    std::memcpy(f.g->key_before, f.g->key_now, 256);
    player_control(*f.g);
    EXPECT_FALSE(f.player().input & IN_FIRE);
    // Grenades and empty slots: weapon 0 is not semi-automatic, the grenade is.
    f.player().weapon[0] = WEAPON_GRENADE;
    player_control(*f.g);
    EXPECT_FALSE(f.player().input & IN_FIRE);
    f.player().weapon[0] = WEAPON_NONE;
    player_control(*f.g);
    EXPECT_TRUE(f.player().input & IN_FIRE);
}

TEST(PlayerControl, WeaponKeysOnlyAskForTheOtherSlot) {
    struct Case {
        uint8_t slot;
        bool weapon1, weapon2, cycle;
        bool change;
    };
    const Case cases[] = {
        {0, true, false, false, false}, {1, true, false, false, true}, {0, false, true, false, true},
        {1, false, true, false, false}, {0, true, false, true, true},  {1, true, false, true, true},
        {0, true, true, false, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.player().slot = c.slot;
        if (c.weapon1) f.hold(K_1);
        if (c.weapon2) f.hold(K_2);
        if (c.cycle) f.hold(K_Q);
        player_control(*f.g);
        EXPECT_EQ(f.player().input, c.change ? IN_SWITCH_WEAPON : 0)
            << static_cast<int>(c.slot) << c.weapon1 << c.weapon2 << c.cycle;
    }
}

TEST(PlayerControl, AKeyIndexOutsideTheTableIsNeverDown) {
    for (uint8_t bad : {uint8_t{58}, uint8_t{59}, uint8_t{200}, uint8_t{255}}) {
        Fixture f;
        f.g->settings.keys[ACTION_MOVE_FORWARD] = bad;
        f.g->settings.keys[ACTION_JUMP] = bad;
        f.g->settings.keys[ACTION_ZOOM] = bad;
        // Everything is down, even byte 0 (which no key maps to).
        std::memset(f.g->key_now, 0x80, 256);
        player_control(*f.g);
        EXPECT_FALSE(f.player().input & IN_MOVE_FORWARD) << static_cast<int>(bad);
        EXPECT_FALSE(f.player().input & IN_JUMP) << static_cast<int>(bad);
        EXPECT_EQ(f.g->zoomed, 0) << static_cast<int>(bad);
        // The bindings still inside the table work.
        EXPECT_TRUE(f.player().input & IN_MOVE_BACK) << static_cast<int>(bad);
        EXPECT_TRUE(f.player().input & IN_RELOAD) << static_cast<int>(bad);
    }
}

TEST(PlayerControl, ARebindingIsFollowed) {
    Fixture f;
    f.g->settings.keys[ACTION_MOVE_FORWARD] = K_NUM0;
    f.hold(K_W);
    player_control(*f.g);
    EXPECT_EQ(f.player().input, 0);
    f.hold(K_NUM0);
    player_control(*f.g);
    EXPECT_EQ(f.player().input, IN_MOVE_FORWARD);
}

TEST(PlayerControl, ZoomAndFunctionKeys) {
    Fixture f;
    f.g->first_person = 1;
    f.g->hud_mode = 0;
    const int hud_after[] = {1, 2, 0, 1};
    for (int press = 0; press < 4; ++press) {
        f.release_all();
        f.hold(K_MOUSE_R);
        f.g->key_now[0x70] = 0x80;  // F1
        f.g->key_now[0x71] = 0x80;  // F2
        player_control(*f.g);
        EXPECT_EQ(f.g->zoomed, (press + 1) % 2) << press;
        EXPECT_EQ(f.g->first_person, press % 2) << press;
        EXPECT_EQ(f.g->hud_mode, hud_after[press]) << press;
        // Held into the next frame: nothing toggles.
        std::memcpy(f.g->key_before, f.g->key_now, 256);
        player_control(*f.g);
        EXPECT_EQ(f.g->zoomed, (press + 1) % 2) << press;
        EXPECT_EQ(f.g->hud_mode, hud_after[press]) << press;
    }
}

TEST(PlayerControl, MouseStepsFromTheCentre) {
    struct Case {
        int x, y;
        uint8_t invert;
        int dx, dy;
    };
    const Case cases[] = {
        {320, 240, 0, 0, 0},      {310, 230, 0, 10, 10},    {330, 250, 0, -10, -10}, {310, 230, 1, 10, -10},
        {193, 367, 0, 127, -127}, {192, 368, 0, 127, -127}, {0, 0, 0, 127, 127},     {639, 479, 1, -127, 127},
        {447, 113, 0, -127, 127}, {0, 479, 1, 127, 127},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.g->settings.invert_mouse = c.invert;
        f.g->cursor_x = c.x;
        f.g->cursor_y = c.y;
        player_control(*f.g);
        EXPECT_EQ(f.g->mouse_dx, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(f.g->mouse_dy, c.dy) << c.x << "," << c.y;
        EXPECT_EQ(f.platform.cursor_x, 320);
        EXPECT_EQ(f.platform.cursor_y, 240);
        EXPECT_EQ(f.g->cursor_x, 320);  // the rest of the frame sees it centred too
        EXPECT_EQ(f.g->cursor_y, 240);
    }
}

TEST(PlayerControl, BitsAreWrittenForADyingPlayerToo) {
    Fixture f;
    f.player().state = HUMAN_DYING;
    f.hold(K_W);
    player_control(*f.g);
    EXPECT_EQ(f.player().input, IN_MOVE_FORWARD);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// F12 sets the current mission up again in the middle of the control step; the mouse step
// still follows it.
TEST(PlayerControlRestart, F12RestartsTheMissionAtOnce) {
    test::MissionFixture f;
    f.write_mission(3, {
                           test::file_point(10, 0, 10, 0, POINT_HUMAN, 100, 100, 0),
                           test::file_point(40, 0, 40, 0, POINT_HUMAN, 101, 100, 1),
                           test::file_point(0, 0, 0, 0, 4, 2, 1, 100),
                           test::file_point(0, 0, 0, 0, 4, 3, 2, 101),
                       });
    f.start(3);
    Game& g = f.g();
    ASSERT_EQ(g.game_state, STATE_MISSION);
    ASSERT_GE(g.player_index, 0);
    const int player = g.player_index;
    g.humans[player].pos = Vec3{7, 7, 7};
    g.humans[1 - player].state = HUMAN_DEAD;
    g.hud_mode = 2;
    g.first_person = 0;
    g.state_counter = 300;
    g.key_now[0x7B] = 0x80;
    g.cursor_x = 300;
    player_control(g);
    EXPECT_EQ(g.game_state, STATE_MISSION);
    EXPECT_EQ(g.state_counter, 0);
    EXPECT_EQ(g.hud_mode, 0);
    EXPECT_EQ(g.first_person, 1);
    // Back at its point (10, 0, 10 in map units), give or take the set-up's jitter.
    EXPECT_NEAR(g.humans[player].pos.x, 1.0f, 0.1f);
    EXPECT_NEAR(g.humans[player].pos.z, 1.0f, 0.1f);
    EXPECT_EQ(g.humans[1 - player].state, HUMAN_READY);
    // The set-up centres the cursor itself, so the mouse step measures no movement.
    EXPECT_EQ(g.mouse_dx, 0);
    EXPECT_EQ(f.platform.cursor_x, 320);
    // Held into the next frame: no second restart.
    g.key_before[0x7B] = 0x80;
    g.humans[player].pos = Vec3{7, 7, 7};
    player_control(g);
    EXPECT_FLOAT_EQ(g.humans[player].pos.x, 7.0f);
}

// The click that leaves the briefing is still held when the mission begins: it must not fire.
// Fire counts once its binding has been up since the mission began; up in the very first
// frame, it counts at once.
class StartClick : public ::testing::Test {
   protected:
    test::MissionFixture f;
    int player = -1;

    void SetUp() override {
        f.write_mission(3, {
                               test::file_point(10, 0, 10, 0, POINT_HUMAN, 100, 100, 0),
                               test::file_point(0, 0, 0, 0, 4, 2, 1, 100),
                           });
        Game& g = f.g();
        g.mission_index = 3;
        g.game_state = STATE_BRIEFING;
        // The default bindings: fire is the left button.
        input.keys[VK_LBUTTON] = 0x80;
        frame();
        ASSERT_EQ(g.game_state, STATE_MISSION) << "the click left the briefing";
        player = g.player_index;
        ASSERT_GE(player, 0);
        Human& h = g.humans[player];
        h.weapon[h.slot & 1] = WEAPON_MP5;  // full automatic: held means fire, if it counts
        h.rounds[h.slot & 1] = 30;
    }
    InputRecord input;
    void frame() {
        take_input(f.g(), input);
        step_game_state(f.g());
    }
    bool fired() { return (f.g().humans[player].input & IN_FIRE) != 0; }
    int rounds() {
        const Human& h = f.g().humans[player];
        return h.rounds[h.slot & 1];
    }
};

TEST_F(StartClick, TheHeldClickDoesNotShootUntilLetGo) {
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_FALSE(fired()) << "frame " << i << " of the held click";
    }
    EXPECT_EQ(rounds(), 30) << "not one round gone";
    input.keys[VK_LBUTTON] = 0;
    frame();
    EXPECT_FALSE(fired());
    input.keys[VK_LBUTTON] = 0x80;
    frame();
    EXPECT_TRUE(fired()) << "a fresh press fires";
    frame();
    EXPECT_TRUE(fired()) << "and holding it keeps firing";
}

// The human layer only asks for the restart: player_keys answers the request and leaves the
// mission as it is, for the shell's player_control to act on.
TEST(PlayerControlRestart, F12IsARequestThatTheKeysStepDoesNotCarryOut) {
    test::MissionFixture f;
    f.write_mission(3, {
                           test::file_point(10, 0, 10, 0, POINT_HUMAN, 100, 100, 0),
                           test::file_point(0, 0, 0, 0, 4, 2, 1, 100),
                       });
    f.start(3);
    Game& g = f.g();
    ASSERT_GE(g.player_index, 0);
    const int player = g.player_index;
    g.humans[player].pos = Vec3{7, 7, 7};
    g.state_counter = 300;
    EXPECT_EQ(player_keys(g), PLAYER_NO_REQUEST);
    g.key_now[0x7B] = 0x80;
    EXPECT_EQ(player_keys(g), PLAYER_RESTART_MISSION);
    EXPECT_EQ(g.state_counter, 300);
    EXPECT_FLOAT_EQ(g.humans[player].pos.x, 7.0f);
    // Held from the frame before, it asks nothing.
    g.key_before[0x7B] = 0x80;
    EXPECT_EQ(player_keys(g), PLAYER_NO_REQUEST);
}

TEST_F(StartClick, UpInTheFirstFrameCountsAsReleased) {
    input.keys[VK_LBUTTON] = 0;
    frame();
    input.keys[VK_LBUTTON] = 0x80;
    frame();
    EXPECT_TRUE(fired());
}

TEST_F(StartClick, ARestartHoldsFireBackAgain) {
    input.keys[VK_LBUTTON] = 0;
    frame();
    input.keys[VK_LBUTTON] = 0x80;
    frame();
    ASSERT_TRUE(fired());
    // F12 with the trigger held: the new mission begins with fire held back again.
    input.keys[VK_F12] = 0x80;
    frame();
    input.keys[VK_F12] = 0;
    Human& h = f.g().humans[f.g().player_index];
    h.weapon[h.slot & 1] = WEAPON_MP5;
    frame();
    EXPECT_FALSE(fired());
}

TEST_F(StartClick, OtherBindingsWorkAtOnce) {
    input.keys[key_codes[f.g().settings.keys[ACTION_MOVE_FORWARD]]] = 0x80;
    frame();
    EXPECT_TRUE(f.g().humans[player].input & IN_MOVE_FORWARD);
    EXPECT_FALSE(fired());
}

}  // namespace
}  // namespace korvane
