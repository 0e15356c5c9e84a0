/*
 * Turns SDL's scan codes and layout key codes into virtual-key codes and fills the game's table
 * with them. The snapshot walk asks virtual_key about each pressed scan code; that tries the key's
 * label first, then the digit row and the letter positions, and last the table of fixed positions.
 * A result of 0 means the key has no code and is dropped. Nothing is kept between calls, so a
 * change of layout shows as soon as the caller's lookup reports it.
 */
#include "platform/sdl/keymap.h"

#include <cstring>

namespace korvane {

namespace {

// Keys named by their position: the scan code decides.
uint8_t positional_key(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_BACKSPACE:
            return VK_BACK;
        case SDL_SCANCODE_TAB:
            return VK_TAB;
        case SDL_SCANCODE_RETURN:
            return VK_RETURN;
        // Both Enter keys share one code, so the snapshot cannot tell which of them is down.
        case SDL_SCANCODE_KP_ENTER:
            return VK_RETURN;
        case SDL_SCANCODE_PAUSE:
            return VK_PAUSE;
        case SDL_SCANCODE_CAPSLOCK:
            return VK_CAPITAL;
        case SDL_SCANCODE_ESCAPE:
            return VK_ESCAPE;
        case SDL_SCANCODE_SPACE:
            return VK_SPACE;
        case SDL_SCANCODE_PAGEUP:
            return VK_PRIOR;
        case SDL_SCANCODE_PAGEDOWN:
            return VK_NEXT;
        case SDL_SCANCODE_END:
            return VK_END;
        case SDL_SCANCODE_HOME:
            return VK_HOME;
        case SDL_SCANCODE_LEFT:
            return VK_LEFT;
        case SDL_SCANCODE_UP:
            return VK_UP;
        case SDL_SCANCODE_RIGHT:
            return VK_RIGHT;
        case SDL_SCANCODE_DOWN:
            return VK_DOWN;
        case SDL_SCANCODE_PRINTSCREEN:
            return 0x2C;
        case SDL_SCANCODE_INSERT:
            return VK_INSERT;
        case SDL_SCANCODE_DELETE:
            return VK_DELETE;
        case SDL_SCANCODE_LGUI:
            return 0x5B;
        case SDL_SCANCODE_RGUI:
            return 0x5C;
        case SDL_SCANCODE_APPLICATION:
            return 0x5D;
        // The keypad digits keep their own codes whatever the num-lock state.
        case SDL_SCANCODE_KP_0:
            return 0x60;
        case SDL_SCANCODE_KP_1:
            return 0x61;
        case SDL_SCANCODE_KP_2:
            return 0x62;
        case SDL_SCANCODE_KP_3:
            return 0x63;
        case SDL_SCANCODE_KP_4:
            return 0x64;
        case SDL_SCANCODE_KP_5:
            return 0x65;
        case SDL_SCANCODE_KP_6:
            return 0x66;
        case SDL_SCANCODE_KP_7:
            return 0x67;
        case SDL_SCANCODE_KP_8:
            return 0x68;
        case SDL_SCANCODE_KP_9:
            return 0x69;
        case SDL_SCANCODE_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS:
            return VK_ADD;
        case SDL_SCANCODE_KP_MINUS:
            return VK_SUBTRACT;
        case SDL_SCANCODE_KP_PERIOD:
            return VK_DECIMAL;
        case SDL_SCANCODE_KP_DIVIDE:
            return VK_DIVIDE;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return 0x90;
        case SDL_SCANCODE_SCROLLLOCK:
            return 0x91;
        case SDL_SCANCODE_LSHIFT:
            return VK_LSHIFT;
        case SDL_SCANCODE_RSHIFT:
            return VK_RSHIFT;
        case SDL_SCANCODE_LCTRL:
            return VK_LCONTROL;
        case SDL_SCANCODE_RCTRL:
            return VK_RCONTROL;
        case SDL_SCANCODE_LALT:
            return VK_LMENU;
        case SDL_SCANCODE_RALT:
            return VK_RMENU;
        // The punctuation positions are reached only when the label matched nothing in
        // virtual_key. A German layout's ö key sits at the semicolon's position and its label is
        // not in that list, so it gets 0xBA here.
        case SDL_SCANCODE_SEMICOLON:
            return 0xBA;
        case SDL_SCANCODE_EQUALS:
            return 0xBB;
        case SDL_SCANCODE_COMMA:
            return 0xBC;
        case SDL_SCANCODE_MINUS:
            return 0xBD;
        case SDL_SCANCODE_PERIOD:
            return 0xBE;
        case SDL_SCANCODE_SLASH:
            return 0xBF;
        case SDL_SCANCODE_GRAVE:
            return 0xC0;
        case SDL_SCANCODE_LEFTBRACKET:
            return 0xDB;
        case SDL_SCANCODE_BACKSLASH:
            return 0xDC;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 0xDD;
        case SDL_SCANCODE_APOSTROPHE:
            return 0xDE;
        // The extra key of ISO keyboards. A layout that labels it with a backslash never gets this
        // far: virtual_key has already answered 0xDC.
        case SDL_SCANCODE_NONUSBACKSLASH:
            return 0xE2;
        default:
            break;
    }
    // SDL numbers F1 to F12 in one run and F13 to F24 in another with other keys in between, so
    // each run needs its own offset. F5 is VK_F1 + 4, F13 is 0x7C and F24 is 0x7C + 11 = 0x87.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<uint8_t>(VK_F1 + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24)
        return static_cast<uint8_t>(0x7C + (s - SDL_SCANCODE_F13));
    // Scan codes without an entry, the letters and main digits among them, give 0; virtual_key has
    // to deal with those before it calls this.
    return 0;
}

}  // namespace

// The order of the tests decides which rule wins, so moving one changes the codes of some layouts.
uint8_t virtual_key(SDL_Scancode scancode, SDL_Keycode keycode) {
    // SDL's letter key codes are the lower-case ASCII letters, so the offset from SDLK_a gives the
    // capital the game uses. On AZERTY the key at the Q position is labelled A and becomes 'A'.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<uint8_t>('A' + (keycode - SDLK_a));
    // The keypad's digits have key codes of their own; these are the main block's.
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<uint8_t>('0' + (keycode - SDLK_0));
    // The digit row of a layout whose labels start with another sign (AZERTY's & e " ...): the
    // key still carries its digit, and the game's key names call it by that digit.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint8_t>('1' + (scancode - SDL_SCANCODE_1));
    // SDL places the scan code of 0 after that of 9, so it cannot share the range above.
    if (scancode == SDL_SCANCODE_0) return '0';
    // Punctuation goes by label before position. AZERTY has its comma at the M position: the label
    // gives 0xBC, while the position table has no entry for M and would give 0.
    switch (keycode) {
        case SDLK_SEMICOLON:
            return 0xBA;
        case SDLK_EQUALS:
            return 0xBB;
        case SDLK_COMMA:
            return 0xBC;
        case SDLK_MINUS:
            return 0xBD;
        case SDLK_PERIOD:
            return 0xBE;
        case SDLK_SLASH:
            return 0xBF;
        case SDLK_BACKQUOTE:
            return 0xC0;
        case SDLK_LEFTBRACKET:
            return 0xDB;
        case SDLK_BACKSLASH:
            return 0xDC;
        case SDLK_RIGHTBRACKET:
            return 0xDD;
        case SDLK_QUOTE:
            return 0xDE;
        default:
            break;
    }
    // A layout of another script (Cyrillic, Greek ...) labels its letter keys with the Latin
    // letter of their position too.
    const bool other_script = keycode >= 128 && (keycode & SDLK_SCANCODE_MASK) == 0;
    // Key codes that stand for no character carry SDL's scan-code bit, so arrows and function keys
    // stay out of this. A Russian ф at the A position has a key code above 127 without that bit
    // and becomes 'A'.
    if (other_script && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<uint8_t>('A' + (scancode - SDL_SCANCODE_A));
    // What is left goes by position: modifiers, arrows, the keypad, and punctuation keys with a
    // label not listed above.
    return positional_key(scancode);
}

// Builds the table afresh on each call, so a released key needs no clearing. Several physical keys
// may share a code; its entry is set while at least one of them is down.
void fill_key_snapshot(const uint8_t* keys, int key_count, uint32_t mouse_buttons,
                       SDL_Keycode (*keycode_of)(SDL_Scancode), uint8_t out[256]) {
    std::memset(out, 0, 256);
    // Two limits: key_count keeps the reads inside `keys`, and SDL_NUM_SCANCODES keeps the cast
    // within SDL's scan codes.
    for (int s = 0; s < key_count && s < SDL_NUM_SCANCODES; ++s) {
        if (keys[s] == 0) continue;
        const SDL_Scancode sc = static_cast<SDL_Scancode>(s);
        const uint8_t vk = virtual_key(sc, keycode_of(sc));
        // Keys without a code are skipped here, or each of them would mark byte 0.
        if (vk != 0) out[vk] = 0x80;
    }
    // The generic codes are derived from the sided ones, so this must follow the walk over the
    // keys.
    if (out[VK_LSHIFT] || out[VK_RSHIFT]) out[VK_SHIFT] = 0x80;
    if (out[VK_LCONTROL] || out[VK_RCONTROL]) out[VK_CONTROL] = 0x80;
    if (out[VK_LMENU] || out[VK_RMENU]) out[VK_MENU] = 0x80;
    // The buttons are matched by name because the orders differ: SDL counts left, middle, right,
    // while the virtual-key codes run left, right, middle.
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) out[VK_LBUTTON] = 0x80;
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) out[VK_RBUTTON] = 0x80;
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) out[VK_MBUTTON] = 0x80;
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_X1)) out[VK_XBUTTON1] = 0x80;
    if (mouse_buttons & SDL_BUTTON(SDL_BUTTON_X2)) out[VK_XBUTTON2] = 0x80;
    out[0] = 0;
}

}  // namespace korvane
