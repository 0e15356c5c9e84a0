// The steps of one human's frame that live in their own files; update_humans runs them in order.
#pragma once

namespace korvane {

struct Game;

// Pushes living humans apart from human i and lets zombies bite; changes velocities and hit
// points, never positions.
void contact_step(Game& g, int i);
// hp below 1: starts dying and throws both weapons away.
void death_check(Game& g, int i);
// One of the 15 frames of falling over.
void dying_step(Game& g, int i);

}  // namespace korvane
