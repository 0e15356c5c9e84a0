/*
 * Runs the game's own settings reading against real files, with a Game wired to a NullPlatform
 * that records error messages. The fixture builds both anew for each test; a test then writes a
 * file of a chosen size, calls read_settings and looks at the raw record and the recorded errors.
 */
#include "game/shell/settings_read.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/shell/game.h"
#include "game/shell/null_platform.h"

namespace korvane {
namespace {

class GameReadsSettings : public ::testing::Test {
   protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A game directory of its own per test: the file name stays the game's "config.dat".
        dir_ = ::testing::TempDir();
        file_ = std::string("korvane_read_") + info->name() + ".dat";
        std::remove((dir_ + file_).c_str());
        g_ = std::make_unique<Game>();
        g_->platform = &platform_;
        platform_.record = true;
        // read_settings gets only a file name, so the folder has to reach it through game_dir.
        std::snprintf(g_->game_dir, sizeof g_->game_dir, "%s", dir_.c_str());
    }
    void TearDown() override { std::remove((dir_ + file_).c_str()); }
    void put(size_t size) {
        std::FILE* f = std::fopen((dir_ + file_).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Bytes count up from 0x80, so each stored byte is nonzero and shows its own offset.
        for (size_t i = 0; i < size; ++i) std::fputc(static_cast<int>(0x80 + i), f);
        std::fclose(f);
    }
    // Looks at the record in memory, where an offset is taken to equal the file offset.
    uint8_t byte(size_t offset) const { return reinterpret_cast<const uint8_t*>(&g_->settings)[offset]; }

    std::string dir_;
    std::string file_;
    NullPlatform platform_;
    std::unique_ptr<Game> g_;
};

TEST_F(GameReadsSettings, MissingFileShowsTheMessageAndFails) {
    EXPECT_FALSE(read_settings(*g_, file_.c_str()));
    ASSERT_EQ(platform_.errors.size(), 1u);
    EXPECT_EQ(platform_.errors[0], "error: config data open failed");
    // The record of a new Game is zero and must stay so after a failed open.
    for (size_t i = 0; i < SETTINGS_FILE_SIZE; ++i) EXPECT_EQ(byte(i), 0) << i;
}

TEST_F(GameReadsSettings, ShortFileLeavesTheRestZero) {
    put(20);
    EXPECT_TRUE(read_settings(*g_, file_.c_str()));
    EXPECT_TRUE(platform_.errors.empty());
    // Twenty bytes cover the 18 keys, sensitivity and full_screen; sound, at offset 20, is the
    // first left at zero.
    for (size_t i = 0; i < SETTINGS_FILE_SIZE; ++i) EXPECT_EQ(byte(i), i < 20 ? 0x80 + i : 0) << i;
    EXPECT_EQ(g_->settings.sensitivity, 0x80 + 18);
    EXPECT_EQ(g_->settings.full_screen, 0x80 + 19);
    EXPECT_EQ(g_->settings.sound, 0);
}

TEST_F(GameReadsSettings, LongFileReadsFortyFiveBytesUnchecked) {
    put(60);
    EXPECT_TRUE(read_settings(*g_, file_.c_str()));
    for (size_t i = 0; i < SETTINGS_FILE_SIZE; ++i) EXPECT_EQ(byte(i), 0x80 + i) << i;
    // Out-of-range bindings are taken as stored; looking them up stays inside the key table.
    EXPECT_EQ(g_->settings.keys[ACTION_FIRE], 0x80 + 17);
    // The stored index is 0x80 + 17 = 145, far past the last key at 57, so the lookup gives 0.
    EXPECT_EQ(bound_key_code(g_->settings, ACTION_FIRE), 0);
}

TEST_F(GameReadsSettings, AFolderNamedLikeTheFileIsNotASettingsFile) {
    const std::string folder = dir_ + file_;
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    EXPECT_FALSE(read_settings(*g_, file_.c_str()));
    // A folder must be reported as an error just once, like a missing file.
    EXPECT_EQ(platform_.error_count, 1);
    std::system(("rmdir '" + folder + "'").c_str());
}

}  // namespace
}  // namespace korvane
