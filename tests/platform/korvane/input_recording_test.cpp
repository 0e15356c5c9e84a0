#include "platform/sdl/input_recording.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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
    ASSERT_TRUE(recording.open(path));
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
    EXPECT_TRUE(recording.close());
    EXPECT_EQ(read_bytes(path).size(), 2 * INPUT_RECORD_SIZE);
}

TEST(InputRecording, NoPathRecordsNothing) {
    InputRecording recording;
    EXPECT_TRUE(recording.open(""));
    recording.write(InputRecord{});
    EXPECT_TRUE(recording.close());
}

TEST(InputRecording, AFileThatCannotBeMadeIsSaid) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    InputRecording recording;
    EXPECT_FALSE(recording.open(dir.path + "/no/such/folder/run.rec"));
}

// A full disk: the write fails, which close reports, and nothing more is tried.
TEST(InputRecording, AFailedWriteIsReportedAtTheClose) {
    InputRecording recording;
    ASSERT_TRUE(recording.open("/dev/full"));
    recording.write(InputRecord{});
    recording.write(InputRecord{});
    EXPECT_FALSE(recording.close());
}

}  // namespace
}  // namespace korvane::test
