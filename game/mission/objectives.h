// Mission results: the two standing rules and the objective chains.
#pragma once

namespace korvane {

struct Game;

void check_objectives(Game& g);

}  // namespace korvane
