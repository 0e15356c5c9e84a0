/*
 * Turns one polled pad state into key presses and mouse counts. The key half only sets entries in
 * the caller's array and clears none, so pad and keyboard can hold the same key together. The look
 * half works out a movement for one game frame from the right stick alone and keeps nothing
 * between calls, so gathering fractions is left to the caller.
 */
#include "platform/sdl/gamepad_map.h"

#include <cmath>

#include "common/settings.h"
#include "common/virtual_keys.h"

namespace korvane {

const PadButtonAction pad_mission_buttons[PAD_MISSION_BUTTON_COUNT] = {
    {SDL_CONTROLLER_BUTTON_A, ACTION_JUMP},
    {SDL_CONTROLLER_BUTTON_B, ACTION_FIRE_MODE},
    {SDL_CONTROLLER_BUTTON_X, ACTION_RELOAD},
    {SDL_CONTROLLER_BUTTON_Y, ACTION_SWITCH_WEAPON},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ACTION_WALK},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ACTION_DROP_WEAPON},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, ACTION_WEAPON_1},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ACTION_WEAPON_2},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, ACTION_ZOOM},
};

namespace {

struct PadButtonKey {
    SDL_GameControllerButton button;
    uint8_t code;
};
// The screens outside a mission: ENTER goes on, ESC goes back, the arrows and pages move.
constexpr PadButtonKey screen_buttons[] = {
    {SDL_CONTROLLER_BUTTON_A, VK_RETURN},        {SDL_CONTROLLER_BUTTON_START, VK_RETURN},
    {SDL_CONTROLLER_BUTTON_B, VK_ESCAPE},        {SDL_CONTROLLER_BUTTON_BACK, VK_ESCAPE},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_PRIOR}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_NEXT},
};

// Scales an axis to -1..1. The range is lopsided: -32768 / 32767 falls just below -1, hence the
// clamp.
float unit(int16_t v) {
    const float f = static_cast<float>(v) / 32767.0f;
    return f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
}

void press_action(const Settings& settings, int action, uint8_t keys[256]) {
    // Code 0 means there is no key to press for the action.
    const uint8_t code = bound_key_code(settings, action);
    if (code != 0) keys[code] = 0x80;
}

}  // namespace

void pad_keys(const PadState& pad, bool in_mission, const Settings& settings, uint8_t keys[256]) {
    if (!pad.connected) return;
    if (!in_mission) {
        for (const PadButtonKey& b : screen_buttons)
            if (pad.held(b.button)) keys[b.code] = 0x80;
        // The sticks, the triggers and the bound actions count only in a mission.
        return;
    }
    for (const PadButtonAction& b : pad_mission_buttons)
        if (pad.held(b.button)) press_action(settings, b.action, keys);
    // BACK asks about leaving, as ESC does; START pauses (the caller's toggle).
    if (pad.held(SDL_CONTROLLER_BUTTON_BACK)) keys[VK_ESCAPE] = 0x80;
    if (unit(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]) > PAD_TRIGGER_THRESHOLD)
        press_action(settings, ACTION_FIRE, keys);
    if (unit(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]) > PAD_TRIGGER_THRESHOLD)
        press_action(settings, ACTION_ZOOM, keys);

    // Each axis is tested alone, so a diagonal push presses two movement keys.
    const float x = unit(pad.axes[SDL_CONTROLLER_AXIS_LEFTX]);
    const float y = unit(pad.axes[SDL_CONTROLLER_AXIS_LEFTY]);
    const struct {
        bool on;
        int action;
    } moves[] = {{y < -PAD_MOVE_THRESHOLD, ACTION_MOVE_FORWARD},
                 {y > PAD_MOVE_THRESHOLD, ACTION_MOVE_BACK},
                 {x < -PAD_MOVE_THRESHOLD, ACTION_MOVE_LEFT},
                 {x > PAD_MOVE_THRESHOLD, ACTION_MOVE_RIGHT}};
    // Walking is added only once a movement key is down. A stick at x 0.5, y 0 moves right and
    // walks; at 0.3, 0.3 neither axis passes 0.35, so nothing is pressed.
    bool moving = false;
    for (const auto& m : moves)
        if (m.on) {
            press_action(settings, m.action, keys);
            moving = true;
        }
    // A gentle push walks.
    if (moving && std::sqrt(x * x + y * y) < PAD_RUN_THRESHOLD) press_action(settings, ACTION_WALK, keys);
}

void pad_look(const PadState& pad, float full_counts, float& dx, float& dy) {
    dx = dy = 0.0f;
    if (!pad.connected) return;
    const float x = unit(pad.axes[SDL_CONTROLLER_AXIS_RIGHTX]);
    const float y = unit(pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
    const float m = std::sqrt(x * x + y * y);
    // Leaving here also keeps m above zero for the division below.
    if (m <= PAD_LOOK_DEAD_ZONE) return;
    float tilt = (m - PAD_LOOK_DEAD_ZONE) / (1.0f - PAD_LOOK_DEAD_ZONE);
    // In a corner both axes can near 1 and m reach about 1.41, so the tilt is capped.
    if (tilt > 1.0f) tilt = 1.0f;
    // Dividing by m leaves only the stick's direction in x and y. With x 0.575 and y 0, tilt is
    // 0.425 / 0.85 = 0.5, so dx is a quarter of full_counts.
    const float k = tilt * tilt * full_counts / m;
    dx = x * k;
    dy = y * k;
}

float pad_full_counts(int degrees_per_second, int sensitivity) {
    // Keeps the divisor above zero. As an example, 180 degrees a second at sensitivity 20 gives
    // 5.4 / 0.2 = 27 counts a frame.
    if (sensitivity < 1) sensitivity = 1;
    // degrees a frame / degrees a count
    return static_cast<float>(degrees_per_second) * 0.03f / (static_cast<float>(sensitivity) * 0.01f);
}

}  // namespace korvane
