// The display never changes the game: the same recorded input, played by the real game with one
// picture a step (classic) and with smooth motion at 60 pictures a second, ends in korvane-sim's
// summary of that input, line for line. The input is the busy fixture's fight (twenty armed
// humans; the player is killed in it), then Escape back to the menu, which ends the played run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/virtual_keys.h"
#include "game/shell/input_record.h"
#include "tests/platform/korvane/e2e_support.h"
#include "tests/support/map_builder.h"

namespace korvane::test {
namespace {

// Appends a record with every key up, then one with Escape down, so Escape is newly pressed.
bool append_escape(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    InputRecord up, escape;
    escape.keys[VK_ESCAPE] = 0x80;
    for (const InputRecord* r : {&up, &escape}) {
        uint8_t bytes[INPUT_RECORD_SIZE];
        write_input_record(*r, bytes);
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    return static_cast<bool>(out);
}

// korvane-sim's summary without its timing line (standard error shares the text).
std::string summary_lines(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("korvane-sim:", 0) != 0) out += line + "\n";
    return out;
}

// With seed 5 the player is killed early in the fight; Escape comes while the result shows,
// before the game goes back to the menu by itself.
constexpr int SCRIPT_FRAMES = 120;
constexpr int RECORDS = SCRIPT_FRAMES + 2;

TEST(EqualSummary, TheSameInputGivesKorvaneSimsSummaryInClassicAndSmoothMotion) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    XServer x;
    if (!x.start(1024, 768)) GTEST_SKIP() << "no X server could be started";
    TempGameDir dir;
    const std::string game = dir.path() + "/game", rec = dir.path() + "/fight.rec";
    ASSERT_EQ(run_program({KORVANE_SIM_FIXTURE, game, "--mission-input", rec, std::to_string(SCRIPT_FRAMES)},
                          {}, 60000),
              0);
    ASSERT_TRUE(append_escape(rec));

    std::string sim;
    ASSERT_EQ(run_program({KORVANE_SIM, "--dir", game, "--mission", "1", "--seed", "5", "--play", rec}, {},
                          60000, &sim),
              0)
        << sim;
    const std::string expected = summary_lines(sim);
    // The run is what the proof needs: every record played, a result reached in the fight, and
    // the game back in the menu (so the played run has ended by itself).
    ASSERT_NE(expected.find("frames " + std::to_string(RECORDS) + "\n"), std::string::npos) << expected;
    ASSERT_NE(expected.find("result 2 mission 1 frame "), std::string::npos) << expected;
    ASSERT_NE(expected.find("state 1\n"), std::string::npos) << expected;

    struct Motion {
        const char* name;
        const char* cfg;
    };
    const Motion motions[] = {{"classic", "motion = classic\n"},
                              {"smooth at 60", "motion = smooth\nframe_cap = 60\n"}};
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.name);
        {
            std::ofstream cfg(game + "/korvane.cfg");
            cfg << m.cfg;
        }
        const std::string summary = dir.path() + "/summary.txt", pictures = dir.path() + "/pictures.txt",
                          log = dir.path() + "/log.txt";
        std::filesystem::remove(summary);
        Process korvane;
        ASSERT_TRUE(korvane.start({KORVANE_PROGRAM, "--dir", game, "--window", "--play", rec, "--mission",
                                   "1", "--seed", "5", "--summary", summary, "--present-stats", pictures},
                                  {x.env(), "SDL_AUDIODRIVER=dummy"}, log));
        // No frame runs without the focus: give the window the focus once it is there.
        const unsigned long window = x.find_window("Korvane", 30000);
        ASSERT_NE(window, 0u) << read_text(log);
        x.focus(window);
        int status = -1;
        ASSERT_TRUE(korvane.wait(50000, status)) << "the played run did not end: " << read_text(log);
        EXPECT_EQ(status, 0) << read_text(log);
        EXPECT_EQ(read_text(summary), expected) << read_text(log);
        // Pictures were shown (so the display did run beside the steps).
        EXPECT_GT(count_lines(pictures), 0);
    }
}

}  // namespace
}  // namespace korvane::test
