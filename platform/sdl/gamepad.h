// The first game controller SDL knows, opened when it is plugged in and let go when it is pulled
// out, read once a pass. Its events are not queued: the state is polled, like the keys.
#pragma once

#include <SDL.h>

#include "platform/sdl/gamepad_map.h"

namespace korvane {

class Gamepad {
   public:
    ~Gamepad();
    // Starts SDL's game controller support; false (and no pad is ever read) when it cannot.
    bool start();
    void stop();
    // Opens a newly plugged pad, lets go of one pulled out, and reads the open one into `out`
    // (not connected when there is none).
    void poll(PadState& out);
    // The open pad's name, or nullptr.
    const char* name() const;

   private:
    bool started_ = false;
    SDL_GameController* pad_ = nullptr;
};

}  // namespace korvane
