// korvane: the game. It runs in a game folder holding data/ (named by --dir, else the working
// folder when it holds data/, else the player's and the installed folders: common/game_paths.h),
// with config.dat beside data/ or in the player's settings folder.
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/game_paths.h"
#include "platform/sdl/pacing.h"
#include "platform/sdl/shell.h"
#include "platform/system/system_paths.h"

namespace {

// Goes to stdout when asked for with --help, and to stderr after the message when the command line
// is refused.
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
    "                      opening, then end; Escape stops it. The run's header names its\n"
    "                      mission, seed and settings (--mission N and --seed S, when given,\n"
    "                      must agree); a bare run's mission comes from the name mNN.rec and\n"
    "                      its seed from runs.tsv beside it, unless --mission and --seed name\n"
    "                      them. Prints the result it reached; a run whose records run out\n"
    "                      before the mission has a result ends there, says so and exits\n"
    "                      with status 4\n"
    "  --seed S            the random source's seed: of the run --play shows, otherwise of this\n"
    "                      start (without it, the clock's)\n"
    "  --record FILE       write the run to FILE as it runs, in the form korvane-sim --play\n"
    "                      reads: its start, seed and settings, then the input every game step\n"
    "                      ran on; korvane-sim --play FILE on the same game folder plays the\n"
    "                      same game headless\n"
    "  --summary FILE      at the end write korvane-sim's summary of the steps run to FILE\n"
    "                      (frames, state, mission, result, teams, world checksum), so a run in\n"
    "                      the window can be compared with a headless one of the same input\n"
    "  --help              show this text\n";

// getopt_long's answers for the options without a short form.
enum LongOption {
    // Above every character code, so these answers cannot be confused with 'h', ':' or '?'.
    OPT_DIR = 256,
    OPT_WHERE,
    OPT_FRAME_STATS,
    OPT_PRESENT_STATS,
    OPT_WINDOW,
    OPT_FULLSCREEN,
    OPT_SUMMARY,
    OPT_RECORD,
    OPT_PLAY,
    OPT_MISSION,
    OPT_SEED,
};

// Each row's last field is what getopt_long returns, because the field before it is null. The row
// of zeros ends the table and must stay last. An option added here also needs its code in
// LongOption and a case in main; without the case it would fall to the default and be refused.
constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"dir", required_argument, nullptr, OPT_DIR},
    {"where", no_argument, nullptr, OPT_WHERE},
    {"frame-stats", required_argument, nullptr, OPT_FRAME_STATS},
    {"present-stats", required_argument, nullptr, OPT_PRESENT_STATS},
    {"window", no_argument, nullptr, OPT_WINDOW},
    {"fullscreen", no_argument, nullptr, OPT_FULLSCREEN},
    {"summary", required_argument, nullptr, OPT_SUMMARY},
    {"record", required_argument, nullptr, OPT_RECORD},
    {"play", required_argument, nullptr, OPT_PLAY},
    {"mission", required_argument, nullptr, OPT_MISSION},
    {"seed", required_argument, nullptr, OPT_SEED},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    korvane::ShellOptions options;
    // Taken before anything else, because the start times in --frame-stats count from the
    // program's start. Reading it after the options or the folder lookup would leave that work
    // out.
    options.start_us = korvane::monotonic_us();
    std::string dir;
    // Only noted during parsing and acted on after the loop. So "--where --dir X" reports on X
    // just as "--dir X --where" does, and a bad option after --where is still refused.
    bool where = false;
    // '+': options end at the first word that is not one (it is then refused); ':': a missing
    // value is told apart from an unknown option, and the messages are our own.
    opterr = 0;
    // An int, since the answers go past 255 and the end of the options is -1.
    int c;
    while ((c = getopt_long(argc, argv, "+:h", LONG_OPTIONS, nullptr)) != -1) {
        switch (c) {
            case 'h':
                // Ends at once, so words after --help are not looked at, not even wrong ones.
                std::fputs(USAGE, stdout);
                return 0;
            case OPT_DIR:
                dir = optarg;
                break;
            case OPT_WHERE:
                where = true;
                break;
            case OPT_FRAME_STATS:
                options.frame_stats = optarg;
                break;
            case OPT_PRESENT_STATS:
                options.present_stats = optarg;
                break;
            case OPT_WINDOW:
                // --window and --fullscreen set the same field, so the last one given wins. With
                // neither, the field keeps the value ShellOptions starts with.
                options.full_screen = 0;
                break;
            case OPT_FULLSCREEN:
                options.full_screen = 1;
                break;
            case OPT_SUMMARY:
                options.summary = optarg;
                break;
            case OPT_RECORD:
                options.record = optarg;
                break;
            case OPT_PLAY:
                options.play_file = optarg;
                break;
            case OPT_MISSION:
            // Both options take a whole number from 0 up, so they share the parsing and differ in
            // the upper limit, the name in the message and the field they fill. The braces are
            // needed because the case declares variables that later labels would otherwise jump
            // over.
            case OPT_SEED: {
                const bool mission = c == OPT_MISSION;
                char* end = nullptr;
                const long long v = std::strtoll(optarg, &end, 10);
                // Refuses a word without digits (""), one with something after them ("12x"), and a
                // number out of range. One too large for long long is covered too: strtoll then
                // returns its largest value, which lies above the limit.
                if (end == optarg || *end != '\0' || v < 0 || v > (mission ? 32 : 0xFFFFFFFFLL)) {
                    std::fprintf(stderr, "korvane: bad value for %s: %s\n\n%s",
                                 mission ? "--mission" : "--seed", optarg, USAGE);
                    return 2;
                }
                if (mission) {
                    options.play_mission = static_cast<int>(v);
                } else {
                    // Handed on without a cast to a narrower type: a seed may go up to 0xFFFFFFFF,
                    // which a 32-bit signed int cannot hold.
                    options.play_seed = v;
                }
                break;
            }
            // Both of getopt_long's error answers end here, ':' for a missing value and '?' for an
            // option it does not know, which is why the message says "unknown or incomplete".
            default:
                std::fprintf(stderr, "korvane: unknown or incomplete option: %s\n\n%s", argv[optind - 1],
                             USAGE);
                return 2;
        }
    }
    // Parsing stops at the first plain word, so in "korvane data --window" the word data is
    // refused and --window is never read.
    if (optind < argc) {
        std::fprintf(stderr, "korvane: unknown or incomplete option: %s\n\n%s", argv[optind], USAGE);
        return 2;
    }
    // One lookup serves both --where and a real start, so what --where prints is what the start
    // would use. An empty dir means --dir was not given.
    const korvane::GamePaths paths = korvane::find_system_game_paths(dir);
    // This must stay above the writing of the default settings: --where only reports, and should
    // not leave a new config.dat behind. Its exit status tells a script whether a game folder was
    // found.
    if (where) {
        std::fputs(korvane::describe_game_paths(paths).c_str(), stdout);
        return paths.found ? 0 : 1;
    }
    if (!paths.found) {
        std::fprintf(stderr, "korvane: no game folder (one holding data/) was found\n%s",
                     korvane::describe_game_paths(paths).c_str());
        return 1;
    }
    options.game_dir = paths.game_dir;
    options.player_dir = paths.player_dir;
    // The same path is used for writing the defaults below and passed on to the shell, so both
    // mean the same file.
    options.config_file = korvane::settings_file_path(paths, korvane::CONFIG_FILE_NAME);
    options.pictures_dir = paths.pictures_dir;
    // The first start writes the default settings; a config.dat that is there is read as it is.
    std::string error;
    // Done before run_korvane, so that the file is already in place when the game starts.
    switch (korvane::write_settings_if_missing(options.config_file, &error)) {
        case korvane::FirstSettings::WRITTEN:
            std::fprintf(stderr, "korvane: wrote the default settings to %s\n", options.config_file.c_str());
            break;
        // Not fatal: the message is printed and the game starts anyway, so a settings folder that
        // cannot be written does not keep anyone from playing.
        case korvane::FirstSettings::FAILED:
            std::fprintf(stderr, "korvane: cannot write the default settings: %s\n", error.c_str());
            break;
        case korvane::FirstSettings::PRESENT:
            break;
    }
    // The shell's result is the program's exit status, including the 4 that the usage text gives
    // for a played run that ends without a result.
    return korvane::run_korvane(options);
}
