#include "game/shell/chosen_mission.h"

#include <cstdio>

#include "game/mission/briefing.h"
#include "game/mission/game_files.h"
#include "game/mission/message_table.h"
#include "game/mission/mission_setup.h"
#include "game/mission/mission_tables.h"
#include "game/shell/game.h"

namespace korvane {

void start_chosen_mission(Game& g, int mission) {
    if (mission < 0 || mission >= MISSION_COUNT) return;
    clear_messages(g);
    g.mission_index = mission;
    g.sky_number = 0;
    char briefing[512];
    std::snprintf(briefing, sizeof briefing, "%s%s.txt", missions[mission].map_dir,
                  missions[mission].file_stem);
    if (std::FILE* f = open_game_file(g, briefing, BRIEFING_FILE)) {
        std::fclose(f);
        start_briefing(g);
    }
    start_mission(g);
}

}  // namespace korvane
