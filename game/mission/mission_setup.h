// Point files and the set-up of a mission.
#pragma once

namespace korvane {

struct Game;

void load_point_file(Game& g, const char* directory, const char* file_name);
void start_mission(Game& g);
// Returns the index of the human created (0 when the table is full).
int add_human(Game& g, float x, float y, float z, float yaw, int type, int team, int weapon0, int weapon1,
              int path_point);
void load_human_skins(Game& g);

}  // namespace korvane
