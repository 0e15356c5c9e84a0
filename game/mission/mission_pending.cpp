// Placeholder so the game links while the objectives are being built; delete this file in the
// same commit that lands check_objectives.
#include "game/mission/objectives.h"
#include "game/shell/game.h"

namespace korvane {

void check_objectives(Game&) {}

}  // namespace korvane
