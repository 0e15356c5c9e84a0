// A stand-in game directory for soak runs while the default data pack is not there: all twelve
// map folders with maps of their own (walls, cover, a ramp up to a platform, a roof in some) and
// a point file for every row of the mission table, each built like the kind its name says
// (extermination, kill the target, defend, escape, release, destroy, demo, opening, training):
// squads of soldiers, civilians, robots and zombies on walking, running, guarding and following
// paths, weapons and objects to pick up and shoot, objective chains, and a few deliberately
// broken references (paths that end nowhere, leaders that were never placed, a full table).
#pragma once

#include <string>

namespace korvane::test {

// Writes the folder (made if missing); false when a file cannot be written.
bool write_soak_fixture(const std::string& dir);

}  // namespace korvane::test
