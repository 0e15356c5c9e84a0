// Placeholder so the game links while the frame building is being built in parallel; delete this
// file in the same commit that lands the real functions.
#include "game/render/build_frame.h"
#include "game/render/camera.h"
#include "game/render/messages.h"
#include "game/shell/game.h"

namespace korvane {

void build_frame(Game&, DrawList&) {}
void camera_step(Game&) {}
void clear_messages(Game&) {}
void add_message(Game&, int, int, int, int, const char*, int, int, int) {}

}  // namespace korvane
