/*
 * One signed counter, hp, drives an object's whole life: placing claims a record at 0 and gives it
 * the type's hit points, and updating moves only records below 0. The tumble is fixed at
 * placement, so the flight itself draws no random numbers.
 */
#include "game/world/small_objects.h"

#include "game/map/collision.h"
#include "game/shell/game.h"
#include "game/world/flight_tables.h"

namespace korvane {

int add_small_object(Game& g, float x, float y, float z, float angle, int type, int on_floor) {
    // A point file may name any type; one outside the table places nothing.
    if (type < 0 || type >= SMALL_OBJECT_TYPE_COUNT) return -1;
    int index = -1;
    for (int i = 0; i < MAX_SMALL_OBJECTS; ++i) {
        if (g.small_objects[i].hp == 0) {
            index = i;
            break;
        }
    }
    if (index < 0) return -1;
    SmallObject& o = g.small_objects[index];
    const SmallObjectType& t = small_object_types[static_cast<size_t>(type)];

    o.pos = {x, y, z};
    if (on_floor != 0) {
        // Stand it on a floor found within 1.0 below, lifted by its size.
        Vec3 hit;
        // With no floor in reach the object stays at the given point, without the lift. A can of
        // size 10 rests 0.1 above the floor it hits.
        if (segment_hits_blocks(g, {x, y, z}, {x, y - 1.0f, z}, &hit) != -1) {
            o.pos = {hit.x, hit.y + static_cast<float>(t.size) * SMALL_OBJECT_UNIT, hit.z};
        }
    }
    o.rot_x = 0;
    o.rot_y = angle;
    o.type = static_cast<int8_t>(type);
    o.hp = t.hit_points;

    // The destruction flight is drawn now, in this order.
    o.spin_x = static_cast<int8_t>(g.rng.rand() % 41 - 20);
    o.spin_y = static_cast<int8_t>(g.rng.rand() % 21 - 10);
    o.vel[0] = static_cast<int8_t>(g.rng.rand() % 7 - 3);
    // For a can, launch speed 10, this gives 10, 11 or 12.
    o.vel[1] = static_cast<int8_t>(g.rng.rand() % 3 + t.launch_speed);
    o.vel[2] = static_cast<int8_t>(g.rng.rand() % 7 - 3);
    return index;
}

void update_small_objects(SmallObjectState& objects) {
    for (SmallObject& o : objects.small_objects) {
        if (o.hp >= 0) continue;
        o.pos.x += static_cast<float>(o.vel[0]) * SMALL_OBJECT_UNIT;
        o.pos.y += static_cast<float>(o.vel[1]) * SMALL_OBJECT_UNIT;
        o.pos.z += static_cast<float>(o.vel[2]) * SMALL_OBJECT_UNIT;
        o.rot_x += static_cast<float>(o.spin_x) * DEG_TO_RAD;
        o.rot_y += static_cast<float>(o.spin_y) * DEG_TO_RAD;
        // Gravity comes after the move, so the first frame uses the full launch speed.
        o.vel[1] = static_cast<int8_t>(o.vel[1] - SMALL_OBJECT_GRAVITY);
        // Stepping from -1 to 0 ends the flight and frees the slot for add_small_object.
        o.hp = static_cast<int8_t>(o.hp + 1);
    }
}

}  // namespace korvane
