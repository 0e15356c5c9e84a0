// korvane-sim: runs the game's frames without window, GPU or sound card, from recorded input or
// none, and prints a summary that two runs can be compared by.
#include <getopt.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/game_paths.h"
#include "common/settings_file.h"
#include "game/mission/mission_tables.h"
#include "game/render/draw_list.h"
#include "game/shell/chosen_mission.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"
#include "game/shell/run_header.h"
#include "game/shell/run_summary.h"
#include "game/shell/world_checksum.h"
#include "platform/files/data_folders.h"
#include "platform/files/read_file.h"
#include "platform/files/write_file.h"
#include "platform/runs/run_file.h"
#include "platform/system/system_paths.h"
#include "programs/korvane-sim/world_check.h"
#include "tools/pilot/pilot.h"

namespace {

using namespace korvane;

// Used only when neither --frames nor --play is given.
constexpr long DEFAULT_FRAMES = 600;

const char* const USAGE =
    "usage: korvane-sim [--dir GAME_DIR] [--mission N] [--seed S] [--frames F]\n"
    "                   [--play FILE] [--record FILE] [--autoplay] [--pilot] [--check]\n"
    "                   [--restart] [--trace N] [--help]\n"
    "\n"
    "Runs the game headless in GAME_DIR, which holds data/. Without --dir the game folder is\n"
    "found as korvane finds it (the working folder when it holds data/, then the XDG data\n"
    "folders; see korvane --where), with the player's files looked up first. Its config.dat\n"
    "is read when there is one (otherwise the default settings are used).\n"
    "\n"
    "  --mission N    start in mission N (0..38) of the mission table, as if chosen from the\n"
    "                 menu (its briefing, when there is one, gives the sky); without it the run\n"
    "                 starts at the opening, as the game does\n"
    "  --seed S       seed of the random source (default 1)\n"
    "  --frames F     number of frames to run (default: the records of --play, else 600); the\n"
    "                 run also ends when the game would end (Escape in the menu, a missing file)\n"
    "  --play FILE    a run to replay, as --record writes it: its header names the start,\n"
    "                 the seed and the settings it was recorded with, and --mission, --seed,\n"
    "                 --autoplay and --restart, when given, must agree with it. A bare file of\n"
    "                 input records (one per frame) replays on the start the options give.\n"
    "                 After the last record, no key is down\n"
    "  --record FILE  write the run (its start, seed and settings, then the input of every\n"
    "                 frame run), for --play\n"
    "  --autoplay     the AI steers the player's human too\n"
    "  --pilot        with --mission: the pilot plays, a player with a careful person's sight,\n"
    "                 hearing, reactions and hands (docs/pilot.md), seeded by --seed; the run\n"
    "                 ends when the mission has its result\n"
    "  --check        after every frame, check that every position and angle is a finite\n"
    "                 number and every index lies inside its table; stop at the first fault\n"
    "  --restart      with --mission: set the mission up again whenever the game would go\n"
    "                 back to the menu from it (its end, or Escape), so a long run stays in it\n"
    "  --trace N      every N frames, print \"trace FRAME CHECKSUM\": where two runs part\n"
    "\n"
    "At the end it prints the frames run, the state, the mission and its result, the humans\n"
    "alive per team and a checksum of the world tables; the frame rate and the slowest frame go\n"
    "to stderr.\n"
    "With --restart it also prints how many times the mission was set up again and how many\n"
    "of its runs were won and lost.\n"
    "Exit status: 0, or 1 when a data file could not be opened, 2 on a bad command line, 3\n"
    "when --check found a fault (printed to stderr with the frame), 4 when the records of a\n"
    "mission's run (--play, no --frames) ran out before the mission had a result (said on\n"
    "stderr).\n";

// What the command line asked for, with defaults that mean "not given" where main has to know: an
// empty string, -1, or a separate flag. When --play names a run with a header, main overwrites
// mission, seed, autoplay and restart from it, so past that point these fields say what is really
// run.
struct Options {
    std::string dir;  // --dir; empty: the game's own lookup
    // -1 starts the run at the opening; 0 and up is a place in the mission table.
    int mission = -1;
    uint32_t seed = 1;
    // Every 32-bit value is a valid seed, so a typed --seed 1 looks just like the default. This
    // flag tells them apart when a run's header is compared with the command line.
    bool seed_given = false;
    // -1: not given. 0 is a real request: the game is set up, no frame runs, and the summary is
    // still printed.
    long frames = -1;
    std::string play;
    std::string record;
    bool autoplay = false;
    bool pilot = false;
    bool check = false;
    bool restart = false;
    // 0: no trace lines. parse_options accepts only 1 and up, so the loop never divides by zero.
    long trace = 0;
};

// Accepts a word only when all of it is a decimal number in min..max. "" and "abc" fail because no
// digit was read, "12x" because something follows the digits. A number too big for long long comes
// back from strtoll as its largest value, which the range check refuses. On failure out keeps its
// old value.
bool parse_number(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > max) return false;
    out = static_cast<long>(v);
    return true;
}

// The codes start at 256, above every character code, so none can be mistaken for 'h' or for the
// ':' and '?' that getopt_long answers on errors.
enum LongOption {
    OPT_DIR = 256,
    OPT_MISSION,
    OPT_SEED,
    OPT_FRAMES,
    OPT_PLAY,
    OPT_RECORD,
    OPT_AUTOPLAY,
    OPT_PILOT,
    OPT_CHECK,
    OPT_RESTART,
    OPT_TRACE,
};

// The null third field makes getopt_long return the fourth as its answer, and the row of zeros
// marks the end of the table. A new option needs a row here, a code in LongOption and a case in
// parse_options.
constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"dir", required_argument, nullptr, OPT_DIR},
    {"mission", required_argument, nullptr, OPT_MISSION},
    {"seed", required_argument, nullptr, OPT_SEED},
    {"frames", required_argument, nullptr, OPT_FRAMES},
    {"play", required_argument, nullptr, OPT_PLAY},
    {"record", required_argument, nullptr, OPT_RECORD},
    {"autoplay", no_argument, nullptr, OPT_AUTOPLAY},
    {"pilot", no_argument, nullptr, OPT_PILOT},
    {"check", no_argument, nullptr, OPT_CHECK},
    {"restart", no_argument, nullptr, OPT_RESTART},
    {"trace", required_argument, nullptr, OPT_TRACE},
    {nullptr, 0, nullptr, 0},
};

// 0: go on; otherwise the exit status (-1: the help was shown).
int parse_options(int argc, char** argv, Options& o) {
    // '+': options end at the first word that is not one (it is then refused); ':': a missing
    // value is told apart from an unknown option, and the messages are our own.
    opterr = 0;
    int c;
    // The table row of the option just read. It is used only to name an option with a bad number,
    // and all of those are long options, for which getopt_long sets it. Since getopt_long also
    // takes unambiguous beginnings, "--fra x" is reported as --frames.
    int which = 0;
    while ((c = getopt_long(argc, argv, "+:h", LONG_OPTIONS, &which)) != -1) {
        long n = 0;
        bool good = true;
        switch (c) {
            case 'h':
                std::fputs(USAGE, stdout);
                return -1;
            case OPT_AUTOPLAY:
                o.autoplay = true;
                break;
            case OPT_PILOT:
                o.pilot = true;
                break;
            case OPT_CHECK:
                o.check = true;
                break;
            case OPT_RESTART:
                o.restart = true;
                break;
            case OPT_DIR:
                o.dir = optarg;
                break;
            case OPT_PLAY:
                o.play = optarg;
                break;
            case OPT_RECORD:
                o.record = optarg;
                break;
            case OPT_MISSION:
                // On a bad number n is still 0 and o.mission becomes 0, but the check after the
                // switch returns 2 before the value can be used.
                good = parse_number(optarg, 0, MISSION_COUNT - 1, n);
                o.mission = static_cast<int>(n);
                break;
            case OPT_SEED:
                good = parse_number(optarg, 0, 0xFFFFFFFFL, n);
                o.seed = static_cast<uint32_t>(n);
                o.seed_given = true;
                break;
            case OPT_FRAMES:
                good = parse_number(optarg, 0, 1000000000L, n);
                o.frames = n;
                break;
            case OPT_TRACE:
                good = parse_number(optarg, 1, 1000000000L, n);
                o.trace = n;
                break;
            // A value counts as missing only when no word follows the option, so the option is the
            // last word read. In "--seed --check" the second word is taken as the seed's value and
            // fails as a number instead.
            case ':':
                std::fprintf(stderr, "korvane-sim: %s needs a value\n%s", argv[optind - 1], USAGE);
                return 2;
            default:
                std::fprintf(stderr, "korvane-sim: unknown option %s\n%s", argv[optind - 1], USAGE);
                return 2;
        }
        if (!good) {
            std::fprintf(stderr, "korvane-sim: bad option --%s %s\n%s", LONG_OPTIONS[which].name, optarg,
                         USAGE);
            return 2;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "korvane-sim: unknown option %s\n%s", argv[optind], USAGE);
        return 2;
    }
    return 0;
}

// Packs the two switches that belong to a run's start. The same bits are compared with a played
// header and written into a recorded one, so a new flag must be added here and also where main
// unpacks play.header.flags.
uint8_t run_flags(const Options& o) {
    return static_cast<uint8_t>((o.autoplay ? RUN_FLAG_AUTOPLAY : 0) | (o.restart ? RUN_FLAG_RESTART : 0));
}

// The null platform, telling of every notice the game shows.
class SimPlatform : public NullPlatform {
   public:
    // Prints the notice, then leaves the bookkeeping to the base class. This override does not
    // touch error_count itself, and main relies on that count to stop the loop and to choose exit
    // status 1.
    void show_error(const char* caption, const char* text) override {
        std::fprintf(stderr, "korvane-sim: %s: %s\n", caption, text);
        NullPlatform::show_error(caption, text);
    }
    // Only a regular file within its kind's size opens, and opening never waits (a FIFO in a
    // data file's place).
    std::FILE* open_data_file(const char* path, const FileKind& kind, const char** why) override {
        return open_for_reading(path, kind, why);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const int parsed = parse_options(argc, argv, o);
    // The help text was asked for, so -1 becomes exit status 0; a refused command line keeps its
    // 2.
    if (parsed != 0) return parsed < 0 ? 0 : parsed;

    // A run file with a header says its own start; what the command line names must agree.
    RunFile play;
    if (!o.play.empty()) {
        std::string error;
        if (!read_run_file(o.play, play, error)) {
            std::fprintf(stderr, "korvane-sim: %s\n", error.c_str());
            return 2;
        }
        // The has_ fields mark what was really typed. With no --seed, asked.seed holds the default
        // 1 but has_seed is false, so a run recorded with seed 7 is not held to it.
        RunAsked asked;
        asked.has_mission = o.mission >= 0;
        asked.mission = o.mission;
        asked.has_seed = o.seed_given;
        asked.seed = o.seed;
        asked.flags = run_flags(o);
        char why[160];
        if (play.has_header && !run_header_fits(play.header, asked, why, sizeof why)) {
            std::fprintf(stderr, "korvane-sim: %s: %s\n", o.play.c_str(), why);
            return 2;
        }
        // From here on the options are the single source for the start: everything below reads o,
        // whether the values came from the command line or from the header. A bare file skips this
        // and keeps the options' values.
        if (play.has_header) {
            o.mission = play.header.mission;
            o.seed = play.header.seed;
            o.autoplay = (play.header.flags & RUN_FLAG_AUTOPLAY) != 0;
            o.restart = (play.header.flags & RUN_FLAG_RESTART) != 0;
        }
    }
    // 0 without --play, so the loop below never reads from the empty record list.
    const long play_records = static_cast<long>(play.records.size());
    // --frames wins over the length of the run. A file of 900 records runs 900 frames; with
    // --frames 1000 the last 100 run with no key down, and with --frames 300 the rest of the
    // records go unused.
    const long frames = o.frames >= 0 ? o.frames : (o.play.empty() ? DEFAULT_FRAMES : play_records);
    OutputFile record;
    std::string record_why;
    if (!o.record.empty() && !record.open(o.record, &record_why)) {
        std::fprintf(stderr, "korvane-sim: cannot write %s: %s\n", o.record.c_str(), record_why.c_str());
        return 2;
    }

    auto game = std::make_unique<Game>();
    auto list = std::make_unique<DrawList>();
    SimPlatform platform;
    Game& g = *game;
    g.platform = &platform;
    // The game folder and the settings as the game finds them; nothing is written here.
    const GamePaths paths = find_system_game_paths(o.dir);
    if (!paths.found) {
        std::fprintf(stderr, "korvane-sim: no game folder (one holding data/) was found\n%s",
                     describe_game_paths(paths).c_str());
        return 1;
    }
    // The comparison is >= because the ending zero needs a place too. With this check passed,
    // neither snprintf below can cut a name short.
    if (paths.game_dir.size() >= sizeof g.game_dir || paths.player_dir.size() >= sizeof g.player_dir) {
        std::fprintf(stderr, "korvane-sim: the game directory's name is too long\n");
        return 2;
    }
    std::snprintf(g.game_dir, sizeof g.game_dir, "%s", paths.game_dir.c_str());
    std::snprintf(g.player_dir, sizeof g.player_dir, "%s", paths.player_dir.c_str());
    confine_data_files({paths.game_dir, paths.player_dir});
    // The order makes three layers: the defaults first, config.dat over them, then the settings
    // from a played run's header. A later layer overrides an earlier one, so moving the header's
    // step up would let config.dat change a replay.
    set_default_settings(g.settings);
    read_settings_file(settings_file_path(paths, CONFIG_FILE_NAME).c_str(), g.settings,
                       open_settings_for_reading);
    // The settings the run was recorded with, whatever config.dat says now.
    if (play.has_header) apply_run_settings(play.header, g.settings);
    // The header has to wait until the settings are final, and must still come before the first
    // frame's input, because a replay reads it from the front of the file. The mission written is
    // -1 for a run that starts at the opening.
    if (record.is_open()) {
        RunHeader header;
        header.mission = o.mission;
        header.seed = o.seed;
        header.flags = run_flags(o);
        take_run_settings(g.settings, header);
        if (!write_run_header(record, header)) {
            std::fprintf(stderr, "korvane-sim: cannot write %s\n", o.record.c_str());
            return 2;
        }
    }

    // The pilot produces the input itself and stops at the mission's result, so other sources of
    // steering, a repeated mission or a start at the opening are refused.
    if (o.pilot && (o.mission < 0 || o.autoplay || o.restart || !o.play.empty())) {
        std::fprintf(stderr,
                     "korvane-sim: --pilot needs --mission, and no --autoplay, --restart or --play\n%s",
                     USAGE);
        return 2;
    }
    // By now both values may have come from a run's header, so --play alone can satisfy this. A
    // bare file with --restart still needs --mission.
    if (o.restart && o.mission < 0) {
        std::fprintf(stderr, "korvane-sim: --restart needs --mission\n%s", USAGE);
        return 2;
    }
    if (o.mission >= 0) {
        // Seeded before the set-up, so that any random number drawn while the mission is being
        // built depends on the seed as well. A later restart does not seed again.
        g.rng.seed(o.seed);
        start_chosen_mission(g, o.mission);
    } else {
        start_opening(g, o.seed);
    }
    // Set after the start, so the value the run uses is this one whatever the start left there.
    g.autoplay = o.autoplay ? 1 : 0;
    g.running = 1;

    long restarts = 0;
    long won = 0;
    long lost = 0;
    // Empty means no fault. The loop only breaks when check_world fails; the exit status 3 at the
    // end is decided by this text.
    char fault[256] = {};
    RunSummary summary;
    long run = 0;
    int counted_result = 0;  // the result of the current mission run, once counted
    double worst_frame = 0;
    std::unique_ptr<Pilot> pilot = o.pilot ? std::make_unique<Pilot>(o.seed) : nullptr;
    // The clock starts after the set-up, so loading the mission does not count in the frame rate.
    const auto start = std::chrono::steady_clock::now();
    // Three things end the run from the loop's head: the frame count, the game clearing running,
    // and a notice counted by the platform. The breaks inside add the pilot's result and a failed
    // check.
    while (run < frames && g.running && platform.error_count == 0) {
        // The pointer is where the record moved it, or else where the game last put it; past
        // the recorded input no key is down.
        InputRecord input;
        // The recorded input comes first, then the pilot, then an input with only the pointer set.
        // The pointer goes to the platform as well as into the input, so that the game finds the
        // same position in both.
        if (run < play_records) {
            input = play.records[static_cast<size_t>(run)];
            platform.cursor_x = input.cursor_x;
            platform.cursor_y = input.cursor_y;
        } else if (pilot != nullptr) {
            input = pilot->next(g);
            platform.cursor_x = input.cursor_x;
            platform.cursor_y = input.cursor_y;
        } else {
            input.cursor_x = static_cast<int16_t>(platform.cursor_x);
            input.cursor_y = static_cast<int16_t>(platform.cursor_y);
        }
        // Written before the step, whatever the source of the input, so the file also holds the
        // input of the frame on which a check fails, and the keyless frames after a played run's
        // end.
        if (record.is_open()) {
            uint8_t bytes[INPUT_RECORD_SIZE];
            write_input_record(input, bytes);
            record.write(bytes, sizeof bytes);
        }
        // frame_step may change the state, and the restart below needs to know what it was before.
        const int state_before = g.game_state;
        const auto frame_start = std::chrono::steady_clock::now();
        frame_step(g, input, *list);
        // Covers frame_step alone. Recording, tracing and checking are left out of the worst
        // frame, though they do count in the total time.
        const double frame_time =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - frame_start).count();
        if (frame_time > worst_frame) worst_frame = frame_time;
        // Counted before the trace and the check, so the frame numbers they print start at 1 and
        // equal the frames completed.
        ++run;
        summary.after_frame(g);
        const bool ended = g.game_state == STATE_MISSION &&
                           (g.mission_result == RESULT_SUCCESS || g.mission_result == RESULT_FAILURE);
        // A result stays set over many frames. If a mission is won on frame 500 and stays up until
        // frame 560, only frame 500 adds to won; counted_result blocks the others until the end of
        // the loop body clears it.
        if (ended && counted_result == 0) {
            counted_result = g.mission_result;
            (counted_result == RESULT_SUCCESS ? won : lost) += 1;
            if (pilot != nullptr) break;
        }
        // With --trace 100 the lines come after frames 100, 200, 300 and so on. If two runs agree
        // at 200 and differ at 300, they parted somewhere in frames 201 to 300.
        if (o.trace > 0 && run % o.trace == 0) {
            std::printf("trace %ld %016llx\n", run, static_cast<unsigned long long>(world_checksum(g)));
        }
        if (o.check && !check_world(g, fault, sizeof fault)) break;
        // The mission went back to the menu: set it up again, the random source running on.
        if (o.restart && state_before == STATE_MISSION && g.game_state == STATE_MENU && g.running) {
            start_chosen_mission(g, o.mission);
            ++restarts;
            // The fresh set-up is checked before any frame runs on it. A fault found here is
            // reported with the number of the frame just completed.
            if (o.check && !check_world(g, fault, sizeof fault)) break;
        }
        // Ready to count the next result once the mission has been left or a new run of it is
        // under way.
        if (g.game_state != STATE_MISSION || g.mission_result == RESULT_RUNNING) counted_result = 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A record that did not reach the disk (a full one) is an error, not a run to trust.
    const bool recorded = !record.is_open() || record.close(&record_why);

    // The game may end the loop only after a restart's set-up: `running` as it is now.
    summary.running = g.running;
    std::string restart_line;
    if (o.restart) {
        char line[128];
        std::snprintf(line, sizeof line, "restarts %ld won %ld lost %ld\n", restarts, won, lost);
        restart_line = line;
    }
    // Only repeatable facts go to stdout. The timings, which differ from run to run, go to stderr,
    // so the stdout of two runs can be compared directly.
    std::fputs(format_run_summary(g, summary, restart_line).c_str(), stdout);
    std::fprintf(stderr, "korvane-sim: %ld frames in %.3f s, %.0f frames/s, worst frame %.3f ms\n", run,
                 seconds, seconds > 0 ? static_cast<double>(run) / seconds : 0.0, worst_frame * 1000.0);
    // The exit statuses have an order: a failed write (1) hides a check fault (3), which hides a
    // run without a result (4).
    if (!recorded) {
        std::fprintf(stderr, "korvane-sim: cannot write %s: %s\n", o.record.c_str(), record_why.c_str());
        return 1;
    }
    // stdout is usually buffered when it goes to a file or pipe, so a full disk may show only at
    // this flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "korvane-sim: cannot write the summary to standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    if (fault[0] != '\0') {
        std::fprintf(stderr, "korvane-sim: check failed after frame %ld: %s\n", run, fault);
        return 3;
    }
    // A mission's run played to its last record without a result: the game would wait on with
    // no key down, and korvane --play ends it there too.
    if (!o.play.empty() && o.frames < 0 && o.mission >= 0 && !o.restart && run == play_records &&
        summary.first_result == 0 && g.running && platform.error_count == 0) {
        std::fprintf(stderr, "korvane-sim: no result: the run ended after its %ld records\n", play_records);
        return 4;
    }
    return platform.error_count > 0 ? 1 : 0;
}
