// Placeholder so the game links while combat (bullets, grenades, small objects, effects, sound volume) is being built in parallel; delete this
// file in the same commit that lands the real functions.
#include "game/world/bullets.h"
#include "game/world/grenades.h"
#include "game/world/small_objects.h"
#include "game/human/humans.h"
#include "game/shell/game.h"

namespace korvane {

void add_bullet(Game&, float, float, float, float, float, int, int, int, int, int) {}
void update_bullets(Game&) {}
void add_grenade(Game&, float, float, float, float, float, float, int, int) {}
void update_grenades(Game&) {}
int add_small_object(Game&, float, float, float, float, int, int) { return -1; }
void update_small_objects(Game&) {}
void update_human_weapons(Game&, int) {}

}  // namespace korvane
