// korvane: the game. It runs in a game folder holding data/ and config.dat (the working folder
// unless --dir names another).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/pacing.h"
#include "platform/sdl/shell.h"

namespace {

constexpr const char* USAGE =
    "usage: korvane [--dir GAME_DIR] [--frame-stats FILE] [--window|--fullscreen] [--help]\n"
    "\n"
    "  --dir GAME_DIR      run on the game folder GAME_DIR (data/ and config.dat) instead of\n"
    "                      the working folder\n"
    "  --frame-stats FILE  write one line per frame to FILE: frame number, start time, work\n"
    "                      time and wait time, in microseconds (start from the program's start)\n"
    "  --window            play in a window this time, whatever config.dat says\n"
    "  --fullscreen        play full screen this time, whatever config.dat says\n"
    "  --help              show this text\n";

}  // namespace

int main(int argc, char** argv) {
    korvane::ShellOptions options;
    options.start_us = korvane::monotonic_us();
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (std::strcmp(a, "--dir") == 0 && i + 1 < argc) {
            options.game_dir = argv[++i];
        } else if (std::strcmp(a, "--frame-stats") == 0 && i + 1 < argc) {
            options.frame_stats = argv[++i];
        } else if (std::strcmp(a, "--window") == 0) {
            options.full_screen = 0;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            options.full_screen = 1;
        } else {
            std::fprintf(stderr, "korvane: unknown or incomplete option: %s\n\n%s", a, USAGE);
            return 2;
        }
    }
    return korvane::run_korvane(options);
}
