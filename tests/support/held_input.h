// Input for tests that drive whole frames as a player would: the keys the test holds down and a
// pointer that stays where it was last moved, by the test or by the game's set_cursor (which
// the null platform keeps), as the real pointer does and as korvane-sim replays it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"

namespace korvane::test {

struct HeldInput {
    std::array<uint8_t, 256> keys{};

    void press(int code) { keys[static_cast<size_t>(code & 0xFF)] = 0x80; }
    void release(int code) { keys[static_cast<size_t>(code & 0xFF)] = 0; }

    // This frame's record: the held keys and the pointer where the platform has it.
    InputRecord record(const NullPlatform& platform) const {
        InputRecord r;
        std::memcpy(r.keys, keys.data(), sizeof r.keys);
        r.cursor_x = static_cast<int16_t>(platform.cursor_x);
        r.cursor_y = static_cast<int16_t>(platform.cursor_y);
        return r;
    }
};

}  // namespace korvane::test
