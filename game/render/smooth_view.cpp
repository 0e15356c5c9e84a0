#include "game/render/smooth_view.h"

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

const Game& SmoothView::at(const Game& g, float fraction, float dx, float dy) {
    // The whole game in one assignment (Game is trivially copyable): nothing the drawing reads
    // can be left behind, and the copy never allocates.
    *view_ = g;
    if (!has_cur_) return *view_;
    interpolate_drawn_state(has_prev_ ? *prev_ : *cur_, *cur_, fraction, *mixed_);
    apply_drawn_state(*mixed_, *view_);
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
