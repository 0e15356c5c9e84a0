// The picture of a paused game: the last frame's draw list, left as it was, with the word
// PAUSED (or the question before leaving) drawn over it. Only the copy is drawn on; the game is
// not asked to draw, so nothing of it moves.
#pragma once

#include "platform/sdl/pause_control.h"

namespace korvane {

struct DrawList;
struct Game;

// The question asked when Escape is pressed in a mission.
extern const char* const LEAVE_QUESTION;

// `out` becomes `frozen` with the pause's words over it (nothing when `mode` is RUNNING), and
// with `map_of`'s mission map over those when it is given (the map key held while paused).
void draw_paused_frame(const DrawList& frozen, PauseMode mode, DrawList& out, const Game* map_of = nullptr);

}  // namespace korvane
