// The shell's globals: game state, counters, the current mission and the view switches.
#pragma once

#include <cstdint>

#include "game/mission/mission_tables.h"

namespace korvane {

enum GameStateId : int {
    STATE_OPENING = 0,
    STATE_MENU = 1,
    STATE_BRIEFING = 2,
    STATE_MISSION = 3,
};

enum MissionResult : int {
    RESULT_RUNNING = 0,
    RESULT_SUCCESS = 1,
    RESULT_FAILURE = 2,
    RESULT_ENDLESS = 3,
};

struct ShellState {
    int running = 1;
    int game_state = STATE_OPENING;
    int state_counter = 0;
    int menu_fade = 0;
    int menu_human = 0;
    int frame_count = 0;
    // In the menu this is the hovered entry (a mission, -1 nothing, -2 UP, -3 DOWN); the demo
    // running behind the menu keeps its own row in demo_mission, so nothing indexes the mission
    // table with a hover code.
    int mission_index = OPENING_MISSION;
    int demo_mission = OPENING_MISSION;
    int mission_result = RESULT_RUNNING;
    int sky_number = 0;
    int zoomed = 0;
    int first_person = 1;
    int hud_mode = 0;
    float mouse_scale = 0.25f;
    // Set by korvane-sim --autoplay: the AI steers the player's human too. The shell then does
    // not run player_control (the keys would overwrite the AI's command bits every frame), and
    // update_ai drives player_index like every other human instead of skipping it.
    int autoplay = 0;
};

// The mission table row whose world is running: the demo's own row behind the menu (where
// mission_index is the hovered entry), mission_index in every other state. Anything that reads
// the mission table during the world steps uses this.
inline int world_mission(const ShellState& s) {
    return s.game_state == STATE_MENU ? s.demo_mission : s.mission_index;
}

// This frame's input as the frame's InputRecord gave it: the key snapshot of this frame and the
// previous one, indexed by Windows virtual-key code, and the cursor in the 640 x 480 layout, the
// record's until the game puts it elsewhere (put_cursor, game/shell/game.h).
struct InputState {
    uint8_t key_now[256] = {};
    uint8_t key_before[256] = {};
    int cursor_x = 320;
    int cursor_y = 240;
};

inline bool key_down(const InputState& in, int code) {
    return (in.key_now[code & 0xFF] & 0x80) != 0;
}
inline bool key_pressed(const InputState& in, int code) {
    return (in.key_now[code & 0xFF] & 0x80) != 0 && (in.key_before[code & 0xFF] & 0x80) == 0;
}

}  // namespace korvane
