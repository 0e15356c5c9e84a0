#include "game/shell/frame.h"

#include "game/render/build_frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"

namespace korvane {

void frame_step(Game& g, DrawList& list) {
    read_keyboard(g);
    step_game_state(g);
    global_checks(g);
    build_frame(g, list);
}

}  // namespace korvane
