// What a window manager sends when the user clicks a window's close box.
#pragma once

#include <string>

namespace korvane::test {

// Sends WM_DELETE_WINDOW to the window (decimal id) on the display; false when it could not.
bool send_close_request(const std::string& display, const std::string& window);

}  // namespace korvane::test
