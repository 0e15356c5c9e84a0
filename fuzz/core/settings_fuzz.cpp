// The settings reader on any file: at most 45 bytes land in the copy, each in its own field, and
// the fields past a short file keep what they held. The game's read_settings path is the same
// reader on an open file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    struct Guarded {
        Settings settings;
        uint8_t after[8];
    };
    Guarded g;
    std::memset(&g, 0x5A, sizeof g);

    // Through a real stream, as the game and the tool read.
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return 0;
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::fclose(file);
        return 0;
    }
    std::rewind(file);
    const size_t count = read_settings_stream(file, g.settings);
    std::fclose(file);

    const size_t expect = size < SETTINGS_FILE_SIZE ? size : SETTINGS_FILE_SIZE;
    if (count != expect) std::abort();
    uint8_t image[SETTINGS_FILE_SIZE];
    settings_to_bytes(g.settings, image);
    for (size_t i = 0; i < SETTINGS_FILE_SIZE; ++i) {
        if (image[i] != (i < count ? data[i] : 0x5A)) std::abort();
    }
    for (uint8_t b : g.after) {
        if (b != 0x5A) std::abort();
    }

    // Whatever was read, naming its keys stays inside the table.
    for (int a = 0; a < ACTION_COUNT; ++a) {
        if (key_name_or_none(g.settings.keys[a]) == nullptr) std::abort();
        (void)bound_key_code(g.settings, a);
    }
    return 0;
}
