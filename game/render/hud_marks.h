// What the heads-up display adds so that a new player sees what hurts:
//   the hit mark    an arrowhead at the edge of the view pointing to where the last hit on the
//                   player came from, turning with the view and fading over HIT_MARK_FRAMES
//                   (korvane.cfg hud_hit_mark); first and third person, every HUD mode
//   the health bar  under the full HUD's health word, as long as the hit points left of the
//                   player's kind's most, in the word's colour (korvane.cfg hud_health_bar)
#pragma once

namespace korvane {

struct Game;
struct DrawList;
struct Human;

// The mark's alpha at an age of the hit mark: full at the hit, down to nothing; 0 for no mark.
int hit_mark_alpha(int age);
// The hit mark, if there is one (2D drawing set).
void draw_hit_mark(const Game& g, DrawList& list);
// The bar in the full HUD's left box (its area set).
void draw_health_bar(DrawList& list, const Human& h);

}  // namespace korvane
