// A busy game directory for korvane-sim runs, the replay test, the allocation test and the
// frame-rate measurement: every demo, the opening and mission 1 on a walled floor, each with 20
// armed humans of two teams on running paths, weapons on the ground, small objects and a chain;
// plus scripted input records.
#pragma once

#include <string>
#include <vector>

#include "game/shell/input_record.h"

namespace korvane::test {

// The mission the fixture's scripts play.
constexpr int SIM_FIXTURE_MISSION = 1;

// Writes the game directory (made if missing); false when a file cannot be written.
bool write_sim_fixture(const std::string& dir);

// Input for a run started in the mission: running, turning with the mouse, firing, reloading,
// changing weapons, jumping.
std::vector<InputRecord> mission_script(int frames);
// Input for a run from the opening: Enter, mission 1 chosen in the menu, its briefing clicked
// away, then the mission script.
std::vector<InputRecord> opening_script(int frames);

bool write_input_file(const std::string& path, const std::vector<InputRecord>& records);

}  // namespace korvane::test
