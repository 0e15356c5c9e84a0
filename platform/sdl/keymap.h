// The game reads its keys as Windows virtual-key codes in a 256-byte snapshot; these map SDL's
// keyboard and mouse state onto that table.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "common/virtual_keys.h"

namespace korvane {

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
