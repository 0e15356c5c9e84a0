#include "game/shell/chosen_mission.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    // A briefing that is there but cannot be read (a folder in its place) takes the briefing's
    // own failure path, as the menu's start would; only a missing one is passed over.
    const char* why = nullptr;
    if (std::FILE* f = open_game_file(g, briefing, BRIEFING_FILE, &why)) {
        std::fclose(f);
        start_briefing(g);
    } else if (why != nullptr && std::strcmp(why, std::strerror(ENOENT)) != 0) {
        start_briefing(g);
    }
    start_mission(g);
}

}  // namespace korvane
