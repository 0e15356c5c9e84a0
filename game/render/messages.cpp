#include "game/render/messages.h"

#include "game/render/draw_2d.h"
#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "game/shell/game.h"

namespace korvane {

// A message is shown for this many drawn frames.
constexpr int MESSAGE_FRAMES = 127;

void clear_messages(Game& g) {
    for (ScreenMessage& m : g.screen_messages) m.age = -1;
}

void add_message(Game& g, int x, int y, int w, int h, const char* text, int r, int green, int b) {
    for (ScreenMessage& m : g.screen_messages) {
        if (m.age != -1) continue;
        m.x = static_cast<float>(x);
        m.y = static_cast<float>(y);
        m.w = static_cast<float>(w);
        m.h = static_cast<float>(h);
        int n = 0;
        for (; n < MESSAGE_TEXT_SIZE - 1 && text[n] != '\0'; n++) m.text[n] = text[n];
        m.text[n] = '\0';
        m.r = static_cast<uint8_t>(r);
        m.g = static_cast<uint8_t>(green);
        m.b = static_cast<uint8_t>(b);
        m.age = 0;
        return;
    }
}

int message_alpha(int n) {
    if (n < 32) return 8 * n;
    if (n < 96) return 255;
    return 255 - ((8 * n) % 256);
}

void age_messages(Game& g) {
    for (int i = 0; i < MAX_MESSAGES; i++) {
        ScreenMessage& m = g.screen_messages[i];
        g.screen_overlay.message_age[i] = -1;
        if (m.age == -1) continue;
        m.age = static_cast<int16_t>(m.age + 1);
        g.screen_overlay.message_age[i] = m.age;
        if (m.age >= MESSAGE_FRAMES) m.age = -1;
    }
}

void draw_messages(const Game& g, DrawList& list) {
    for (int i = 0; i < MAX_MESSAGES; i++) {
        const ScreenMessage& m = g.screen_messages[i];
        const int n = g.screen_overlay.message_age[i];
        if (n == -1) continue;
        draw_text(list, m.text, TEX_GLYPHS, m.x, m.y, m.w, m.h, argb(message_alpha(n), m.r, m.g, m.b));
    }
}

}  // namespace korvane
