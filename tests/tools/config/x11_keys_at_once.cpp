#include "tests/tools/config/x11_keys_at_once.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace korvane::test {

bool keys_at_once(const std::string& display, const std::vector<std::string>& keysyms, bool down) {
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) return false;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    bool ok = XTestQueryExtension(d, &event_base, &error_base, &major, &minor) != 0;
    std::vector<KeyCode> codes;
    for (const std::string& name : keysyms) {
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (code == 0) ok = false;
        codes.push_back(code);
    }
    if (ok) {
        // While the server is held only this client's requests run: the other clients' key polls
        // wait and then see every key of the list in its new state.
        XGrabServer(d);
        for (const KeyCode code : codes) XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
        XSync(d, False);
        XUngrabServer(d);
        XSync(d, False);
    }
    XCloseDisplay(d);
    return ok;
}

}  // namespace korvane::test
