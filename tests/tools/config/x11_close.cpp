/*
 * Asks a window to close by sending it a ClientMessage through the X server, over a display
 * connection opened and closed within the one call.
 */
#include "tests/tools/config/x11_close.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace korvane::test {

bool send_close_request(const std::string& display, const std::string& window) {
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) return false;
    const Window w = std::strtoul(window.c_str(), nullptr, 10);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // An empty event mask makes the server deliver the event to the client that created the
    // window.
    const Status sent = XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return sent != 0;
}

}  // namespace korvane::test
