// The pick-up hint: while the player stands where the pick-up rule would let them take a weapon
// by pressing one key, a short line under the crosshair names the key and the weapon
// (korvane.cfg hud_pickup_hint).
//   the other slot is empty   "PRESS 2 TO TAKE THE MP5": choosing the empty slot takes it once
//                             the change is done
//   both slots are full       "PRESS G TO DROP THE M92F AND TAKE THE MP5": throwing the held one
//                             away empties the slot, and the same step's pick-up takes it
// The keys are the player's config.dat bindings. There is no line while the player is not ready
// (the rule would not take it), with an empty slot selected (the rule takes it by itself), or
// when no key is bound to what would have to be pressed.
#pragma once

namespace korvane {

struct Game;
struct DrawList;

// The hint into `out` (at most out_size - 1 characters, no allocation); false and "" for none.
bool pickup_hint(const Game& g, char* out, int out_size);
// Draws a hint pickup_hint wrote (2D drawing set).
void draw_pickup_hint(DrawList& list, const char* line);

}  // namespace korvane
