// One frame's input as a plain record: the 256-byte key snapshot (Windows virtual-key codes, bit
// 0x80 = down, 1 and 2 the mouse buttons) and the cursor in the 640 x 480 logical space.
// Recorded frame by frame, with the same seed and mission, they replay a run exactly.
//
// File form: after the run's header (run_header.h), records back to back, 260 bytes each: the
// 256 key bytes, then cursor x and cursor y as signed 16-bit little-endian values. A file with a
// partial record at its end is refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvane {

constexpr size_t INPUT_RECORD_SIZE = 260;

struct InputRecord {
    uint8_t keys[256] = {};
    int16_t cursor_x = 320;
    int16_t cursor_y = 240;
};

void write_input_record(const InputRecord& record, uint8_t out[INPUT_RECORD_SIZE]);
void read_input_record(const uint8_t in[INPUT_RECORD_SIZE], InputRecord& record);

}  // namespace korvane
