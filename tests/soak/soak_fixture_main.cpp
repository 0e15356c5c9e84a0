// korvane-soak-fixture GAME_DIR: writes the stand-in game directory of the soak runs.
#include <cstdio>

#include "tests/soak/soak_fixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-soak-fixture GAME_DIR\n");
        return 2;
    }
    if (!korvane::test::write_soak_fixture(argv[1])) {
        std::fprintf(stderr, "korvane-soak-fixture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
