/*
 * Loads a recorded run into memory as an optional header and a list of input records, and writes a
 * header out. The reader takes in the whole file, tries the header at its start, then decodes the
 * rest as records of one fixed size.
 */
#include "platform/runs/run_file.h"

#include <cstdint>

#include "platform/files/read_file.h"

namespace korvane {

bool read_run_file(const std::string& path, RunFile& out, std::string& error) {
    // Reset first, so nothing of an earlier load survives a failure.
    out = RunFile{};
    std::vector<uint8_t> bytes;
    std::string why;
    if (!read_whole_file(path.c_str(), RECORDED_RUN_FILE, bytes, &why)) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    char reason[160] = {};
    const RunHeaderRead read = read_run_header(bytes.data(), bytes.size(), out.header, reason, sizeof reason);
    if (read == RunHeaderRead::BAD) {
        error = path + ": " + reason;
        return false;
    }
    // A result that is neither BAD nor GOOD means a bare run, whose records start at byte 0.
    out.has_header = read == RunHeaderRead::GOOD;
    const size_t start = out.has_header ? RUN_HEADER_SIZE : 0;
    const size_t size = bytes.size() - start;
    // Zero bytes left over pass, giving a run without records.
    if (size % INPUT_RECORD_SIZE != 0) {
        error = "cannot read " + path + ": " + std::to_string(size) + " bytes are not a whole number of " +
                std::to_string(INPUT_RECORD_SIZE) + "-byte records";
        return false;
    }
    out.records.resize(size / INPUT_RECORD_SIZE);
    for (size_t i = 0; i < out.records.size(); ++i)
        read_input_record(bytes.data() + start + i * INPUT_RECORD_SIZE, out.records[i]);
    return true;
}

bool write_run_header(OutputFile& file, const RunHeader& header) {
    uint8_t bytes[RUN_HEADER_SIZE];
    write_run_header(header, bytes);
    return file.write(bytes, sizeof bytes);
}

}  // namespace korvane
