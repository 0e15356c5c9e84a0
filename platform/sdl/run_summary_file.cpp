/*
 * Builds the whole summary in memory, then writes it with one call; an empty path counts as
 * success and leaves `why` untouched.
 */
#include "platform/sdl/run_summary_file.h"

#include "platform/files/write_file.h"

namespace korvane {

bool write_run_summary_file(const std::string& path, const Game& g, const RunSummary& summary,
                            std::string* why) {
    if (path.empty()) return true;
    const std::string text = format_run_summary(g, summary);
    return write_whole_file(path, text.data(), text.size(), why);
}

}  // namespace korvane
