// Placeholder so the game links while mission set-up, briefing, objectives and the frame is being built in parallel; delete this
// file in the same commit that lands the real functions.
#include "game/mission/mission_setup.h"
#include "game/mission/briefing.h"
#include "game/mission/objectives.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"

namespace korvane {

void load_point_file(Game&, const char*, const char*) {}
void start_mission(Game&) {}
int add_human(Game&, float, float, float, float, int, int, int, int, int) { return 0; }
void load_human_skins(Game&) {}
void start_briefing(Game&) {}
void check_objectives(Game&) {}
void frame_step(Game&, DrawList&) {}

}  // namespace korvane
