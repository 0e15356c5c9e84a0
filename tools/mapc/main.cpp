// korvane-mapc: the map and mission tool. Compiles JSON sources into the game's block and point
// files, decompiles them back, checks maps with their missions and briefings, draws top-down
// previews and builds a whole content folder into a game directory.
#include <getopt.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/mapc/mapc.h"

namespace {

const char* const USAGE =
    "usage: korvane-mapc compile SRC.json OUT.bd1|OUT.pd1\n"
    "       korvane-mapc decompile IN.bd1|IN.pd1 OUT.json\n"
    "       korvane-mapc check DIR\n"
    "       korvane-mapc preview MAP_DIR STEM OUT.png\n"
    "       korvane-mapc build CONTENT_DIR GAME_DIR\n"
    "       korvane-mapc --help\n"
    "\n"
    "  compile    a map source (blocks) into a .bd1 block file, or a mission source (points)\n"
    "             into a .pd1 point file\n"
    "  decompile  a .bd1 or .pd1 file back into a source; compiling it again gives the same bytes\n"
    "  check      a game directory (holding data/), one map directory of a game (temp.bd1 with\n"
    "             its .pd1 and .txt files), a content directory, or one map directory of sources\n"
    "             (map.json with its missions and briefings)\n"
    "  preview    a top-down picture of MAP_DIR's map with the mission STEM (\"-\" for none):\n"
    "             blocks shaded by height, humans by team with their facing, paths, weapons,\n"
    "             objects and objective steps; PNG, or BMP when OUT ends in .bmp\n"
    "  build      every map, mission and briefing of CONTENT_DIR into GAME_DIR/data/, with the\n"
    "             briefing pictures drawn from the previews\n"
    "\n"
    "Sources use map units (10 to a metre, a human is about 20 tall); north is +z, east +x,\n"
    "and a facing of 0 degrees looks north. README.md tells the source format.\n"
    "Exit status: 0 on success, 1 when something is wrong (every problem is printed with its\n"
    "file and element), 2 on a bad command line.\n";

constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    using namespace korvane::mapc;
    // '+': the options come before the command, whose own words follow it.
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, "+h", LONG_OPTIONS, nullptr)) != -1) {
        if (c != 'h') {
            std::fputs(USAGE, stderr);
            return 2;
        }
        std::fputs(USAGE, stdout);
        return 0;
    }
    const int words = argc - optind;  // the command and its arguments
    char** word = argv + optind;
    const std::string cmd = words >= 1 ? word[0] : "";
    if (cmd == "help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // A folder that cannot be listed, a link that loops: told with the file it names, never an
    // abort.
    try {
        if (cmd == "compile" && words == 3) return command_compile(word[1], word[2]);
        if (cmd == "decompile" && words == 3) return command_decompile(word[1], word[2]);
        if (cmd == "check" && words == 2) return command_check(word[1]);
        if (cmd == "preview" && words == 4) return command_preview(word[1], word[2], word[3]);
        if (cmd == "build" && words == 3) return command_build(word[1], word[2]);
    } catch (const std::filesystem::filesystem_error& e) {
        std::fprintf(stderr, "korvane-mapc: %s: %s\n", e.path1().c_str(), e.code().message().c_str());
        return 1;
    }
    std::fputs(USAGE, stderr);
    return 2;
}
