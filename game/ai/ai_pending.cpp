// Placeholder so the game links while the AI is being built in parallel; delete this
// file in the same commit that lands the real functions.
#include "game/ai/ai.h"
#include "game/shell/game.h"

namespace korvane {

void update_ai(Game&, int) {}

}  // namespace korvane
