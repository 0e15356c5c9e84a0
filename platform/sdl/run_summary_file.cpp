/*
 * Formats the summary in memory, then overwrites the file with it.
 */
#include "platform/sdl/run_summary_file.h"

#include <cstdio>

namespace korvane {

bool write_run_summary_file(const std::string& path, const Game& g, const RunSummary& summary) {
    if (path.empty()) return true;
    const std::string text = format_run_summary(g, summary);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing comes first, so a short write still closes the file and a failed flush returns
    // false.
    return std::fclose(f) == 0 && written;
}

}  // namespace korvane
