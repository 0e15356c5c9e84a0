// The header a run file opens with, so that the file says what it replays: which start, which
// seed, and the settings that change what the input does (the keys, the mouse, the blood).
// korvane-sim --play FILE and korvane --play FILE need nothing else.
//
// File form, little-endian, 40 bytes, then the input records (input_record.h):
//    0  4  magic "KVRN"
//    4  2  version, 1
//    6  2  the header's length in bytes, 40: the records begin there
//    8  1  start: 0 the opening, 1 a chosen mission (chosen_mission.h)
//    9  1  the chosen mission's row of the mission table (0 for the opening)
//   10  1  flags: 1 the AI steers the player (korvane-sim --autoplay), 2 the mission is set up
//          again whenever it would go back to the menu (korvane-sim --restart)
//   11  1  0
//   12  4  the random source's seed
//   16 18  the key bound to each action, as config.dat stores them
//   34  1  mouse sensitivity
//   35  1  invert mouse
//   36  1  blood
//   37  3  0
// A file that does not open with the magic is a bare run of records (the form before the
// header): its start and seed are given beside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/settings.h"
#include "common/settings_file.h"

namespace korvane {

constexpr size_t RUN_HEADER_SIZE = 40;
constexpr uint16_t RUN_FILE_VERSION = 1;
constexpr uint8_t RUN_FLAG_AUTOPLAY = 1;
constexpr uint8_t RUN_FLAG_RESTART = 2;

struct RunHeader {
    int mission = -1;  // -1: the opening
    uint32_t seed = 1;
    uint8_t flags = 0;
    // What of config.dat the replay depends on.
    uint8_t keys[ACTION_COUNT] = {};
    // config.dat's defaults, so that a header written from these reads back.
    uint8_t sensitivity = DEFAULT_SENSITIVITY;
    uint8_t invert_mouse = 0;
    uint8_t blood = 1;
};

// The replay's settings taken from, or put into, a settings record; the rest of it (the
// window, the sound, the name) is the player's own.
void take_run_settings(const Settings& settings, RunHeader& header);
void apply_run_settings(const RunHeader& header, Settings& settings);

void write_run_header(const RunHeader& header, uint8_t out[RUN_HEADER_SIZE]);

enum class RunHeaderRead { NONE, GOOD, BAD };

// Reads the header from a file's first `size` bytes. NONE: the file does not open with the
// magic (a bare run); BAD: it does, but the header does not fit, with the reason in `why`.
RunHeaderRead read_run_header(const uint8_t* bytes, size_t size, RunHeader& header, char* why,
                              size_t why_size);

// What a replay's command line named; a header must agree with each of them.
struct RunAsked {
    bool has_mission = false;
    int mission = -1;  // -1: the opening
    bool has_seed = false;
    uint32_t seed = 1;
    uint8_t flags = 0;  // flags the command line set
};

// The header checked against the command line: false, with the first difference in `why`.
bool run_header_fits(const RunHeader& header, const RunAsked& asked, char* why, size_t why_size);

}  // namespace korvane
