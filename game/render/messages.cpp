/*
 * Ages the message table once per frame and draws it from the ages noted in the overlay, so
 * age_messages has to run before draw_messages.
 */
#include "game/render/messages.h"

#include "game/render/draw_2d.h"
#include "game/render/draw_list.h"
#include "game/render/resources.h"

namespace korvane {

// A message is shown for this many drawn frames.
constexpr int MESSAGE_FRAMES = 127;

// The fade-out relies on 8 * 96 = 768 being a multiple of 256: alpha is 255 at 96, 15 at 126 and 7
// at 127.
int message_alpha(int n) {
    if (n < 32) return 8 * n;
    if (n < 96) return 255;
    return 255 - ((8 * n) % 256);
}

void age_messages(RenderState& screen) {
    for (int i = 0; i < MAX_MESSAGES; i++) {
        ScreenMessage& m = screen.screen_messages[i];
        // Cleared first so a free entry leaves no old age behind.
        screen.screen_overlay.message_age[i] = -1;
        if (m.age == -1) continue;
        m.age = static_cast<int16_t>(m.age + 1);
        screen.screen_overlay.message_age[i] = m.age;
        if (m.age >= MESSAGE_FRAMES) m.age = -1;
    }
}

void draw_messages(const RenderState& screen, DrawList& list) {
    for (int i = 0; i < MAX_MESSAGES; i++) {
        const ScreenMessage& m = screen.screen_messages[i];
        const int n = screen.screen_overlay.message_age[i];
        if (n == -1) continue;
        draw_text(list, m.text, TEX_GLYPHS, m.x, m.y, m.w, m.h, argb(message_alpha(n), m.r, m.g, m.b));
    }
}

}  // namespace korvane
