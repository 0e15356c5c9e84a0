/*
 * Round-trips an extended settings file through the real file system and checks what the reader
 * does with paths and sizes it cannot take whole. The fixture gives each test its own temporary
 * folder, so tests share no files and one can count what is left in its folder. Refused reads are
 * judged by three things together: the return value, the settings left behind and the number of
 * warnings.
 */
#include "platform/files/ext_settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace korvane {
namespace {

namespace fs = std::filesystem;

class ExtSettingsOnDisk : public ::testing::Test {
   protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array, and dir_
        // is set only after the call.
        char pattern[] = "/tmp/korvane-ext-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(ExtSettingsOnDisk, SavedFileReadsBackAndLeavesNoTemporaryFile) {
    ExtSettingsFile s;
    set_default_ext_settings(s);
    s.set(EXT_FRAME_CAP, 3);
    char reason[256];
    ASSERT_TRUE(save_ext_settings_file(path("korvane.cfg").c_str(), s, reason, sizeof reason)) << reason;
    ExtSettingsFile back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(read_ext_settings_file(path("korvane.cfg").c_str(), back, &warnings));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(back.values, s.values);
    // One entry means only korvane.cfg remains; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ExtSettingsOnDisk, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
    ExtSettingsFile s;
    std::vector<std::string> warnings;
    EXPECT_FALSE(read_ext_settings_file(path("missing.cfg").c_str(), s, &warnings));
    EXPECT_TRUE(warnings.empty()) << "a missing file is the usual first start";

    fs::create_directory(path("folder.cfg"));
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a blocking
    // open would hang the test.
    ASSERT_EQ(::mkfifo(path("fifo.cfg").c_str(), 0600), 0);
    for (const char* name : {"folder.cfg", "fifo.cfg"}) {
        SCOPED_TRACE(name);
        warnings.clear();
        // Set afresh before each read, so finding the default afterwards shows that a refused read
        // resets earlier values.
        s.set(EXT_WINDOW_WIDTH, 777);
        EXPECT_FALSE(read_ext_settings_file(path(name).c_str(), s, &warnings));
        EXPECT_EQ(s.get(EXT_WINDOW_WIDTH), ext_setting_defs[EXT_WINDOW_WIDTH].default_value);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(name), std::string::npos);
    }
}

TEST_F(ExtSettingsOnDisk, AHugeFileIsReadOnlyUpToTheLimit) {
    {
        // The enclosing block closes the stream, flushing everything to disk before the read.
        std::ofstream out(path("big.cfg"), std::ios::binary);
        out << "window_width = 800\n";
        const std::string filler(1000, 'x');
        // Each filler line is 1003 bytes: "# ", 1000 x's and the newline. The height line
        // therefore lands past four times the limit.
        for (size_t written = 0; written < 4 * EXT_SETTINGS_MAX_FILE_SIZE; written += filler.size() + 3) {
            out << "# " << filler << "\n";
        }
        out << "window_height = 600\n";
    }
    ExtSettingsFile s;
    std::vector<std::string> warnings;
    ASSERT_TRUE(read_ext_settings_file(path("big.cfg").c_str(), s, &warnings));
    EXPECT_EQ(s.get(EXT_WINDOW_WIDTH), 800);
    EXPECT_EQ(s.get(EXT_WINDOW_HEIGHT), ext_setting_defs[EXT_WINDOW_HEIGHT].default_value);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("longer than"), std::string::npos);
    // The kept text holds at most limit / 1000 whole filler lines; the 2 allows for the width line
    // and a cut last one.
    EXPECT_LE(s.lines.size(), EXT_SETTINGS_MAX_FILE_SIZE / 1000 + 2);
}

}  // namespace
}  // namespace korvane
