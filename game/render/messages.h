// Timed on-screen messages.
#pragma once

namespace korvane {

struct Game;

constexpr int MAX_MESSAGES = 5;

void clear_messages(Game& g);
void add_message(Game& g, int x, int y, int w, int h, const char* text, int r, int green, int b);

}  // namespace korvane
