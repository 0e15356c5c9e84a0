// The pilot: a closed-loop player of the headless game with a careful person's limits. Each
// frame it looks at the game only through perceive() (tools/pilot/perception.h), remembers,
// decides and moves its hands, and gives the frame's input record, made the way the player's
// own input is. It never steps the game itself: the caller runs each frame with what it gave.
// Its own randomness (the hands' error and rhythm) comes from its seed, not the game's.
#pragma once

#include <cstdint>
#include <memory>

#include "game/shell/input_record.h"
#include "tools/pilot/decisions.h"
#include "tools/pilot/hands.h"
#include "tools/pilot/memory.h"
#include "tools/pilot/nav_grid.h"
#include "tools/pilot/perception.h"

namespace korvane {

struct Game;

class Pilot {
   public:
    explicit Pilot(uint32_t seed);
    // The input of the next frame, from the game as the last frame left it.
    InputRecord next(const Game& g);
    const Percept& percept() const { return percept_; }
    const PilotMemory& memory() const { return memory_; }

   private:
    Hands hands_;
    PilotMemory memory_;
    Plan plan_;
    std::unique_ptr<Percept> percept_ptr_;
    Percept& percept_;
    NavGrid nav_;
    bool nav_built_ = false;
    long frame_ = 0;
};

}  // namespace korvane
