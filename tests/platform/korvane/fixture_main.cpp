// korvane-fixture DIR [--sound] [--brightness N] [--no-config] [--no-maps] [--maps-only]: writes the tests'
// small game folder, for trying the game and for the measuring runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/platform/korvane/fixture_game.h"

// The exit status tells a script what went wrong: 2 for a bad command line, 1 when the folder
// could not be written, 0 when it was. The folder comes first, so a first argument that starts
// with a dash is refused rather than taken for its name.
int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: korvane-fixture DIR [--sound] [--brightness N] [--no-config] [--no-maps] "
                     "[--maps-only]\n");
        return 2;
    }
    korvane::test::FixtureOptions o;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sound") == 0) {
            o.sound = true;
        } else if (std::strcmp(argv[i], "--no-config") == 0) {
            o.config = false;
        } else if (std::strcmp(argv[i], "--maps-only") == 0) {
            o.pictures = false;
        } else if (std::strcmp(argv[i], "--no-maps") == 0) {
            // Given as the last argument, --brightness has no value after it, fails the bounds
            // test below and ends as an unknown option.
            o.maps = false;
        } else if (std::strcmp(argv[i], "--brightness") == 0 && i + 1 < argc) {
            // The ++i also steps over the value, so the loop does not read it as an option.
            o.brightness = static_cast<uint8_t>(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "korvane-fixture: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::string why;
    if (!korvane::test::write_fixture_game(argv[1], o, why)) {
        std::fprintf(stderr, "korvane-fixture: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
