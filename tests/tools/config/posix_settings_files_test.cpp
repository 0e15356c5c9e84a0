/*
 * Saves settings into a real temporary folder and looks at what is left on disk. A successful save
 * must leave exactly the expected bytes under the final name; a failed one must give a reason,
 * leave what stood there before and drop its temporary file. The failures are brought about with
 * the system's own means: missing folders, permissions, a folder in the way and a limit on file
 * size. The last tests cover temporary files left behind by other processes.
 */
#include "platform/files/posix_settings_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/tools/config/process.h"

namespace korvane {
namespace {

using Bytes = std::vector<unsigned char>;

// Builds the expected content with settings_to_bytes, so these tests check the writing and not the
// byte layout itself.
Bytes bytes_of(const Settings& s) {
    Bytes out(SETTINGS_FILE_SIZE);
    settings_to_bytes(s, out.data());
    return out;
}

Settings sample() {
    // Zeroed first, so a field that the defaults do not set still has a known value when it is
    // compared as bytes.
    Settings s{};
    set_default_settings(s);
    s.keys[ACTION_FIRE] = 54;
    s.brightness = 8;
    return s;
}

class PosixWriter : public ::testing::Test {
   protected:
    void SetUp() override {
        dir_ = test::make_temp_dir("config_writer");
        // If this fails, the test body is skipped but TearDown still runs; remove_tree ignores an
        // empty path.
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "/config.dat";
    }
    void TearDown() override { test::remove_tree(dir_); }
    // Writes the old file directly, without the function under test, so that a test controls
    // exactly what a save finds.
    void put(const Bytes& b) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    std::string dir_;
    std::string path_;
};

TEST_F(PosixWriter, WritesAndReplacesLeavingOnlyTheFile) {
    // The old text must be gone after a success, which the empty reason below shows.
    char reason[256] = "stale";
    ASSERT_TRUE(save_settings_file(path_.c_str(), sample(), reason, sizeof reason)) << reason;
    EXPECT_STREQ(reason, "");
    EXPECT_EQ(test::read_file(path_), bytes_of(sample()));

    put(Bytes(300, 0xAB));  // a longer old file: the new one is exactly 45 bytes
    Settings other = sample();
    other.sensitivity = 44;
    ASSERT_TRUE(save_settings_file(path_.c_str(), other, reason, sizeof reason)) << reason;
    EXPECT_EQ(test::read_file(path_), bytes_of(other));
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
}

TEST_F(PosixWriter, TheNewFileTakesTheUsualMode) {
    // The umask belongs to the whole process, so it is set to a known value and restored before
    // any check can leave the test. With 022, the usual 0666 comes out as 0644; a file kept at the
    // 0600 that mkstemp gives would fail here.
    const mode_t old_mask = ::umask(022);
    char reason[256];
    const bool ok = save_settings_file(path_.c_str(), sample(), reason, sizeof reason);
    ::umask(old_mask);
    ASSERT_TRUE(ok) << reason;
    struct stat st;
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(PosixWriter, NoFolderToWriteInWritesNothing) {
    put(Bytes(45, 1));
    struct Case {
        std::string path;
        std::string reason;
    };
    // The reason has to name the folder, not the file, followed by the system's own words for the
    // error.
    const Case cases[] = {
        {dir_ + "/absent/config.dat",
         "cannot create a file in " + dir_ + "/absent: No such file or directory"},
        // A plain file where the folder should be.
        {path_ + "/config.dat", "cannot create a file in " + path_ + ": Not a directory"},
    };
    for (const Case& c : cases) {
        char reason[512] = {};
        EXPECT_FALSE(save_settings_file(c.path.c_str(), sample(), reason, sizeof reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
        EXPECT_EQ(test::read_file(path_), Bytes(45, 1));
    }
}

TEST_F(PosixWriter, AReadOnlyFolderWritesNothing) {
    put(Bytes(45, 2));
    // Creating a file needs write permission on the folder, whatever the mode of the old file in
    // it.
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    // The superuser writes into read-only folders; then there is nothing to see here.
    const std::string probe = dir_ + "/probe";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (f != nullptr) {
        std::fclose(f);
        ::unlink(probe.c_str());
        ::chmod(dir_.c_str(), 0755);
        GTEST_SKIP() << "this user can write into a read-only folder (running as root)";
    }
    char reason[512] = {};
    // The result is held until the mode is back, so a failing check cannot leave the folder
    // read-only.
    const bool ok = save_settings_file(path_.c_str(), sample(), reason, sizeof reason);
    ::chmod(dir_.c_str(), 0755);
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::string(reason), "cannot create a file in " + dir_ + ": Permission denied");
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
    EXPECT_EQ(test::read_file(path_), Bytes(45, 2));
}

TEST_F(PosixWriter, AFolderInTheWayOfTheRenameLeavesNoTemporaryFile) {
    // A plain file cannot be renamed over a folder, so the save gets as far as its last step and
    // fails there.
    ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((path_ + "/inside").c_str(), 0755), 0);
    char reason[512] = {};
    EXPECT_FALSE(save_settings_file(path_.c_str(), sample(), reason, sizeof reason));
    // Only the start is compared, with rfind at position 0; the system's words after it are left
    // open.
    EXPECT_EQ(std::string(reason).rfind("cannot replace " + path_ + ": ", 0), 0u) << reason;
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
    EXPECT_EQ(test::folder_entries(path_), std::vector<std::string>{"inside"});
}

TEST_F(PosixWriter, ADiskThatFillsMidWriteKeepsTheOldFile) {
    const Bytes old(45, 3);
    put(old);
    // In a child process, files may grow to 20 bytes only: the write of the 45 stops part way,
    // as on a full disk.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Going over this limit raises SIGXFSZ, which would end the child; with the signal
        // ignored, write fails with "File too large" instead. A first write may still store 20 of
        // the 45 bytes, so the code has to notice a short write and try the rest.
        rlimit limit{20, 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        char reason[512] = {};
        // The child answers through its exit code, because a failed check recorded in its copy of
        // the test would not reach the parent.
        const bool ok = save_settings_file(path_.c_str(), sample(), reason, sizeof reason);
        const std::string expected = "cannot write to " + dir_ + ": File too large";
        ::_exit(ok ? 10 : (expected == reason ? 0 : 11));
    }
    int status = 0;
    // The files are examined only after the child has ended, when nothing writes to the folder any
    // more.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: it claimed success, 11: another reason";
    EXPECT_EQ(test::read_file(path_), old);
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
}

TEST_F(PosixWriter, TemporaryFilesLeftByACrashAreSteppedPast) {
    // The name carries this process's own id. A running process's file is normally kept, as the
    // next test shows, but one with the saver's own id must go.
    const std::string left = path_ + "." + std::to_string(::getpid()) + "-0.tmp";
    std::FILE* f = std::fopen(left.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    char reason[256];
    ASSERT_TRUE(save_settings_file(path_.c_str(), sample(), reason, sizeof reason)) << reason;
    EXPECT_EQ(test::read_file(path_), bytes_of(sample()));
    // It was an earlier process's (one that had this id): stale, and gone after the save.
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
}

TEST_F(PosixWriter, ASaveRemovesStaleTemporaryFilesOfItsOwnPattern) {
    // The id of a process that has ended, and one of a process that is still running.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    // Until it is waited for, an ended child still holds its id and would look alive to a check by
    // id.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The parent of the test process serves as a process that is certainly another one and still
    // running.
    const std::string dead = std::to_string(child), alive = std::to_string(::getppid());
    // 4294967295 does not fit a signed 32-bit process id and would turn into -1, which kill takes
    // to mean many processes; it must count as ended.
    const std::vector<std::string> stale = {"config.dat." + dead + "-0.tmp", "config.dat." + dead + "-7.tmp",
                                            "config.dat.4294967295-0.tmp"};
    // Apart from the first, each name breaks the pattern in one way: no id and number, an extra
    // ending, a letter before the id, or another file's name in front.
    const std::vector<std::string> kept = {"config.dat." + alive + "-0.tmp",  // a save under way
                                           "config.dat.tmp", "config.dat." + dead + "-0.tmp.bak",
                                           "config.dat.x" + dead + "-0.tmp", "other.dat." + dead + "-0.tmp"};
    for (const std::vector<std::string>* names : {&stale, &kept}) {
        for (const std::string& name : *names) {
            std::FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
            ASSERT_NE(f, nullptr) << name;
            std::fclose(f);
        }
    }
    char reason[256];
    ASSERT_TRUE(save_settings_file(path_.c_str(), sample(), reason, sizeof reason)) << reason;
    // Both lists are sorted before comparing, since a folder is read in no fixed order.
    std::vector<std::string> expected = kept;
    expected.push_back("config.dat");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left = test::folder_entries(dir_);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace korvane
