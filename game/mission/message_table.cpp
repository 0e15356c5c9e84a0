/*
 * Keeps the on-screen messages in a fixed table where age marks use: -1 is a free entry, and a
 * message just added starts at 0.
 */
#include "game/mission/message_table.h"

#include "game/render/render_state.h"

namespace korvane {

void clear_messages(RenderState& screen) {
    for (ScreenMessage& m : screen.screen_messages) m.age = -1;
}

void add_message(RenderState& screen, int x, int y, int w, int h, const char* text, int r, int green, int b) {
    for (ScreenMessage& m : screen.screen_messages) {
        if (m.age != -1) continue;
        m.x = static_cast<float>(x);
        m.y = static_cast<float>(y);
        m.w = static_cast<float>(w);
        m.h = static_cast<float>(h);
        int n = 0;
        // Stopping at MESSAGE_TEXT_SIZE - 1 keeps the last byte for the terminator written after
        // the loop.
        for (; n < MESSAGE_TEXT_SIZE - 1 && text[n] != '\0'; n++) m.text[n] = text[n];
        m.text[n] = '\0';
        m.r = static_cast<uint8_t>(r);
        m.g = static_cast<uint8_t>(green);
        m.b = static_cast<uint8_t>(b);
        m.age = 0;
        return;
    }
}

}  // namespace korvane
