/*
 * Merges keyboard, mouse, wheel and pad into the one input record a game step reads. Each step
 * lays the pad's keys over the keyboard's, lets the pause filter decide whether the game runs, and
 * only then adds wheel and extra-button actions and moves the cursor. Movement gathers in members
 * between steps, and look_ahead reads that same state without changing it, to tell how far the
 * view would turn before the next step.
 */
#include "platform/sdl/input_pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/ext_settings.h"
#include "common/settings.h"
#include "common/virtual_keys.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

// In the order of InputOptions::button_action, which is indexed alongside.
constexpr uint8_t extra_buttons[3] = {VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};

void press_action(const Settings& settings, int action, uint8_t keys[256]) {
    const uint8_t code = bound_key_code(settings, action);
    if (code != 0) keys[code] = 0x80;
}

// The whole counts of an accumulated float movement; the fraction stays.
int whole_counts(float& acc) {
    // Truncation works alike in both directions: -2.7 gives -2 and leaves -0.7 for later.
    const float whole = std::trunc(acc);
    acc -= whole;
    return static_cast<int>(whole);
}

// The counts a step takes from the right stick held as `pad` is, with their fractions.
void stick_counts(const PadState& pad, const Game& g, const InputOptions& options, float& dx, float& dy) {
    pad_look(pad, pad_full_counts(options.look_speed, g.settings.sensitivity), dx, dy);
}

// An action choice of korvane.cfg: its value is the action's slot + 1, 0 for none.
int action_of(const ExtSettings& ext, ExtSettingId id) {
    // An unset choice becomes -1, which step skips by testing for 0 or more.
    return ext.get(id) - 1;
}

}  // namespace

InputOptions input_options(const ExtSettings& ext) {
    InputOptions o;
    o.pause.pause_keys[0] = static_cast<uint8_t>(ext.get(EXT_PAUSE_KEY));
    o.pause.pause_keys[1] = static_cast<uint8_t>(ext.get(EXT_PAUSE_KEY_2));
    o.pause.escape_asks = ext.get(EXT_ESCAPE) == 0;
    o.mouse_carry = ext.get(EXT_MOUSE_CARRY) == 0;
    o.mouse_percent = ext.get(EXT_MOUSE_SCALE);
    o.button_action[0] = action_of(ext, EXT_MOUSE_BUTTON_3);
    o.button_action[1] = action_of(ext, EXT_MOUSE_BUTTON_4);
    o.button_action[2] = action_of(ext, EXT_MOUSE_BUTTON_5);
    o.wheel_action[0] = action_of(ext, EXT_WHEEL_UP);
    o.wheel_action[1] = action_of(ext, EXT_WHEEL_DOWN);
    o.gamepad = ext.on(EXT_GAMEPAD);
    o.look_speed = ext.get(EXT_GAMEPAD_LOOK_SPEED);
    return o;
}

// Returns false when the game stands still; the record's cursor has not been written then, though
// its keys have.
bool InputPipeline::step(const RawInput& raw, const Game& g, int cursor_x, int cursor_y,
                         const InputOptions& options, InputRecord& record, bool watching) {
    const bool in_mission = g.game_state == STATE_MISSION;
    std::memcpy(record.keys, raw.keys, sizeof record.keys);

    PadState pad = raw.pad;
    // Switching the option off makes the local copy look unplugged, so every pad test below
    // follows from this one flag.
    if (!options.gamepad) pad.connected = false;
    // Comes before the pause filter so that the ESC pressed by the pad's BACK button reaches it.
    pad_keys(pad, in_mission, g.settings, record.keys);
    const uint32_t start_bit = 1u << SDL_CONTROLLER_BUTTON_START;
    // Only the step in which START goes down counts; holding it does not toggle again.
    const bool pad_pause = in_mission && pad.connected && (pad.buttons & start_bit) != 0 &&
                           (pad_buttons_before_ & start_bit) == 0;
    // Updated before the early return below, so a START held through a pause is not taken for a
    // new press.
    pad_buttons_before_ = pad.connected ? pad.buttons : 0;

    if (raw.wheel != 0) wheel_.turned(raw.wheel);
    PauseSituation now;
    now.in_mission = in_mission;
    now.mission_over = g.mission_result == RESULT_SUCCESS || g.mission_result == RESULT_FAILURE;
    now.watching = watching;
    if (!pause_.filter(record.keys, now, options.pause, pad_pause)) {
        // Nothing done while the game stands still moves it afterwards.
        mouse_.clear();
        wheel_.clear();
        // The stick's fractions go too, or a remainder from before the pause would nudge the view
        // afterwards.
        look_x_ = look_y_ = 0.0f;
        return false;
    }

    bool wheel_up = false, wheel_down = false;
    wheel_.apply(record.keys, wheel_up, wheel_down);
    if (in_mission) {
        // The action's key is pressed in addition to the button's own code, which stays set.
        for (int i = 0; i < 3; ++i)
            if ((record.keys[extra_buttons[i]] & 0x80) != 0 && options.button_action[i] >= 0)
                press_action(g.settings, options.button_action[i], record.keys);
        if (wheel_up && options.wheel_action[0] >= 0)
            press_action(g.settings, options.wheel_action[0], record.keys);
        if (wheel_down && options.wheel_action[1] >= 0)
            press_action(g.settings, options.wheel_action[1], record.keys);
    }
    // Code 0 stands for "no key" in press_action, so its entry never goes out as pressed.
    record.keys[0] = 0;

    // Without relative mode the cursor's position is taken as it is, and movement still waiting is
    // dropped so that it cannot jump the view later.
    if (!raw.relative) {
        mouse_.clear();
        look_x_ = look_y_ = 0.0f;
        record.cursor_x = static_cast<int16_t>(std::clamp(raw.cursor_x, 0, 639));
        record.cursor_y = static_cast<int16_t>(std::clamp(raw.cursor_y, 0, 479));
        return true;
    }
    mouse_.add_mouse(raw.mouse_dx, raw.mouse_dy, options.mouse_percent);
    if (in_mission && pad.connected) {
        float dx = 0.0f, dy = 0.0f;
        stick_counts(pad, g, options, dx, dy);
        look_x_ += dx;
        look_y_ += dy;
        // Tilts too small for a whole count still add up: at 0.4 a step, the third step reaches
        // 1.2, hands over 1 and keeps 0.2.
        mouse_.add_counts(whole_counts(look_x_), whole_counts(look_y_));
    }
    int sx = 0, sy = 0;
    mouse_.take(options.mouse_carry, sx, sy);
    // The cursor stops at the screen's edge as a real one does.
    record.cursor_x = static_cast<int16_t>(std::clamp(cursor_x + sx, 0, 639));
    // The sum is clamped before the narrowing cast, so a large movement cannot wrap round.
    record.cursor_y = static_cast<int16_t>(std::clamp(cursor_y + sy, 0, 479));
    return true;
}

void InputPipeline::look_ahead(int mouse_dx, int mouse_dy, const InputOptions& options, int& dx,
                               int& dy) const {
    dx = dy = 0;
    // While the game is not running the view must stay put, so nothing is previewed.
    if (pause_.mode() != PauseMode::RUNNING) return;
    mouse_.preview(mouse_dx, mouse_dy, options.mouse_percent, options.mouse_carry, dx, dy);
}

// Adds the share of the stick's next step that `fraction` says has passed. It can be called many
// times between steps, since nothing is consumed.
void InputPipeline::look_ahead(int mouse_dx, int mouse_dy, const PadState& pad, float fraction, const Game& g,
                               const InputOptions& options, float& dx, float& dy) const {
    int mx = 0, my = 0;
    look_ahead(mouse_dx, mouse_dy, options, mx, my);
    dx = static_cast<float>(mx);
    dy = static_cast<float>(my);
    // The mouse's share set above still stands outside a mission; only the stick's is left out.
    if (pause_.mode() != PauseMode::RUNNING || g.game_state != STATE_MISSION) return;
    if (!options.gamepad || !pad.connected) return;
    float px = 0.0f, py = 0.0f;
    stick_counts(pad, g, options, px, py);
    // The next step takes the whole counts of what has gathered and this pass's tilt.
    const float f = fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
    // With 0.4 gathered, a tilt worth 2.0 and half the step gone, this adds 1.2. Fractions are
    // kept here, so the view moves smoothly between whole counts.
    dx += f * (look_x_ + px);
    dy += f * (look_y_ + py);
}

}  // namespace korvane
