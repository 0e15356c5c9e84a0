/*
 * Drives the settings dialog's logic without a window, using a fake view for the controls and real
 * files in a temporary folder. A test may first write config.dat, then starts the tool, which
 * loads the file or the defaults into tool_.settings and fills the view. Button ids sent through
 * dialog_command and key states sent through idle_step then change that copy, and expectations
 * look at the copy, the view's texts and the bytes on disk. The on-screen boxes and the name reach
 * the copy at SAVE, so tests set them in the view before sending it. The closing test calls the
 * name storing code directly, with no dialog at all.
 */
#include "tools/config/config_logic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/files/posix_settings_files.h"
#include "tests/tools/config/process.h"

namespace korvane {
namespace {

using Bytes = std::vector<unsigned char>;

// The controls as plain values; what the FLTK window would show.
class FakeView : public DialogView {
   public:
    // Last text given to each control, by id. Reading an id that was never set yields an empty
    // string, so a missing update shows up as a mismatch.
    std::map<int, std::string> texts;
    std::map<int, bool> checked;
    std::string name_box;  // what the user typed into the name box (CP932 bytes)
    std::vector<std::string> messages;
    // Counts calls rather than changes, so rewriting a control with the same text is noticed too.
    int text_sets = 0;

    void set_text(int id, const char* text) override {
        texts[id] = text;
        // Showing a name also fills the box, as in a real text field, so a SAVE with nothing typed
        // reads back the name that was shown.
        if (id == ID_NAME) name_box = text;
        ++text_sets;
    }
    // Goes through set_text, so numbers land in texts as decimal strings and are counted in
    // text_sets.
    void set_number(int id, unsigned value) override { set_text(id, std::to_string(value).c_str()); }
    // Relies on the ids of a radio group being consecutive: the whole range from first to last is
    // rewritten, leaving on as the one checked.
    void check_radio(int first, int last, int on) override {
        for (int id = first; id <= last; ++id) checked[id] = id == on;
    }
    void set_checked(int id, bool value) override { checked[id] = value; }
    // A control that was never set reads as unchecked, because the map lookup inserts false.
    bool is_checked(int id) override { return checked[id]; }
    std::string get_text(int id) override { return id == ID_NAME ? name_box : ""; }
    void show_message(const char* text) override { messages.push_back(text); }
};

// Indexes into the held-key array given to idle_step. The same numbers are what settings.keys and
// the first bytes of config.dat store.
constexpr int W = 54, A = 32, SHIFT = 20, MOUSE_L = 18, MOUSE_R = 19, Z = 57, UP = 0;

// The keyboard and mouse state for one idle step: down[i] is true while key i is held. Keys{}
// means nothing is held. Indexes must lie in 0 to KEY_CODE_COUNT - 1, as the constructor does not
// check them.
struct Keys {
    bool down[KEY_CODE_COUNT] = {};
    explicit Keys(std::initializer_list<int> held = {}) {
        for (int i : held) down[i] = true;
    }
};

// Gives settings in their file form, so two sets can be compared field by field as bytes, without
// padding between struct members playing a part.
Bytes bytes_of(const Settings& s) {
    Bytes out(SETTINGS_FILE_SIZE);
    settings_to_bytes(s, out.data());
    return out;
}

Bytes default_file() {
    // Zeroed first, so the result does not depend on whether the defaults fill the whole struct.
    Settings s{};
    set_default_settings(s);
    return bytes_of(s);
}

void write_file(const std::string& path, const Bytes& bytes) {
    // Binary mode, since the bytes are arbitrary values and must reach the disk unaltered. An
    // existing file is replaced.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal failure here returns from this helper alone; the calling test carries on.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A tool on a config.dat in a folder of its own.
class Tool : public ::testing::Test {
   protected:
    void SetUp() override {
        dir_ = test::make_temp_dir("config_logic");
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "/config.dat";
        // path_ is a member and gets its final value before this line, so the pointer from c_str()
        // stays valid for the whole test. Do not change path_ afterwards.
        tool_.file_path = path_.c_str();
        tool_.files = &files_;
    }
    void TearDown() override { test::remove_tree(dir_); }
    // Not part of SetUp, because loading happens here: tests that need a stored file must write it
    // first.
    void start() { start_config_tool(tool_, view_); }
    void command(int id) { dialog_command(tool_, view_, id); }
    void idle(const Keys& keys) { idle_step(tool_, view_, keys.down); }
    Bytes file() { return test::read_file(path_); }

    std::string dir_;
    std::string path_;
    PosixSettingsFiles files_;
    ConfigTool tool_;
    FakeView view_;
};

TEST_F(Tool, WithoutAFileItStartsWithTheDefaultsShown) {
    start();
    EXPECT_EQ(bytes_of(tool_.settings), default_file());
    // Labels in action order. The button for action s has the id ID_KEY_FIRST + s, and byte s of
    // the file holds its key.
    const char* expected_keys[ACTION_COUNT] = {"UP",    "DOWN", "LEFT", "RIGHT", "W", "S",
                                               "A",     "D",    "TAB",  "SPACE", "R", "G",
                                               "SHIFT", "X",    "Z",    "1",     "2", "MOUSE L"};
    for (int s = 0; s < ACTION_COUNT; ++s) EXPECT_EQ(view_.texts[ID_KEY_FIRST + s], expected_keys[s]) << s;
    EXPECT_TRUE(view_.checked[ID_FULL_SCREEN]);
    EXPECT_FALSE(view_.checked[ID_WINDOW]);
    EXPECT_TRUE(view_.checked[ID_SOUND]);
    EXPECT_TRUE(view_.checked[ID_BLOOD]);
    EXPECT_FALSE(view_.checked[ID_INVERT_MOUSE]);
    EXPECT_EQ(view_.texts[ID_SENSITIVITY_VALUE], "25");
    EXPECT_EQ(view_.texts[ID_BRIGHTNESS_VALUE], "3");
    EXPECT_EQ(view_.texts[ID_NAME], "korvaneplayer");
    EXPECT_EQ(tool_.capture_slot, CAPTURE_IDLE);
    EXPECT_EQ(tool_.running, 1);
    EXPECT_FALSE(test::file_exists(path_)) << "starting writes nothing";
}

TEST_F(Tool, ShowsTheFileAsStoredAndNoneForKeysOutsideTheTable) {
    Bytes b = default_file();
    // 57 is the last index with a name, so 58 is the first one past the table and 255 the largest
    // a byte can hold.
    b[0] = 58;
    b[1] = 255;
    b[2] = 57;
    b[18] = 0;    // sensitivity
    b[19] = 0;    // window
    b[20] = 2;    // sound: any nonzero value ticks the box
    b[22] = 200;  // brightness
    b[23] = 1;
    // Copies the zero as well, which ends the name after two characters. The rest of the default
    // name stays behind it in the field.
    std::memcpy(&b[24], "ab\0", 3);
    write_file(path_, b);
    start();
    // Loading corrects nothing: the sound value 2, the out-of-range numbers and the leftover bytes
    // after the name's zero all come back as they were.
    EXPECT_EQ(bytes_of(tool_.settings), b);
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + 0], "NONE");
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + 1], "NONE");
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + 2], "Z");
    EXPECT_EQ(view_.texts[ID_SENSITIVITY_VALUE], "0");
    EXPECT_EQ(view_.texts[ID_BRIGHTNESS_VALUE], "200");
    EXPECT_TRUE(view_.checked[ID_WINDOW]);
    EXPECT_FALSE(view_.checked[ID_FULL_SCREEN]);
    EXPECT_TRUE(view_.checked[ID_SOUND]);
    EXPECT_TRUE(view_.checked[ID_INVERT_MOUSE]);
    EXPECT_EQ(view_.texts[ID_NAME], "ab");
}

TEST_F(Tool, ANameWithoutItsZeroIsShownWithinItsField) {
    Bytes b = default_file();
    // Bytes 24 to 44 are the whole name field. With all 21 filled there is no zero to stop at, so
    // reading must end at the field's size.
    for (int i = 24; i < 45; ++i) b[static_cast<size_t>(i)] = 'n';
    write_file(path_, b);
    start();
    EXPECT_EQ(view_.texts[ID_NAME], std::string(21, 'n'));
}

// Walks through one whole capture: click, wait for the click's release, wait for a key, wait for
// that key's release, idle. Each idle call moves at most one state on, so the order of the calls
// matters.
TEST_F(Tool, CaptureWaitsForTheClickToBeReleasedThenTakesTheKey) {
    start();
    command(ID_KEY_FIRST + ACTION_FIRE);
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_FIRE], "PUSH KEY");
    EXPECT_EQ(tool_.capture_slot, ACTION_FIRE);
    EXPECT_EQ(tool_.capture_state, CAPTURE_WAIT_CLICK_RELEASE);

    // The left button of the click is still down: it is not the new key.
    idle(Keys{MOUSE_L});
    // Pressing another key while the click is still held does not end the wait either.
    idle(Keys{MOUSE_L, W});
    EXPECT_EQ(tool_.capture_state, CAPTURE_WAIT_CLICK_RELEASE);
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_FIRE], "PUSH KEY");
    EXPECT_EQ(tool_.settings.keys[ACTION_FIRE], MOUSE_L);

    idle(Keys{});
    EXPECT_EQ(tool_.capture_state, CAPTURE_WAIT_KEY);
    // An empty step in this state must not bind anything; it just keeps waiting.
    idle(Keys{});
    EXPECT_EQ(tool_.capture_state, CAPTURE_WAIT_KEY);

    idle(Keys{W});
    EXPECT_EQ(tool_.settings.keys[ACTION_FIRE], W);
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_FIRE], "W");
    EXPECT_EQ(tool_.capture_state, CAPTURE_WAIT_KEY_RELEASE);
    EXPECT_EQ(tool_.capture_slot, ACTION_FIRE) << "the capture lasts until the key is let go";

    // Still held: nothing more happens, and clicks on other key buttons are ignored.
    idle(Keys{W});
    // If this click were accepted, the slot would move to ACTION_JUMP and its label would become
    // PUSH KEY before the first capture had ended.
    command(ID_KEY_FIRST + ACTION_JUMP);
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_JUMP], "SPACE");
    EXPECT_EQ(tool_.capture_slot, ACTION_FIRE);

    idle(Keys{});
    EXPECT_EQ(tool_.capture_slot, CAPTURE_IDLE);
    EXPECT_FALSE(test::file_exists(path_)) << "a capture changes only the copy";

    // Now another capture can start.
    command(ID_KEY_FIRST + ACTION_JUMP);
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_JUMP], "PUSH KEY");
    EXPECT_EQ(tool_.capture_slot, ACTION_JUMP);
}

TEST_F(Tool, TheHighestIndexHeldWins) {
    struct Case {
        Keys held;
        int expect;
        const char* name;
    };
    // The order in the braces has no effect, as the keys become flags in an array. SHIFT is 20 and
    // A is 32, so A wins both ways. UP is index 0 and must still count as a held key, not as no
    // key.
    const Case cases[] = {
        {Keys{SHIFT, A}, A, "A"},
        {Keys{A, SHIFT}, A, "A"},
        {Keys{UP, MOUSE_R}, MOUSE_R, "MOUSE R"},
        {Keys{MOUSE_L}, MOUSE_L, "MOUSE L"},  // after the release, the left button itself binds
        {Keys{UP}, UP, "UP"},
        {Keys{UP, SHIFT, W, Z}, Z, "Z"},
    };
    start();
    for (const Case& c : cases) {
        command(ID_KEY_FIRST + ACTION_ZOOM);
        // The first step leaves the wait for the click's release, the second binds the key, and
        // the empty one after it ends the capture. Without that last step the next case's click
        // would be ignored.
        idle(Keys{});
        idle(c.held);
        EXPECT_EQ(tool_.settings.keys[ACTION_ZOOM], c.expect) << c.name;
        EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_ZOOM], c.name);
        idle(Keys{});
        ASSERT_EQ(tool_.capture_slot, CAPTURE_IDLE);
    }
    Keys all;
    // With everything held the answer must be 57, the last index that has a name.
    for (bool& d : all.down) d = true;
    command(ID_KEY_FIRST + ACTION_ZOOM);
    idle(Keys{});
    idle(all);
    EXPECT_EQ(tool_.settings.keys[ACTION_ZOOM], Z);
}

TEST_F(Tool, IdleWithoutACaptureDoesNothing) {
    start();
    // Taken after start, which itself sets many texts; what counts is that the number does not
    // grow.
    const int sets = view_.text_sets;
    idle(Keys{W});
    idle(Keys{});
    EXPECT_EQ(view_.text_sets, sets);
    EXPECT_EQ(bytes_of(tool_.settings), default_file());
}

TEST_F(Tool, ButtonsOtherThanKeyButtonsStillActDuringACapture) {
    start();
    command(ID_KEY_FIRST + ACTION_RELOAD);
    command(ID_SENSITIVITY_UP);
    EXPECT_EQ(tool_.settings.sensitivity, 26);
    EXPECT_EQ(tool_.capture_slot, ACTION_RELOAD);
    // DEFAULT fills every control again, the capturing button too; the capture goes on.
    tool_.settings.keys[ACTION_RELOAD] = 0;
    command(ID_DEFAULT);
    // The label would read UP if DEFAULT showed the 0 stored just above, so the copy is refilled
    // before the controls are.
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_RELOAD], "R");
    EXPECT_EQ(tool_.capture_slot, ACTION_RELOAD);
    // The capture was still waiting for the click's release when DEFAULT came, so it needs this
    // empty step before it can take W.
    idle(Keys{});
    idle(Keys{W});
    EXPECT_EQ(tool_.settings.keys[ACTION_RELOAD], W);
}

TEST_F(Tool, ArrowsMoveInEightBitsThenMeetTheirBound) {
    struct Case {
        int id;
        uint8_t before;
        uint8_t after;
    };
    // Each direction checks its own bound and no other. Sensitivity 0 down wraps to 255, which is
    // not below 10, so it stays; 1 down gives 0 and is raised to 10. 60 down gives 59 although
    // that is above 50, while 60 up gives 61 and is cut to 50. Brightness 255 up wraps to 0, which
    // is within 8.
    const Case cases[] = {
        // sensitivity: first - 1 or + 1 in 8 bits, then the bound of that direction
        {ID_SENSITIVITY_DOWN, 0, 255},
        {ID_SENSITIVITY_UP, 0, 1},
        {ID_SENSITIVITY_DOWN, 10, 10},
        {ID_SENSITIVITY_DOWN, 11, 10},
        {ID_SENSITIVITY_DOWN, 25, 24},
        {ID_SENSITIVITY_UP, 25, 26},
        {ID_SENSITIVITY_UP, 49, 50},
        {ID_SENSITIVITY_UP, 50, 50},
        {ID_SENSITIVITY_DOWN, 60, 59},
        {ID_SENSITIVITY_UP, 60, 50},
        {ID_SENSITIVITY_UP, 255, 0},
        {ID_SENSITIVITY_DOWN, 1, 10},
        // brightness: "<" stops at 0, ">" adds in 8 bits and stops at 8
        {ID_BRIGHTNESS_DOWN, 0, 0},
        {ID_BRIGHTNESS_DOWN, 1, 0},
        {ID_BRIGHTNESS_DOWN, 3, 2},
        {ID_BRIGHTNESS_UP, 3, 4},
        {ID_BRIGHTNESS_UP, 7, 8},
        {ID_BRIGHTNESS_UP, 8, 8},
        {ID_BRIGHTNESS_UP, 200, 8},
        {ID_BRIGHTNESS_DOWN, 200, 199},
        {ID_BRIGHTNESS_UP, 255, 0},
    };
    start();
    for (const Case& c : cases) {
        const bool sensitivity = c.id == ID_SENSITIVITY_DOWN || c.id == ID_SENSITIVITY_UP;
        // A reference into the tool's own copy, so the starting value can be planted without a
        // file, and values the arrows could not reach can be tried.
        uint8_t& value = sensitivity ? tool_.settings.sensitivity : tool_.settings.brightness;
        value = c.before;
        command(c.id);
        // The int conversion makes the message print a number; a uint8_t would be printed as a
        // character.
        EXPECT_EQ(value, c.after) << c.id << " from " << int{c.before};
        EXPECT_EQ(view_.texts[sensitivity ? ID_SENSITIVITY_VALUE : ID_BRIGHTNESS_VALUE],
                  std::to_string(c.after));
        EXPECT_EQ(tool_.capture_slot, CAPTURE_IDLE);
    }
}

TEST_F(Tool, ArrowsWalkToTheirBoundsAndStay) {
    start();
    // From 25 the bound of 50 is reached after 25 steps and the other 15 change nothing. The 60
    // steps down need 40 to reach 10. Brightness goes from 3 to 8 in 5 steps, then back to 0 in 8.
    for (int i = 0; i < 40; ++i) command(ID_SENSITIVITY_UP);
    EXPECT_EQ(tool_.settings.sensitivity, 50);
    for (int i = 0; i < 60; ++i) command(ID_SENSITIVITY_DOWN);
    EXPECT_EQ(tool_.settings.sensitivity, 10);
    for (int i = 0; i < 12; ++i) command(ID_BRIGHTNESS_UP);
    EXPECT_EQ(tool_.settings.brightness, 8);
    for (int i = 0; i < 12; ++i) command(ID_BRIGHTNESS_DOWN);
    EXPECT_EQ(tool_.settings.brightness, 0);
    EXPECT_EQ(view_.texts[ID_SENSITIVITY_VALUE], "10");
    EXPECT_EQ(view_.texts[ID_BRIGHTNESS_VALUE], "0");
}

TEST_F(Tool, DefaultRefillsWithoutSavingAndCancelAfterItLeavesTheFile) {
    Bytes b = default_file();
    b[ACTION_FIRE] = W;
    b[18] = 40;
    b[22] = 8;
    std::memcpy(&b[24], "someone\0", 8);
    write_file(path_, b);
    start();
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_FIRE], "W");
    command(ID_DEFAULT);
    EXPECT_EQ(view_.texts[ID_KEY_FIRST + ACTION_FIRE], "MOUSE L");
    EXPECT_EQ(view_.texts[ID_SENSITIVITY_VALUE], "25");
    EXPECT_EQ(view_.texts[ID_BRIGHTNESS_VALUE], "3");
    EXPECT_EQ(view_.texts[ID_NAME], "korvaneplayer");
    EXPECT_EQ(tool_.running, 1);
    EXPECT_EQ(file(), b) << "DEFAULT does not save";
    command(ID_CANCEL);
    EXPECT_EQ(tool_.running, 0);
    EXPECT_EQ(file(), b);
    // One entry means config.dat alone: neither DEFAULT nor CANCEL leaves another file beside it.
    EXPECT_EQ(test::folder_entries(dir_).size(), 1u);
}

TEST_F(Tool, CancelAndTheCloseBoxWriteNothing) {
    start();
    command(ID_SENSITIVITY_UP);
    command(ID_CANCEL);
    EXPECT_EQ(tool_.running, 0);
    EXPECT_TRUE(test::folder_entries(dir_).empty());

    // A second tool on the same path, because CANCEL has already ended the first. Starting it
    // refills the shared view.
    ConfigTool other;
    other.file_path = path_.c_str();
    other.files = &files_;
    start_config_tool(other, view_);
    dialog_command(other, view_, ID_BRIGHTNESS_UP);
    dialog_close(other);
    EXPECT_EQ(other.running, 0);
    EXPECT_TRUE(test::folder_entries(dir_).empty());
}

// Alt+Enter keeps its choice in korvane.cfg, which then decides how the game opens: the buttons
// show that, and SAVE changes it there, leaving the file's other lines as they were.
TEST_F(Tool, TheWindowButtonsShowAndChangeWhatTheNextStartOpens) {
    const std::string cfg = dir_ + "/korvane.cfg";
    // A mode of window or full in korvane.cfg overrides byte 19 of config.dat, so those cases
    // store the opposite value there. With config the byte decides, and both values are tried.
    const struct {
        const char* mode;
        int full_screen;  // config.dat's
        bool shows_full;
    } cases[] = {
        {"window", 1, false},
        {"full", 0, true},
        {"config", 0, false},
        {"config", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Bytes b = default_file();
        b[19] = static_cast<uint8_t>(c.full_screen);
        write_file(path_, b);
        const std::string text = std::string("# mine\naspect = 4:3\nwindow_mode = ") + c.mode + "\n";
        write_file(cfg, Bytes(text.begin(), text.end()));
        // A new tool and view for each case, so no setting or checked button carries over; the two
        // files are overwritten above.
        ConfigTool tool;
        tool.file_path = path_.c_str();
        tool.files = &files_;
        FakeView view;
        start_config_tool(tool, view);
        EXPECT_EQ(view.checked[ID_FULL_SCREEN], c.shows_full);
        EXPECT_EQ(view.checked[ID_WINDOW], !c.shows_full);

        // The player picks the other one and saves.
        view.check_radio(ID_FULL_SCREEN, ID_WINDOW, c.shows_full ? ID_WINDOW : ID_FULL_SCREEN);
        dialog_command(tool, view, ID_SAVE);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(view.messages.empty()) << view.messages.front();
        // Byte 19 follows the buttons in all the modes, even when korvane.cfg has the last word.
        EXPECT_EQ(test::read_file(path_)[19], c.shows_full ? 0 : 1);
        const Bytes after = test::read_file(cfg);
        const std::string back(after.begin(), after.end());
        // A mode of config stays as it is, since the byte just saved carries the choice. The other
        // two modes must flip, or they would go on overriding it.
        const std::string want = std::string(c.mode) == "config" ? "config"
                                 : c.shows_full                  ? "window"
                                                                 : "full";
        // rfind with position 0 can match only at the very start, so this tests for a prefix: the
        // lines before window_mode must be unchanged, and text after it is not judged.
        EXPECT_EQ(back.rfind("# mine\naspect = 4:3\nwindow_mode = " + want + "\n", 0), 0u) << back;
        // Starting the same tool again reads both files afresh, which proves the saved pair gives
        // the chosen mode.
        start_config_tool(tool, view);
        EXPECT_EQ(view.checked[ID_FULL_SCREEN], !c.shows_full) << "the next start opens as saved";
    }
}

TEST_F(Tool, WithoutKorvaneCfgSaveWritesNone) {
    start();
    view_.check_radio(ID_FULL_SCREEN, ID_WINDOW, ID_WINDOW);
    command(ID_SAVE);
    EXPECT_TRUE(test::file_exists(path_));
    EXPECT_FALSE(test::file_exists(dir_ + "/korvane.cfg"));
}

TEST_F(Tool, SaveTakesTheBoxesAndTheNameAndWritesTheFile) {
    start();
    command(ID_KEY_FIRST + ACTION_FIRE);
    idle(Keys{});
    idle(Keys{W});
    idle(Keys{});
    // More steps than needed, 25 of 30 here and 5 of 10 for brightness, so the saved values are
    // the bounds 50 and 8.
    for (int i = 0; i < 30; ++i) command(ID_SENSITIVITY_UP);
    for (int i = 0; i < 10; ++i) command(ID_BRIGHTNESS_UP);
    // The user's clicks on the radio buttons and boxes; they are read only by SAVE.
    view_.check_radio(ID_FULL_SCREEN, ID_WINDOW, ID_WINDOW);
    view_.checked[ID_SOUND] = false;
    view_.checked[ID_BLOOD] = false;
    view_.checked[ID_INVERT_MOUSE] = true;
    view_.name_box = "abcdefghijklmnopqrstuvwxy";  // 25 characters
    // The window button is already checked, yet the copy still holds the old value until SAVE
    // reads the controls.
    EXPECT_EQ(tool_.settings.full_screen, 1);
    command(ID_SAVE);
    EXPECT_EQ(tool_.running, 0);
    EXPECT_TRUE(view_.messages.empty());

    Bytes expect = default_file();
    expect[ACTION_FIRE] = W;
    expect[18] = 50;
    expect[19] = 0;
    expect[20] = 0;
    expect[21] = 0;
    expect[22] = 8;
    expect[23] = 1;
    // The first 20 of the 25 characters fill bytes 24 to 43, which leaves byte 44 for the closing
    // zero.
    std::memcpy(&expect[24], "abcdefghijklmnopqrst", 20);
    expect[44] = 0;
    EXPECT_EQ(file(), expect);
    // Also shows that no temporary file is left behind by the save.
    EXPECT_EQ(test::folder_entries(dir_), std::vector<std::string>{"config.dat"});
}

TEST_F(Tool, AShorterNameKeepsTheBytesAfterItsZero) {
    start();
    view_.name_box = "ab";
    command(ID_SAVE);
    const Bytes b = file();
    ASSERT_EQ(b.size(), 45u);
    // The default name is overwritten by a, b and a zero, and nothing more. From the fourth byte
    // on, the old letters remain, then the zeros that followed them.
    const char expected[21] = {'a', 'b', 0, 'v', 'a', 'n', 'e', 'p', 'l', 'a', 'y',
                               'e', 'r', 0, 0,   0,   0,   0,   0,   0,   0};
    EXPECT_EQ(0, std::memcmp(&b[24], expected, 21));
}

TEST_F(Tool, SaveWithNeitherRadioButtonCheckedKeepsTheStoredValue) {
    Bytes b = default_file();
    // A value neither button would write: they store 1 or 0, so finding 7 afterwards proves the
    // byte was left alone.
    b[19] = 7;
    write_file(path_, b);
    start();
    view_.checked[ID_FULL_SCREEN] = false;
    view_.checked[ID_WINDOW] = false;
    command(ID_SAVE);
    EXPECT_EQ(file()[19], 7);
}

TEST_F(Tool, ASaveThatCannotWriteSaysSoAndStaysOpen) {
    const std::string missing = dir_ + "/no such folder/config.dat";
    // Set before start, so loading finds no file and falls back to the defaults; that is why one
    // step up gives 26 below.
    tool_.file_path = missing.c_str();
    start();
    command(ID_SENSITIVITY_UP);
    view_.name_box = "typed name";
    command(ID_SAVE);
    EXPECT_EQ(tool_.running, 1);
    ASSERT_EQ(view_.messages.size(), 1u);
    // A fixed first line, then the reason from the file code, which names the folder and ends with
    // the system's error text.
    EXPECT_EQ(view_.messages[0], "The settings were not saved.\ncannot create a file in " + dir_ +
                                     "/no such folder: No such file or directory");
    EXPECT_TRUE(test::folder_entries(dir_).empty());
    // Nothing typed was lost: the copy and the controls still hold it, and a later SAVE works.
    EXPECT_EQ(tool_.settings.sensitivity, 26);
    EXPECT_EQ(view_.name_box, "typed name");
    // The same tool is pointed at a usable path without being started again, since a start would
    // reload the settings and lose the copy.
    tool_.file_path = path_.c_str();
    command(ID_SAVE);
    EXPECT_EQ(tool_.running, 0);
    const Bytes b = file();
    ASSERT_EQ(b.size(), 45u);
    EXPECT_EQ(b[18], 26);
    // Eleven bytes: the ten characters and their zero.
    EXPECT_EQ(0, std::memcmp(&b[24], "typed name", 11));
}

TEST(PlayerName, CutToTwentyBytesNeverInsideADoubleByteCharacter) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    const std::string kana = "\x82\xa0";  // one double-byte character in CP932
    // The limit is 20 bytes, not characters. 19 letters and a kana make 21 bytes; a plain cut
    // would keep half the kana, so it goes entirely and 19 remain. 18 letters and a kana fill 20
    // exactly, and just the y is dropped. Eleven kana take 22 bytes, so ten are kept.
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {std::string(20, 'x'), std::string(20, 'x')},
        {std::string(21, 'x'), std::string(20, 'x')},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
        {std::string(19, 'x') + kana, std::string(19, 'x')},
        {std::string(18, 'x') + kana + "y", std::string(18, 'x') + kana},
        {kana + kana + kana + kana + kana + kana + kana + kana + kana + kana + kana,
         kana + kana + kana + kana + kana + kana + kana + kana + kana + kana},
    };
    for (const Case& c : cases) {
        Settings s;
        // A fill value other than zero, so any byte the call writes without need can be told from
        // those it left alone.
        std::memset(&s, 0x7E, sizeof s);
        store_player_name(s, c.typed);
        EXPECT_EQ(player_name_text(s), c.stored) << c.typed;
        EXPECT_EQ(s.player_name[c.stored.size()], '\0');
        // Bytes after the closing zero must keep the fill: storing a name does not clear the rest
        // of the field. For a 20-byte name the zero is the last byte and the loop has nothing to
        // check.
        for (size_t i = c.stored.size() + 1; i < sizeof s.player_name; ++i) EXPECT_EQ(s.player_name[i], 0x7E);
        EXPECT_EQ(s.invert_mouse, 0x7E) << "the name never reaches the field before it";
    }
}

}  // namespace
}  // namespace korvane
