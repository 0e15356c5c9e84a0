/*
 * Builds the paused picture on a copy of the frozen draw list, adding the band, the words and,
 * when a game is given, its map; the frozen list stays unchanged for the next picture.
 */
#include "platform/sdl/pause_overlay.h"

#include "game/render/draw_2d.h"
#include "game/render/draw_list.h"
#include "game/render/mission_extras.h"
#include "game/render/resources.h"

namespace korvane {

const char* const LEAVE_QUESTION = "ESC: leave the mission - any other key: go on";

void draw_paused_frame(const DrawList& frozen, PauseMode mode, DrawList& out, const Game* map_of) {
    // Replaces what `out` held; when running, this copy is the whole result.
    out = frozen;
    if (mode == PauseMode::RUNNING) return;
    out.set_fog_enable(false);
    out.set_vertex_format(VERTEX_2D);
    // A dark band behind the words, so they read over any scene.
    fill_rect(out, 0, 190, 640, 300, 0, 0, 0, 160);
    draw_text_centred(out, "PAUSED", TEX_GLYPHS, 0, 640, 205, 40, 48, 0xFFFAFAFA);
    if (mode == PauseMode::ASKING)
        draw_text_centred(out, LEAVE_QUESTION, TEX_GLYPHS, 0, 640, 268, 13, 18, 0xFFFAD232);
    if (map_of != nullptr) draw_mission_map(*map_of, out);
}

}  // namespace korvane
