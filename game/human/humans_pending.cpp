// Placeholder so the game links while human movement, control, contacts, ground weapons and sound events is being built in parallel; delete this
// file in the same commit that lands the real functions.
#include "game/human/humans.h"
#include "game/human/player_control.h"
#include "game/shell/game.h"

namespace korvane {

void update_humans(Game&) {}
void player_control(Game&) {}

}  // namespace korvane
