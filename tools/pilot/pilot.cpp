/*
 * Runs the pilot's frame as a chain: memory says what to look for, the percept updates memory, the
 * decision reads both, and the hands turn it into input.
 */
#include "tools/pilot/pilot.h"

#include "game/shell/game.h"

namespace korvane {

Pilot::Pilot(uint32_t seed)
    : hands_(seed), percept_ptr_(std::make_unique<Percept>()), percept_(*percept_ptr_) {}

InputRecord Pilot::next(const Game& g) {
    PerceptQuery q;
    memory_.query(q);
    perceive(g, q, percept_);
    percept_.frame = frame_;
    remember(memory_, percept_);
    const Terrain terrain(g);
    // Built once, from where the player first stands alive in a mission; until then the hands act
    // on a default Intent.
    if (!nav_built_ && percept_.in_mission && percept_.self.alive) {
        terrain.build_walking_map(nav_, percept_.self.pos);
        hands_.bind(g.settings);
        nav_built_ = true;
    }
    Intent want;
    if (nav_built_) want = decide(percept_, memory_, terrain, nav_, plan_, hands_);
    HandView view;
    view.yaw = percept_.self.yaw;
    view.pitch = percept_.self.pitch;
    view.mouse_scale = percept_.self.mouse_scale;
    view.invert_mouse = percept_.self.invert_mouse;
    const InputRecord rec = hands_.act(want, view);
    if (want.fire) memory_.last_shot = frame_;
    frame_ += 1;
    return rec;
}

}  // namespace korvane
