// One frame of all humans: movement, the weapon steps, contacts, death check and dying.
#pragma once

namespace korvane {

struct Game;

void update_humans(Game& g);

// The weapon steps of one living human, run inside update_humans after its movement and before
// its death check.
void update_human_weapons(Game& g, int index);

}  // namespace korvane
