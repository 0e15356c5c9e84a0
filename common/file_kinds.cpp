/*
 * Picks a data file's limits from its name's ending alone, never opening the file.
 */
#include "common/file_kinds.h"

#include <cctype>
#include <cstring>

namespace korvane {

namespace {

bool ends_with(const char* name, const char* ending) {
    const size_t n = std::strlen(name);
    const size_t e = std::strlen(ending);
    // A shorter name would make the unsigned n - e wrap around.
    if (n < e) return false;
    for (size_t i = 0; i < e; ++i) {
        // Only the name is lowered, so `ending` must be lower case; the cast keeps negative chars
        // out of tolower.
        if (std::tolower(static_cast<unsigned char>(name[n - e + i])) != ending[i]) return false;
    }
    return true;
}

}  // namespace

const FileKind& kind_of_data_file(const char* name) {
    if (ends_with(name, ".bd1")) return BLOCK_FILE;
    if (ends_with(name, ".pd1")) return POINT_FILE;
    if (ends_with(name, ".txt")) return BRIEFING_FILE;
    if (ends_with(name, ".x")) return MESH_FILE;
    if (ends_with(name, ".wav")) return SOUND_FILE;
    if (ends_with(name, ".json")) return MAP_SOURCE_FILE;
    return PICTURE_FILE;
}

}  // namespace korvane
