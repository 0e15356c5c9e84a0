// PNG files of test frames: saved when a test fails, and the reference frames the render tests
// compare with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::test {

// RGBA rows from the top.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

bool save_png(const std::string& path, const Frame& f);
bool load_png(const std::string& path, Frame& f);

}  // namespace korvane::test
