// The table of timed on-screen messages: what the mission and the screens put up. Ageing and
// drawing them is the screen's (game/render/messages.h).
#pragma once

#include "game/render/render_state.h"

namespace korvane {

// Frees every entry.
void clear_messages(RenderState& screen);
// Takes the first free entry (the text cut to 63 characters); a full table drops the message.
void add_message(RenderState& screen, int x, int y, int w, int h, const char* text, int r, int green, int b);

}  // namespace korvane
