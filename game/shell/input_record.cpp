/*
 * Converts an input record to and from its file form, writing the cursor byte by byte so the
 * layout does not depend on the machine's byte order.
 */
#include "game/shell/input_record.h"

#include <cstring>

namespace korvane {

void write_input_record(const InputRecord& record, uint8_t out[INPUT_RECORD_SIZE]) {
    std::memcpy(out, record.keys, 256);
    // Keeps the bit pattern of a negative value: -2 becomes 0xFFFE, is stored as FE FF and reads
    // back as -2.
    const uint16_t x = static_cast<uint16_t>(record.cursor_x);
    const uint16_t y = static_cast<uint16_t>(record.cursor_y);
    out[256] = static_cast<uint8_t>(x);
    out[257] = static_cast<uint8_t>(x >> 8);
    out[258] = static_cast<uint8_t>(y);
    out[259] = static_cast<uint8_t>(y >> 8);
}

void read_input_record(const uint8_t in[INPUT_RECORD_SIZE], InputRecord& record) {
    std::memcpy(record.keys, in, 256);
    record.cursor_x = static_cast<int16_t>(static_cast<uint16_t>(in[256] | in[257] << 8));
    record.cursor_y = static_cast<int16_t>(static_cast<uint16_t>(in[258] | in[259] << 8));
}

}  // namespace korvane
