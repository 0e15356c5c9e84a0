#include "game/mission/briefing.h"

#include <cstdio>
#include <cstring>

#include "game/mission/game_files.h"
#include "game/mission/mission_tables.h"
#include "game/mission/mission_textures.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

// Yields bytes as fgetc does: 0..255, then -1 at the end, so the parser needs a single end test.
struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int operator()() { return at < size ? data[at++] : -1; }
};

// A briefing's bytes up to its kind's limit: one with no line feed (or one that grows as it is
// read) ends there, not at the end of whatever the file is.
struct FileSource {
    std::FILE* file;
    uint64_t left = BRIEFING_FILE.max_bytes;
    int operator()() {
        if (left == 0) return -1;
        --left;
        return std::fgetc(file);
    }
};

// Reads one line into out (BRIEFING_NAME_MAX + 1 bytes). Returns false when the source ended
// before the line had a single byte.
template <typename Source>
bool read_name_line(Source& next, char* out) {
    size_t n = 0;
    bool line_feed = false;
    int c;
    while ((c = next()) >= 0) {
        if (c == '\n') {
            line_feed = true;
            break;
        }
        // Bytes past the limit are still consumed and counted, so the next read starts on the next
        // line.
        if (n < static_cast<size_t>(BRIEFING_NAME_MAX)) out[n] = static_cast<char>(c);
        ++n;
    }
    if (n == 0 && !line_feed) {
        out[0] = '\0';
        return false;
    }
    // The byte before a line feed is dropped as the carriage return: "abc\r\n" counts 4 and keeps
    // 3. A last line without a line feed keeps all its bytes.
    size_t length = line_feed && n > 0 ? n - 1 : n;
    if (length > static_cast<size_t>(BRIEFING_NAME_MAX)) length = BRIEFING_NAME_MAX;
    out[length] = '\0';
    return true;
}

template <typename Source>
void read_briefing(Source& next, BriefingFile& out) {
    read_name_line(next, out.picture[0]);
    const bool line2 = read_name_line(next, out.picture[1]);
    out.second_picture = line2 && out.picture[1][0] != '!';
    const int digit = next();
    out.sky_number = digit < 0 ? 0 : digit - '0';
    next();
    size_t n = 0;
    int c;
    // The size test comes first, so a full buffer takes no further byte and leaves room for the
    // terminator.
    while (n < static_cast<size_t>(BRIEFING_TEXT_SIZE - 1) && (c = next()) >= 0)
        out.text[n++] = static_cast<char>(c);
    out.text[n] = '\0';
}

void load_briefing_picture(Game& g, int slot, const char* name) {
    char relative[BRIEFING_PATH_SIZE];
    std::snprintf(relative, sizeof relative, "./data/briefing/%s.bmp", name);
    char path[512];
    // Released before the path is checked, so a refused name does not leave the previous picture
    // in the slot.
    g.platform->release_texture(slot);
    // A name that leaves the game folder is refused as a missing picture is.
    const char* why = nullptr;
    if (!resolve_data_file(g, relative, path, sizeof path, &why)) return;
    g.platform->load_texture(slot, path, BRIEFING_TEXTURE_PARAMS);
}

}  // namespace

void read_briefing_bytes(const uint8_t* data, size_t size, BriefingFile& out) {
    MemorySource source{data, data == nullptr ? 0 : size};
    read_briefing(source, out);
}

void start_briefing(Game& g) {
    g.menu_fade = g.state_counter;
    g.game_state = STATE_BRIEFING;
    g.state_counter = 0;
    if (g.mission_index < 0 || g.mission_index >= MISSION_COUNT) return;
    const Mission& row = missions[static_cast<size_t>(g.mission_index)];
    char relative[BRIEFING_PATH_SIZE];
    std::snprintf(relative, sizeof relative, "%s%s.txt", row.map_dir, row.file_stem);
    std::FILE* file = open_required_game_file(g, relative, BRIEFING_FILE, "briefing data open failed");
    if (file == nullptr) return;
    BriefingFile briefing;
    FileSource source{file};
    read_briefing(source, briefing);
    std::fclose(file);

    load_briefing_picture(g, BRIEFING_SLOT_FIRST, briefing.picture[0]);
    if (briefing.second_picture) {
        g.state_counter = 1;
        load_briefing_picture(g, BRIEFING_SLOT_SECOND, briefing.picture[1]);
    }
    g.sky_number = briefing.sky_number;
    std::memcpy(g.briefing_text, briefing.text, sizeof g.briefing_text);
}

}  // namespace korvane
