// A mission started as the menu starts a chosen one, without the clicks: its briefing first
// (which gives the sky) when it has one, then the set-up. korvane-sim --mission, the solver and
// the window's replays of recorded runs all start this way, so a run replays alike in each. A
// mission without a briefing file runs without a sky; one whose briefing is there but cannot
// be read fails as the menu's start fails.
#pragma once

namespace korvane {

struct Game;

// `mission` is a row of the mission table.
void start_chosen_mission(Game& g, int mission);

}  // namespace korvane
