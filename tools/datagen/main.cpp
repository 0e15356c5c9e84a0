// korvane-datagen GAME_DIR: writes the default data pack's meshes, textures, glyph sheet, title,
// skies and sounds into GAME_DIR/data/ (the maps, missions and briefings come from
// korvane-mapc). The same program always writes the same bytes.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/sheets.h"

namespace {

void usage(FILE* f) {
    std::fputs(
        "usage: korvane-datagen GAME_DIR\n"
        "       korvane-datagen --sheets DOCS_DIR GAME_DIR\n"
        "Writes the generated part of the default data pack (meshes, textures, the glyph sheet,\n"
        "the title, the skies and the sounds) into GAME_DIR/data/.\n"
        "With --sheets it also renders contact sheets of the meshes and pictures written into\n"
        "GAME_DIR as PNG files in DOCS_DIR.\n",
        f);
}

}  // namespace

int main(int argc, char** argv) {
    std::string sheets;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage(stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--sheets") && i + 1 < argc) {
            sheets = argv[++i];
        } else if (argv[i][0] == '-' || !dir.empty()) {
            usage(stderr);
            return 2;
        } else {
            dir = argv[i];
        }
    }
    if (dir.empty()) {
        usage(stderr);
        return 2;
    }
    korvane::datagen::PackReport report;
    if (!korvane::datagen::write_data_pack(dir, report)) {
        std::fprintf(stderr, "korvane-datagen: %s\n", report.error.c_str());
        return 1;
    }
    std::printf("korvane-datagen: wrote %zu files into %s/data\n", report.files.size(), dir.c_str());
    if (!sheets.empty()) {
        std::string error;
        if (!korvane::datagen::write_contact_sheets(dir, sheets, error)) {
            std::fprintf(stderr, "korvane-datagen: %s\n", error.c_str());
            return 1;
        }
        std::printf("korvane-datagen: contact sheets in %s\n", sheets.c_str());
    }
    return 0;
}
