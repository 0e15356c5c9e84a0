// Small destructible objects: the type table, the table of 25 and their destruction flights.
#pragma once

#include <array>
#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_SMALL_OBJECTS = 25;
constexpr int SMALL_OBJECT_TYPE_COUNT = 10;

// hp of an object just destroyed: it tumbles through the air for 25 frames, counting up to 0.
constexpr int SMALL_OBJECT_DESTROYED = -25;

// A loose prop: a can, a computer, a chair, a box. Intact while hp > 0, flying while hp < 0,
// free at 0.
struct SmallObject {
    Vec3 pos;
    float rot_x = 0;
    float rot_y = 0;
    int8_t vel[3] = {0, 0, 0};  // destruction flight, hundredths of a unit per frame
    int8_t spin_x = 0;          // degrees per frame during the flight
    int8_t spin_y = 0;
    int8_t hp = 0;
    int8_t type = 0;
};

struct SmallObjectType {
    int8_t mesh;
    int8_t texture;
    int8_t size;  // hundredths: lift above the floor; a bullet hits within size x 0.013
    int8_t hit_points;
    int8_t hit_sound;
    int8_t launch_speed;  // base upward speed of the destruction flight, hundredths
};

constexpr std::array<SmallObjectType, SMALL_OBJECT_TYPE_COUNT> small_object_types = {{
    {37, 41, 10, 8, 10, 10},  // can
    {39, 46, 29, 60, 10, 5},  // computer
    {40, 46, 29, 60, 10, 5},
    {41, 46, 29, 60, 10, 5},
    {42, 46, 29, 60, 10, 5},
    {43, 46, 29, 60, 10, 5},
    {44, 46, 29, 60, 10, 5},
    {45, 47, 56, 50, 12, 7},  // chair
    {46, 49, 28, 30, 12, 8},  // box
    {39, 52, 29, 60, 10, 5},  // computer with another texture
}};
static_assert(small_object_types.size() == SMALL_OBJECT_TYPE_COUNT, "ten small-object types");

struct SmallObjectState {
    SmallObject small_objects[MAX_SMALL_OBJECTS] = {};
};

// Returns the index of the object placed, or -1 when the table is full or the type names no row
// of small_object_types.
int add_small_object(Game& g, float x, float y, float z, float angle, int type, int on_floor);
void update_small_objects(SmallObjectState& objects);

}  // namespace korvane
