// korvane-datagen GAME_DIR: writes the default data pack's meshes, textures, glyph sheet, title,
// skies and sounds into GAME_DIR/data/ (the maps, missions and briefings come from
// korvane-mapc). The same program always writes the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/datagen/bytes.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/formats.h"
#include "tools/datagen/icon.h"
#include "tools/datagen/sheets.h"

namespace {

// Help goes to stdout with exit status 0, a wrong command line to stderr with 2.
void usage(FILE* f) {
    std::fputs(
        "usage: korvane-datagen GAME_DIR\n"
        "       korvane-datagen --sheets DOCS_DIR GAME_DIR\n"
        "       korvane-datagen --icon SIZE FILE.png\n"
        "Writes the generated part of the default data pack (meshes, textures, the glyph sheet,\n"
        "the title, the skies and the sounds) into GAME_DIR/data/.\n"
        "With --sheets it also renders contact sheets of the meshes and pictures written into\n"
        "GAME_DIR as PNG files in DOCS_DIR.\n"
        "With --icon it writes the game's icon, SIZE x SIZE pixels (16 to 512), as a PNG file.\n",
        f);
}

int write_icon(const char* size_text, const char* path) {
    char* end = nullptr;
    const long size = std::strtol(size_text, &end, 10);
    // Rejects text with no digits and trailing text such as 64px. A number too big for long comes
    // back as the nearest limit, so the range test catches it, and the later cast to int loses
    // nothing.
    if (end == size_text || *end != '\0' || size < korvane::datagen::ICON_SIZE_MIN ||
        size > korvane::datagen::ICON_SIZE_MAX) {
        std::fprintf(stderr, "korvane-datagen: the icon's size must be %d to %d pixels, not %s\n",
                     korvane::datagen::ICON_SIZE_MIN, korvane::datagen::ICON_SIZE_MAX, size_text);
        return 2;
    }
    const korvane::datagen::Image icon = korvane::datagen::draw_icon(static_cast<int>(size));
    if (!korvane::datagen::write_file(path, korvane::datagen::encode_png(icon))) {
        std::fprintf(stderr, "korvane-datagen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

// The arguments are read completely before a data pack is written. Exit status is 0 on success, 1
// when writing fails and 2 for a wrong command line.
int main(int argc, char** argv) {
    std::string sheets;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage(stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--icon")) {
            // The icon mode stands alone: it must come first with exactly two values, and it
            // returns before a data pack is touched.
            if (argc != 4 || i != 1) {
                usage(stderr);
                return 2;
            }
            return write_icon(argv[2], argv[3]);
        }
        // Takes the following argument as the directory, whatever it looks like. As the last
        // argument, --sheets falls to the branch below and gets the usage text.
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
    bool written = false;
    try {
        written = korvane::datagen::write_data_pack(dir, report);
    } catch (const std::filesystem::filesystem_error& e) {
        // written stays false here, so this error takes the same path as a failure the writer
        // reports itself.
        report.error = std::string(e.path1().c_str()) + ": " + e.code().message();
    }
    if (!written) {
        std::fprintf(stderr, "korvane-datagen: %s\n", report.error.c_str());
        return 1;
    }
    std::printf("korvane-datagen: wrote %zu files into %s/data\n", report.files.size(), dir.c_str());
    if (!sheets.empty()) {
        std::string error;
        // The sheets show what was written into dir, so the pack has to come first; a failure here
        // still exits with 1.
        if (!korvane::datagen::write_contact_sheets(dir, sheets, error)) {
            std::fprintf(stderr, "korvane-datagen: %s\n", error.c_str());
            return 1;
        }
        std::printf("korvane-datagen: contact sheets in %s\n", sheets.c_str());
    }
    return 0;
}
