/*
 * Checks the lookup from X key symbols to the key table: symbols with an entry must reach the
 * right name or code, and the others must give -1. One index serves both key_names and key_codes,
 * so the tests measure the same lookup against both arrays.
 */
#include "tools/config/x11_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(X11Keys, EachBindableKeySymbolFindsItsEntry) {
    struct Case {
        unsigned long keysym;
        const char* name;
    };
    const Case cases[] = {
        {XK_Up, "UP"},
        {XK_Down, "DOWN"},
        {XK_Left, "LEFT"},
        {XK_Right, "RIGHT"},
        {XK_KP_0, "NUM0"},
        {XK_KP_5, "NUM5"},
        {XK_KP_9, "NUM9"},
        {XK_BackSpace, "BS"},
        {XK_Return, "ENTER"},
        {XK_KP_Enter, "ENTER"},
        {XK_Tab, "TAB"},
        {XK_ISO_Left_Tab, "TAB"},
        {XK_space, "SPACE"},
        {XK_Shift_L, "SHIFT"},
        {XK_Shift_R, "SHIFT"},
        {XK_Control_L, "CTRL"},
        {XK_Control_R, "CTRL"},
        {XK_0, "0"},
        {XK_9, "9"},
        {XK_a, "A"},
        {XK_A, "A"},
        {XK_w, "W"},
        {XK_z, "Z"},
        {XK_Z, "Z"},
    };
    for (const Case& c : cases) {
        const int index = key_index_of_keysym(c.keysym);
        // A -1 cast to size_t would index far outside key_names, so the test stops here first.
        ASSERT_GE(index, 0) << c.name;
        EXPECT_STREQ(key_names[static_cast<size_t>(index)], c.name);
    }
    // Digits and letters land on the entries whose virtual-key codes are their characters.
    for (unsigned long k = XK_0; k <= XK_9; ++k) {
        EXPECT_EQ(key_codes[static_cast<size_t>(key_index_of_keysym(k))], k);
    }
    for (unsigned long k = XK_a; k <= XK_z; ++k) {
        // XK_c is 2 past XK_a, so its entry must hold 2 + 'A' = 67, the code of 'C'.
        EXPECT_EQ(key_codes[static_cast<size_t>(key_index_of_keysym(k))], k - XK_a + 'A');
    }
}

TEST(X11Keys, KeysOutsideTheTableCannotBeBound) {
    // XK_KP_Up is what a keypad key gives without Num Lock, unlike the bindable XK_KP_ digits; 0
    // is NoSymbol.
    const unsigned long outside[] = {XK_Escape, XK_F1,        XK_F12,      XK_Alt_L,  XK_Super_L,
                                     XK_Delete, XK_Insert,    XK_KP_Up,    XK_KP_Add, XK_minus,
                                     XK_comma,  XK_Caps_Lock, XK_Num_Lock, XK_Pause,  0};
    for (unsigned long keysym : outside) {
        EXPECT_EQ(key_index_of_keysym(keysym), -1) << keysym;
    }
}

}  // namespace
}  // namespace korvane
