// Smooth motion between two simulation steps: what the world draws (humans, bullets, grenades,
// weapons on the ground, small objects, effects and the camera) as it stood after a step, and
// the picture between two such records by the fraction of the 30 ms step that has passed.
//
// Only the drawing sees the mixed record: it is written into a copy of the game that
// build_frame reads, never into the game that runs.
#pragma once

#include <cstdint>

#include "game/human/human_state.h"
#include "game/math/vec3.h"
#include "game/world/bullets.h"
#include "game/world/effects.h"
#include "game/world/grenades.h"
#include "game/world/ground_weapons.h"
#include "game/world/small_objects.h"

namespace korvane {

struct Game;

// Further than this in one step is a jump (a human put somewhere else), never a movement.
constexpr float TELEPORT_DISTANCE = 3.0f;

struct DrawnState {
    Human humans[MAX_HUMANS] = {};
    Bullet bullets[MAX_BULLETS] = {};
    Grenade grenades[MAX_GRENADES] = {};
    GroundWeapon ground_weapons[MAX_GROUND_WEAPONS] = {};
    SmallObject small_objects[MAX_SMALL_OBJECTS] = {};
    Effect effects[MAX_EFFECTS] = {};
    Vec3 cam_pos;
    float cam_yaw = 0, cam_pitch = 0, cam_roll = 0;
    // Two records of different screens or maps (a new mission, a restart, the menu) never mix.
    int game_state = -1;
    uint32_t map_generation = 0;
};

// The drawn tables and the camera of `g` after its step.
void capture_drawn_state(const Game& g, DrawnState& out);

// The picture `fraction` of the way from `prev` to `cur`: 0 gives prev, 1 (or more) cur, and
// between them positions and angles (the shorter way round) mix linearly, effects' size,
// darkness and opacity too. Whatever appeared, vanished or jumped between the two — a record
// newly in use, a human brought back to life or moved further than TELEPORT_DISTANCE, a new
// screen or map — is drawn as it is in `cur`, and so is a human's animation frame (poses are
// whole meshes).
void interpolate_drawn_state(const DrawnState& prev, const DrawnState& cur, float fraction, DrawnState& out);

// Writes the drawn tables and the camera into `view` (a copy of the game for the drawing).
void apply_drawn_state(const DrawnState& s, Game& view);

// Mouse look at the display's rate. `dx`, `dy` are the mouse counts (right, down) not yet taken
// by a step; the next step turns the player's human by whole ones exactly as this works out (a
// gamepad's stick adds the share of a step's counts, fractions and all, that has passed). In
// first person in a mission, with the player alive and steering, the view (and the player's
// human) turns by that much from the current step's angles, so turning shows at once rather
// than at the next step; anywhere else nothing changes.
void look_ahead(const DrawnState& cur, float dx, float dy, Game& view);

// An angle `fraction` of the way from a to b, the shorter way round.
float mix_angle(float a, float b, float fraction);

}  // namespace korvane
