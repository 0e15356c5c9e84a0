// What a data file names may be anything on the disk: only a regular file is read, and opening
// never waits on a FIFO or reads a device without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/assets/decode.h"
#include "platform/files/regular_file.h"

namespace korvane {
namespace {

TEST(ReadFileBytes, OnlyARegularFileIsRead) {
    char pattern[] = "/tmp/korvane-read-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string fifo = dir + "/texture.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir + "/folder.bmp");
    std::filesystem::create_symlink("/dev/zero", dir + "/zero.bmp");
    struct Case {
        std::string path;
        const char* reason_part;
    };
    const Case cases[] = {
        {fifo, "not a regular file"},  // would block an open without O_NONBLOCK
        {dir + "/zero.bmp", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir + "/folder.bmp", "a folder"},
        {dir + "/missing.bmp", "No such file"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes{1, 2, 3};
        const DecodeResult r = read_file_bytes(c.path.c_str(), bytes);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_NE(r.reason.find(c.reason_part), std::string::npos) << c.path << ": " << r.reason;
        EXPECT_TRUE(bytes.empty());
    }
    std::filesystem::remove_all(dir);
}

// The game's own data files (maps, points, briefings, config.dat) open the same careful way.
TEST(OpenRegularFile, OnlyARegularFileOpensAndNothingWaits) {
    char pattern[] = "/tmp/korvane-open-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(mkfifo((dir + "/temp.bd1").c_str(), 0600), 0);
    std::filesystem::create_directory(dir + "/ext.pd1");
    std::filesystem::create_symlink("/dev/zero", dir + "/zero.txt");
    struct Case {
        std::string path;
        const char* reason_part;
    };
    const Case cases[] = {
        {dir + "/temp.bd1", "not a regular file"},
        {dir + "/zero.txt", "not a regular file"},
        {dir + "/ext.pd1", "a folder, not a file"},
        {dir + "/missing.txt", "No such file"},
    };
    for (const Case& c : cases) {
        const char* why = nullptr;
        EXPECT_EQ(open_regular_file(c.path.c_str(), &why), nullptr) << c.path;
        ASSERT_NE(why, nullptr) << c.path;
        EXPECT_NE(std::string(why).find(c.reason_part), std::string::npos) << c.path << ": " << why;
    }
    // A regular file opens and reads from its start.
    const std::string plain = dir + "/ext.txt";
    std::FILE* w = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(w, nullptr);
    std::fputs("briefing", w);
    std::fclose(w);
    std::FILE* f = open_regular_file(plain.c_str(), nullptr);
    ASSERT_NE(f, nullptr);
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 8u);
    EXPECT_STREQ(text, "briefing");
    std::fclose(f);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvane
