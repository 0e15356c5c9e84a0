// The stage between what the devices did and the frame's input record: the key snapshot with
// the gamepad's keys, the pause and the question before leaving a mission, the wheel and the
// extra mouse buttons pressing their actions' keys, and the mouse's counts scaled and carried so
// none is lost. The game reads the record as it always read its keys and cursor.
#pragma once

#include <cstdint>

#include "game/shell/input_record.h"
#include "platform/sdl/gamepad_map.h"
#include "platform/sdl/mouse_steps.h"
#include "platform/sdl/pause_control.h"
#include "platform/sdl/wheel_keys.h"

namespace korvane {

struct Game;
struct ExtSettings;

// The korvane.cfg settings of the stage.
struct InputOptions {
    PauseRules pause;
    bool mouse_carry = true;  // false: the counts beyond 127 a frame are cut (classic)
    int mouse_percent = 100;  // the share of the mouse's counts that reach the game
    // The config.dat action pressed by the middle and the two side buttons, and by a wheel notch
    // up and down; -1 = none.
    int button_action[3] = {-1, -1, -1};
    int wheel_action[2] = {15, 16};  // WEAPON 1, WEAPON 2
    bool gamepad = true;
    int look_speed = 180;  // degrees a second with the right stick at full tilt
};

// The stage's options as korvane.cfg gives them.
InputOptions input_options(const ExtSettings& ext);

// What the devices did since the last pass.
struct RawInput {
    uint8_t keys[256] = {};              // keyboard and mouse buttons, every press kept (KeyEdges)
    bool relative = false;               // the window holds the mouse (a mission)
    int mouse_dx = 0, mouse_dy = 0;      // counts moved while relative
    int cursor_x = 320, cursor_y = 240;  // the pointer in the 640 x 480 layout while not relative
    int wheel = 0;                       // notches, positive away from the player
    PadState pad;
};

class InputPipeline {
   public:
    // This pass's input. True when a frame runs, on `record`; false while paused or asking,
    // when nothing moves on. `g` is only read: the state it is in decides what keys mean.
    // `cursor_x`, `cursor_y` is the cursor as the game last set it (the centre in a mission).
    // `watching` says a recorded run plays: it never pauses, and Escape leaves at once.
    bool step(const RawInput& raw, const Game& g, int cursor_x, int cursor_y, const InputOptions& options,
              InputRecord& record, bool watching = false);
    PauseMode pause_mode() const { return pause_.mode(); }
    // The mouse step the next `step` would make were the mouse's `mouse_dx`, `mouse_dy` counts
    // (since the last pass) all there is: what is carried, scaled and held to a step as the step
    // does. Nothing while the game stands still.
    void look_ahead(int mouse_dx, int mouse_dy, const InputOptions& options, int& dx, int& dy) const;
    // The same with the right stick's share: a stick turns the view steadily, so a picture
    // `fraction` of the way through a step shows that part of the counts the stick, held as it
    // is in `pad`, gives the next step. In counts, with their fractions.
    void look_ahead(int mouse_dx, int mouse_dy, const PadState& pad, float fraction, const Game& g,
                    const InputOptions& options, float& dx, float& dy) const;

   private:
    PauseControl pause_;
    MouseSteps mouse_;
    WheelKeys wheel_;
    uint32_t pad_buttons_before_ = 0;
    float look_x_ = 0.0f, look_y_ = 0.0f;  // fractions of a count the stick has moved
};

}  // namespace korvane
