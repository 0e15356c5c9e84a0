// A small world for the AI tests: humans placed directly (as a mission would create them), an
// optional floor and walls, path points written straight into the point table, and the world
// updates of one mission frame.
#pragma once

#include <cmath>
#include <memory>

#include "game/ai/ai.h"
#include "game/human/human_state.h"
#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "game/world/bullets.h"
#include "game/world/effects.h"
#include "game/world/grenades.h"
#include "game/world/ground_weapons.h"
#include "game/world/small_objects.h"
#include "tests/support/map_builder.h"

namespace korvane::test {

// Human types used by the AI tests (rows of human_types).
constexpr int TYPE_SOLDIER = 2;    // ai_level 3: M92F and MAC10
constexpr int TYPE_RIFLEMAN = 3;   // ai_level 3: M92F and AK47
constexpr int TYPE_GUNMAN = 7;     // ai_level 2: Glock 18, nothing in slot 1
constexpr int TYPE_CIVILIAN = 13;  // ai_level 1, unarmed
constexpr int TYPE_CLERK = 16;     // ai_level 1: M1911 in slot 0, nothing in the hand
constexpr int TYPE_GUARD = 17;     // ai_level 2: M1911 and AK47
constexpr int TYPE_ZOMBIE = 29;    // ai_level 1, kind zombie

struct AiWorld {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    Game& g = *game;
    NullPlatform platform;

    explicit AiWorld(bool floor = true, uint32_t seed = 4242) {
        g.platform = &platform;
        g.game_state = STATE_MISSION;
        g.mission_index = 1;
        g.player_index = -1;
        g.rng.seed(seed);
        g.cam_pos = {0.0f, 1000.0f, 0.0f};
        clear_map(g);
        if (floor) add_box_block(g, {-60.0f, -1.0f, -60.0f}, {60.0f, 0.0f, 60.0f});
        finish_map(g);
        reset_ai(g);
    }

    // A wall box; the map is prepared again.
    void wall(const Vec3& min, const Vec3& max) {
        add_box_block(g, min, max);
        finish_map(g);
    }

    // A human as add_human makes it: the type's weapons in slots 0 and 1 (slot 1 in the hand),
    // full magazines and two spare, no path point.
    Human& place(int index, float x, float y, float z, float yaw, int team, int type = TYPE_SOLDIER) {
        const HumanType& t = human_types[static_cast<size_t>(type)];
        Human& h = g.humans[index];
        h = Human{};
        h.pos = {x, y, z};
        h.yaw = yaw;
        h.body_yaw = yaw;
        h.pitch = -0.5235987f;
        h.state = HUMAN_READY;
        h.type = static_cast<uint8_t>(type);
        h.team = static_cast<uint8_t>(team);
        h.hp = t.max_hp;
        h.slot = 1;
        h.weapon[0] = static_cast<uint8_t>(t.weapon0);
        h.weapon[1] = static_cast<uint8_t>(t.weapon1);
        for (int k = 0; k < 2; ++k) {
            const int magazine = weapon_specs[h.weapon[k]].magazine;
            h.rounds[k] = static_cast<uint8_t>(magazine);
            h.spare[k] = static_cast<uint8_t>(2 * magazine);
        }
        h.ai_level = static_cast<uint8_t>(t.ai_level);
        h.ai_point = AI_POINT_NONE;
        h.hit_from = HIT_FROM_NONE;
        return h;
    }

    // One weapon in the hand (slot 1), the other slot empty.
    static void hold(Human& h, int weapon, int rounds, int spare) {
        h.slot = 1;
        h.weapon[1] = static_cast<uint8_t>(weapon);
        h.rounds[1] = static_cast<uint8_t>(rounds);
        h.spare[1] = static_cast<uint8_t>(spare);
        h.weapon[0] = WEAPON_NONE;
        h.rounds[0] = 0;
        h.spare[0] = 0;
    }

    // A point straight into the table, in world units, references already resolved to indices.
    int point(int index, float x, float y, float z, int type, int param1, int param2, int id = 0) {
        Point& p = g.points[index];
        p = Point{};
        p.pos = {x, y, z};
        p.point_type = static_cast<uint8_t>(type);
        p.param1 = static_cast<int8_t>(param1);
        p.param2 = static_cast<int8_t>(param2);
        p.point_id = static_cast<uint8_t>(id);
        if (index >= g.point_count) g.point_count = index + 1;
        return index;
    }

    // The world updates of one mission frame, in the mission's order (no player control, camera
    // or objectives).
    void frame() {
        update_ai(g);
        update_effects(g);
        update_humans(g);
        update_grenades(g);
        update_bullets(g);
        update_ground_weapons(g);
        update_small_objects(g);
    }

    uint8_t mode(int i) const { return g.ai_mode[i]; }
    bool has(int i, uint16_t bits) const { return (g.humans[i].input & bits) != 0; }
};

// The yaw that faces from (x, z) toward (tx, tz).
inline float yaw_toward(float x, float z, float tx, float tz) {
    return angle_of(tx - x, tz - z);
}

}  // namespace korvane::test
