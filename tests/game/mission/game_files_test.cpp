/*
 * Checks how a file name relative to the game becomes a path when two roots may hold it: the
 * player's folder first, then the game folder. The fixture writes the same name into both with a
 * different letter in each, so the first byte read back tells which root won. Path building,
 * opening and the stricter resolving of names found in data files are each run against that one
 * layout.
 */
#include "game/mission/game_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/shell/game.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

// Returns the file's first byte as a string, or "(none)" when the open fails, so one comparison
// covers both the winning root and a missing file.
std::string first_byte_of(const Game& g, const char* relative) {
    std::FILE* f = open_game_file(g, relative, BLOCK_FILE);
    if (f == nullptr) return "(none)";
    const int c = std::fgetc(f);
    std::fclose(f);
    return std::string(1, static_cast<char>(c));
}

// An installed pack and a player's folder holding only what it replaces.
class PlayerFolder : public ::testing::Test {
   protected:
    void SetUp() override {
        g = std::make_unique<Game>();
        ASSERT_TRUE(pack.write("./data/map1/temp.bd1", {'P'}));
        ASSERT_TRUE(pack.write("./data/tex/wall.bmp", {'P'}));
        ASSERT_TRUE(player.write("./data/map1/temp.bd1", {'O'}));
        // A folder where a file is expected is no replacement.
        ASSERT_TRUE(player.write("./data/tex/wall.bmp/inside", {'X'}));
        pack.use_for(*g);
        std::snprintf(g->player_dir, sizeof g->player_dir, "%s", player.path().c_str());
    }
    // gtest builds a new fixture for each test, so a test may change the game or its folders
    // without touching the next.
    std::unique_ptr<Game> g;
    test::TempGameDir pack;
    test::TempGameDir player;
};

TEST_F(PlayerFolder, ItsFilesComeFirstAndThePackGivesTheRest) {
    char path[512];
    EXPECT_EQ(std::string(game_path(*g, "./data/map1/temp.bd1", path, sizeof path)),
              player.path() + "/./data/map1/temp.bd1");
    EXPECT_EQ(first_byte_of(*g, "./data/map1/temp.bd1"), "O");
    // Neither root holds map2: the path still comes out, under the pack, and only the open fails.
    EXPECT_EQ(std::string(game_path(*g, "./data/map2/temp.bd1", path, sizeof path)),
              pack.path() + "/./data/map2/temp.bd1");
    EXPECT_EQ(first_byte_of(*g, "./data/map2/temp.bd1"), "(none)");
    EXPECT_EQ(first_byte_of(*g, "./data/tex/wall.bmp"), "P");
}

TEST_F(PlayerFolder, NamesInDataFilesTakeTheSameRoots) {
    char path[512];
    const char* why = nullptr;
    ASSERT_TRUE(resolve_data_file(*g, "./data/map1/temp.bd1", path, sizeof path, &why));
    EXPECT_EQ(std::string(path), player.path() + "/./data/map1/temp.bd1");
    // One step up from map1 stays inside the root, so the name is accepted, and the ".." is kept
    // in the result as written.
    ASSERT_TRUE(resolve_data_file(*g, "./data/map1/../tex/wall.bmp", path, sizeof path, &why));
    EXPECT_EQ(std::string(path), pack.path() + "/./data/map1/../tex/wall.bmp") << "a folder replaces nothing";
    // Resolving succeeds for a file that exists nowhere; existence is left to the open.
    ASSERT_TRUE(resolve_data_file(*g, "./data/map2/temp.bd1", path, sizeof path, &why));
    EXPECT_EQ(std::string(path), pack.path() + "/./data/map2/temp.bd1");
    // Leaving the folders is refused whichever root would have held the file.
    EXPECT_FALSE(resolve_data_file(*g, "./data/map1/../../../temp.bd1", path, sizeof path, &why));
    // The buffer still held the last good path, so this shows that a refusal clears it.
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(resolve_data_file(*g, "/etc/passwd", path, sizeof path, &why));
}

// A player's copy that is there but cannot be read is said, with why, before the pack's is used;
// one that is simply not there is the usual case and says nothing.
TEST_F(PlayerFolder, ACopyThatCannotBeReadIsSaid) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(first_byte_of(*g, "./data/tex/wall.bmp"), "P");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find(player.path() + "/./data/tex/wall.bmp: a folder, not a file: the game folder's file is "
                                  "used instead"),
        std::string::npos)
        << said;
    testing::internal::CaptureStderr();
    EXPECT_EQ(first_byte_of(*g, "./data/map2/temp.bd1"), "(none)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(PlayerFolder, WithoutAPlayerFolderThePackAlone) {
    // The player's copy is still on disk, so reading P proves that an empty player_dir switches
    // that root off.
    g->player_dir[0] = '\0';
    EXPECT_EQ(first_byte_of(*g, "./data/map1/temp.bd1"), "P");
}

TEST(GameFiles, EmptyGameFolderIsTheWorkingFolder) {
    auto g = std::make_unique<Game>();
    char path[64];
    EXPECT_STREQ(game_path(*g, "./data/char.dds", path, sizeof path), "./data/char.dds");
    // The folder already ends in a slash, and no second one is added.
    std::snprintf(g->game_dir, sizeof g->game_dir, "/srv/pack/");
    EXPECT_STREQ(game_path(*g, "./data/char.dds", path, sizeof path), "/srv/pack/./data/char.dds");
}

}  // namespace
}  // namespace korvane
