// One frame of the game, always in this order:
//   take_input       key_before = key_now, then the record's keys and cursor into the Game
//   step_game_state  the current state's step: world updates, the player's input, transitions
//   global_checks    frame count, zoom and mouse scale, Escape
//   screen_step      the screens' own counters: fades, the count after a result that ends a
//                    mission, message ages, the opening's credits, the hit flash
//   build_frame      the draw list, from the Game alone: drawing changes nothing
// game_step is everything but the drawing, so a frame can be stepped once and drawn any number
// of times with the same picture.
#pragma once

namespace korvane {

struct Game;
struct DrawList;
struct InputRecord;

void take_input(Game& g, const InputRecord& input);
void game_step(Game& g, const InputRecord& input);
void frame_step(Game& g, const InputRecord& input, DrawList& list);

}  // namespace korvane
