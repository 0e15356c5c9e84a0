// The key snapshot as the game reads it: Windows virtual-key codes from SDL's keys and buttons.
#include "platform/sdl/keymap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/settings.h"
#include "platform/sdl/key_edges.h"

namespace korvane {
namespace {

struct KeyCase {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint8_t vk;
};

TEST(VirtualKey, KeysByLabelOrPlace) {
    const KeyCase cases[] = {
        {"A on a QWERTY layout", SDL_SCANCODE_A, SDLK_a, 'A'},
        {"Z", SDL_SCANCODE_Z, SDLK_z, 'Z'},
        {"AZERTY: the key labelled A sits where QWERTY has Q", SDL_SCANCODE_Q, SDLK_a, 'A'},
        {"AZERTY: the key labelled Q sits where QWERTY has A", SDL_SCANCODE_A, SDLK_q, 'Q'},
        {"AZERTY: M sits where QWERTY has the semicolon", SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},
        {"AZERTY: the comma sits where QWERTY has M", SDL_SCANCODE_M, SDLK_COMMA, 0xBC},
        {"QWERTZ: Y and Z trade places", SDL_SCANCODE_Z, SDLK_y, 'Y'},
        {"Cyrillic: the letter key keeps its Latin cap", SDL_SCANCODE_F, 0x0430, 'F'},
        {"digit 1", SDL_SCANCODE_1, SDLK_1, '1'},
        {"digit 0", SDL_SCANCODE_0, SDLK_0, '0'},
        {"AZERTY: the digit row's & is still the key 1", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
        {"AZERTY: the digit row's a-grave is still the key 0", SDL_SCANCODE_0, 0xE0, '0'},
        {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60},
        {"keypad 5 with num lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, 0x65},
        {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, 0x69},
        {"up", SDL_SCANCODE_UP, SDLK_UP, 0x26},
        {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
        {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},
        {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},
        {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D},
        {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B},
        {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20},
        {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x08},
        {"tab", SDL_SCANCODE_TAB, SDLK_TAB, 0x09},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0x70},
        {"F2", SDL_SCANCODE_F2, SDLK_F2, 0x71},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 0x7B},
        {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0xA0},
        {"right control", SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0xA3},
        {"a key the game has no name for", SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE, 0},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(virtual_key(c.scancode, c.keycode), c.vk) << c.what;
}

// Every letter and digit the settings tool lets a player bind is the key whose cap shows that
// name, on any layout.
TEST(VirtualKey, BindableLettersAndDigitsMatchTheirNames) {
    int checked = 0;
    for (int i = 0; i < KEY_CODE_COUNT; ++i) {
        const std::string name = key_names[i];
        if (name.size() != 1) continue;
        const char c = name[0];
        SDL_Keycode keycode = c >= 'A' && c <= 'Z' ? SDLK_a + (c - 'A') : SDLK_0 + (c - '0');
        // The scan code is deliberately another key's place: the cap decides.
        EXPECT_EQ(virtual_key(SDL_SCANCODE_GRAVE, keycode), key_codes[i]) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 36);
}

// The US layout's key codes for the keys these tests press.
SDL_Keycode qwerty(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return SDLK_a + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return SDLK_1 + (s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0) return SDLK_0;
    return SDL_SCANCODE_TO_KEYCODE(s);
}
SDL_Keycode azerty(SDL_Scancode s) {
    if (s == SDL_SCANCODE_Q) return SDLK_a;
    if (s == SDL_SCANCODE_A) return SDLK_q;
    if (s == SDL_SCANCODE_1) return SDLK_AMPERSAND;
    return qwerty(s);
}

TEST(KeySnapshot, DownKeysButtonsAndModifiers) {
    uint8_t sdl[SDL_NUM_SCANCODES] = {};
    sdl[SDL_SCANCODE_W] = 1;
    sdl[SDL_SCANCODE_RSHIFT] = 1;
    sdl[SDL_SCANCODE_LCTRL] = 1;
    sdl[SDL_SCANCODE_KP_8] = 1;
    uint8_t out[256];
    std::memset(out, 0x55, sizeof out);
    fill_key_snapshot(sdl, SDL_NUM_SCANCODES, SDL_BUTTON(SDL_BUTTON_LEFT) | SDL_BUTTON(SDL_BUTTON_RIGHT),
                      qwerty, out);
    EXPECT_EQ(out['W'], 0x80);
    EXPECT_EQ(out[0xA1], 0x80);  // right shift
    EXPECT_EQ(out[0x10], 0x80);  // and the SHIFT the game binds
    EXPECT_EQ(out[0xA2], 0x80);
    EXPECT_EQ(out[0x11], 0x80);  // CTRL
    EXPECT_EQ(out[0x68], 0x80);  // NUM8
    EXPECT_EQ(out[1], 0x80);     // MOUSE L
    EXPECT_EQ(out[2], 0x80);     // MOUSE R
    int down = 0;
    for (int i = 0; i < 256; ++i) down += out[i] != 0;
    EXPECT_EQ(down, 8) << "everything else is cleared";
}

TEST(KeySnapshot, NothingDownAndByteZeroNeverSet) {
    uint8_t sdl[SDL_NUM_SCANCODES] = {};
    // Keys the game has no code for map to 0, which must stay clear.
    sdl[SDL_SCANCODE_AUDIOMUTE] = 1;
    sdl[SDL_SCANCODE_VOLUMEUP] = 1;
    uint8_t out[256];
    std::memset(out, 0xFF, sizeof out);
    fill_key_snapshot(sdl, SDL_NUM_SCANCODES, 0, qwerty, out);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST(KeySnapshot, FollowsTheLayout) {
    uint8_t sdl[SDL_NUM_SCANCODES] = {};
    sdl[SDL_SCANCODE_Q] = 1;
    sdl[SDL_SCANCODE_1] = 1;
    uint8_t out[256];
    fill_key_snapshot(sdl, SDL_NUM_SCANCODES, 0, azerty, out);
    EXPECT_EQ(out['A'], 0x80);
    EXPECT_EQ(out['Q'], 0);
    EXPECT_EQ(out['1'], 0x80);
}

TEST(KeySnapshot, ShortStateArrayIsNotOverread) {
    uint8_t sdl[8] = {0, 0, 0, 0, 1, 0, 0, 0};  // scan code 4 is A
    uint8_t out[256];
    fill_key_snapshot(sdl, 8, SDL_BUTTON(SDL_BUTTON_MIDDLE) | SDL_BUTTON(SDL_BUTTON_X2), qwerty, out);
    EXPECT_EQ(out['A'], 0x80);
    EXPECT_EQ(out[4], 0x80);  // middle button
    EXPECT_EQ(out[6], 0x80);  // second extra button
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// What a game polling once a frame sees of one key: the events between two polls, then the
// state at the poll.
TEST(KeyEdges, EveryPressShows) {
    KeyEdges<4> e;
    // Held across polls: the state as it is.
    e.went_down(1);
    EXPECT_TRUE(e.report(1, true));
    EXPECT_TRUE(e.report(1, true));
    e.went_up(1);
    EXPECT_FALSE(e.report(1, false));
    // A tap between two polls is down for one frame.
    e.went_down(2);
    e.went_up(2);
    EXPECT_TRUE(e.report(2, false));
    EXPECT_FALSE(e.report(2, false));
    // Released and pressed again between two polls: up for a frame, then down.
    e.went_down(3);
    EXPECT_TRUE(e.report(3, true));
    e.went_up(3);
    e.went_down(3);
    EXPECT_FALSE(e.report(3, true));
    EXPECT_TRUE(e.report(3, true));
    // ... and if that second press was a tap too, it still shows for one frame.
    e.went_up(3);
    EXPECT_FALSE(e.report(3, false));
    e.went_down(3);
    EXPECT_TRUE(e.report(3, true));
    e.went_up(3);
    e.went_down(3);
    e.went_up(3);
    EXPECT_FALSE(e.report(3, false));
    EXPECT_TRUE(e.report(3, false));
    EXPECT_FALSE(e.report(3, false));
    // Keys outside the table pass through.
    e.went_down(9);
    EXPECT_FALSE(e.report(9, false));
    EXPECT_TRUE(e.report(9, true));
}

}  // namespace
}  // namespace korvane
