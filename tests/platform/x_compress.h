// Compressed .x files made from uncompressed ones, as an exporter writes them: MSZIP blocks, each
// a raw deflate stream with the block before it as its dictionary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::test {

// Raw deflate of one block, with the bytes before it as the dictionary (as MSZIP does).
std::vector<uint8_t> deflate_block(const uint8_t* data, size_t size, const uint8_t* dict, size_t dict_size);

// A compressed file from an uncompressed one: header with "tzip"/"bzip", the unpacked size and
// blocks cut at `split` (at most 32,768); `second`, when given, receives the second block.
std::vector<uint8_t> compress_x(const std::vector<uint8_t>& plain, size_t split,
                                std::vector<uint8_t>* second = nullptr);

}  // namespace korvane::test
