#include "game/render/messages.h"

#include "game/render/draw_2d.h"
#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "game/shell/game.h"

namespace korvane {

// A message is shown for this many drawn frames.
constexpr int MESSAGE_FRAMES = 127;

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
