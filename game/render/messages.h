// Timed on-screen messages: their ageing and drawing (the table is filled by
// game/mission/message_table.h).
#pragma once

#include "game/render/render_state.h"

namespace korvane {

struct DrawList;

// Ages every message by one frame and notes the age it is drawn at in the screen overlay; an
// entry is freed after its 127th frame (and still drawn in that one).
void age_messages(RenderState& screen);
// Draws the messages at the ages age_messages noted.
void draw_messages(const RenderState& screen, DrawList& list);
// Alpha of a message in its n-th drawn frame: fades in over 31 frames, stays, fades out.
int message_alpha(int n);

}  // namespace korvane
