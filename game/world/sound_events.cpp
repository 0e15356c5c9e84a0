/*
 * Stores a noise in the first record whose team_tag is 0, keeping the low 8 bits of its tag.
 */
#include "game/world/sound_events.h"

namespace korvane {

void add_sound_event(SoundEventState& events, float x, float y, float z, float radius, int team_tag) {
    for (SoundEvent& e : events.sound_events) {
        if (e.team_tag != 0) continue;
        e.pos = Vec3{x, y, z};
        e.radius = radius;
        e.team_tag = static_cast<uint8_t>(team_tag);
        return;
    }
}

}  // namespace korvane
