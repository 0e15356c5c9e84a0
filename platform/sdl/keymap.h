// The game reads its keys as Windows virtual-key codes in a 256-byte snapshot; these map SDL's
// keyboard and mouse state onto that table.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace korvane {

// Virtual-key codes the mapping produces beyond letters and digits.
constexpr uint8_t VK_LBUTTON = 0x01;
constexpr uint8_t VK_RBUTTON = 0x02;
constexpr uint8_t VK_MBUTTON = 0x04;
constexpr uint8_t VK_XBUTTON1 = 0x05;
constexpr uint8_t VK_XBUTTON2 = 0x06;
constexpr uint8_t VK_SHIFT = 0x10;
constexpr uint8_t VK_CONTROL = 0x11;
constexpr uint8_t VK_MENU = 0x12;
constexpr uint8_t VK_LSHIFT = 0xA0;
constexpr uint8_t VK_RSHIFT = 0xA1;
constexpr uint8_t VK_LCONTROL = 0xA2;
constexpr uint8_t VK_RCONTROL = 0xA3;
constexpr uint8_t VK_LMENU = 0xA4;
constexpr uint8_t VK_RMENU = 0xA5;

// The virtual-key code of a physical key, 0 for a key the game cannot name. Letters and digits
// follow the key's label in the active layout (its key code), so on any layout the key marked A
// is 'A'; the digit row keeps its digits even where the label's first sign is another one; all
// other keys follow their position (scan code).
uint8_t virtual_key(SDL_Scancode scancode, SDL_Keycode keycode);

// The 256-byte snapshot: bit 0x80 of each pressed key's code, the mouse buttons as codes 1, 2, 4,
// 5 and 6, the generic SHIFT, CTRL and ALT codes beside their left and right ones. Byte 0 is
// never set. `keys` is SDL's scan-code state of `key_count` entries; `keycode_of` gives the
// layout's key code of a scan code.
void fill_key_snapshot(const uint8_t* keys, int key_count, uint32_t mouse_buttons,
                       SDL_Keycode (*keycode_of)(SDL_Scancode), uint8_t out[256]);

}  // namespace korvane
