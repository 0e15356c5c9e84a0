// Every data file the game cannot go on without fails the same way whether it is missing or
// something that is not a file (a folder) stands in its place: the game's own message in the
// box, the file's path and the reason on standard error, and the game ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/map/blocks.h"
#include "game/mission/briefing.h"
#include "game/mission/game_files.h"
#include "game/mission/map_loading.h"
#include "game/mission/mission_setup.h"
#include "game/mission/mission_tables.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "game/shell/settings_read.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

struct Loader {
    const char* name;
    std::string relative;  // the game path the loader opens
    const char* message;   // the box's text
    std::function<void(Game&)> load;
};

std::vector<Loader> loaders() {
    const Mission& m = missions[1];
    const std::string briefing = std::string(m.map_dir) + m.file_stem + ".txt";
    const std::string points = std::string(m.file_stem) + ".pd1";
    return {
        {"settings", "config.dat", "config data open failed",
         [](Game& g) { read_settings(g, "config.dat"); }},
        {"blocks", "./data/map3/temp.bd1", "block data open failed",
         [](Game& g) { load_block_file(g, "./data/map3/", "temp.bd1"); }},
        {"points", std::string(m.map_dir) + points, "point data open failed",
         [m, points](Game& g) { load_point_file(g, m.map_dir, points.c_str()); }},
        {"briefing", briefing, "briefing data open failed",
         [](Game& g) {
             g.mission_index = 1;
             start_briefing(g);
         }},
    };
}

enum class Damage { MISSING, FOLDER };

void expect_the_failure_path(const Loader& l, Damage damage) {
    SCOPED_TRACE(std::string(l.name) + (damage == Damage::FOLDER ? " as a folder" : " missing"));
    test::TempGameDir dir;
    auto g = std::make_unique<Game>();
    NullPlatform platform;
    platform.record = true;
    g->platform = &platform;
    g->running = 1;
    dir.use_for(*g);
    if (damage == Damage::FOLDER) {
        ASSERT_TRUE(std::filesystem::create_directories(dir.file(l.relative)));
    }
    testing::internal::CaptureStderr();
    l.load(*g);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_EQ(platform.errors[0], std::string("error: ") + l.message) << "the game's own text in the box";
    EXPECT_EQ(g->running, 0);
    char path[512];
    game_path(*g, l.relative.c_str(), path, sizeof path);
    EXPECT_EQ(err.rfind(std::string(path) + ": ", 0), 0u) << "the path first on standard error: " << err;
    if (damage == Damage::FOLDER) {
        EXPECT_NE(err.find("a folder, not a file"), std::string::npos) << err;
    }
}

TEST(DataFileFailure, MissingOrAFolderTakesTheOpenFailurePath) {
    for (const Loader& l : loaders()) {
        expect_the_failure_path(l, Damage::MISSING);
        expect_the_failure_path(l, Damage::FOLDER);
    }
}

// A briefing opened the plain way, as the null platform opens it, is read no further than a
// briefing's limit: a first line longer than that leaves no second name, sky or text, and a
// sparse 10 GB one with no line feed ends there too instead of minutes later.
TEST(DataFileFailure, ABriefingIsReadNoFurtherThanItsLimit) {
    test::TempGameDir dir;
    auto g = std::make_unique<Game>();
    NullPlatform platform;
    g->platform = &platform;
    g->running = 1;
    dir.use_for(*g);
    const Mission& m = missions[1];
    const std::string briefing = std::string(m.map_dir) + m.file_stem + ".txt";
    std::vector<uint8_t> bytes(BRIEFING_FILE.max_bytes + 10, 'a');
    for (const char c : std::string("\r\nsecond\r\n3\r\nText")) bytes.push_back(static_cast<uint8_t>(c));
    ASSERT_TRUE(dir.write(briefing, bytes));
    g->mission_index = 1;
    start_briefing(*g);
    EXPECT_EQ(g->game_state, STATE_BRIEFING);
    EXPECT_EQ(g->sky_number, 0) << "the sky digit lies past the limit";
    EXPECT_STREQ(g->briefing_text, "");

    ASSERT_TRUE(dir.write(briefing, {'a'}));
    std::filesystem::resize_file(dir.file(briefing), uintmax_t{10} << 30);
    start_briefing(*g);
    EXPECT_EQ(g->running, 1);
    EXPECT_STREQ(g->briefing_text, "");
}

TEST(DataFileFailure, AnEmptyFileStillOpens) {
    // Empty is data (no blocks, no points), not a failure: only what cannot be read as a file is.
    test::TempGameDir dir;
    auto g = std::make_unique<Game>();
    dir.use_for(*g);
    ASSERT_TRUE(dir.write("./data/map3/temp.bd1", {}));
    const char* why = nullptr;
    std::FILE* f = open_game_file(*g, "./data/map3/temp.bd1", BLOCK_FILE, &why);
    ASSERT_NE(f, nullptr) << why;
    EXPECT_EQ(std::fgetc(f), EOF);
    std::fclose(f);
    ASSERT_TRUE(dir.write("./data/map3/one.bd1", {0x41}));
    f = open_game_file(*g, "./data/map3/one.bd1", BLOCK_FILE, &why);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 0x41) << "the byte read to test the file is given back";
    std::fclose(f);
}

}  // namespace
}  // namespace korvane
