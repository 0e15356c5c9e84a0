// Which of the 58 bindable keys are held, read straight from the X server: the keyboard's key map
// and the pointer's buttons (FLTK's Fl::get_key sees keys but never mouse buttons).
#pragma once

#include <array>

#include "common/settings.h"

typedef struct _XDisplay Display;

namespace korvane {

// Index into key_codes of an X key symbol, or -1 when it is not bindable. The numeric keypad's
// digit keys are NUM0..NUM9 whatever Num Lock says.
int key_index_of_keysym(unsigned long keysym);

class X11KeyPoller {
   public:
    explicit X11KeyPoller(Display* display);
    // down[i]: the key of key_codes[i] is held now.
    void poll(bool down[KEY_CODE_COUNT]);

   private:
    Display* display_;
    std::array<int, 256> index_of_keycode_{};  // -1 for keys that are not bindable
};

}  // namespace korvane
