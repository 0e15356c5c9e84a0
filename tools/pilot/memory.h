// What the pilot remembers between frames: every figure where it was last seen and since when
// it has been in sight, the last noise's direction, its own last hit and shot. It is filled
// only from percepts.
#pragma once

#include "game/math/vec3.h"
#include "tools/pilot/perception.h"

namespace korvane {

struct Contact {
    bool known = false;
    bool foe = false;
    bool in_sight = false;
    bool dying = false;  // seen falling: no longer a threat
    bool stale = false;  // its last place was looked at and it was not there
    bool armed = true;
    int kind = KIND_NORMAL;
    unsigned parts = 0;  // what of it showed when last seen
    Vec3 pos;
    Vec3 vel;                  // per frame, from the last sightings
    long last_seen = -100000;  // frame
    long sighted_since = -1;   // first frame of the current sighting; -1 out of sight
};

// A weapon seen lying somewhere, until the pilot has stood where it was.
struct KnownWeapon {
    Vec3 pos;
    int weapon = 0;
    int rounds = 0;
    int spare = 0;
};
constexpr int MAX_KNOWN_WEAPONS = 16;

struct PilotMemory {
    Contact contacts[MAX_HUMANS];
    KnownWeapon weapons[MAX_KNOWN_WEAPONS];
    int weapon_count = 0;
    long frame = 0;
    // The latest noise worth turning to: its bearing and when it was heard.
    bool sound = false;
    float sound_bearing = 0;
    long sound_frame = -100000;
    long last_hit = -100000;   // frame the HUD last flashed a hit
    long last_shot = -100000;  // frame the pilot last pressed fire
    int hp = 0;

    // Whether the pilot may shoot at human `id` now: in sight, and in sight long enough.
    bool may_shoot(int id) const;
    // The question for the next percept: the remembered places of figures out of sight.
    void query(PerceptQuery& q) const;
};

// Takes in one frame's percept.
void remember(PilotMemory& m, const Percept& p);

}  // namespace korvane
