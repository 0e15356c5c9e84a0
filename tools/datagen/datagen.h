// Writes the whole generated part of the data pack into GAME_DIR/data/.
#pragma once

#include <string>
#include <vector>

namespace korvane::datagen {

struct PackReport {
    std::vector<std::string> files;  // paths below data/, in the order written
    std::string error;               // empty on success
};

// Returns false (with report.error set) when a file cannot be written or a font is missing.
bool write_data_pack(const std::string& game_dir, PackReport& report);

}  // namespace korvane::datagen
