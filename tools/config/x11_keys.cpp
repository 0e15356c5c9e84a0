/*
 * Maps X key symbols to places in the table of bindable keys and reports which of those keys and
 * mouse buttons are held. The poller asks the server for the keyboard mapping once, in its
 * constructor, and keeps a table from key code to index. Each poll then needs just the server's
 * key bitmap and the pointer's button mask, and reports a key through the index stored for its
 * code.
 */
#include "tools/config/x11_keys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace korvane {

// Index of key_codes entries by their place in the table.
namespace {
// These must follow the order of key_codes. Runs are named by their first entry: the keypad digits
// fill 4 to 13, the digits 22 to 31 and the letters 32 to 57.
constexpr int INDEX_UP = 0, INDEX_DOWN = 1, INDEX_LEFT = 2, INDEX_RIGHT = 3, INDEX_NUM0 = 4, INDEX_BS = 14,
              INDEX_ENTER = 15, INDEX_TAB = 16, INDEX_SPACE = 17, INDEX_MOUSE_L = 18, INDEX_MOUSE_R = 19,
              INDEX_SHIFT = 20, INDEX_CTRL = 21, INDEX_DIGIT0 = 22, INDEX_LETTER_A = 32;
}  // namespace

int key_index_of_keysym(unsigned long keysym) {
    switch (keysym) {
        case XK_Up:
            return INDEX_UP;
        case XK_Down:
            return INDEX_DOWN;
        case XK_Left:
            return INDEX_LEFT;
        case XK_Right:
            return INDEX_RIGHT;
        case XK_BackSpace:
            return INDEX_BS;
        case XK_Return:
        case XK_KP_Enter:
            return INDEX_ENTER;
        case XK_Tab:
        case XK_ISO_Left_Tab:
            return INDEX_TAB;
        case XK_space:
            return INDEX_SPACE;
        case XK_Shift_L:
        case XK_Shift_R:
            return INDEX_SHIFT;
        case XK_Control_L:
        case XK_Control_R:
            return INDEX_CTRL;
        default:
            break;
    }
    // The symbols of a run are consecutive, so keypad 7 gives 4 + 7 = 11.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return INDEX_NUM0 + static_cast<int>(keysym - XK_KP_0);
    if (keysym >= XK_0 && keysym <= XK_9) return INDEX_DIGIT0 + static_cast<int>(keysym - XK_0);
    if (keysym >= XK_a && keysym <= XK_z) return INDEX_LETTER_A + static_cast<int>(keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z) return INDEX_LETTER_A + static_cast<int>(keysym - XK_A);
    return -1;
}

X11KeyPoller::X11KeyPoller(Display* display) : display_(display) {
    // Zero would mean INDEX_UP, so unmapped codes need -1 before any early return.
    index_of_keycode_.fill(-1);
    int min_code = 0;
    int max_code = 0;
    XDisplayKeycodes(display_, &min_code, &max_code);
    if (min_code < 0) min_code = 0;
    if (max_code > 255) max_code = 255;
    if (max_code < min_code) return;
    int per_code = 0;
    KeySym* syms =
        XGetKeyboardMapping(display_, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per_code);
    if (syms == nullptr) return;
    // A physical key binds the first of its symbols that names a bindable key (keypad 0 is
    // "KP_Insert, KP_0": it binds NUM0).
    for (int code = min_code; code <= max_code; ++code) {
        for (int level = 0; level < per_code; ++level) {
            // The server returns per_code symbols for each key, starting at min_code rather than
            // at code 0.
            const int index = key_index_of_keysym(syms[(code - min_code) * per_code + level]);
            if (index >= 0) {
                index_of_keycode_[static_cast<size_t>(code)] = index;
                break;
            }
        }
    }
    XFree(syms);
}

void X11KeyPoller::poll(bool down[KEY_CODE_COUNT]) {
    for (int i = 0; i < KEY_CODE_COUNT; ++i) down[i] = false;
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    for (int code = 0; code < 256; ++code) {
        const int index = index_of_keycode_[static_cast<size_t>(code)];
        // One bit per key code, lowest bit first: code 38 is bit 6 of byte 4. Several codes may
        // share an index, as both Shift keys do, so bits only ever set an entry.
        if (index >= 0 && (static_cast<unsigned char>(keys[code / 8]) & (1u << (code % 8))) != 0)
            down[index] = true;
    }
    Window root = 0;
    Window child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // The call fails when the pointer is on another screen; the buttons then stay reported as up.
    if (XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &x, &y,
                      &mask)) {
        if ((mask & Button1Mask) != 0) down[INDEX_MOUSE_L] = true;
        if ((mask & Button3Mask) != 0) down[INDEX_MOUSE_R] = true;
    }
}

}  // namespace korvane
