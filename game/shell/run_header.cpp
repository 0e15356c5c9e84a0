/*
 * Turns the start conditions of a recorded run into a fixed block of bytes and back, and checks
 * them. take_run_settings and apply_run_settings carry the player's settings between Settings and
 * the header, write_run_header lays the header out, and read_run_header fills one only after every
 * check has passed. run_header_fits then compares a header with what was asked for. Refusals put
 * their reason in `why`, worded to follow the name of the file or to stand alone.
 */
#include "game/shell/run_header.h"

#include <cstdio>
#include <cstring>

#include "common/value_settings.h"
#include "game/mission/mission_tables.h"

namespace korvane {

namespace {

constexpr uint8_t MAGIC[4] = {'K', 'V', 'R', 'N'};
constexpr uint8_t START_OPENING = 0;
constexpr uint8_t START_CHOSEN = 1;
// A flag missing from this mask makes read_run_header refuse the whole header, so a new flag has
// to be added here too.
constexpr uint8_t KNOWN_FLAGS = RUN_FLAG_AUTOPLAY | RUN_FLAG_RESTART;
// Writer and reader share these offsets, which are part of the file format. The keys have the 18
// bytes from 16 to 33, one for each action.
constexpr size_t KEYS_AT = 16;
constexpr size_t SENSITIVITY_AT = 34;
constexpr size_t INVERT_MOUSE_AT = 35;
constexpr size_t BLOOD_AT = 36;
// The keys end where the mouse's settings begin, and those end inside the header.
static_assert(KEYS_AT + ACTION_COUNT <= SENSITIVITY_AT, "the header's keys run into its sensitivity");
static_assert(BLOOD_AT < RUN_HEADER_SIZE, "the header's settings run past its end");

// The value setting's range as config.dat's settings offer it; a header outside it is refused.
bool refuse_out_of_range(ValueSettingId id, uint8_t value, char* why, size_t why_size) {
    // Both limits are themselves allowed. True means refused, with `why` filled in.
    const ValueSetting& setting = value_settings[id];
    if (value >= setting.min && value <= setting.max) return false;
    std::snprintf(why, why_size, "its %s is %u; config.dat's settings allow %u to %u", setting.name,
                  unsigned{value}, unsigned{setting.min}, unsigned{setting.max});
    return true;
}

// Low byte first whatever the machine's own order: 0x0104 is stored as 04 01.
void put16(uint8_t* out, uint16_t v) {
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t get16(const uint8_t* in) {
    return static_cast<uint16_t>(in[0] | in[1] << 8);
}

uint32_t get32(const uint8_t* in) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by
    // 24 would not fit.
    return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

// The result may point into `text`, so that buffer has to outlive its use.
const char* start_name(int mission, char* text, size_t size) {
    if (mission < 0) return "the opening";
    std::snprintf(text, size, "mission %d", mission);
    return text;
}

}  // namespace

void take_run_settings(const Settings& settings, RunHeader& header) {
    // The length comes from the destination here and in apply_run_settings, so both key arrays
    // need the same size.
    std::memcpy(header.keys, settings.keys, sizeof header.keys);
    header.sensitivity = settings.sensitivity;
    header.invert_mouse = settings.invert_mouse;
    header.blood = settings.blood;
}

void apply_run_settings(const RunHeader& header, Settings& settings) {
    std::memcpy(settings.keys, header.keys, sizeof settings.keys);
    settings.sensitivity = header.sensitivity;
    settings.invert_mouse = header.invert_mouse;
    settings.blood = header.blood;
}

void write_run_header(const RunHeader& header, uint8_t out[RUN_HEADER_SIZE]) {
    // Bytes that no field covers, such as byte 11, stay zero, so equal headers give equal files.
    std::memset(out, 0, RUN_HEADER_SIZE);
    std::memcpy(out, MAGIC, sizeof MAGIC);
    put16(out + 4, RUN_FILE_VERSION);
    put16(out + 6, static_cast<uint16_t>(RUN_HEADER_SIZE));
    out[8] = header.mission < 0 ? START_OPENING : START_CHOSEN;
    // The opening stores 0, which the reader insists on. One byte holds the number, so a mission
    // has to be at most 255.
    out[9] = static_cast<uint8_t>(header.mission < 0 ? 0 : header.mission);
    out[10] = header.flags;
    put32(out + 12, header.seed);
    std::memcpy(out + KEYS_AT, header.keys, ACTION_COUNT);
    out[SENSITIVITY_AT] = header.sensitivity;
    out[INVERT_MOUSE_AT] = header.invert_mouse;
    out[BLOOD_AT] = header.blood;
}

RunHeaderRead read_run_header(const uint8_t* bytes, size_t size, RunHeader& header, char* why,
                              size_t why_size) {
    // Reset first and filled last, so a NONE or BAD result leaves the defaults and never a
    // half-read header.
    header = RunHeader{};
    // Data without the mark is NONE, not BAD, and `why` is left untouched.
    if (size < sizeof MAGIC || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0) return RunHeaderRead::NONE;
    const auto u = [](size_t v) { return static_cast<unsigned>(v); };
    // Eight bytes are needed to read version and length. A short file of another version passes on
    // to the version message, because its header may have another size.
    if (size < 8 || (size < RUN_HEADER_SIZE && get16(bytes + 4) == RUN_FILE_VERSION)) {
        std::snprintf(why, why_size, "its header is cut short (%u of %u bytes)", u(size), u(RUN_HEADER_SIZE));
        return RunHeaderRead::BAD;
    }
    const unsigned version = get16(bytes + 4);
    if (version != RUN_FILE_VERSION) {
        std::snprintf(why, why_size, "it is a run file of version %u; this game reads version %u", version,
                      RUN_FILE_VERSION);
        return RunHeaderRead::BAD;
    }
    const unsigned length = get16(bytes + 6);
    if (length != RUN_HEADER_SIZE) {
        std::snprintf(why, why_size, "its header says it is %u bytes long; a version %u header is %u", length,
                      RUN_FILE_VERSION, u(RUN_HEADER_SIZE));
        return RunHeaderRead::BAD;
    }
    // A matching version has passed the size test above, so every fixed offset from here on lies
    // inside `bytes`.
    const unsigned start = bytes[8];
    const unsigned mission = bytes[9];
    const unsigned flags = bytes[10];
    if (start > START_CHOSEN) {
        std::snprintf(why, why_size, "its start is %u; known are 0 (the opening) and 1 (a chosen mission)",
                      start);
        return RunHeaderRead::BAD;
    }
    // A chosen mission has to be a row of the table, and the opening has to carry 0: start 0 with
    // mission 5 is refused.
    if (start == START_CHOSEN ? mission >= u(MISSION_COUNT) : mission != 0) {
        std::snprintf(why, why_size, "it names mission %u%s", mission,
                      start == START_CHOSEN ? ", past the mission table" : " but starts at the opening");
        return RunHeaderRead::BAD;
    }
    // Refuses unknown bits, and also the restart flag on a run from the opening, which has its own
    // ending in the message.
    if ((flags & ~KNOWN_FLAGS) != 0 || ((flags & RUN_FLAG_RESTART) != 0 && start != START_CHOSEN)) {
        std::snprintf(why, why_size, "its flags %u are not known%s", flags,
                      (flags & ~KNOWN_FLAGS) != 0 ? "" : " for a run from the opening");
        return RunHeaderRead::BAD;
    }
    // The chain stops at the first value refused, so `why` describes that one.
    if (refuse_out_of_range(VALUE_SENSITIVITY, bytes[SENSITIVITY_AT], why, why_size) ||
        refuse_out_of_range(VALUE_INVERT_MOUSE, bytes[INVERT_MOUSE_AT], why, why_size) ||
        refuse_out_of_range(VALUE_BLOOD, bytes[BLOOD_AT], why, why_size))
        return RunHeaderRead::BAD;
    // The opening comes back as -1, whichever negative number was written.
    header.mission = start == START_CHOSEN ? static_cast<int>(mission) : -1;
    header.flags = bytes[10];
    header.seed = get32(bytes + 12);
    std::memcpy(header.keys, bytes + KEYS_AT, ACTION_COUNT);
    header.sensitivity = bytes[SENSITIVITY_AT];
    header.invert_mouse = bytes[INVERT_MOUSE_AT];
    header.blood = bytes[BLOOD_AT];
    return RunHeaderRead::GOOD;
}

bool run_header_fits(const RunHeader& header, const RunAsked& asked, char* why, size_t why_size) {
    // Two buffers, because one message may name two missions at once.
    char recorded[32];
    char named[32];
    // The comparison is exact, so the opening has to be asked for as -1, the value the reader
    // gives.
    if (asked.has_mission && asked.mission != header.mission) {
        std::snprintf(why, why_size, "the run was recorded from %s, not %s",
                      start_name(header.mission, recorded, sizeof recorded),
                      start_name(asked.mission, named, sizeof named));
        return false;
    }
    if (asked.has_seed && asked.seed != header.seed) {
        std::snprintf(why, why_size, "the run was recorded with seed %u, not %u",
                      static_cast<unsigned>(header.seed), static_cast<unsigned>(asked.seed));
        return false;
    }
    // Works one way only: flags asked for but not recorded are refused, while recorded flags that
    // were not asked for pass.
    const uint8_t missing = static_cast<uint8_t>(asked.flags & ~header.flags);
    if (missing != 0) {
        // Names one flag even when both are missing, --autoplay first.
        std::snprintf(why, why_size, "the run was recorded without %s",
                      (missing & RUN_FLAG_AUTOPLAY) != 0 ? "--autoplay" : "--restart");
        return false;
    }
    return true;
}

}  // namespace korvane
