// korvane-docgen: writes the parts of the manual that are made from the program's own tables.
#include <getopt.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/docgen/man_settings.h"

namespace {

const char* const USAGE =
    "usage: korvane-docgen [--check] MAN_PAGE\n"
    "\n"
    "Writes the SETTINGS section of MAN_PAGE (korvane.6) anew from the table of korvane.cfg's\n"
    "settings: the lines from the one that opens the section to the one that closes it.\n"
    "  --check  write nothing; exit status 1 when the section is not what the table gives\n"
    "  --help   show this text\n"
    "Exit status: 0 done (or, with --check, up to date), 1 stale or not written, 2 a bad command\n"
    "line or a page without the section's lines.\n";

// Starts at 256, above every character code, so the value getopt_long returns for --check cannot
// collide with a short option such as 'h'.
enum LongOption { OPT_CHECK = 256 };

// --help maps to 'h' and so shares the branch of -h; the zeroed last entry is how getopt_long
// finds the end of the table.
constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"check", no_argument, nullptr, OPT_CHECK},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    // Silences getopt's own message, leaving the one printed below.
    opterr = 0;
    int c;
    // The leading + stops parsing at the first operand, so an option after MAN_PAGE counts as an
    // extra operand and is refused below.
    while ((c = getopt_long(argc, argv, "+h", LONG_OPTIONS, nullptr)) != -1) {
        if (c == 'h') {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (c != OPT_CHECK) {
            std::fprintf(stderr, "korvane-docgen: unknown option %s\n%s", argv[optind - 1], USAGE);
            return 2;
        }
        check = true;
    }
    // Exactly one operand must remain: with "--check korvane.6", argc is 3 and optind is 2.
    if (optind != argc - 1) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string path = argv[optind];
    // Binary mode keeps the bytes as they are, since the page is later compared whole with the new
    // text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "korvane-docgen: cannot read %s\n", path.c_str());
        return 1;
    }
    const std::string page = text.str();
    std::string made;
    if (!korvane::docgen::replace_man_settings(page, made)) {
        std::fprintf(stderr, "korvane-docgen: %s has no SETTINGS section lines to replace\n", path.c_str());
        return 2;
    }
    if (check) {
        if (made == page) return 0;
        std::fprintf(stderr,
                     "korvane-docgen: %s: the SETTINGS section is not what the table gives; run "
                     "scripts/update-man\n",
                     path.c_str());
        return 1;
    }
    // An up-to-date page is not rewritten, so its modification time stays.
    if (made == page) return 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << made;
    // Flushing here brings out a delayed write error while it can still change the exit status; a
    // failed open ends up here too.
    if (!out.flush()) {
        std::fprintf(stderr, "korvane-docgen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
