// The point table of the current mission, its objective chains and the skins it loaded.
#pragma once

#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

constexpr int MAX_POINTS = 120;
constexpr int POINT_RECORD_SIZE = 20;
constexpr int OBJECTIVE_CHAIN_COUNT = 3;
constexpr int HUMAN_SKIN_COUNT = 28;

// One point of a .pd1 file: map units on disk, world units once loaded.
struct Point {
    Vec3 pos;
    float angle;
    uint8_t point_type;
    int8_t param1;
    int8_t param2;
    uint8_t point_id;
};
static_assert(sizeof(Point) == POINT_RECORD_SIZE, "Point is the 20-byte file record");

enum PathMode : int {
    PATH_WALK = 0,
    PATH_RUN = 1,
    PATH_GUARD = 2,
    PATH_FOLLOW = 3,
};

struct MissionState {
    Point points[MAX_POINTS] = {};
    int point_count = 0;
    int objective_chains[OBJECTIVE_CHAIN_COUNT] = {-1, -1, -1};
    int8_t skin_slots[HUMAN_SKIN_COUNT] = {};
};

}  // namespace korvane
