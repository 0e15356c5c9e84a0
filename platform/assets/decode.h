// What every decoder of outside files answers: the file decoded, or the reason it did not.
// Decoders take the whole file as bytes, never read outside them and never trust a size field:
// a file that does not decode is, for the game, a missing file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct DecodeResult {
    bool ok = false;
    std::string reason;  // empty when ok; otherwise one line saying what is wrong with the file

    explicit operator bool() const { return ok; }
    static DecodeResult success() { return {true, {}}; }
    static DecodeResult failure(std::string why) { return {false, std::move(why)}; }
};

// Largest file the loaders read into memory: far above any texture, mesh or sound of the game.
constexpr size_t MAX_ASSET_FILE_BYTES = size_t{256} << 20;

// Reads a whole file (at most max_bytes). Fails with a reason when it cannot be opened or read.
DecodeResult read_file_bytes(const char* path, std::vector<uint8_t>& out,
                             size_t max_bytes = MAX_ASSET_FILE_BYTES);

}  // namespace korvane
