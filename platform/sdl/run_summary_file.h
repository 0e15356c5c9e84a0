// korvane --summary: the run's summary (game/shell/run_summary.h) written at the game's end.
#pragma once

#include <string>

#include "game/shell/run_summary.h"

namespace korvane {

// Writes the summary to `path` (nothing for an empty path); false with the reason when it
// cannot be written.
bool write_run_summary_file(const std::string& path, const Game& g, const RunSummary& summary,
                            std::string* why);

}  // namespace korvane
