// What a data file names may be anything on the disk: only a regular file is read, and opening
// never waits on a FIFO or reads a device without end.
#include "platform/files/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/assets/decode.h"
#include "platform/files/data_folders.h"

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
        const DecodeResult r = read_file_bytes(c.path.c_str(), PICTURE_FILE, bytes);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_NE(r.reason.find(c.reason_part), std::string::npos) << c.path << ": " << r.reason;
        EXPECT_TRUE(bytes.empty());
        // Only a missing file (or a folder: a slot with no name) is the game's silent case.
        EXPECT_EQ(nothing_there(r),
                  c.reason_part == std::string("No such file") || c.reason_part == std::string("a folder"))
            << c.path;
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
        EXPECT_EQ(open_for_reading(c.path.c_str(), BLOCK_FILE, &why), nullptr) << c.path;
        ASSERT_NE(why, nullptr) << c.path;
        EXPECT_NE(std::string(why).find(c.reason_part), std::string::npos) << c.path << ": " << why;
    }
    // A regular file opens and reads from its start.
    const std::string plain = dir + "/ext.txt";
    std::FILE* w = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(w, nullptr);
    std::fputs("briefing", w);
    std::fclose(w);
    std::FILE* f = open_for_reading(plain.c_str(), BRIEFING_FILE, nullptr);
    ASSERT_NE(f, nullptr);
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 8u);
    EXPECT_STREQ(text, "briefing");
    std::fclose(f);
    std::filesystem::remove_all(dir);
}

// A file of a kind is no larger than the kind's limit: a sparse file of 100 GB (no disk taken)
// is refused by its size at once, one a byte over the limit too, and a kind that reads the start
// of a longer file reads exactly its limit. Every kind's limit is checked the same way.
TEST(ReadWholeFile, EachKindIsHeldToItsSize) {
    char pattern[] = "/tmp/korvane-size-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const auto sized = [&](const std::string& name, uint64_t size) {
        const std::string path = dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f != nullptr) std::fclose(f);
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
        return path;
    };
    const FileKind* kinds[] = {&SETTINGS_FILE,     &USER_DIRS_FILE, &BLOCK_FILE,     &POINT_FILE,
                               &BRIEFING_FILE,     &PICTURE_FILE,   &MESH_FILE,      &SOUND_FILE,
                               &RECORDED_RUN_FILE, &RUN_TABLE_FILE, &MAP_SOURCE_FILE};
    const std::string huge = sized("huge", uint64_t{100} << 30);
    for (const FileKind* kind : kinds) {
        std::vector<uint8_t> bytes;
        std::string why;
        EXPECT_FALSE(read_whole_file(huge.c_str(), *kind, bytes, &why)) << kind->name;
        EXPECT_NE(why.find(std::string("a ") + kind->name + " may be"), std::string::npos) << why;
        EXPECT_TRUE(bytes.empty());
        const char* open_why = nullptr;
        EXPECT_EQ(open_for_reading(huge.c_str(), *kind, &open_why), nullptr) << kind->name;
        ASSERT_NE(open_why, nullptr);
        EXPECT_NE(std::string(open_why).find("larger than"), std::string::npos) << open_why;

        const std::string over = sized("over", kind->max_bytes + 1);
        EXPECT_FALSE(read_whole_file(over.c_str(), *kind, bytes, &why)) << kind->name;
        const std::string full = sized("full", kind->max_bytes);
        EXPECT_TRUE(read_whole_file(full.c_str(), *kind, bytes, &why)) << kind->name << ": " << why;
        EXPECT_EQ(bytes.size(), kind->max_bytes);
    }
    // korvane.cfg reads its start and says it was cut.
    std::string text;
    bool cut = false;
    EXPECT_TRUE(read_whole_file(huge.c_str(), EXT_SETTINGS_FILE, text, nullptr, &cut));
    EXPECT_EQ(text.size(), EXT_SETTINGS_FILE.max_bytes);
    EXPECT_TRUE(cut);
    std::string why;
    EXPECT_FALSE(read_whole_file(huge.c_str(), SETTINGS_FILE, text, &why));
    EXPECT_EQ(why, "larger than the 64 KB a settings file may be");
    std::filesystem::remove_all(dir);
}

// A data file is read only from a game folder's data/ once every link is followed: a link in
// data/ to a file outside it is refused (what a pack holds is all it can show), one to another
// file of data/ is read, and so is everything when data/ itself is a link to the pack's real
// place. Other kinds of file (settings, runs) are read wherever they are.
TEST(ReadWholeFile, ADataFileLiesInTheDataFolder) {
    char pattern[] = "/tmp/korvane-confine-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    namespace fs = std::filesystem;
    fs::create_directories(dir + "/game/data/map1");
    fs::create_directories(dir + "/pack/data/map1");
    fs::create_directories(dir + "/linked");
    const auto put = [](const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fputs("BM", f);
            std::fclose(f);
        }
    };
    put(dir + "/secret.bmp");
    put(dir + "/game/data/map1/wall.bmp");
    put(dir + "/pack/data/map1/wall.bmp");
    fs::create_symlink(dir + "/secret.bmp", dir + "/game/data/map1/out.bmp");
    fs::create_symlink("../../../secret.bmp", dir + "/game/data/map1/climb.bmp");
    fs::create_symlink("wall.bmp", dir + "/game/data/map1/in.bmp");
    fs::create_symlink(dir + "/pack/data", dir + "/linked/data");
    confine_data_files({dir + "/game", dir + "/linked"});
    struct Case {
        std::string path;
        const FileKind* kind;
        bool read;
    };
    const Case cases[] = {
        {dir + "/game/data/map1/wall.bmp", &PICTURE_FILE, true},
        {dir + "/game/data/map1/in.bmp", &PICTURE_FILE, true},
        {dir + "/linked/data/map1/wall.bmp", &PICTURE_FILE, true},
        {dir + "/game/data/map1/out.bmp", &PICTURE_FILE, false},
        {dir + "/game/data/map1/climb.bmp", &PICTURE_FILE, false},
        {dir + "/game/data/map1/out.bmp", &BLOCK_FILE, false},
        {dir + "/game/data/map1/out.bmp", &SETTINGS_FILE, true},
        {dir + "/secret.bmp", &RECORDED_RUN_FILE, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string why;
        EXPECT_EQ(read_whole_file(c.path.c_str(), *c.kind, bytes, &why), c.read)
            << c.path << " " << c.kind->name;
        if (!c.read) {
            EXPECT_EQ(why, "a link leading out of the game's data folder") << c.path;
        }
        const char* open_why = nullptr;
        std::FILE* f = open_for_reading(c.path.c_str(), *c.kind, &open_why);
        EXPECT_EQ(f != nullptr, c.read) << c.path;
        if (f != nullptr) std::fclose(f);
    }
    confine_data_files({});
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(read_whole_file((dir + "/game/data/map1/out.bmp").c_str(), PICTURE_FILE, bytes, nullptr))
        << "no folders named: a program that reads no game folder";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvane
