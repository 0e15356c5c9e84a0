// Bullets: the table of 30 and their flight and hits.
#pragma once

#include <cstdint>

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr int MAX_BULLETS = 30;

// A bullet of this team makes no hit sound on humans, no impact on blocks and is not drawn.
constexpr int BULLET_TEAM_SILENT = 255;

// A shot in flight: it travels `steps` sub-steps of 0.25 per frame along its angles.
struct Bullet {
    Vec3 pos;
    float yaw = 0;
    float pitch = 0;
    int8_t steps = 0;
    uint8_t life = 0;  // frames left; 0 = free slot
    uint8_t power = 0;
    int8_t pierce = 0;     // penetrations left
    int8_t last_hit = -1;  // the human hit last, so it is not hit twice in a row; -1 none
    uint8_t team = 0;
};

struct BulletState {
    Bullet bullets[MAX_BULLETS] = {};
};

// The three hit zones of a human, lowest first.
enum HitZoneId : int {
    ZONE_LEGS = 0,
    ZONE_BODY = 1,
    ZONE_HEAD = 2,
};

// Hit points left after a hit on the zone by a bullet of this power; r is the zone's random draw
// (rand() % 8, % 11, % 21 for legs, body, head).
int16_t hit_points_after_hit(int zone, int16_t hp, int power, int r);

// Returns the slot the bullet took, -1 when every slot is in flight (the shot is lost).
int add_bullet(Game& g, float x, float y, float z, float yaw, float pitch, int steps, int life, int power,
               int pierce, int team);
void update_bullets(Game& g);

}  // namespace korvane
