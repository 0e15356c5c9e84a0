// Sound events: the noises of a frame that the AI hears.
#pragma once

#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

constexpr int MAX_SOUND_EVENTS = 25;

// team_tag is the maker's team plus 1 (8-bit): 255 is heard by every team, 0 marks a free slot.
constexpr uint8_t TEAM_TAG_EVERYONE = 255;

struct SoundEvent {
    Vec3 pos;
    float radius = 0;
    uint8_t team_tag = 0;
};

struct SoundEventState {
    SoundEvent sound_events[MAX_SOUND_EVENTS] = {};
};

// Fills the first free slot; does nothing when all 25 are taken. A team_tag of 0 (a maker of
// team 255) writes a record that stays free, so such a noise is never heard.
void add_sound_event(SoundEventState& events, float x, float y, float z, float radius, int team_tag);

}  // namespace korvane
