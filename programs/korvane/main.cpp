// korvane: the game. It runs in a game folder holding data/ (named by --dir, else the working
// folder when it holds data/, else the player's and the installed folders: common/game_paths.h),
// with config.dat beside data/ or in the player's settings folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/game_paths.h"
#include "platform/sdl/pacing.h"
#include "platform/sdl/shell.h"
#include "platform/system/system_paths.h"

namespace {

constexpr const char* USAGE =
    "usage: korvane [--dir GAME_DIR] [--frame-stats FILE] [--present-stats FILE] [--window|--fullscreen]\n"
    "               [--where] [--play FILE [--mission N]] [--seed S] [--record FILE] [--summary FILE]\n"
    "               [--help]\n"
    "\n"
    "  --dir GAME_DIR      run on the game folder GAME_DIR (holding data/) instead of looking\n"
    "                      for one: the working folder when it holds data/, then\n"
    "                      $XDG_DATA_HOME/korvane, then korvane/ in each of $XDG_DATA_DIRS\n"
    "  --where             print the game folder, the player's folder, the settings files and\n"
    "                      the screenshots' folder this start would use, and why; then end\n"
    "  --frame-stats FILE  write one line per game step to FILE: step number, start time, work\n"
    "                      time and wait time, in microseconds (start from the program's start)\n"
    "  --present-stats FILE\n"
    "                      write one line per picture shown to FILE: picture number, start time\n"
    "                      and work time (drawing and showing), in microseconds\n"
    "  --window            play in a window this time, whatever config.dat says\n"
    "  --fullscreen        play full screen this time, whatever config.dat says\n"
    "  --play FILE         show a recorded run (runs/mNN.rec) in the window instead of the\n"
    "                      opening, then end; Escape stops it. Its mission comes from the\n"
    "                      name mNN.rec and its seed from runs.tsv beside it, unless\n"
    "                      --mission N and --seed S name them. Prints the result it reached\n"
    "  --seed S            the random source's seed: of the run --play shows, otherwise of this\n"
    "                      start (without it, the clock's)\n"
    "  --record FILE       write the input every game step ran on to FILE as it runs, in the\n"
    "                      form korvane-sim --play reads: with --seed, korvane-sim --seed S\n"
    "                      --play FILE on the same game folder plays the same game headless\n"
    "                      (korvane-sim reads config.dat, not korvane.cfg)\n"
    "  --summary FILE      at the end write korvane-sim's summary of the steps run to FILE\n"
    "                      (frames, state, mission, result, teams, world checksum), so a run in\n"
    "                      the window can be compared with a headless one of the same input\n"
    "  --help              show this text\n";

}  // namespace

// Turns the arguments into ShellOptions, adds the folders found, makes sure of a settings file and
// hands over to run_korvane, whose result becomes the exit status. Before that point, 2 means a
// bad command line and 1 that no game folder was found.
int main(int argc, char** argv) {
    korvane::ShellOptions options;
    // Taken before any other work, since the frame statistics count from the program's start; work
    // moved above this line would be missing from them.
    options.start_us = korvane::monotonic_us();
    // Stays empty without --dir, so an empty argument to --dir acts as if the option had not been
    // given.
    std::string dir;
    bool where = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Acts as soon as it is reached: a bad option before it still ends with status 2, and
        // whatever follows it is not looked at.
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (std::strcmp(a, "--dir") == 0 && i + 1 < argc) {
            // The next argument is taken as it stands, even if it looks like an option. When --dir
            // comes last there is no next one, and the test fails through to the final else, which
            // reports it as incomplete. The other options with a value work the same way.
            dir = argv[++i];
        } else if (std::strcmp(a, "--where") == 0) {
            where = true;
        } else if (std::strcmp(a, "--frame-stats") == 0 && i + 1 < argc) {
            options.frame_stats = argv[++i];
        } else if (std::strcmp(a, "--present-stats") == 0 && i + 1 < argc) {
            options.present_stats = argv[++i];
        } else if (std::strcmp(a, "--window") == 0) {
            // Of --window and --fullscreen, the one given last wins.
            options.full_screen = 0;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            options.full_screen = 1;
        } else if (std::strcmp(a, "--summary") == 0 && i + 1 < argc) {
            options.summary = argv[++i];
        } else if (std::strcmp(a, "--record") == 0 && i + 1 < argc) {
            options.record = argv[++i];
        } else if (std::strcmp(a, "--play") == 0 && i + 1 < argc) {
            options.play_file = argv[++i];
        } else if ((std::strcmp(a, "--mission") == 0 || std::strcmp(a, "--seed") == 0) && i + 1 < argc) {
            // The character after the two dashes tells the options apart: 'm' for --mission, 's'
            // for --seed.
            const bool mission = a[2] == 'm';
            char* end = nullptr;
            // long long holds the largest seed, 4294967295, even where long has 32 bits. The
            // increment moves i to the value, so argv[i] below is the value and no longer the
            // option.
            const long long v = std::strtoll(argv[++i], &end, 10);
            // Refuses text without digits, trailing characters (12a), negative numbers and values
            // above 32 for a mission or 4294967295 for a seed. A number too long for strtoll comes
            // back as the largest long long and fails the same limit.
            if (end == argv[i] || *end != '\0' || v < 0 || v > (mission ? 32 : 0xFFFFFFFFLL)) {
                std::fprintf(stderr, "korvane: bad value for %s: %s\n\n%s", a, argv[i], USAGE);
                return 2;
            }
            if (mission) {
                options.play_mission = static_cast<int>(v);
            } else {
                options.play_seed = v;
            }
        } else {
            std::fprintf(stderr, "korvane: unknown or incomplete option: %s\n\n%s", a, USAGE);
            return 2;
        }
    }
    // The search waits until all arguments are read, so --dir may stand anywhere among them.
    const korvane::GamePaths paths = korvane::find_system_game_paths(dir);
    // Comes before both the exit for a missing game and the writing of settings, so --where
    // explains a failed search too and does not reach the call that creates config.dat.
    if (where) {
        std::fputs(korvane::describe_game_paths(paths).c_str(), stdout);
        return paths.found ? 0 : 1;
    }
    // Tests found and not an empty game_dir, because an empty game_dir is also the answer when the
    // game lies in the working folder.
    if (!paths.found) {
        std::fprintf(stderr, "korvane: no game folder (one holding data/) was found\n%s",
                     korvane::describe_game_paths(paths).c_str());
        return 1;
    }
    options.game_dir = paths.game_dir;
    options.player_dir = paths.player_dir;
    options.config_file = korvane::settings_file_path(paths, korvane::CONFIG_FILE_NAME);
    options.pictures_dir = paths.pictures_dir;
    // The first start writes the default settings; a config.dat that is there is read as it is.
    std::string error;
    // Must follow the line that sets config_file. None of the outcomes stops the start: after a
    // failed write the reason is printed and the game runs on.
    switch (korvane::write_settings_if_missing(options.config_file, &error)) {
        case korvane::FirstSettings::WRITTEN:
            std::fprintf(stderr, "korvane: wrote the default settings to %s\n", options.config_file.c_str());
            break;
        case korvane::FirstSettings::FAILED:
            std::fprintf(stderr, "korvane: cannot write the default settings: %s\n", error.c_str());
            break;
        case korvane::FirstSettings::PRESENT:
            break;
    }
    return korvane::run_korvane(options);
}
