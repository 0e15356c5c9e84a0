// Small destructible objects: the type table, the table of 25 and their destruction flights.
#pragma once

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_SMALL_OBJECTS = 25;

struct SmallObjectState {
};

// Returns the index of the object placed, or -1 when the table is full.
int add_small_object(Game& g, float x, float y, float z, float angle, int type, int on_floor);
void update_small_objects(Game& g);

}  // namespace korvane
