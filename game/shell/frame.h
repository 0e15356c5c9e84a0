// One frame of the game: keyboard snapshot, state step, global checks, build_frame.
#pragma once

namespace korvane {

struct Game;
struct DrawList;

void frame_step(Game& g, DrawList& list);

}  // namespace korvane
