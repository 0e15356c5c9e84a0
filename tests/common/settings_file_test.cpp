/*
 * Tests how a settings record becomes 45 bytes and back, how those bytes are read from disk, and
 * how they are saved so that a failed save leaves the old file in place. Reading checks start from
 * a record filled with a marker byte and compare its image from bytes_of, so a field that was not
 * stored still shows the marker. They use real files in the temporary folder. Saving runs against
 * FakeFiles, an in-memory disk that fails at a chosen step; set_target must come before the save,
 * because check() compares the target with what was recorded there.
 */
#include "common/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace korvane {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const Settings& s) {
    Bytes out(SETTINGS_FILE_SIZE);
    settings_to_bytes(s, out.data());
    return out;
}

// Sets the whole record to one value, so a test can tell bytes a call stored from bytes it left
// alone.
Settings filled(uint8_t value) {
    Settings s;
    std::memset(&s, value, sizeof s);
    return s;
}

// The bytes of a config.dat written with all defaults from a zeroed copy.
// clang-format off
const Bytes kDefaultFile = {
    0,   1,   2,   3,   54,  50,  32,  35,  16,  17,  49,  38,  20,  55,  57, 23, 24, 18,  // keys
    25,  1,   1,   1,   3,   0,                                                            // values
    'k', 'o', 'r', 'v', 'a', 'n', 'e', 'p', 'l', 'a', 'y', 'e', 'r', 0,                    // name
    0,   0,   0,   0,   0,   0,   0,                                                       // rest
};
// clang-format on

TEST(SettingsDefaults, BytesOfADefaultFile) {
    // 18 keys, 6 values, 14 name bytes with the terminator and 7 trailing bytes make 45.
    ASSERT_EQ(kDefaultFile.size(), SETTINGS_FILE_SIZE);
    Settings s{};
    set_default_settings(s);
    EXPECT_EQ(bytes_of(s), kDefaultFile);
    for (int a = 0; a < ACTION_COUNT; ++a) EXPECT_EQ(s.keys[a], default_keys[a]) << action_labels[a];
    EXPECT_STREQ(key_names[s.keys[ACTION_FIRE]], "MOUSE L");
    EXPECT_STREQ(key_names[s.keys[ACTION_MOVE_FORWARD]], "W");
    EXPECT_STREQ(key_names[s.keys[ACTION_ZOOM]], "SHIFT");
}

TEST(SettingsDefaults, NameIsPrintedSoTheRestOfItsFieldKeepsItsBytes) {
    Settings s = filled(0xEE);
    set_default_settings(s);
    const Bytes b = bytes_of(s);
    // The name starts at 24 and takes 13 letters plus a terminator, so the defaults end at byte 37
    // and the marker must survive from 38 on.
    EXPECT_TRUE(std::equal(kDefaultFile.begin(), kDefaultFile.begin() + 38, b.begin()));
    for (size_t i = 38; i < SETTINGS_FILE_SIZE; ++i) EXPECT_EQ(b[i], 0xEE) << i;
}

TEST(SettingsBytes, FieldOffsets) {
    Settings s{};
    s.keys[0] = 7;
    s.keys[17] = 9;
    s.sensitivity = 18;
    s.full_screen = 19;
    s.sound = 20;
    s.blood = 21;
    s.brightness = 22;
    s.invert_mouse = 23;
    s.player_name[0] = 'x';
    s.player_name[20] = 'y';
    const Bytes b = bytes_of(s);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[17], 9);
    // Each value was set to its own file offset, so two swapped fields would fail here.
    for (int off = 18; off <= 23; ++off) EXPECT_EQ(b[off], off);
    EXPECT_EQ(b[24], 'x');
    EXPECT_EQ(b[44], 'y');

    // The marker start means a field the reader skips would differ from b in the second image.
    Settings back = filled(0x55);
    settings_from_bytes(back, b.data(), b.size());
    EXPECT_EQ(bytes_of(back), b);
}

TEST(SettingsBytes, AShortImageLeavesTheFieldsPastItAsTheyWere) {
    Bytes image(SETTINGS_FILE_SIZE);
    // The image holds 100 to 144, which never equals the marker 0xA5 (165), so a stored byte
    // cannot pass for an untouched one.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(100 + i);
    // The counts sit on field edges: 17 and 18 around the last key, 23 and 24 around the last
    // value, 30 inside the name, 44 and 45 around the end.
    for (size_t count : {0u, 1u, 17u, 18u, 23u, 24u, 30u, 44u, 45u}) {
        Settings s = filled(0xA5);
        settings_from_bytes(s, image.data(), count);
        const Bytes b = bytes_of(s);
        for (size_t i = 0; i < SETTINGS_FILE_SIZE; ++i) {
            EXPECT_EQ(b[i], i < count ? image[i] : 0xA5) << "count " << count << " byte " << i;
        }
    }
}

TEST(SettingsBytes, AnOversizedImageStoresOnlyFortyFiveBytes) {
    // Extra bytes after the image must not reach past the record.
    struct Guarded {
        Settings s;
        // Lies behind the record, so copying the whole 200-byte image would turn these 0x11 bytes
        // into 0x99.
        uint8_t after[16];
    } g;
    std::memset(&g, 0x11, sizeof g);
    Bytes image(200, 0x99);
    settings_from_bytes(g.s, image.data(), image.size());
    EXPECT_EQ(bytes_of(g.s), Bytes(SETTINGS_FILE_SIZE, 0x99));
    for (uint8_t b : g.after) EXPECT_EQ(b, 0x11);
}

// Files in the test's own temporary folder.
class SettingsFileOnDisk : public ::testing::Test {
   protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name in the path keeps tests from sharing a file, and the removal clears what
        // an aborted run left, which the missing-file test depends on.
        path_ = ::testing::TempDir() + "korvane_settings_" + info->name() + ".dat";
        std::remove(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }
    void put(const Bytes& bytes) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // fopen has already created the file, so an empty vector gives a zero-length file without
        // passing fwrite a data() pointer that may be null.
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }
    // Nothing readable at the path: the game's reading leaves its copy as it was, the tool's
    // takes the defaults.
    void expect_read_as_no_file() {
        Settings s = filled(0x3C);
        EXPECT_FALSE(read_settings_file(path_.c_str(), s));
        EXPECT_EQ(bytes_of(s), Bytes(SETTINGS_FILE_SIZE, 0x3C));
        Settings t{};
        EXPECT_FALSE(read_settings_or_defaults(path_.c_str(), t));
        EXPECT_EQ(bytes_of(t), kDefaultFile);
    }
    std::string path_;
};

TEST_F(SettingsFileOnDisk, ReadsUpToFortyFiveBytes) {
    struct Case {
        size_t file_size;
        size_t expect_read;
    };
    // An empty file still counts as read: the result is true and no byte is stored. 46 and 4096
    // both stop at 45.
    for (const Case c : {Case{0, 0}, Case{10, 10}, Case{45, 45}, Case{46, 45}, Case{4096, 45}}) {
        Bytes file(c.file_size);
        // Neighbouring bytes differ by 7, so data stored one place off would show, and none of the
        // first 45 equals the marker 0xC3.
        for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7 + 1);
        put(file);
        Settings s = filled(0xC3);
        ASSERT_TRUE(read_settings_file(path_.c_str(), s)) << c.file_size;
        const Bytes b = bytes_of(s);
        for (size_t i = 0; i < SETTINGS_FILE_SIZE; ++i) {
            EXPECT_EQ(b[i], i < c.expect_read ? file[i] : 0xC3) << "size " << c.file_size << " byte " << i;
        }

        std::FILE* f = std::fopen(path_.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        Settings t{};
        EXPECT_EQ(read_settings_stream(f, t), c.expect_read);
        std::fclose(f);
    }
}

TEST_F(SettingsFileOnDisk, MissingFileLeavesTheCopyOrGivesTheToolItsDefaults) {
    expect_read_as_no_file();
}

TEST_F(SettingsFileOnDisk, ToolReadsTheFileWhenItIsThereEvenOutOfRange) {
    // Reading does not clamp: a sensitivity of 0, a brightness of 200 and key index 58 must come
    // back as stored, so code using these fields has to cope with any byte.
    Bytes file = kDefaultFile;
    file[18] = 0;    // sensitivity below its range
    file[22] = 200;  // brightness above
    file[17] = 58;   // a key index that names no key
    put(file);
    Settings s{};
    EXPECT_TRUE(read_settings_or_defaults(path_.c_str(), s));
    EXPECT_EQ(bytes_of(s), file);
}

TEST_F(SettingsFileOnDisk, AFolderOfThatNameCountsAsNoFile) {
    // On Linux, fopen in "rb" mode can open a folder and only the read fails, so a successful open
    // does not prove there is a file.
    ASSERT_EQ(std::system(("mkdir -p '" + path_ + "'").c_str()), 0);
    expect_read_as_no_file();
    std::system(("rmdir '" + path_ + "'").c_str());
}

TEST(KeyNames, IndexOutsideTheTableShowsNone) {
    EXPECT_STREQ(key_name_or_none(0), "UP");
    EXPECT_STREQ(key_name_or_none(57), "Z");
    for (int index : {58, 59, 128, 255}) EXPECT_STREQ(key_name_or_none(static_cast<uint8_t>(index)), "NONE");
}

// A file system in memory that logs every operation and can fail at any of them. After every
// operation it checks that config.dat still holds either its old bytes or, after the rename, the
// new ones: nothing in between is ever visible under that name.
class FakeFiles : public SettingsFiles {
   public:
    enum Step { NONE, CREATE, WRITE, SYNC, REPLACE };
    Step fail_at = NONE;
    size_t bytes_before_full = 0;  // a write failing for a full disk still puts these bytes down
    // Counted down by create_new, and taken names are reported before fail_at is looked at.
    int existing_names = 0;        // this many create_new calls find the name taken
    std::map<std::string, Bytes> disk;
    std::vector<std::string> log;
    std::string target;
    Bytes old_target;
    bool target_existed = false;
    // Once set, check() stops comparing, because the target then rightly holds new bytes.
    bool replaced = false;

    // A fixed tag makes the temporary names predictable, such as config.dat.4242-0.tmp.
    unsigned unique_tag() override { return 4242; }
    CreateResult create_new(const char* path) override {
        log.push_back(std::string("create ") + path);
        if (existing_names > 0) {
            --existing_names;
            return CreateResult::EXISTS;
        }
        if (fail_at == CREATE) return fail(CreateResult::FAILED, "Permission denied");
        // write_all receives no path, so the file being written is remembered here until it is
        // closed or discarded.
        open_ = path;
        disk[open_] = {};
        check();
        return CreateResult::CREATED;
    }
    bool write_all(const uint8_t* bytes, size_t size) override {
        log.push_back("write " + std::to_string(size));
        if (fail_at == WRITE) {
            // With 45 bytes to write and bytes_before_full at 20, a 20-byte temporary file stays
            // on the disk, which the writer must then discard.
            disk[open_].assign(bytes, bytes + std::min(size, bytes_before_full));
            check();
            return fail(false, "No space left on device");
        }
        disk[open_].insert(disk[open_].end(), bytes, bytes + size);
        check();
        return true;
    }
    // The file counts as closed even when this fails, but its entry stays on the disk until
    // discard() removes it.
    bool sync_and_close() override {
        log.push_back("sync");
        const bool ok = fail_at != SYNC;
        open_.clear();
        return ok ? true : fail(false, "Input/output error");
    }
    void discard(const char* path) override {
        log.push_back(std::string("discard ") + path);
        open_.clear();
        disk.erase(path);
        check();
    }
    bool replace(const char* from, const char* to) override {
        // Logged before the failure test, so a refused rename still appears in the log.
        log.push_back(std::string("replace ") + from + " " + to);
        if (fail_at == REPLACE) return fail(false, "Is a directory");
        disk[to] = disk[from];
        disk.erase(from);
        // Must be set before check(), which would otherwise report the new contents as an early
        // change.
        replaced = true;
        check();
        return true;
    }
    void sync_folder(const char* folder) override { log.push_back(std::string("sync folder ") + folder); }
    const char* error_text() override { return error_; }

    // Null for old means no file exists at the path, and check() then requires that none appears
    // before the rename.
    void set_target(const std::string& path, const Bytes* old) {
        target = path;
        target_existed = old != nullptr;
        if (old != nullptr) {
            old_target = *old;
            disk[path] = *old;
        }
    }
    void check() {
        const auto it = disk.find(target);
        if (replaced) return;
        if (target_existed) {
            ASSERT_NE(it, disk.end());
            EXPECT_EQ(it->second, old_target) << "config.dat changed before the rename";
        } else {
            EXPECT_EQ(it, disk.end()) << "config.dat appeared before the rename";
        }
    }

   private:
    // Records the text for error_text() and hands the value back, so one helper serves both bool
    // and CreateResult failures.
    template <typename T>
    T fail(T value, const char* text) {
        error_ = text;
        return value;
    }
    std::string open_;
    const char* error_ = "";
};

TEST(SettingsWriter, WritesATemporaryFileBesideItSyncsAndRenamesIt) {
    FakeFiles files;
    const Bytes old(45, 0x42);
    files.set_target("/games/korvane/config.dat", &old);
    Settings s{};
    set_default_settings(s);
    // Starting with text in the buffer shows that a successful save clears it.
    char reason[256] = "stale";
    ASSERT_TRUE(write_settings_file(files, "/games/korvane/config.dat", s, reason, sizeof reason));
    EXPECT_STREQ(reason, "");
    const std::vector<std::string> expected = {
        "create /games/korvane/config.dat.4242-0.tmp",
        "write 45",
        "sync",
        "replace /games/korvane/config.dat.4242-0.tmp /games/korvane/config.dat",
        "sync folder /games/korvane",
    };
    // The order matters: syncing before the rename keeps a crash from leaving the final name on
    // unwritten data, and syncing the folder afterwards makes the rename itself durable.
    EXPECT_EQ(files.log, expected);
    ASSERT_EQ(files.disk.size(), 1u);
    EXPECT_EQ(files.disk["/games/korvane/config.dat"], kDefaultFile);
}

TEST(SettingsWriter, StepsPastTemporaryNamesLeftByACrash) {
    FakeFiles files;
    files.existing_names = 2;
    files.set_target("config.dat", nullptr);
    Settings s{};
    // A null reason with size 0 is accepted. Names 0 and 1 are taken, so the third attempt,
    // log[2], uses number 2.
    ASSERT_TRUE(write_settings_file(files, "config.dat", s, nullptr, 0));
    EXPECT_EQ(files.log[0], "create config.dat.4242-0.tmp");
    EXPECT_EQ(files.log[2], "create config.dat.4242-2.tmp");
    EXPECT_EQ(files.log.back(), "sync folder .");
    EXPECT_EQ(files.disk["config.dat"], Bytes(45, 0));
}

TEST(SettingsWriter, AFailureAtAnyStepLeavesTheOldFileAndNothingElse) {
    struct Case {
        FakeFiles::Step step;
        size_t partial;
        const char* reason;
    };
    const Case cases[] = {
        {FakeFiles::CREATE, 0, "cannot create a file in /g: Permission denied"},
        {FakeFiles::WRITE, 0, "cannot write to /g: No space left on device"},
        {FakeFiles::WRITE, 20, "cannot write to /g: No space left on device"},
        {FakeFiles::SYNC, 0, "cannot write to /g: Input/output error"},
        {FakeFiles::REPLACE, 0, "cannot replace /g/config.dat: Is a directory"},
    };
    for (bool had_file : {true, false}) {
        for (const Case& c : cases) {
            FakeFiles files;
            files.fail_at = c.step;
            files.bytes_before_full = c.partial;
            const Bytes old = kDefaultFile;
            files.set_target("/g/config.dat", had_file ? &old : nullptr);
            // Every byte is 7, unlike the old default file, so new data reaching the target would
            // be noticed.
            Settings s = filled(7);
            char reason[256] = {};
            EXPECT_FALSE(write_settings_file(files, "/g/config.dat", s, reason, sizeof reason));
            EXPECT_STREQ(reason, c.reason);
            if (had_file) {
                ASSERT_EQ(files.disk.size(), 1u) << c.reason;
                EXPECT_EQ(files.disk["/g/config.dat"], old) << c.reason;
            } else {
                EXPECT_TRUE(files.disk.empty()) << c.reason;
            }
            // rfind with position 0 tests for a prefix. Only the REPLACE case may get as far as
            // the rename, and it tries once without repeating.
            EXPECT_EQ(std::count_if(files.log.begin(), files.log.end(),
                                    [](const std::string& l) { return l.rfind("replace", 0) == 0; }),
                      c.step == FakeFiles::REPLACE ? 1 : 0);
        }
    }
}

TEST(SettingsWriter, NamesTheCurrentFolderForABareFileName) {
    FakeFiles files;
    files.fail_at = FakeFiles::CREATE;
    files.set_target("config.dat", nullptr);
    char reason[128];
    Settings s{};
    EXPECT_FALSE(write_settings_file(files, "config.dat", s, reason, sizeof reason));
    // A bare name has no folder part, so the message says "the current folder" where the sync log
    // of a successful save shows ".".
    EXPECT_STREQ(reason, "cannot create a file in the current folder: Permission denied");
    EXPECT_TRUE(files.disk.empty());
}

TEST(SettingsWriter, TooLongAPathIsRefusedBeforeTouchingTheDisk) {
    FakeFiles files;
    // The path comes to 1512 characters. The empty log below shows it is refused before even
    // create_new is called.
    const std::string path = "/" + std::string(1500, 'x') + "/config.dat";
    files.set_target(path, nullptr);
    char reason[64];
    Settings s{};
    EXPECT_FALSE(write_settings_file(files, path.c_str(), s, reason, sizeof reason));
    EXPECT_TRUE(files.log.empty());
    // Only the start is compared, since the buffer holds 63 characters and a terminator.
    EXPECT_EQ(std::string(reason).rfind("the path is too long", 0), 0u) << reason;
}

}  // namespace
}  // namespace korvane
