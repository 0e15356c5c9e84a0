// The briefing of the chosen mission: its file, pictures and text.
#pragma once

namespace korvane {

struct Game;

void start_briefing(Game& g);

}  // namespace korvane
