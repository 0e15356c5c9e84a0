#include "tools/pilot/memory.h"

#include "tools/pilot/limits.h"

namespace korvane {

bool PilotMemory::may_shoot(int id) const {
    if (id < 0 || id >= MAX_HUMANS) return false;
    const Contact& c = contacts[id];
    return c.in_sight && c.sighted_since >= 0 && frame - c.sighted_since >= PILOT_LIMITS.first_shot_frames;
}

void PilotMemory::query(PerceptQuery& q) const {
    q.hp_before = hp;
    for (int i = 0; i < MAX_HUMANS; ++i) {
        const Contact& c = contacts[i];
        q.ask[i] = c.known && !c.in_sight && !c.stale && !c.dying;
        q.places[i] = c.pos;
    }
}

void remember(PilotMemory& m, const Percept& p) {
    m.frame = p.frame;
    bool seen_now[MAX_HUMANS] = {};
    for (int k = 0; k < p.seen_count; ++k) {
        const SeenHuman& s = p.seen[k];
        Contact& c = m.contacts[s.id];
        seen_now[s.id] = true;
        const long gap = p.frame - c.last_seen;
        if (c.known && gap <= 4 && gap > 0) {
            const Vec3 v = {(s.pos.x - c.pos.x) / static_cast<float>(gap), 0.0f,
                            (s.pos.z - c.pos.z) / static_cast<float>(gap)};
            c.vel = {0.5f * c.vel.x + 0.5f * v.x, 0.0f, 0.5f * c.vel.z + 0.5f * v.z};
        } else {
            c.vel = {0.0f, 0.0f, 0.0f};
        }
        // Lost for a moment and found again is the same sighting.
        if (c.sighted_since < 0 || gap > PILOT_LIMITS.sight_gap_frames + 1) c.sighted_since = p.frame;
        c.known = true;
        c.in_sight = true;
        c.stale = false;
        c.foe = s.foe;
        c.dying = s.dying;
        c.armed = s.armed;
        c.kind = s.kind;
        c.parts = s.parts;
        c.pos = s.pos;
        c.last_seen = p.frame;
    }
    for (int i = 0; i < MAX_HUMANS; ++i) {
        Contact& c = m.contacts[i];
        if (seen_now[i]) continue;
        c.in_sight = false;
        if (c.sighted_since >= 0 && p.frame - c.last_seen > PILOT_LIMITS.sight_gap_frames)
            c.sighted_since = -1;
        if (p.place_in_view[i]) c.stale = true;
    }
    // A noise of someone else's, unless it could be the pilot's own rounds landing.
    for (int k = 0; k < p.heard_count; ++k) {
        const HeardSound& h = p.heard[k];
        if (!h.someone && p.frame - m.last_shot < 15) continue;
        m.sound = true;
        m.sound_bearing = h.bearing;
        m.sound_frame = p.frame;
    }
    // Weapons lying about: each one seen is noted (or its note brought up to date); a note is
    // dropped once the pilot has stood where it lay, for by then it has it or it was not there.
    for (int k = 0; k < p.weapon_count; ++k) {
        const SeenWeapon& w = p.weapons[k];
        int slot = -1;
        for (int j = 0; j < m.weapon_count; ++j) {
            const Vec3 d = m.weapons[j].pos - w.pos;
            if (d.x * d.x + d.z * d.z < 0.25f && d.y * d.y < 1.0f) slot = j;
        }
        if (slot < 0 && m.weapon_count < MAX_KNOWN_WEAPONS) slot = m.weapon_count++;
        if (slot < 0) continue;
        m.weapons[slot] = {w.pos, w.weapon, w.rounds, w.spare};
    }
    for (int j = 0; j < m.weapon_count;) {
        const Vec3 d = m.weapons[j].pos - p.self.pos;
        if (p.self.alive && d.x * d.x + d.z * d.z < 0.09f && d.y > -0.5f && d.y < 2.0f) {
            m.weapons[j] = m.weapons[--m.weapon_count];
        } else {
            ++j;
        }
    }
    if (p.self.hit) m.last_hit = p.frame;
    m.hp = p.self.hp;
}

}  // namespace korvane
