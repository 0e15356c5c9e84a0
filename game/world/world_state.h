// The world's moving tables. Each kind of record has its own header and base record in this folder;
// WorldState gathers them for the Game record.
#pragma once

#include "game/world/bullets.h"
#include "game/world/effects.h"
#include "game/world/grenades.h"
#include "game/world/ground_weapons.h"
#include "game/world/small_objects.h"
#include "game/world/sound_events.h"

namespace korvane {

struct WorldState : BulletState,
                    GrenadeState,
                    GroundWeaponState,
                    SmallObjectState,
                    EffectState,
                    SoundEventState {};

}  // namespace korvane
