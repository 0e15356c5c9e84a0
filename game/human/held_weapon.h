// The weapon a human holds, read one way everywhere: the one in its selected slot. An id or a
// slot the tables do not know reads as WEAPON_NONE, so the answer always indexes the weapon
// tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/human/human.h"
#include "game/human/human_tables.h"
#include "game/math/vec3.h"

namespace korvane {

inline int weapon_in_slot(const Human& h, int slot) {
    if (slot < 0 || slot > 1) return WEAPON_NONE;
    const int w = h.weapon[slot];
    return w < WEAPON_COUNT ? w : WEAPON_NONE;
}

inline int held_weapon(const Human& h) {
    return weapon_in_slot(h, h.slot);
}
// The weapon in the other slot.
inline int reserve_weapon(const Human& h) {
    return h.slot > 1 ? WEAPON_NONE : weapon_in_slot(h, 1 - h.slot);
}
inline const WeaponSpec& held_weapon_spec(const Human& h) {
    return weapon_specs[static_cast<std::size_t>(held_weapon(h))];
}

// A point on the held weapon, `offset` in hundredths of a metre from the shoulder, turned by the
// weapon's pitch, then lifted to the shoulder and turned with the body.
Vec3 weapon_point(const Human& h, const int16_t offset[3], float pitch);

}  // namespace korvane
