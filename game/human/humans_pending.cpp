// Placeholder so the game links while human movement, control, contacts, ground weapons and sound events is being built in parallel; delete this
// file in the same commit that lands the real functions.
#include "game/human/humans.h"
#include "game/human/player_control.h"
#include "game/world/ground_weapons.h"
#include "game/world/sound_events.h"
#include "game/shell/game.h"

namespace korvane {

void update_humans(Game&) {}
void player_control(Game&) {}
int add_ground_weapon(Game&, float, float, float, float, int, int, int, float, float, float) { return -1; }
void update_ground_weapons(Game&) {}
void add_sound_event(Game&, float, float, float, float, int) {}

}  // namespace korvane
