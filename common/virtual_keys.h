// The virtual-key codes the game's key snapshot is indexed by: one byte per code, bit 0x80 down.
// Stored bindings, replays and every input source (keyboard, mouse, wheel, gamepad) speak them.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

constexpr uint8_t VK_NONE = 0x00;  // never down: what an unbound slot reads
constexpr uint8_t VK_LBUTTON = 0x01;
constexpr uint8_t VK_RBUTTON = 0x02;
constexpr uint8_t VK_MBUTTON = 0x04;
constexpr uint8_t VK_XBUTTON1 = 0x05;
constexpr uint8_t VK_XBUTTON2 = 0x06;
constexpr uint8_t VK_BACK = 0x08;
constexpr uint8_t VK_TAB = 0x09;
constexpr uint8_t VK_RETURN = 0x0D;
// The wheel has no code of its own; these two are unassigned in the usual table, so the snapshot
// can carry a notch as a key that is down for one frame and up the next.
constexpr uint8_t VK_WHEEL_UP = 0x0E;
constexpr uint8_t VK_WHEEL_DOWN = 0x0F;
constexpr uint8_t VK_SHIFT = 0x10;
constexpr uint8_t VK_CONTROL = 0x11;
constexpr uint8_t VK_MENU = 0x12;  // Alt
constexpr uint8_t VK_PAUSE = 0x13;
constexpr uint8_t VK_CAPITAL = 0x14;
constexpr uint8_t VK_ESCAPE = 0x1B;
constexpr uint8_t VK_SPACE = 0x20;
constexpr uint8_t VK_PRIOR = 0x21;  // Page Up
constexpr uint8_t VK_NEXT = 0x22;   // Page Down
constexpr uint8_t VK_END = 0x23;
constexpr uint8_t VK_HOME = 0x24;
constexpr uint8_t VK_LEFT = 0x25;
constexpr uint8_t VK_UP = 0x26;
constexpr uint8_t VK_RIGHT = 0x27;
constexpr uint8_t VK_DOWN = 0x28;
constexpr uint8_t VK_INSERT = 0x2D;
constexpr uint8_t VK_DELETE = 0x2E;
constexpr uint8_t VK_0 = 0x30;        // '0'..'9' are 0x30..0x39
constexpr uint8_t VK_A = 0x41;        // 'A'..'Z' are 0x41..0x5A
constexpr uint8_t VK_NUMPAD0 = 0x60;  // keypad 0..9 are 0x60..0x69
constexpr uint8_t VK_MULTIPLY = 0x6A;
constexpr uint8_t VK_ADD = 0x6B;
constexpr uint8_t VK_SUBTRACT = 0x6D;
constexpr uint8_t VK_DECIMAL = 0x6E;
constexpr uint8_t VK_DIVIDE = 0x6F;
constexpr uint8_t VK_F1 = 0x70;  // F1..F12 are 0x70..0x7B
constexpr uint8_t VK_F2 = 0x71;
constexpr uint8_t VK_F10 = 0x79;
constexpr uint8_t VK_F11 = 0x7A;
constexpr uint8_t VK_F12 = 0x7B;
constexpr uint8_t VK_LSHIFT = 0xA0;
constexpr uint8_t VK_RSHIFT = 0xA1;
constexpr uint8_t VK_LCONTROL = 0xA2;
constexpr uint8_t VK_RCONTROL = 0xA3;
constexpr uint8_t VK_LMENU = 0xA4;
constexpr uint8_t VK_RMENU = 0xA5;

constexpr uint8_t vk_digit(int d) {
    return static_cast<uint8_t>(VK_0 + d);
}
constexpr uint8_t vk_letter(char upper) {
    return static_cast<uint8_t>(VK_A + (upper - 'A'));
}
constexpr uint8_t vk_function(int n) {
    return static_cast<uint8_t>(VK_F1 + (n - 1));
}

// A key as korvane.cfg names it.
struct NamedKey {
    const char* name;
    uint8_t code;
};

// Every key a korvane.cfg key setting may name: the bindable keys of config.dat under the same
// names, and the keys config.dat has no room for.
constexpr int EXT_KEY_NAME_COUNT = 90;
extern const std::array<NamedKey, EXT_KEY_NAME_COUNT> ext_key_names;

// The name of a code ("NONE" for 0, nullptr for a code no entry names), and the code of a name
// (matched without regard to case; -1 when no entry has it).
const char* ext_key_name(uint8_t code);
int ext_key_code(const char* name);

}  // namespace korvane
