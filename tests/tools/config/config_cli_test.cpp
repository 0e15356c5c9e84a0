/*
 * Checks the korvane-config command line at two levels. The Cli fixture calls parse_cli and
 * run_cli inside the test process and compares the bytes left in a fresh folder; the Program
 * fixture starts the built program, where working folder, environment and display come into play.
 * Expected files are made by editing default_file() at byte offsets: key codes first, at the
 * ACTION_ indexes, then the number settings in bytes 18 to 23 and the name from byte 24, 45 bytes
 * in all. The tests expect exit status 0 for success, 1 when a file cannot be written or the
 * dialog has no display, and 2 for refused arguments.
 */
#include "tools/config/config_cli.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/posix_settings_files.h"
#include "tests/tools/config/process.h"

namespace korvane {
namespace {

using Bytes = std::vector<unsigned char>;

// Goes through read_file, which gives no bytes for a missing file, so a missing file and an empty
// one both come back as an empty string.
std::string text_of(const std::string& path) {
    const std::vector<unsigned char> bytes = test::read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

// Built from set_default_settings and settings_to_bytes instead of a stored sample, so the
// expected bytes follow a change of the defaults. settings_to_bytes gets a bare pointer, so the
// buffer must already have its full size.
Bytes default_file() {
    Settings s{};
    set_default_settings(s);
    Bytes out(SETTINGS_FILE_SIZE);
    settings_to_bytes(s, out.data());
    return out;
}

// The 18 key lines stand in the order of the file's key bytes, followed by the seven other values.
// Tests compare it with the start of the output only, because korvane.cfg's settings are printed
// after it.
const char* const kDefaultListing =
    "TURN UP=UP\nTURN DOWN=DOWN\nTURN LEFT=LEFT\nTURN RIGHT=RIGHT\nMOVE FORWARD=W\nMOVE BACK=S\n"
    "MOVE LEFT=A\nMOVE RIGHT=D\nWALK=TAB\nJUMP=SPACE\nRELOAD=R\nDROP WEAPON=G\nZOOM=SHIFT\n"
    "FIRE MODE=X\nSWITCH WEAPON=Z\nWEAPON 1=1\nWEAPON 2=2\nFIRE=MOUSE L\nsensitivity=25\n"
    "full_screen=1\nsound=1\nblood=1\nbrightness=3\ninvert_mouse=0\nplayer_name=korvaneplayer\n";

// The command line run in this process, its output caught in memory.
class Cli : public ::testing::Test {
   protected:
    // The folder is made but config.dat is not, so a test starts with no file unless it calls
    // put(). A failed assertion here keeps the test body from running with an empty path_.
    void SetUp() override {
        dir_ = test::make_temp_dir("config_cli");
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "/config.dat";
    }
    void TearDown() override { test::remove_tree(dir_); }

    // Replaces out_ and err_ on each call, so a test must check or copy them before running again.
    // The fixture's --file comes first, which lets a test name another file with a later --file.
    int run(std::vector<std::string> args) {
        std::vector<std::string> all = {"korvane-config", "--file", path_};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        // argv only borrows the strings' memory, so it is filled once `all` is complete; growing
        // `all` afterwards could leave the pointers dangling.
        for (const std::string& a : all) argv.push_back(a.c_str());
        char* out_buf = nullptr;
        char* err_buf = nullptr;
        size_t out_size = 0;
        size_t err_size = 0;
        std::FILE* out = open_memstream(&out_buf, &out_size);
        std::FILE* err = open_memstream(&err_buf, &err_size);
        CliOptions options;
        // Stays 2 when parse_cli refuses the arguments, as run_cli is then not called.
        int status = 2;
        if (parse_cli(static_cast<int>(argv.size()), argv.data(), options, err)) {
            // Arguments that would open the dialog fail here; the in-process tests are for
            // command-line work only.
            EXPECT_TRUE(options.command_line_mode());
            PosixSettingsFiles files;
            status = run_cli(options, files, out, err);
        }
        // Closing comes before reading: open_memstream brings the buffer pointer and size up to
        // date only on a flush or close. The buffers then belong to the caller, hence the two
        // frees below.
        std::fclose(out);
        std::fclose(err);
        out_ = std::string(out_buf, out_size);
        err_ = std::string(err_buf, err_size);
        std::free(out_buf);
        std::free(err_buf);
        return status;
    }
    // Writes raw bytes with no checks, so a test can store values that --set would refuse. The
    // assertion leaves only this helper, not the calling test.
    void put(const Bytes& b) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    Bytes file() { return test::read_file(path_); }

    std::string dir_;
    std::string path_;
    std::string out_;
    std::string err_;
};

TEST_F(Cli, DefaultsWritesTheDefaultFile) {
    EXPECT_EQ(run({"--defaults"}), 0);
    EXPECT_EQ(file(), default_file());
    EXPECT_EQ(out_, "");
    EXPECT_EQ(err_, "");
    // Over an existing file too, whatever it held.
    put(Bytes(45, 0xFF));
    // None of the 45 old 0xFF bytes may survive, the part of the name field after its zero
    // included.
    EXPECT_EQ(run({"--defaults"}), 0);
    EXPECT_EQ(file(), default_file());
}

TEST_F(Cli, PrintShowsEverySettingByNameAndTheDefaultsWhenThereIsNoFile) {
    EXPECT_EQ(run({"--print"}), 0);
    // Compares just the first part of the output, cut to the listing's length.
    EXPECT_EQ(out_.substr(0, std::strlen(kDefaultListing)), kDefaultListing);
    // korvane.cfg's settings follow, at their defaults.
    EXPECT_NE(out_.find("\naspect=wide\nhud_anchor=centre\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("\nscreenshot_key=F10\n"), std::string::npos) << out_;
    EXPECT_EQ(err_, "korvane-config: there is no " + path_ + "; showing the defaults\n");
    EXPECT_FALSE(test::file_exists(path_)) << "--print writes nothing";
}

TEST_F(Cli, PrintSaysWhatStandsWhereTheFileShouldBe) {
    // A folder of the file's name: not "there is no", but what is there, and the defaults.
    ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);
    EXPECT_EQ(run({"--print"}), 0);
    EXPECT_EQ(out_.substr(0, std::strlen(kDefaultListing)), kDefaultListing);
    EXPECT_EQ(err_, "korvane-config: " + path_ + " is a folder, not a settings file; showing the defaults\n");
    rmdir(path_.c_str());
}

TEST_F(Cli, AFifoInTheFilesPlaceIsNotWaitedOn) {
    // Opened the plain way, a FIFO would hold the tool until something wrote to it.
    ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);
    EXPECT_EQ(run({"--print"}), 0);
    EXPECT_EQ(out_.substr(0, std::strlen(kDefaultListing)), kDefaultListing);
    EXPECT_EQ(err_, "korvane-config: " + path_ + " is not a regular file; showing the defaults\n");
    unlink(path_.c_str());
}

// Printing does not apply the ranges that --set enforces: a sensitivity of 0 and a brightness of
// 200 come out unchanged, and key code 58 shows as NONE. The last check makes sure that printing
// did not correct the file.
TEST_F(Cli, PrintShowsTheFileAsStored) {
    Bytes b = default_file();
    b[ACTION_FIRE] = 58;
    b[ACTION_JUMP] = 19;
    b[18] = 0;
    b[22] = 200;
    // Five characters of two bytes each make ten bytes; the eleventh is the literal's closing
    // zero, which ends the stored name. The listing must show the same name as UTF-8, where it
    // takes fifteen bytes.
    std::memcpy(&b[24], "\x83\x76\x83\x8c\x83\x43\x83\x84\x81\x5b", 11);  // "プレイヤー" in CP932
    put(b);
    EXPECT_EQ(run({"--print"}), 0);
    EXPECT_NE(out_.find("FIRE=NONE\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("JUMP=MOUSE R\n"), std::string::npos);
    EXPECT_NE(out_.find("sensitivity=0\n"), std::string::npos);
    EXPECT_NE(out_.find("brightness=200\n"), std::string::npos);
    EXPECT_NE(out_.find("player_name=\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC\n"),
              std::string::npos)
        << out_;
    EXPECT_EQ(err_, "");
    EXPECT_EQ(file(), b);
}

// Also covers the spellings --set accepts: names in either case, underscores for spaces, spaces
// around the equals sign, and the joined --set=NAME=VALUE form.
TEST_F(Cli, SetChangesOnlyWhatItNamesInTheFile) {
    Bytes b = default_file();
    // The default name has 13 letters in bytes 24 to 36 and its zero in byte 37, so byte 38 is the
    // first one that no name text uses. The marks show whether a change rewrites more than it
    // must.
    for (int i = 38; i < 45; ++i) b[static_cast<size_t>(i)] = 'q';  // bytes after the name's zero
    put(b);
    EXPECT_EQ(run({"--set", "FIRE=W", "--set", "sensitivity=30", "--set", "move_forward=mouse_r",
                   "--set=invert_mouse=1", "--set", "Drop Weapon = num7", "--set", "player_name=Ann", "--set",
                   "brightness=8", "--set", "full_screen=0"}),
              0)
        << err_;
    Bytes expect = b;
    expect[ACTION_FIRE] = 54;
    expect[ACTION_MOVE_FORWARD] = 19;
    expect[ACTION_DROP_WEAPON] = 11;
    expect[18] = 30;
    expect[19] = 0;
    expect[22] = 8;
    expect[23] = 1;
    // Four bytes, the zero included, fill 24 to 27. Bytes 28 to 36 must still hold "aneplayer"
    // from the old name and 38 to 44 the marks, so setting a name writes no further than its zero.
    std::memcpy(&expect[24], "Ann", 4);
    EXPECT_EQ(file(), expect);
    EXPECT_EQ(out_, "");
    // A single entry shows that no temporary file stays behind and that no korvane.cfg was made.
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
}

TEST_F(Cli, SetWithoutAFileStartsFromTheDefaults) {
    // MOUSE L is already the default for FIRE, so only byte 18 differs from the default file.
    EXPECT_EQ(run({"--set", "FIRE=MOUSE L", "--set", "sensitivity=10"}), 0);
    Bytes expect = default_file();
    expect[18] = 10;
    EXPECT_EQ(file(), expect);
}

// The options are given in the reverse of the order in which they take effect: the defaults
// replace the file of nines, ZOOM is changed on top of them, and the listing shows the result.
TEST_F(Cli, DefaultsThenSetThenPrint) {
    put(Bytes(45, 9));
    EXPECT_EQ(run({"--print", "--set", "ZOOM=CTRL", "--defaults"}), 0);
    Bytes expect = default_file();
    expect[ACTION_ZOOM] = 21;
    EXPECT_EQ(file(), expect);
    std::string listing = kDefaultListing;
    // Ten characters give way to nine, so the comparison below uses the length of the edited
    // listing, not that of kDefaultListing.
    listing.replace(listing.find("ZOOM=SHIFT"), 10, "ZOOM=CTRL");
    EXPECT_EQ(out_.substr(0, listing.size()), listing);
}

// Checks that values are validated before the first write. Each case runs without a file and then
// over an existing one, since a half-done change could show in either state.
TEST_F(Cli, EachWrongValueIsNamedAndNothingIsWritten) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The numbers step just past their bounds, such as 9 and 51 for 10 to 50. The name of 21
    // letters is one too long because its field, bytes 24 to 44, also needs the closing zero. NONE
    // can be printed for a stored code but cannot be set.
    const Case cases[] = {
        {{"--set", "sensitivity=9"}, "sensitivity must be a whole number from 10 to 50, not \"9\""},
        {{"--set", "sensitivity=51"}, "sensitivity must be a whole number from 10 to 50, not \"51\""},
        {{"--set", "sensitivity=abc"}, "sensitivity must be a whole number from 10 to 50, not \"abc\""},
        {{"--set", "sensitivity="}, "sensitivity must be a whole number from 10 to 50, not \"\""},
        {{"--set", "sensitivity=-5"}, "sensitivity must be a whole number from 10 to 50, not \"-5\""},
        {{"--set", "sensitivity=2500"}, "sensitivity must be a whole number from 10 to 50, not \"2500\""},
        {{"--set", "brightness=9"}, "brightness must be a whole number from 0 to 8, not \"9\""},
        {{"--set", "full_screen=2"}, "full_screen must be 0 or 1, not \"2\""},
        {{"--set", "sound=yes"}, "sound must be 0 or 1, not \"yes\""},
        {{"--set", "blood=3"}, "blood must be 0 or 1, not \"3\""},
        {{"--set", "invert_mouse=11"}, "invert_mouse must be 0 or 1, not \"11\""},
        {{"--set", "player_name=abcdefghijklmnopqrstu"},
         "player_name holds at most 20 characters (a Japanese character takes two), not 21: "
         "\"abcdefghijklmnopqrstu\""},
        {{"--set", "player_name=\xF0\x9F\x98\x80"},
         "player_name: \"\xF0\x9F\x98\x80\" has characters outside the Japanese character set (CP932)"},
        {{"--set", "FIRE=ESCAPE"}, "FIRE: there is no key \"ESCAPE\"; the keys are UP, DOWN,"},
        {{"--set", "FIRE=F1"}, "FIRE: there is no key \"F1\""},
        {{"--set", "FIRE=NONE"}, "FIRE: there is no key \"NONE\""},
        {{"--set", "speed=3"}, "there is no setting \"speed\"; the settings are TURN UP,"},
        {{"--set", "FIRE"}, "--set takes NAME=VALUE, not \"FIRE\""},
        // One bad setting among good ones still writes nothing.
        {{"--set", "FIRE=W", "--set", "brightness=12"}, "brightness must be a whole number from 0 to 8"},
        {{"--defaults", "--set", "WALK=TAB TAB"}, "WALK: there is no key \"TAB TAB\""},
    };
    for (bool had_file : {false, true}) {
        for (const Case& c : cases) {
            // Clears the file of the previous round, so that the rounds with had_file false really
            // start without one.
            test::remove_tree(path_);
            const Bytes old(45, 0x21);
            if (had_file) put(old);
            EXPECT_EQ(run(c.args), 2) << c.message;
            // rfind with position 0 matches only at the very start, so a case may give just the
            // beginning of a long message, such as one that lists the keys.
            EXPECT_EQ(err_.rfind(std::string("korvane-config: ") + c.message, 0), 0u) << err_;
            EXPECT_NE(err_.find("nothing was written"), std::string::npos) << err_;
            if (had_file) {
                EXPECT_EQ(file(), old) << c.message;
            } else {
                EXPECT_FALSE(test::file_exists(path_)) << c.message;
            }
            // Counts the whole folder, so a leftover temporary file or a new korvane.cfg fails the
            // case as well.
            EXPECT_EQ(test::folder_entries(dir_).size(), had_file ? 1u : 0u);
        }
    }
}

TEST_F(Cli, WrongOptionsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The fixture's own --file is already on the line, yet a later --file without a value is still
    // an error and does not fall back to the earlier path.
    const Case cases[] = {
        {{"--sett", "x=1"}, "korvane-config: unknown option \"--sett\" (see --help)\n"},
        {{"--print", "extra"}, "korvane-config: unknown option \"extra\" (see --help)\n"},
        {{"--set"}, "korvane-config: --set needs a value (see --help)\n"},
        {{"--defaults", "--file"}, "korvane-config: --file needs a value (see --help)\n"},
        {{"--file="}, "korvane-config: --file needs a path (see --help)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 2);
        // Compared whole, unlike the value messages above, so a second line of output would fail.
        EXPECT_EQ(err_, c.message);
        EXPECT_FALSE(test::file_exists(path_));
    }
}

TEST_F(Cli, AFileThatCannotBeWrittenIsReported) {
    const std::string missing = dir_ + "/absent/config.dat";
    // The later --file wins over the fixture's. A folder missing from a named path is reported,
    // not created, and the status is 1 because the arguments themselves were right.
    EXPECT_EQ(run({"--file", missing, "--defaults"}), 1);
    EXPECT_EQ(err_, "korvane-config: " + missing + " was not written: cannot create a file in " + dir_ +
                        "/absent: No such file or directory\n");
    EXPECT_TRUE(test::folder_entries(dir_).empty());
}

TEST_F(Cli, HelpNamesTheOptionsAndTheKeys) {
    EXPECT_EQ(run({"--help", "--defaults"}), 0);
    for (const char* word : {"--defaults", "--print", "--set NAME=VALUE", "--file PATH", "--help",
                             "sensitivity", "MOUSE L", "NUM9", "player_name"}) {
        EXPECT_NE(out_.find(word), std::string::npos) << word;
    }
    EXPECT_FALSE(test::file_exists(path_)) << "--help does nothing else";
}

// Each printed line must be a valid --set argument, those of korvane.cfg included. The values
// therefore stay inside the ranges of --set, such as 11 for a sensitivity that must be 10 to 50.
TEST_F(Cli, PrintedLinesSetBackTheSameFile) {
    Bytes b = default_file();
    // The 18 codes are all different, so two actions swapped on the way out or back would change
    // the file.
    const uint8_t keys[ACTION_COUNT] = {5, 57, 22, 14, 15, 16, 17, 18, 19, 20, 21, 31, 32, 4, 13, 0, 1, 2};
    std::memcpy(b.data(), keys, sizeof keys);
    b[18] = 11;
    b[19] = 0;
    b[20] = 0;
    b[21] = 1;
    b[22] = 0;
    b[23] = 1;
    // Eleven bytes cover the ten characters and their zero, bytes 24 to 34. Bytes 35 and 36 keep
    // the "er" of the default name, and the second run leaves them too, as it also sets the name
    // over the defaults.
    std::memcpy(&b[24], "round trip\0", 11);
    put(b);
    ASSERT_EQ(run({"--print"}), 0);
    const std::string listing = out_;
    std::vector<std::string> args = {"--defaults"};
    size_t start = 0;
    // Relies on the listing ending in a newline. Without one, end would be npos and end + 1 would
    // wrap to 0, starting the loop again from the top.
    while (start < listing.size()) {
        const size_t end = listing.find('\n', start);
        args.push_back("--set");
        args.push_back(listing.substr(start, end - start));
        start = end + 1;
    }
    // With the old file gone, equal bytes can come only from the arguments built above.
    test::remove_tree(path_);
    ASSERT_EQ(run(args), 0) << err_;
    // The name's field after its zero holds zeros from --defaults, as it did here.
    EXPECT_EQ(file(), b);
}

// Calls parse_cli directly because Cli::run expects command-line mode. A path alone asks for no
// work to be done, so it must leave the choice of the dialog open.
TEST(CliMode, OnlyTheFileOptionStillMeansTheDialog) {
    const char* argv[] = {"korvane-config", "--file", "x/config.dat"};
    CliOptions options;
    ASSERT_TRUE(parse_cli(3, argv, options, stderr));
    EXPECT_FALSE(options.command_line_mode());
    EXPECT_EQ(options.file, "x/config.dat");
    CliOptions none;
    // A count of 1 hides the --file arguments that still stand in argv, leaving the program name
    // alone and so the default path.
    ASSERT_TRUE(parse_cli(1, argv, none, stderr));
    EXPECT_EQ(none.file, "config.dat");
}

// The program itself, as a script would run it.
class Program : public ::testing::Test {
   protected:
    void SetUp() override {
        dir_ = test::make_temp_dir("config_program");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { test::remove_tree(dir_); }
    // The caller's variables are added after the fixture's own. Both XDG variables are unset so
    // that the lookup falls back to HOME, which lies inside dir_.
    test::ProcessResult run(std::vector<std::string> args, std::vector<std::string> unset = {},
                            std::vector<std::string> set = {}) {
        args.insert(args.begin(), KORVANE_CONFIG_BIN);
        test::ProcessOptions options;
        options.cwd = dir_;
        // A home of its own: the tool's lookup must never reach the real one's settings.
        options.env_unset = unset;
        options.env_unset.insert(options.env_unset.end(), {"XDG_CONFIG_HOME", "XDG_DATA_HOME"});
        options.env_set = {"HOME=" + dir_ + "/home", "XDG_DATA_DIRS=" + dir_ + "/installed"};
        options.env_set.insert(options.env_set.end(), set.begin(), set.end());
        // Turns a program that hangs, for instance in a dialog, into a timed_out result instead of
        // a stuck test run.
        options.timeout_seconds = 20;
        return test::run_process(args, options);
    }
    std::string dir_;
};

TEST_F(Program, WritesReadsAndReportsInItsWorkingFolder) {
    // The working folder holds data/: it is the game folder, and config.dat lives beside data/.
    ASSERT_EQ(::mkdir((dir_ + "/data").c_str(), 0755), 0);
    auto r = run({"--defaults"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(test::read_file(dir_ + "/config.dat"), default_file()) << "the default file is ./config.dat";

    r = run({"--set", "FIRE=MOUSE R", "--print"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("FIRE=MOUSE R\n"), std::string::npos) << r.out;

    r = run({"--file", dir_ + "/sub/other.dat", "--defaults"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;

    r = run({"--set", "brightness=99"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("brightness must be"), std::string::npos) << r.err;

    r = run({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.rfind("usage: korvane-config", 0), 0u);
}

// Walks up the order of precedence: the home folder, an installed game folder, --dir, then --file.
// Files from earlier steps stay in place, so each step must win over those before it.
TEST_F(Program, FindsTheFileTheGameUses) {
    // No game folder here: the settings folder of the player's home.
    auto r = run({"--defaults"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The test makes no home folder, so the program has to create the whole path itself, unlike a
    // path named with --file.
    EXPECT_EQ(test::read_file(dir_ + "/home/.config/korvane/config.dat"), default_file());
    EXPECT_TRUE(test::read_file(dir_ + "/config.dat").empty());

    // An installed pack that is the game folder and writable: beside its data/.
    ASSERT_EQ(::mkdir((dir_ + "/installed").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir_ + "/installed/korvane").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir_ + "/installed/korvane/data").c_str(), 0755), 0);
    r = run({"--set", "sensitivity=31"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const Bytes written = test::read_file(dir_ + "/installed/korvane/config.dat");
    // Must stop the test on a missing or short file, because the next line indexes byte 18.
    ASSERT_EQ(written.size(), 45u);
    EXPECT_EQ(written[18], 31);

    // --dir names the game folder as korvane --dir does; --file still wins over everything.
    ASSERT_EQ(::mkdir((dir_ + "/mine").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir_ + "/mine/data").c_str(), 0755), 0);
    r = run({"--dir", dir_ + "/mine", "--defaults"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(test::read_file(dir_ + "/mine/config.dat"), default_file());
    r = run({"--dir", dir_ + "/mine", "--file", dir_ + "/named.dat", "--defaults"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(test::read_file(dir_ + "/named.dat"), default_file());
}

TEST_F(Program, WithoutADisplayTheDialogSaysSoInsteadOfCrashing) {
    // No arguments at all means the dialog, which needs one of the two variables removed here.
    auto r = run({}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(
        r.err,
        "korvane-config: no display to open the settings dialog on (DISPLAY is not set); use --defaults, "
        "--set or --print instead (see --help)\n");

    // Here a display is named but cannot be opened, so the message has to quote the name instead
    // of saying that DISPLAY is not set.
    r = run({}, {}, {"DISPLAY=:4321"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("(DISPLAY=:4321)"), std::string::npos) << r.err;
    EXPECT_TRUE(test::folder_entries(dir_).empty());
}

TEST_F(Cli, KorvaneCfgSettingsGoToTheirOwnFile) {
    put(default_file());
    const std::string cfg = dir_ + "/korvane.cfg";
    {
        std::FILE* f = std::fopen(cfg.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Holds a comment, a setting the tool does not know and one it does, to show that only the
        // known line is rewritten.
        std::fputs("# mine\nfuture_option = 7\nvsync = on\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(run({"--set", "vsync=off", "--set", "frame_cap=144", "--set", "pause_key=f9", "--print"}), 0)
        << err_;
    EXPECT_EQ(file(), default_file()) << "config.dat is not touched by korvane.cfg's settings";
    const std::string text = text_of(cfg);
    // vsync changes on its own line and the two lines before it stay as they were. frame_cap was
    // not in the file, so the next check finds it as an added line.
    EXPECT_EQ(text.rfind("# mine\nfuture_option = 7\nvsync = off\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nframe_cap = 144\n"), std::string::npos) << text;
    EXPECT_NE(out_.find("\npause_key=F9\n"), std::string::npos) << out_;

    // A wrong value there writes neither file either.
    EXPECT_EQ(run({"--set", "FIRE=W", "--set", "aspect=16:9"}), 2);
    EXPECT_NE(err_.find("aspect takes one of wide, 4:3, not \"16:9\""), std::string::npos) << err_;
    EXPECT_EQ(file(), default_file());
    // FIRE=W was valid and belongs to the other file, yet the bad aspect value holds back both
    // files.
    EXPECT_EQ(text_of(cfg), text);

    // --defaults resets a korvane.cfg that is there, keeping what it does not know.
    EXPECT_EQ(run({"--defaults"}), 0);
    const std::string reset = text_of(cfg);
    EXPECT_NE(reset.find("future_option = 7\nvsync = on\n"), std::string::npos) << reset;
    EXPECT_NE(reset.find("\nframe_cap = display\n"), std::string::npos) << reset;
}

// korvane.cfg comes into being only when one of its own settings is named; --defaults resets an
// existing one but does not create it.
TEST_F(Cli, AConfigDatSettingWritesNoKorvaneCfg) {
    EXPECT_EQ(run({"--set", "sensitivity=20"}), 0);
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
    EXPECT_EQ(run({"--defaults"}), 0);
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
}

}  // namespace
}  // namespace korvane
