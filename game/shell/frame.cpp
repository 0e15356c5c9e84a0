/*
 * Runs one frame: the record becomes the Game's input, the game steps on it, and the draw list is
 * built last from the result.
 */
#include "game/shell/frame.h"

#include <cstring>

#include "game/render/build_frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/screen_step.h"

namespace korvane {

void take_input(Game& g, const InputRecord& input) {
    // Must precede the copy of the new keys, or both snapshots would match and a fresh press would
    // look held.
    std::memcpy(g.key_before, g.key_now, sizeof g.key_before);
    std::memcpy(g.key_now, input.keys, sizeof g.key_now);
    g.key_now[0] = 0;  // no key has code 0
    g.cursor_x = input.cursor_x;
    g.cursor_y = input.cursor_y;
}

void game_step(Game& g, const InputRecord& input) {
    take_input(g, input);
    step_game_state(g);
    global_checks(g);
    screen_step(g);
}

void frame_step(Game& g, const InputRecord& input, DrawList& list) {
    game_step(g, input);
    build_frame(g, list);
}

}  // namespace korvane
