/*
 * Keeps a private copy of the game and changes that for drawing, so the real game is never altered
 * by smoothing. after_step records the drawn state of each step; at and still rebuild the copy and
 * return a reference to it, which the next call to either overwrites.
 */
#include "game/render/smooth_view.h"

#include <cstring>

#include "game/shell/game.h"

namespace korvane {

SmoothView::SmoothView()
    : view_(std::make_unique<Game>()),
      prev_(std::make_unique<DrawnState>()),
      cur_(std::make_unique<DrawnState>()),
      mixed_(std::make_unique<DrawnState>()) {}

SmoothView::~SmoothView() = default;

void SmoothView::after_step(const Game& g) {
    // The first step has nothing to move into prev_, so has_prev_ becomes true only at the second.
    if (has_cur_) {
        *prev_ = *cur_;
        has_prev_ = true;
    }
    capture_drawn_state(g, *cur_);
    has_cur_ = true;
}

namespace {

// Everything the drawing reads, copied member by member: the korvane.cfg record's kept file
// lines are strings, and copying them for every picture could allocate. Only its values go.
void copy_for_drawing(const Game& g, Game& view) {
    static_cast<ShellState&>(view) = g;
    static_cast<InputState&>(view) = g;
    static_cast<MapState&>(view) = g;
    static_cast<MissionState&>(view) = g;
    static_cast<HumanState&>(view) = g;
    static_cast<AiState&>(view) = g;
    static_cast<WorldState&>(view) = g;
    static_cast<RenderState&>(view) = g;
    view.platform = g.platform;
    view.settings = g.settings;
    view.ext_settings.values = g.ext_settings.values;
    view.rng = g.rng;
    std::memcpy(view.game_dir, g.game_dir, sizeof view.game_dir);
    std::memcpy(view.player_dir, g.player_dir, sizeof view.player_dir);
}

}  // namespace

const Game& SmoothView::at(const Game& g, float fraction, float dx, float dy) {
    copy_for_drawing(g, *view_);
    if (!has_cur_) return *view_;
    interpolate_drawn_state(has_prev_ ? *prev_ : *cur_, *cur_, fraction, *mixed_);
    apply_drawn_state(*mixed_, *view_);
    // The mouse turn goes on after the mixed state, which would otherwise overwrite it.
    look_ahead(*cur_, dx, dy, *view_);
    return *view_;
}

const Game& SmoothView::still(const Game& g) {
    at(g, 1.0f, 0.0f, 0.0f);
    const int map_key = g.ext_settings.get(EXT_MAP_KEY);
    // The key number comes from the settings, so it is checked against the array; 0 and below
    // change nothing.
    if (map_key > 0 && map_key < static_cast<int>(sizeof view_->key_now)) view_->key_now[map_key] = 0;
    return *view_;
}

}  // namespace korvane
