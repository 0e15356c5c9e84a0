// The pilot's decisions: from what it sees, hears and remembers, and the map it knows, what to
// do this frame: whom to shoot, where to look, where to walk (the next objective along the
// walking map, a weapon lying about, cover when hurt or reloading, a place not yet searched),
// and when to reload or change weapons. It decides from this frame's knowledge only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/math/vec3.h"
#include "tools/pilot/hands.h"
#include "tools/pilot/memory.h"
#include "tools/pilot/nav_grid.h"
#include "tools/pilot/perception.h"

namespace korvane {

// What the decisions carry from frame to frame: the plan, not knowledge of the world.
struct Plan {
    bool started = false;
    Vec3 last_pos;
    int stuck = 0;
    int unstick_turn = 0;       // frames left of a sidestep round an obstacle
    float unstick_side = 1.0f;  // which way
    // Searching a map whose enemies are not marked: places to visit, and those visited.
    std::vector<Vec3> search_points;
    std::vector<uint8_t> searched;
    int search_target = -1;
    // Cover: where to hide from whom, until when.
    bool in_cover_move = false;
    Vec3 cover;
    long cover_until = 0;
    long cover_planned = -1000;
    // Fighting: the sidestep while shooting, and how long to hold a watch on a lost contact.
    int strafe_frames = 0;
    float strafe_side = 0;
    int watch_id = -1;
    long watch_until = 0;
    long last_reload_try = -1000;
    long hold_since = 0;
    // The weapon being fetched and since when; those that could not be got at.
    Vec3 fetch_pos;
    long fetch_since = 0;
    std::vector<Vec3> given_up;
    long hold_since_unused = 0;  // since when the pilot has waited for a lost foe to show
    // Progress towards the goal walked to: the nearest it has come, and when.
    Vec3 progress_goal;
    float progress_best = 1e9f;
    long progress_frame = 0;
};

// The intent of one frame.
Intent decide(const Percept& p, const PilotMemory& m, const Terrain& t, NavGrid& nav, Plan& plan,
              Hands& hands);

}  // namespace korvane
