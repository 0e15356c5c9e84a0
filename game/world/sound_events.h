// Sound events: the noises of a frame that the AI hears.
#pragma once

#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_SOUND_EVENTS = 25;

struct SoundEventState {
};

void add_sound_event(Game& g, float x, float y, float z, float radius, int team_tag);

}  // namespace korvane
