// Reading and writing run files (game/shell/run_header.h for the header, input_record.h for the
// records), for korvane-sim, the window's replays and korvane-solve.
#pragma once

#include <string>
#include <vector>

#include "game/shell/input_record.h"
#include "game/shell/run_header.h"
#include "platform/files/write_file.h"

namespace korvane {

struct RunFile {
    bool has_header = false;  // false: a bare run of records, its start given beside it
    RunHeader header;
    std::vector<InputRecord> records;
};

// false with the reason, naming the file: it does not open as a recorded run opens
// (platform/files/read_file.h), its header does not fit, or a record is cut short.
bool read_run_file(const std::string& path, RunFile& out, std::string& error);

// The header, at the file's start; false once a write to the file has failed (close() says why).
bool write_run_header(OutputFile& file, const RunHeader& header);

}  // namespace korvane
