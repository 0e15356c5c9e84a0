// korvane-solve: finds a winning run of one mission and writes it as input records.
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "game/human/human_tables.h"
#include "game/mission/mission_tables.h"
#include "game/shell/game.h"
#include "game/shell/input_record.h"
#include "game/shell/run_header.h"
#include "platform/files/read_file.h"
#include "platform/files/write_file.h"
#include "platform/runs/run_file.h"
#include "tools/pilot/run_check.h"
#include "tools/solver/search.h"
#include "tools/solver/session.h"

namespace {

using namespace korvane;

const char* const USAGE =
    "usage: korvane-solve --dir GAME_DIR --mission N [--seed S] [--out FILE] [--seconds T]\n"
    "                     [--search-seed K] [--verbose]\n"
    "       korvane-solve --check FILE --dir GAME_DIR [--mission N] [--seed S]\n"
    "       korvane-solve --name N      (prints mission N's name in the menu)\n"
    "       korvane-solve --describe N --dir GAME_DIR   (its enemies and the player's weapons)\n"
    "\n"
    "Searches for a winning run of mission N (1..32) on the headless game in GAME_DIR (its data/\n"
    "and, when there, config.dat, as korvane-sim reads them) with the random source seeded by S\n"
    "(default 1), for at most T seconds (default 240). The run is written to FILE (default\n"
    "mNN.rec) as the input records korvane-sim --play and korvane --play read; it is checked by\n"
    "replaying it from the start before it is written. --search-seed varies the search itself.\n"
    "Prints: mission N seed S frames F searched X frames in T s.\n"
    "\n"
    "--check FILE replays the run (of the mission, seed and settings its header names, or for a\n"
    "bare run of mission N with seed S) and tells whether a careful person\n"
    "could have played it, by the pilot's limits (docs/pilot.md): every turn within the cap,\n"
    "fire only at a foe in sight near the cross and in sight for the reaction time, no movement\n"
    "key tapped for a single frame or reversed in one. Prints the worst of each and the first\n"
    "fault; exit status 1 when a limit is passed or the file does not read.\n"
    "Exit status: 0 a run was found, 1 none was found in time or a data file did not open,\n"
    "2 a bad command line.\n";

// Starts above every character value, so an option with only a long form cannot be mistaken for
// 'h', ':' or '?' in what getopt_long returns.
enum LongOption {
    OPT_DIR = 256,
    OPT_OUT,
    OPT_MISSION,
    OPT_SEED,
    OPT_SECONDS,
    OPT_SEARCH_SEED,
    OPT_VERBOSE,
    OPT_CHECK,
    OPT_DESCRIBE,
    OPT_NAME,
};

// getopt_long walks the table until the row of nulls, so new options go above it. A null flag
// pointer makes it return the last column, which the switch in main tells apart.
constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"dir", required_argument, nullptr, OPT_DIR},
    {"out", required_argument, nullptr, OPT_OUT},
    {"mission", required_argument, nullptr, OPT_MISSION},
    {"seed", required_argument, nullptr, OPT_SEED},
    {"seconds", required_argument, nullptr, OPT_SECONDS},
    {"search-seed", required_argument, nullptr, OPT_SEARCH_SEED},
    {"verbose", no_argument, nullptr, OPT_VERBOSE},
    {"check", required_argument, nullptr, OPT_CHECK},
    {"describe", required_argument, nullptr, OPT_DESCRIBE},
    {"name", required_argument, nullptr, OPT_NAME},
    {nullptr, 0, nullptr, 0},
};

// Reads a whole decimal number within min..max. Empty text fails because end stays at text, "12x"
// because end stops at the x, and a number too big for long long because strtoll returns the
// largest value, which is above the limits used here. On failure out keeps its old value.
bool number(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > max) return false;
    out = static_cast<long>(v);
    return true;
}

// Replays the run from the mission's start and holds every frame to the pilot's limits. A run
// with a header names its own mission, seed and settings; a bare one takes them from the
// command line.
int check_run(const char* path, SolveOptions o) {
    RunFile file;
    std::string error;
    if (!read_run_file(path, file, error)) {
        std::fprintf(stderr, "korvane-solve: %s\n", error.c_str());
        return 1;
    }
    if (file.has_header) {
        // The header is held to the same range as --mission, since its number comes from a file
        // and picks the mission to start.
        if (file.header.mission < 1 || file.header.mission >= PLAYABLE_MISSION_COUNT ||
            file.header.flags != 0) {
            std::fprintf(stderr, "korvane-solve: %s: not a run of one mission played by hand\n", path);
            return 1;
        }
        o.mission = file.header.mission;
        o.seed = file.header.seed;
    } else if (o.mission < 0) {
        std::fprintf(stderr, "korvane-solve: %s has no header: --mission is needed\n%s", path, USAGE);
        return 2;
    }
    Session s;
    // A run with a header passes it on so the session starts with the settings it was played
    // under; a bare run passes null.
    if (!s.start(o.dir, o.mission, o.seed, error, file.has_header ? &file.header : nullptr)) {
        std::fprintf(stderr, "korvane-solve: mission %d: %s\n", o.mission, error.c_str());
        return 1;
    }
    RunCheck check;
    for (const InputRecord& rec : file.records) {
        // Check before stepping: a record was made from the game as the frame before left it.
        // Stepped first, the game would already hold the turn and the shot being judged.
        check.frame(s.game(), rec);
        s.step(rec);
    }
    std::printf("%s\n", check.report().describe().c_str());
    // The verdict rests on the pilot's limits alone; the mission's outcome is not looked at.
    return check.report().passed() ? 0 : 1;
}

// The mission's start as the difficulty table lists it: its enemies (of them zombies and
// robots) and the player's two weapons.
int describe_mission(const char* dir, int mission) {
    // No frame is stepped and the seed is fixed at 1, so the counts are those of the mission's
    // very start.
    Session s;
    std::string error;
    if (!s.start(dir, mission, 1, error)) {
        std::fprintf(stderr, "korvane-solve: mission %d: %s\n", mission, error.c_str());
        return 1;
    }
    const Game& g = s.game();
    const Human& p = g.humans[g.player_index];
    int enemies = 0, zombies = 0, robots = 0, friends = 0;
    for (int i = 0; i < MAX_HUMANS; ++i) {
        const Human& h = g.humans[i];
        if (!human_alive(h) || i == g.player_index) continue;
        // Friends leave the loop here, so zombies and robots are counted among enemies only: 10
        // enemies, 3 of them zombies and 1 a robot, print as 10, 3 and 1.
        if (h.team == p.team) {
            friends += 1;
            continue;
        }
        enemies += 1;
        // A type outside the table counts as normal rather than being used as an index.
        const int kind = h.type < HUMAN_TYPE_COUNT ? int{human_types[h.type].kind} : int{KIND_NORMAL};
        zombies += kind == KIND_ZOMBIE;
        robots += kind == KIND_ROBOT;
    }
    auto name = [](int w) {
        return w > WEAPON_NONE && w < WEAPON_COUNT ? weapon_names[static_cast<size_t>(w)] : "-";
    };
    std::printf("enemies %d zombies %d robots %d friends %d weapons %s, %s\n", enemies, zombies, robots,
                friends, name(p.weapon[0]), name(p.weapon[1]));
    return 0;
}

}  // namespace

// Reads the whole command line before acting, then runs one form. With several given, --check
// comes before --name and --name before --describe, and the search runs only when none of them is
// there. Returns the exit status the usage text lists.
int main(int argc, char** argv) {
    SolveOptions o;
    // Stands for no mission given; --mission accepts nothing below 1, so no value from the command
    // line can look like it.
    o.mission = -1;
    std::string out_path;
    const char* check = nullptr;
    long describe = -1;
    long name_row = -1;
    // '+': options end at the first word that is not one (it is then refused); ':': a missing
    // value is told apart from an unknown option, and the messages are our own.
    opterr = 0;
    int c;
    // getopt_long puts the table row of a matched long option here. Only long options can set good
    // to false, so the row is right when the message below uses it.
    int which = 0;
    while ((c = getopt_long(argc, argv, "+:h", LONG_OPTIONS, &which)) != -1) {
        long n = 0;
        bool good = true;
        switch (c) {
            case 'h':
                std::fputs(USAGE, stdout);
                return 0;
            case OPT_VERBOSE:
                o.verbose = true;
                break;
            case OPT_CHECK:
                check = optarg;
                break;
            case OPT_DESCRIBE:
                // Mission row 0 is refused here and by --mission, while --name takes every row of
                // the table, 0 included.
                good = number(optarg, 1, PLAYABLE_MISSION_COUNT - 1, describe);
                break;
            case OPT_NAME:
                good = number(optarg, 0, MISSION_COUNT - 1, name_row);
                break;
            case OPT_DIR:
                o.dir = optarg;
                break;
            case OPT_OUT:
                out_path = optarg;
                break;
            case OPT_MISSION:
                good = number(optarg, 1, PLAYABLE_MISSION_COUNT - 1, n);
                o.mission = static_cast<int>(n);
                break;
            case OPT_SEED:
                good = number(optarg, 0, 0xFFFFFFFFL, n);
                o.seed = static_cast<uint32_t>(n);
                break;
            case OPT_SECONDS:
                good = number(optarg, 1, 100000, n);
                o.seconds = static_cast<double>(n);
                break;
            case OPT_SEARCH_SEED:
                good = number(optarg, 0, 0xFFFFFFFFL, n);
                o.search_seed = static_cast<uint32_t>(n);
                break;
            case ':':
                std::fprintf(stderr, "korvane-solve: %s needs a value\n%s", argv[optind - 1], USAGE);
                return 2;
            default:
                std::fprintf(stderr, "korvane-solve: unknown option %s\n%s", argv[optind - 1], USAGE);
                return 2;
        }
        if (!good) {
            std::fprintf(stderr, "korvane-solve: bad option --%s %s\n%s", LONG_OPTIONS[which].name, optarg,
                         USAGE);
            return 2;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "korvane-solve: unknown option %s\n%s", argv[optind], USAGE);
        return 2;
    }
    // The other three forms do one thing each.
    if (check != nullptr) {
        // --mission is not asked for here: the run's header may name it, and check_run reports its
        // absence when there is no header.
        if (o.dir.empty()) {
            std::fprintf(stderr, "korvane-solve: --check needs --dir\n%s", USAGE);
            return 2;
        }
        return check_run(check, o);
    }
    if (name_row >= 0) {
        // The name comes from the built-in table, so no game folder is needed.
        std::printf("%s\n", missions[name_row].menu_name);
        return 0;
    }
    if (describe >= 0) {
        if (o.dir.empty()) {
            std::fprintf(stderr, "korvane-solve: --describe needs --dir\n%s", USAGE);
            return 2;
        }
        return describe_mission(o.dir.c_str(), static_cast<int>(describe));
    }
    if (o.dir.empty() || o.mission < 0) {
        std::fprintf(stderr, "korvane-solve: --dir and --mission are needed\n%s", USAGE);
        return 2;
    }
    if (out_path.empty()) {
        char name[32];
        // Two digits at least: mission 7 gives m07.rec.
        std::snprintf(name, sizeof name, "m%02d.rec", o.mission);
        out_path = name;
    }

    const SolveResult r = solve_mission(o);
    if (!r.won) {
        std::fprintf(stderr, "korvane-solve: mission %d: %s (searched %ld frames in %.0f s, %d times back)\n",
                     o.mission, r.error.c_str(), r.frames_simulated, r.seconds, r.backtracks);
        return 1;
    }
    int result = 0;
    long frame = 0;
    std::string error;
    // The run must win when played afresh, and end on its very last record: 950 records whose
    // replay ends at frame 900 are refused. This catches a run that depended on something the
    // search carried over when it went back.
    if (!replay_result(o.dir, o.mission, o.seed, r.records, result, frame, error) || result != 1 ||
        frame != static_cast<long>(r.records.size())) {
        std::fprintf(stderr, "korvane-solve: mission %d: the run found does not replay to a win (%s)\n",
                     o.mission, error.empty() ? "another outcome" : error.c_str());
        return 1;
    }
    OutputFile f;
    std::string why;
    // A failed open skips all the writing and ends in the shared message below.
    bool ok = f.open(out_path, &why);
    // The header: the mission, the seed and the settings the search played with.
    RunHeader header;
    header.mission = o.mission;
    header.seed = o.seed;
    Settings settings{};
    // The settings start from the defaults and config.dat is read over them, since the folder may
    // have no config.dat.
    set_default_settings(settings);
    read_settings_file((o.dir + "/config.dat").c_str(), settings, open_settings_for_reading);
    take_run_settings(settings, header);
    if (ok) write_run_header(f, header);
    for (size_t i = 0; ok && i < r.records.size(); ++i) {
        // Records go through write_input_record to a fixed number of bytes each, so the layout of
        // the struct in memory does not reach the file.
        uint8_t bytes[INPUT_RECORD_SIZE];
        write_input_record(r.records[i], bytes);
        f.write(bytes, sizeof bytes);
    }
    // close is called only for a file that opened, and the run counts as written only when it
    // succeeds.
    if (!ok || !f.close(&why)) {
        std::fprintf(stderr, "korvane-solve: cannot write %s: %s\n", out_path.c_str(), why.c_str());
        return 1;
    }
    std::printf("mission %d seed %u frames %zu searched %ld frames in %.1f s, %d times back\n", o.mission,
                o.seed, r.records.size(), r.frames_simulated, r.seconds, r.backtracks);
    return 0;
}
