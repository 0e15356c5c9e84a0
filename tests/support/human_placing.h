// Placing humans and counting what the world's tables hold, for the tests of the humans' steps.
#pragma once

#include "game/human/human_tables.h"
#include "game/shell/game.h"

namespace korvane::test {

// A fresh ready human of `type` at `pos` on `team`, at its type's full health, holding slot 1
// (empty unless the test arms it).
inline Human& place_ready_human(Game& g, int index, const Vec3& pos, int type, int team) {
    Human& h = g.humans[index];
    h = Human{};
    h.pos = pos;
    h.state = HUMAN_READY;
    h.type = static_cast<uint8_t>(type);
    h.team = static_cast<uint8_t>(team);
    h.hp = human_types[type].max_hp;
    h.slot = 1;
    return h;
}

inline int live_effects(const Game& g) {
    int n = 0;
    for (const Effect& e : g.effects) n += e.lifetime != 0;
    return n;
}

inline int live_sound_events(const Game& g) {
    int n = 0;
    for (const SoundEvent& e : g.sound_events) n += e.team_tag != 0;
    return n;
}

inline int weapons_on_the_ground(const Game& g) {
    int n = 0;
    for (const GroundWeapon& w : g.ground_weapons) n += w.weapon != 0;
    return n;
}

}  // namespace korvane::test
