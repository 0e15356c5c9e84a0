// korvane-sim-fixture GAME_DIR [--mission-input FILE FRAMES] [--opening-input FILE FRAMES]:
// writes the busy fixture game directory and, if asked, scripted input records for korvane-sim.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/programs/sim_fixture.h"

int main(int argc, char** argv) {
    using namespace korvane::test;
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: korvane-sim-fixture GAME_DIR [--mission-input FILE FRAMES] "
                     "[--opening-input FILE FRAMES]\n");
        return 2;
    }
    if (!write_sim_fixture(argv[1])) {
        std::fprintf(stderr, "korvane-sim-fixture: cannot write %s\n", argv[1]);
        return 1;
    }
    // Past GAME_DIR the arguments must come in threes. One option makes argc 5, and (5 - 2) % 3 is
    // 0; leaving out its frame count makes argc 4 and the remainder 2. The game directory has
    // already been written when this stops the program.
    if ((argc - 2) % 3 != 0) {
        std::fprintf(stderr, "korvane-sim-fixture: each input option takes a file and a frame count\n");
        return 2;
    }
    for (int i = 2; i + 2 < argc; i += 3) {
        const std::string what = argv[i];
        // Text that does not start with a number becomes 0, so the script is then asked for zero
        // frames.
        const int frames = std::atoi(argv[i + 2]);
        bool ok = false;
        if (what == "--mission-input") ok = write_input_file(argv[i + 1], mission_script(frames));
        if (what == "--opening-input") ok = write_input_file(argv[i + 1], opening_script(frames));
        // Options are handled in order, so files written for earlier ones stay when a later name
        // is refused.
        if (what != "--mission-input" && what != "--opening-input") {
            std::fprintf(stderr, "korvane-sim-fixture: unknown option %s\n", what.c_str());
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "korvane-sim-fixture: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
