// Whatever stands where a program writes: only a regular file is replaced (or one made where
// nothing is); a device, a FIFO, a folder or a link to one is refused and left as it was, and a
// write that fails is said, never a success.
#include "platform/files/write_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/settings_file.h"
#include "platform/files/posix_settings_files.h"
#include "platform/files/read_file.h"

namespace korvane {
namespace {

struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/korvane-write-XXXXXX";
        if (mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string contents(const std::string& path) {
    std::string text;
    read_whole_file(path.c_str(), BRIEFING_FILE, text, nullptr);
    return text;
}

mode_t type_of(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// The places a file may not go, each refused by both writers (a whole file and the settings'
// replacing one) and each left as it was.
TEST(WriteFile, OnlyARegularFileIsReplaced) {
    Folder dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string fifo = dir.path + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path + "/folder");
    std::filesystem::create_symlink(fifo, dir.path + "/to-fifo");
    std::filesystem::create_symlink("/dev/full", dir.path + "/to-full");
    std::filesystem::create_symlink(dir.path + "/folder", dir.path + "/to-folder");
    std::filesystem::create_symlink(dir.path + "/nowhere", dir.path + "/to-nothing");
    struct Case {
        std::string path;
        const char* reason;
        mode_t stays;
    };
    const Case cases[] = {
        {fifo, "not a regular file", S_IFIFO},
        {"/dev/full", "not a regular file", S_IFCHR},
        {"/dev/null", "not a regular file", S_IFCHR},
        {dir.path + "/folder", "a folder, not a file", S_IFDIR},
        {dir.path + "/to-fifo", "not a regular file", S_IFLNK},
        {dir.path + "/to-full", "not a regular file", S_IFLNK},
        {dir.path + "/to-folder", "a folder, not a file", S_IFLNK},
        {dir.path + "/to-nothing", "a link to nothing", S_IFLNK},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(write_whole_file(c.path, "settings", 8, &why)) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
        PosixSettingsFiles files;
        char reason[256] = {};
        EXPECT_FALSE(write_file_atomically(files, c.path.c_str(), reinterpret_cast<const uint8_t*>("x"), 1,
                                           reason, sizeof reason))
            << c.path;
        EXPECT_NE(std::string(reason).find(c.path), std::string::npos) << reason;
        EXPECT_EQ(type_of(c.path), c.stays) << c.path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/nowhere"));
    // Nothing of the settings' temporary files is left beside them.
    int entries = 0;
    for (auto it = std::filesystem::directory_iterator(dir.path); it != std::filesystem::directory_iterator();
         ++it)
        ++entries;
    EXPECT_EQ(entries, 6);

    // A regular file is replaced whole, through a link too; a missing one is made.
    const std::string plain = dir.path + "/plain.txt";
    std::ofstream(plain) << "an older and longer text";
    std::filesystem::create_symlink(plain, dir.path + "/to-plain");
    std::string why;
    EXPECT_TRUE(write_whole_file(plain, "new", 3, &why)) << why;
    EXPECT_EQ(contents(plain), "new");
    EXPECT_TRUE(write_whole_file(dir.path + "/to-plain", "linked", 6, &why)) << why;
    EXPECT_EQ(contents(plain), "linked");
    EXPECT_TRUE(write_whole_file(dir.path + "/made.txt", "", 0, &why)) << why;
    EXPECT_EQ(type_of(dir.path + "/made.txt"), S_IFREG);
    // The settings' writer replaces the file a link leads to, and the link stays a link.
    PosixSettingsFiles files;
    char reason[256] = {};
    EXPECT_TRUE(write_file_atomically(files, (dir.path + "/to-plain").c_str(),
                                      reinterpret_cast<const uint8_t*>("settings"), 8, reason, sizeof reason))
        << reason;
    EXPECT_EQ(type_of(dir.path + "/to-plain"), S_IFLNK);
    EXPECT_EQ(contents(plain), "settings");
}

// A write that does not reach the file (here the process's file size limit, which fails a write
// as a full disk does) is a failure with the system's reason, found at the latest by close.
size_t open_descriptors() {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

// Opening one that is open is refused: the first file stays open and is written and closed as
// usual, the second is not made, and no descriptor is left behind.
TEST(WriteFile, OpeningAnOpenFileIsRefused) {
    Folder dir;
    ASSERT_FALSE(dir.path.empty());
    const size_t before = open_descriptors();
    {
        OutputFile file;
        std::string why;
        ASSERT_TRUE(file.open(dir.path + "/first", &why)) << why;
        EXPECT_FALSE(file.open(dir.path + "/second", &why));
        EXPECT_EQ(why, "another file is still open in its place; close it first");
        EXPECT_TRUE(file.is_open());
        EXPECT_FALSE(std::filesystem::exists(dir.path + "/second"));
        ASSERT_TRUE(file.write("abc", 3));
        EXPECT_TRUE(file.close(&why)) << why;
        EXPECT_EQ(contents(dir.path + "/first"), "abc");
        // Once closed it opens again.
        EXPECT_TRUE(file.open(dir.path + "/second", &why)) << why;
        EXPECT_TRUE(file.close(&why)) << why;
    }
    EXPECT_EQ(open_descriptors(), before);
}

TEST(WriteFile, AFailedWriteIsAFailure) {
    Folder dir;
    ASSERT_FALSE(dir.path.empty());
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(20000, 'x');
    std::string whole_why, stream_why;
    const bool whole = write_whole_file(dir.path + "/whole", big.data(), big.size(), &whole_why);
    OutputFile file;
    const bool opened = file.open(dir.path + "/stream", nullptr);
    for (int i = 0; i < 100; ++i) file.write("0123456789abcdef0123456789abcdef", 32);
    const bool closed = file.close(&stream_why);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(whole);
    EXPECT_EQ(whole_why, std::strerror(EFBIG));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_EQ(stream_why, std::strerror(EFBIG));
}

}  // namespace
}  // namespace korvane
