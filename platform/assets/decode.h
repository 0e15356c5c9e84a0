// What every decoder of outside files answers: the file decoded, or the reason it did not.
// Decoders take the whole file as bytes, never read outside them and never trust a size field:
// a file that does not decode is, for the game, a missing file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_kinds.h"

namespace korvane {

struct DecodeResult {
    bool ok = false;
    std::string reason;  // empty when ok; otherwise one line saying what is wrong with the file

    explicit operator bool() const { return ok; }
    static DecodeResult success() { return {true, {}}; }
    static DecodeResult failure(std::string why) { return {false, std::move(why)}; }
};

// Reads a whole file of a kind (common/file_kinds.h) as every program reads one
// (platform/files/read_file.h). Fails with a reason when it cannot be opened, is larger than the
// kind may be or cannot be read.
DecodeResult read_file_bytes(const char* path, const FileKind& kind, std::vector<uint8_t>& out);
// Whether read_file_bytes failed only because nothing is there: the usual case of a missing data
// file (or of a texture slot with no name, which opens its folder), which the game takes
// silently; any other refusal (a FIFO, a size, a link out of data/) is worth saying.
bool nothing_there(const DecodeResult& r);

}  // namespace korvane
