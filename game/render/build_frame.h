// Builds one frame's draw list from the game state. It only reads: the screens' counters are
// advanced by screen_step (game/shell/screen_step.h) before it.
#pragma once

namespace korvane {

struct Game;
struct DrawList;

void build_frame(const Game& g, DrawList& list);

}  // namespace korvane
