// A gamepad as the keys and mouse counts the game already reads: in a mission its buttons press
// the keys bound to actions in config.dat, the left stick the movement keys, the right stick
// moves like the mouse; outside a mission it presses ENTER, ESC and the arrows for the screens.
// The game, its replays and its AI see nothing but a key snapshot and mouse steps.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace korvane {

struct Settings;

struct PadState {
    bool connected = false;
    uint32_t buttons = 0;  // bit SDL_CONTROLLER_BUTTON_* set while held
    // Sticks -32768..32767, right and down positive; triggers 0..32767.
    int16_t axes[SDL_CONTROLLER_AXIS_MAX] = {};

    bool held(SDL_GameControllerButton b) const { return (buttons >> b) & 1u; }
};

// A pad button and the config.dat action it presses in a mission.
struct PadButtonAction {
    SDL_GameControllerButton button;
    int action;  // KeyAction
};
constexpr int PAD_MISSION_BUTTON_COUNT = 9;
extern const PadButtonAction pad_mission_buttons[PAD_MISSION_BUTTON_COUNT];

// How far a stick or trigger goes before it counts as pressed, of its full travel.
constexpr float PAD_MOVE_THRESHOLD = 0.35f;  // a movement key
constexpr float PAD_RUN_THRESHOLD = 0.75f;   // below it, a movement walks
constexpr float PAD_TRIGGER_THRESHOLD = 0.5f;
constexpr float PAD_LOOK_DEAD_ZONE = 0.15f;

// Sets the keys the pad presses into `keys` (bit 0x80), next to what the keyboard pressed.
void pad_keys(const PadState& pad, bool in_mission, const Settings& settings, uint8_t keys[256]);

// The right stick's look this frame in mouse counts: none inside the dead zone, `full_counts` on
// each axis at full tilt, growing with the square of the tilt in between for fine aim.
void pad_look(const PadState& pad, float full_counts, float& dx, float& dy);

// The counts a frame that turn `degrees_per_second` at config.dat's mouse sensitivity (the game
// turns sensitivity / 100 degrees a count, 33 frames a second).
float pad_full_counts(int degrees_per_second, int sensitivity);

}  // namespace korvane
