#include "platform/sdl/input_recording.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

// A folder of its own, gone at the end.
struct TempFolder {
    std::string path;
    TempFolder() {
        char name[] = "/tmp/korvane-recording-XXXXXX";
        if (mkdtemp(name) != nullptr) path = name;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each record is on the file as soon as it is written, in the form korvane-sim --play reads, so a
// game that is killed leaves every step it ran.
TEST(InputRecording, EachStepIsOnTheFileOnceWritten) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string path = dir.path + "/run.rec";
    InputRecording recording;
    ASSERT_TRUE(recording.open(path, nullptr));
    EXPECT_EQ(read_bytes(path).size(), 0u);
    InputRecord a, b;
    a.keys[0x57] = 0x80;
    a.cursor_x = 440;
    b.cursor_x = -3;
    b.cursor_y = 479;
    recording.write(a);
    EXPECT_EQ(read_bytes(path).size(), INPUT_RECORD_SIZE) << "before the file is closed";
    recording.write(b);
    const std::vector<uint8_t> bytes = read_bytes(path);
    ASSERT_EQ(bytes.size(), 2 * INPUT_RECORD_SIZE);
    InputRecord first, second;
    read_input_record(bytes.data(), first);
    read_input_record(bytes.data() + INPUT_RECORD_SIZE, second);
    EXPECT_EQ(first.keys[0x57], 0x80);
    EXPECT_EQ(first.cursor_x, 440);
    EXPECT_EQ(first.cursor_y, 240);
    EXPECT_EQ(second.keys[0x57], 0);
    EXPECT_EQ(second.cursor_x, -3);
    EXPECT_EQ(second.cursor_y, 479);
    EXPECT_TRUE(recording.close(nullptr));
    EXPECT_EQ(read_bytes(path).size(), 2 * INPUT_RECORD_SIZE);
}

TEST(InputRecording, NoPathRecordsNothing) {
    InputRecording recording;
    EXPECT_TRUE(recording.open("", nullptr));
    recording.write(InputRecord{});
    EXPECT_TRUE(recording.close(nullptr));
}

TEST(InputRecording, AFileThatCannotBeMadeIsSaid) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    InputRecording recording;
    std::string why;
    EXPECT_FALSE(recording.open(dir.path + "/no/such/folder/run.rec", &why));
    EXPECT_EQ(why, std::strerror(ENOENT));
}

// A file that is full: the write fails (here on the process's file size limit, as a full disk
// fails it), which close reports with the reason, and nothing more is tried.
TEST(InputRecording, AFailedWriteIsReportedAtTheClose) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    InputRecording recording;
    ASSERT_TRUE(recording.open(dir.path + "/run.rec", nullptr));
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = INPUT_RECORD_SIZE + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    recording.write(InputRecord{});
    recording.write(InputRecord{});
    recording.write(InputRecord{});
    std::string why;
    const bool closed = recording.close(&why);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(closed);
    EXPECT_EQ(why, std::strerror(EFBIG));
}

}  // namespace
}  // namespace korvane::test
