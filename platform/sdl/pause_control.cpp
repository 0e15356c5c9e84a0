/*
 * Decides on each pass whether a frame runs, by a state machine fed with key presses. A press is a
 * key down now and up in the last snapshot; the keys a change of state used are marked, then
 * blanked in the caller's array until released. Paused passes must come through here too, or
 * presses and releases would be missed.
 */
#include "platform/sdl/pause_control.h"

#include <cstring>

#include "common/virtual_keys.h"

namespace korvane {

namespace {

bool down(const uint8_t keys[256], int code) {
    return (keys[code & 0xFF] & 0x80) != 0;
}

// Alt belongs to switching windows, not to answering the question.
bool answers(int code) {
    return code != VK_MENU && code != VK_LMENU && code != VK_RMENU;
}

}  // namespace

bool PauseControl::pressed(const uint8_t keys[256], int code) const {
    return code != 0 && down(keys, code) && !down(before_, code);
}

bool PauseControl::is_pause_key(const PauseRules& rules, int code) const {
    return code != 0 && (code == rules.pause_keys[0] || code == rules.pause_keys[1]);
}

void PauseControl::resume() {
    mode_ = PauseMode::RUNNING;
}

bool PauseControl::filter(uint8_t keys[256], const PauseSituation& now, const PauseRules& rules,
                          bool toggle) {
    int pause_press = 0;
    for (const uint8_t k : rules.pause_keys)
        if (pressed(keys, k)) pause_press = k;
    const bool pause = (toggle || pause_press != 0) && !now.watching;
    const bool can_ask = rules.escape_asks && now.in_mission && !now.mission_over && !now.watching;
    // Done before the switch, so a pause cannot outlast its mission.
    if (!now.in_mission || now.watching) mode_ = PauseMode::RUNNING;

    bool run = true;
    switch (mode_) {
        case PauseMode::RUNNING:
            if (now.in_mission && pause) {
                mode_ = PauseMode::PAUSED;
                // A toggle without a key leaves pause_press at 0 and marks entry 0, which is
                // cleared after the switch.
                held_out_[pause_press] = 1;
                run = false;
            } else if (can_ask && pressed(keys, VK_ESCAPE)) {
                mode_ = PauseMode::ASKING;
                held_out_[VK_ESCAPE] = 1;
                run = false;
            }
            break;
        case PauseMode::PAUSED:
            run = false;
            if (pause) {
                mode_ = PauseMode::RUNNING;
                held_out_[pause_press] = 1;
                run = true;
            } else if (can_ask && pressed(keys, VK_ESCAPE)) {
                mode_ = PauseMode::ASKING;
                held_out_[VK_ESCAPE] = 1;
            }
            break;
        case PauseMode::ASKING:
            run = false;
            if (pressed(keys, VK_ESCAPE)) {
                // The second Escape reaches the game, which leaves as it always did.
                mode_ = PauseMode::RUNNING;
                held_out_[VK_ESCAPE] = 0;
                run = true;
            } else {
                bool other = toggle;
                // The loop goes on after the first answer, so keys pressed together are all held
                // out.
                for (int k = 1; k < 256; ++k)
                    if (pressed(keys, k) && answers(k)) {
                        other = true;
                        held_out_[k] = 1;  // the answer goes no further than the question
                    }
                if (other) {
                    mode_ = PauseMode::RUNNING;
                    run = true;
                }
            }
            break;
    }
    held_out_[0] = 0;

    for (int k = 0; k < 256; ++k)
        if (held_out_[k] != 0 && !down(keys, k)) held_out_[k] = 0;
    // Saved before the blanking below: otherwise a held-out P would look released and count as a
    // new press on the next pass, switching the pause again while still held.
    std::memcpy(before_, keys, sizeof before_);
    if (run)
        for (int k = 0; k < 256; ++k)
            if (held_out_[k] != 0) keys[k] = 0;
    return run;
}

}  // namespace korvane
