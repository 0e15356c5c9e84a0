// korvane-datagen GAME_DIR: writes the default data pack's meshes, textures, glyph sheet, title,
// skies and sounds into GAME_DIR/data/ (the maps, missions and briefings come from
// korvane-mapc). The same program always writes the same bytes.
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/datagen/bytes.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/formats.h"
#include "tools/datagen/icon.h"
#include "tools/datagen/sheets.h"

namespace {

// The caller picks the stream: asked-for help goes to stdout with exit status 0, a wrong command
// line to stderr with status 2.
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

// Returns the process's exit status, which main passes on: 2 for a bad size, 1 when the file can't
// be written, 0 on success.
int write_icon(const char* size_text, const char* path) {
    char* end = nullptr;
    const long size = std::strtol(size_text, &end, 10);
    // The first test catches text with no digits, the second trailing characters, so "64px" stops
    // at 'p' and is refused. A number too big for long comes back from strtol as its limit and
    // fails the range test, which runs before the cast to int below.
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

// Values start at 256, above any character code, so a long option can't be mistaken for 'h' or for
// the '?' and ':' that getopt_long returns on errors.
enum LongOption { OPT_SHEETS = 256, OPT_ICON };

// --help returns 'h' and so shares the case of -h. The all-null entry ends the table and must stay
// last.
constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"sheets", required_argument, nullptr, OPT_SHEETS},
    {"icon", required_argument, nullptr, OPT_ICON},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    std::string sheets;
    const char* icon_size = nullptr;
    opterr = 0;  // a wrong command line shows the usage, not getopt's words
    int c;
    // The leading ':' makes a missing argument come back as ':' instead of '?'; both land in the
    // default case.
    while ((c = getopt_long(argc, argv, ":h", LONG_OPTIONS, nullptr)) != -1) {
        switch (c) {
            case 'h':
                usage(stdout);
                return 0;
            case OPT_SHEETS:
                sheets = optarg;
                break;
            case OPT_ICON:
                icon_size = optarg;
                break;
            default:
                usage(stderr);
                return 2;
        }
    }
    // One word is left: the game folder, or with --icon the picture's file.
    if (optind != argc - 1 || argv[optind][0] == '\0' || (icon_size != nullptr && !sheets.empty())) {
        usage(stderr);
        return 2;
    }
    // Icon mode ends here, so no data pack is written.
    if (icon_size != nullptr) return write_icon(icon_size, argv[optind]);
    const std::string dir = argv[optind];
    korvane::datagen::PackReport report;
    // Stays false when write_data_pack throws, so a filesystem exception and an ordinary failure
    // share the error exit below.
    bool written = false;
    try {
        written = korvane::datagen::write_data_pack(dir, report);
    } catch (const std::filesystem::filesystem_error& e) {
        report.error = std::string(e.path1().c_str()) + ": " + e.code().message();
    }
    if (!written) {
        std::fprintf(stderr, "korvane-datagen: %s\n", report.error.c_str());
        return 1;
    }
    std::printf("korvane-datagen: wrote %zu files into %s/data\n", report.files.size(), dir.c_str());
    // The sheets show what was written into dir, so this has to follow the pack. If it fails, the
    // status is 1 but the pack stays on disk.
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
