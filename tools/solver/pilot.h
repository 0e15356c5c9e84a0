// The solver's pilot: a player at the keyboard and mouse, steered by what it knows of the
// world. It picks an enemy in sight and aims at it with the mouse, fires in bursts, reloads and
// changes weapons, and otherwise walks the walking map toward the mission's next objective. All
// it does is turn into key snapshots and cursor positions that a person could make: the mouse
// turns the view at most MAX_TURN_DEGREES a frame and no key is pressed again within
// MIN_PRESS_GAP frames (at most four presses a second at 30 frames a second).
#pragma once

#include <cstdint>

#include "game/human/human_state.h"
#include "game/math/vec3.h"
#include "game/shell/input_record.h"

namespace korvane {

struct Game;
class NavGrid;

constexpr float MAX_TURN_DEGREES = 24.0f;
constexpr int MIN_PRESS_GAP = 8;

// What the mission asks for now, read from its objective chains.
struct MissionAims {
    bool protect[MAX_HUMANS] = {};  // a death that fails the mission
    bool enemy[MAX_HUMANS] = {};    // alive, not on the player's team and not to be protected
    int target_human = -1;          // a death that wins
    int target_object = -1;         // an object whose destruction moves a chain on
    bool has_place = false;         // somewhere a human must arrive
    Vec3 place;
    int arriving = -1;    // who must arrive there
    int chain_steps = 0;  // steps the chains have passed, for progress
};
MissionAims read_aims(const Game& g);

// One stretch of play's style, drawn at random by the search.
struct PilotStyle {
    int engage_move = 0;  // while shooting: 0 stand, 1 strafe left, 2 strafe right, 3 advance, 4 back off
    float aim_height = 1.4f;
    int burst = 6;
    int pause = 4;
    bool hold = false;  // nobody in sight: wait where we are
    bool pre_aim = true;
    int target_rule = 0;  // 0 nearest, 1 least turning
    int detour = 0;       // 0 none, else strafe this way while walking (1 left, 2 right)
};
PilotStyle random_style(uint32_t& rng);

struct PilotState {
    uint8_t held[256] = {};
    int last_press[256] = {};
    int frame = 0;
    Vec3 last_pos;
    int stuck = 0;
    int burst_left = 0;
    int pause_left = 0;
    int target = -1;
    Vec3 target_last;
    PilotState();
};

// The input of the next frame.
InputRecord pilot_input(const Game& g, NavGrid& nav, PilotState& s, const PilotStyle& style, uint32_t& rng);

// Where the pilot walks to now and how far that is on the walking map (a straight-line
// estimate when the map knows no way).
bool pilot_goal(const Game& g, NavGrid& nav, const MissionAims& aims, Vec3& goal);
float walking_distance(const Game& g, NavGrid& nav, const Vec3& from, const Vec3& to);

uint32_t next_random(uint32_t& rng);

// The next point to walk straight to on the way to `goal`, and whether the first step is a jump.
Vec3 way_point(const Game& g, NavGrid& nav, const Vec3& from, const Vec3& goal, bool& jump);

}  // namespace korvane
