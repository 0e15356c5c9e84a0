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
    if (has_cur_) {
        *prev_ = *cur_;
        has_prev_ = true;
    }
    capture_drawn_state(g, *cur_);
    has_cur_ = true;
}

const Game& SmoothView::at(const Game& g, float fraction, int dx, int dy) {
    *view_ = g;
    if (!has_cur_) return *view_;
    interpolate_drawn_state(has_prev_ ? *prev_ : *cur_, *cur_, fraction, *mixed_);
    apply_drawn_state(*mixed_, *view_);
    look_ahead(*cur_, dx, dy, *view_);
    return *view_;
}

}  // namespace korvane
