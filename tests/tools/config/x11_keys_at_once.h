// Keys that reach the X server at one instant. Two keys a user presses "together" arrive one
// after the other, and a poll between them sees only the first; a test that means both at once
// holds the server while it sends them, so no other client's request falls between.
#pragma once

#include <string>
#include <vector>

namespace korvane::test {

// Presses (down) or lets go of every key named (X keysym names such as "Shift_L", "a") at once
// on the display; false when the display, a name or the XTest extension is missing.
bool keys_at_once(const std::string& display, const std::vector<std::string>& keysyms, bool down);

}  // namespace korvane::test
