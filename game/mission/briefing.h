// The briefing of the chosen mission: its file, pictures and text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/mission/mission_state.h"

namespace korvane {

struct Game;

// A picture name must leave room for "./data/briefing/" + name + ".bmp" and the terminator in
// a 256-byte path: at most 235 characters. Longer names are cut.
constexpr int BRIEFING_PATH_SIZE = 256;
constexpr int BRIEFING_NAME_MAX = BRIEFING_PATH_SIZE - 16 - 4 - 1;

// What a briefing file holds. Each of the two name lines ends with a line feed, and the byte
// before it (the carriage return of a CR LF line end) is dropped; then come the sky digit, one
// skipped byte and the text up to the end of the file, cut to 799 bytes.
struct BriefingFile {
    char picture[2][BRIEFING_NAME_MAX + 1] = {};
    bool second_picture = false;  // line 2 is there and does not begin with "!"
    int sky_number = 0;           // the digit's code minus 48; 0 when the file ends before it
    char text[BRIEFING_TEXT_SIZE] = {};
};

void read_briefing_bytes(const uint8_t* data, size_t size, BriefingFile& out);

// Switches to the briefing state and reads the file of mission_index: pictures into their
// slots, the sky number, the text. On a missing file shows "briefing data open failed" and
// clears running.
void start_briefing(Game& g);

}  // namespace korvane
