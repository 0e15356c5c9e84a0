// The copy of the game that smooth motion draws from: after each step it keeps what the world
// drew at that step and at the one before; for a picture it copies the game, mixes the two by
// the fraction of the step that has passed and turns the view by the mouse not yet stepped.
// Everything is allocated once, when it is made; a picture allocates nothing.
#pragma once

#include <memory>

#include "game/render/interpolation.h"

namespace korvane {

struct Game;

class SmoothView {
   public:
    SmoothView();
    ~SmoothView();
    SmoothView(const SmoothView&) = delete;
    SmoothView& operator=(const SmoothView&) = delete;

    // After every step of `g`.
    void after_step(const Game& g);
    // The game as drawn `fraction` (0..1) of the way from the previous step to the current one,
    // with mouse look by dx, dy counts. Until two steps have run, the current step as it is.
    const Game& at(const Game& g, float fraction, float dx, float dy);
    // The game as a pause shows it: the current step as it is, with the map's key up, since
    // the pause draws the map itself for as long as its key is held.
    const Game& still(const Game& g);

   private:
    std::unique_ptr<Game> view_;
    std::unique_ptr<DrawnState> prev_, cur_, mixed_;
    bool has_prev_ = false;
    bool has_cur_ = false;
};

}  // namespace korvane
