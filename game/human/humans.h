// One frame of all humans: movement, the weapon steps, contacts, death check and dying.
#pragma once

namespace korvane {

struct Game;

// How far a human looks up or down: 70 degrees.
constexpr float PITCH_LIMIT = 1.2217302f;

void update_humans(Game& g);

// The weapon steps of one living human, run inside update_humans after its movement and before
// its death check.
void update_human_weapons(Game& g, int index);

}  // namespace korvane
