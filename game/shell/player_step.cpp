/*
 * Applies the keys before the mouse, with any restart they ask for in between.
 */
#include "game/shell/player_step.h"

#include "game/human/player_control.h"
#include "game/mission/mission_setup.h"

namespace korvane {

void player_control(Game& g) {
    if (player_keys(g) == PLAYER_RESTART_MISSION) start_mission(g);
    player_mouse(g);
}

}  // namespace korvane
