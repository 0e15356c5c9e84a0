// The point table of the current mission, its objective chains, the skins it loaded and the
// briefing of the chosen mission.
#pragma once

#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

constexpr int MAX_POINTS = 120;
constexpr int POINT_RECORD_SIZE = 20;
constexpr int POINT_FILE_HEADER_SIZE = 2;
constexpr int POINT_FILE_MAX_SIZE = POINT_FILE_HEADER_SIZE + MAX_POINTS * POINT_RECORD_SIZE;
constexpr int OBJECTIVE_CHAIN_COUNT = 3;
constexpr int HUMAN_SKIN_COUNT = 28;
constexpr int BRIEFING_TEXT_SIZE = 800;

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

enum PointType : int {
    POINT_HUMAN = 1,
    POINT_GROUND_WEAPON = 2,
    POINT_PATH = 3,
    POINT_SMALL_OBJECT = 5,
    POINT_STEP_SUCCESS = 10,
    POINT_STEP_FAILURE = 11,
    POINT_STEP_TARGET_DEAD = 12,
    POINT_STEP_ARRIVAL = 13,
    POINT_STEP_RELEASE = 14,
    POINT_STEP_OBJECT_DESTROYED = 15,
};

enum PathMode : int {
    PATH_WALK = 0,
    PATH_RUN = 1,
    PATH_GUARD = 2,
    PATH_FOLLOW = 3,
};

// Indices that name nothing. A malformed point file can hold a reference that matches no
// point_id and is no loaded point either; the loader turns such a parameter into POINT_NONE, so
// every reference parameter is either an index below point_count or POINT_NONE (-1).
//
// A human's ai_point is a u8 copy of such a parameter: POINT_NONE arrives there as
// AI_POINT_NONE (255). The AI treats any ai_point that is not below point_count as "no path":
// the human stands still in AI_PATROL (it keeps guarding its spot, hearing and looking).
//
// After start_mission the point_id of a human point holds the human's index and that of a
// small-object point the object's index; a point that placed nothing (a full table, or a
// type, weapon or parameter point the tables do not know) holds POINT_ID_NONE (255). Anything
// that uses a point_id as a human or object index checks it against its table first.
constexpr int8_t POINT_NONE = -1;
constexpr uint8_t AI_POINT_NONE = 255;
constexpr uint8_t POINT_ID_NONE = 255;

// Point ids that start the three objective chains.
constexpr uint8_t CHAIN_START_IDS[OBJECTIVE_CHAIN_COUNT] = {156, 146, 136};

struct MissionState {
    Point points[MAX_POINTS] = {};
    int point_count = 0;
    int objective_chains[OBJECTIVE_CHAIN_COUNT] = {-1, -1, -1};
    int8_t skin_slots[HUMAN_SKIN_COUNT] = {};
    // The briefing text of the chosen mission, zero-terminated (cut to fit).
    char briefing_text[BRIEFING_TEXT_SIZE] = {};
};

inline bool point_index_valid(const MissionState& m, int index) {
    return index >= 0 && index < m.point_count;
}

}  // namespace korvane
