// Builds one frame's draw list from the game state and runs the screen logic the drawing does
// as a side effect (fades, message ageing, credits, the hit flash's reset of hit_from).
#pragma once

namespace korvane {

struct Game;
struct DrawList;

void build_frame(Game& g, DrawList& list);

}  // namespace korvane
