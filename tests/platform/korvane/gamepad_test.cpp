// A game controller through SDL's virtual joystick: found when plugged in, read button by button
// and axis by axis, let go when pulled out and found again when plugged back.
#include "platform/sdl/gamepad.h"

#include <gtest/gtest.h>

#include "tests/platform/korvane/virtual_pad.h"

namespace korvane {
namespace {

// Holds both ends of the connection: the Gamepad being tested and the virtual device that feeds
// it. A test sets a button or axis through handle, then calls poll() to see what the Gamepad makes
// of it.
class VirtualPad : public ::testing::Test {
   protected:
    Gamepad gamepad;
    int device = -1;
    SDL_Joystick* handle = nullptr;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(gamepad.start()) << SDL_GetError();
    }
    // Runs in the reverse order of SetUp: the device is detached while SDL is still up, then the
    // Gamepad stops, and SDL_Quit comes last. It also runs after a test that failed half way, so
    // unplug() must cope with a device that is not there.
    void TearDown() override {
        unplug();
        gamepad.stop();
        SDL_Quit();
    }
    void plug() {
        device = test::attach_virtual_pad();
        ASSERT_GE(device, 0) << SDL_GetError();
        // The test's own hold on the device, to move its sticks and buttons.
        handle = SDL_JoystickOpen(device);
        ASSERT_NE(handle, nullptr) << SDL_GetError();
    }
    // The handle is closed before its device is detached. Resetting both fields lets
    // PulledOutAndPluggedBack call this itself and TearDown call it again.
    void unplug() {
        if (handle != nullptr) SDL_JoystickClose(handle);
        handle = nullptr;
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    // Starts from a fresh PadState, so nothing from an earlier poll can show up in the result.
    PadState poll() {
        PadState s;
        gamepad.poll(s);
        return s;
    }
};

TEST_F(VirtualPad, NoPadNothingConnected) {
    const PadState s = poll();
    EXPECT_FALSE(s.connected);
    EXPECT_EQ(s.buttons, 0u);
    EXPECT_EQ(gamepad.name(), nullptr);
}

TEST_F(VirtualPad, PluggedInItIsReadButtonByButtonAndAxisByAxis) {
    plug();
    PadState s = poll();
    ASSERT_TRUE(s.connected) << "found as a game controller";
    ASSERT_NE(gamepad.name(), nullptr);
    EXPECT_EQ(s.buttons, 0u);

    ASSERT_EQ(SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_A, 1), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_START, 1), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_RIGHTX, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTY, -32768), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 0);
    s = poll();
    EXPECT_TRUE(s.held(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(s.held(SDL_CONTROLLER_BUTTON_START));
    EXPECT_FALSE(s.held(SDL_CONTROLLER_BUTTON_B));
    EXPECT_EQ(s.axes[SDL_CONTROLLER_AXIS_RIGHTX], 32767);
    EXPECT_EQ(s.axes[SDL_CONTROLLER_AXIS_LEFTY], -32768);
    // The trigger is checked loosely, unlike the sticks, because SDL maps trigger axes to a range
    // of their own.
    EXPECT_GT(s.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], 30000);

    // A virtual button keeps its value until it is set again, so START should still be held
    // although only A is touched here.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_A, 0), 0);
    s = poll();
    EXPECT_FALSE(s.held(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(s.held(SDL_CONTROLLER_BUTTON_START));
}

TEST_F(VirtualPad, PulledOutAndPluggedBack) {
    plug();
    ASSERT_TRUE(poll().connected);
    unplug();
    // This poll between the two plugs matters: it is where the Gamepad gets to notice that the
    // device has gone.
    EXPECT_FALSE(poll().connected) << "let go when pulled out";
    EXPECT_EQ(gamepad.name(), nullptr);
    plug();
    ASSERT_EQ(SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_Y, 1), 0);
    const PadState s = poll();
    EXPECT_TRUE(s.connected) << "found again when plugged back";
    EXPECT_TRUE(s.held(SDL_CONTROLLER_BUTTON_Y));
}

}  // namespace
}  // namespace korvane
