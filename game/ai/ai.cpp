// The AI: every computer-controlled human gets its command bits here, once a frame, before the
// human update acts on them. It never moves, turns or fires anyone itself.
#include "game/ai/ai.h"

#include <cmath>

#include "game/human/held_weapon.h"
#include "game/human/human_tables.h"
#include "game/map/collision.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

// Bullets leave a human 1.9 above its feet; eyes and ears sit at the same height.
constexpr float EYE_HEIGHT = 1.9f;

// The limits of one glance: distance below, abs bearing error below, abs elevation error below.
struct SightLimits {
    float distance;
    float bearing;
    float elevation;
};

struct LookRule {
    int tries;
    SightLimits close;
    SightLimits far;
};

// Patrolling humans glance; alerted ones look harder, wider and further.
constexpr LookRule PATROL_LOOK = {3, {20.0f, 0.9599309f, 0.5235987f}, {40.0f, 0.5235987f, 0.34906578f}};
constexpr LookRule ALERT_LOOK = {4, {20.0f, 1.1344638f, 0.69813156f}, {50.0f, 0.69813156f, 0.43633223f}};

enum class AmmoRule { patrol, alert, close_combat, far_combat };

bool has(const Human& h, uint16_t bits) {
    return (h.input & bits) != 0;
}
void set(Human& h, uint16_t bits) {
    h.input = static_cast<uint16_t>(h.input | bits);
}
void clear(Human& h, uint16_t bits) {
    h.input = static_cast<uint16_t>(h.input & ~bits);
}

int kind_of(const Human& h) {
    return h.type < HUMAN_TYPE_COUNT ? int{human_types[h.type].kind} : int{KIND_NORMAL};
}

int slot_of(const Human& h) {
    return h.slot & 1;
}

float horizontal_distance(const Human& h, float x, float z) {
    const float dx = h.pos.x - x;
    const float dz = h.pos.z - z;
    const float sum = dx * dx + dz * dz;
    return std::sqrt(sum);
}

// How far the spot (x, z) lies to the right of where the human faces; negative: to the left.
float bearing_error(const Human& h, float x, float z) {
    float d = angle_of(x - h.pos.x, z - h.pos.z);
    d = d - h.yaw;
    wrap_angle(d);
    return d;
}

// How far the target's feet lie above the direction `aim_pitch` (0: the horizontal).
float elevation_error(const Human& h, const Human& t, float hd, float aim_pitch) {
    float e = angle_of(hd, h.pos.y - t.pos.y);
    const float reference = aim_pitch + HALF_PI_F;
    e = e - reference;
    wrap_angle(e);
    return e;
}

float level_elevation_error(const Human& h, const Human& t, float hd) {
    return elevation_error(h, t, hd, h.tilt);
}

float aim_elevation_error(const Human& h, const Human& t, float hd) {
    const float aim = h.tilt + h.pitch;
    return elevation_error(h, t, hd, aim);
}

bool line_of_sight(const Game& g, const Human& h, const Human& t) {
    const Vec3 from = {h.pos.x, h.pos.y + EYE_HEIGHT, h.pos.z};
    const Vec3 to = {t.pos.x, t.pos.y + EYE_HEIGHT, t.pos.z};
    return segment_hits_blocks(g, from, to, nullptr) == -1;
}

void turn_toward(Human& h, float d) {
    if (d < 0.0f) set(h, IN_TURN_LEFT);
    if (d > 0.0f) set(h, IN_TURN_RIGHT);
}

// The path point a human follows, or null when its ai_point names no loaded point: such a human
// stands still in AI_PATROL.
const Point* path_point(const Game& g, const Human& h) {
    if (!point_index_valid(g, h.ai_point)) return nullptr;
    return &g.points[h.ai_point];
}

// The leader of a PATH_FOLLOW point: its next-point parameter names the human point the leader
// was spawned at, whose point_id now holds the leader's index. A point that placed nobody, or a
// parameter that names no point, gives no leader.
const Human* leader_of(const Game& g, const Point& p) {
    if (!point_index_valid(g, p.param2)) return nullptr;
    const int index = g.points[p.param2].point_id;
    if (index >= MAX_HUMANS) return nullptr;
    return &g.humans[index];
}

bool sighting_holds(const SightLimits& s, float hd, float d, float e0) {
    return hd < s.distance && std::fabs(d) < s.bearing && std::fabs(e0) < s.elevation;
}

void look_for_enemy(Game& g, int i, const LookRule& rule, int notice) {
    const Human& h = g.humans[i];
    for (int k = 0; k < rule.tries; ++k) {
        const int t = g.rng.rand() % MAX_HUMANS;
        const Human& other = g.humans[t];
        if (other.state == HUMAN_FREE || other.state == HUMAN_DEAD) continue;
        if (other.team == h.team) continue;
        if (g.rng.rand() % notice != 0) continue;
        const float hd = horizontal_distance(h, other.pos.x, other.pos.z);
        const float d = bearing_error(h, other.pos.x, other.pos.z);
        const float e0 = level_elevation_error(h, other, hd);
        const bool close = sighting_holds(rule.close, hd, d, e0);
        const bool far = sighting_holds(rule.far, hd, d, e0);
        if (!close && !far) continue;
        const bool seen = line_of_sight(g, h, other);
        if (close && seen) {
            g.ai_mode[i] = AI_CLOSE_COMBAT;
            g.ai_target[i] = static_cast<int8_t>(t);
            return;
        }
        if (far && seen && g.rng.one_in(2)) {
            g.ai_mode[i] = AI_FAR_COMBAT;
            g.ai_target[i] = static_cast<int8_t>(t);
            return;
        }
    }
}

bool reload_odds(Game& g, AmmoRule rule) {
    return rule == AmmoRule::close_combat ? g.rng.rand() % 4 <= 2 : g.rng.rand() % 5 <= 3;
}

// An empty magazine: reload, take the other weapon, or throw the empty one away.
void ammunition(Game& g, Human& h, AmmoRule rule) {
    const int s = slot_of(h);
    const int other = 1 - s;
    if (h.rounds[s] != 0) return;
    const int other_ammo = h.rounds[other] + h.spare[other];
    switch (rule) {
        case AmmoRule::patrol:
            if (h.spare[s] > 0) {
                set(h, IN_RELOAD);
            } else if (h.weapon[s] != WEAPON_CASE) {
                set(h, IN_DROP_WEAPON);
            }
            return;
        case AmmoRule::alert:
            if (!g.rng.one_in(10)) return;
            if (h.spare[s] > 0 && g.rng.rand() % 5 <= 3) {
                set(h, IN_RELOAD);
            } else if (other_ammo > 0) {
                set(h, IN_SWITCH_WEAPON);
            } else if (h.spare[s] == 0 && h.weapon[s] != WEAPON_CASE) {
                set(h, IN_DROP_WEAPON);
            }
            return;
        case AmmoRule::close_combat:
        case AmmoRule::far_combat: {
            if (g.rng.rand() % 8 != 1) return;
            if (h.spare[s] > 0 && reload_odds(g, rule)) {
                set(h, IN_RELOAD);
            } else if (other_ammo > 0) {
                set(h, IN_SWITCH_WEAPON);
            } else if (h.spare[s] == 0) {
                set(h, IN_DROP_WEAPON);
            }
            return;
        }
    }
}

void unarmed_hands_down(Human& h) {
    if (held_weapon(h) != WEAPON_NONE) return;
    clear(h, IN_TURN_UP);
    set(h, IN_TURN_DOWN);
}

// Every noise not made by the human's own team, within its radius of the human's head.
void hear(Game& g, int i) {
    const Human& h = g.humans[i];
    const float ear_y = h.pos.y + EYE_HEIGHT;
    for (const SoundEvent& e : g.sound_events) {
        if (e.team_tag == 0) continue;
        const float dx = e.pos.x - h.pos.x;
        const float dy = e.pos.y - ear_y;
        const float dz = e.pos.z - h.pos.z;
        const float sum = dx * dx + dy * dy + dz * dz;
        const float distance = std::sqrt(sum);
        // The tag less one read as a signed byte: 255 gives -2, which no team (0..255) matches.
        // (A team above 127 so never matches its own tag either and hears its own noises.)
        const int maker_team = static_cast<int8_t>(static_cast<uint8_t>(e.team_tag - 1));
        if (distance <= e.radius && maker_team != h.team) g.ai_mode[i] = AI_ALERT;
    }
}

void patrol_step(Game& g, int i, const AiSkill& skill) {
    Human& h = g.humans[i];
    if (g.rng.one_in(20)) h.input = 0;

    const Point* p = path_point(g, h);
    const Human* leader = p != nullptr && p->param1 == PATH_FOLLOW ? leader_of(g, *p) : nullptr;
    if (p == nullptr || (p->param1 == PATH_FOLLOW && leader == nullptr)) {
        // No path to follow: stand on the spot.
    } else if (p->param1 == PATH_FOLLOW) {
        const float distance = horizontal_distance(h, leader->pos.x, leader->pos.z);
        if (distance <= 1.8f) {
            if (g.rng.one_in(60)) set(h, IN_TURN_LEFT);
            if (g.rng.one_in(60)) set(h, IN_TURN_RIGHT);
        } else {
            // The bits are not cleared here: a follower keeps running until a random clear.
            const float d = bearing_error(h, leader->pos.x, leader->pos.z);
            turn_toward(h, d);
            if (std::fabs(d) < 0.3490664f) set(h, distance <= 2.4f ? IN_WALK : IN_MOVE_FORWARD);
        }
    } else if (horizontal_distance(h, p->pos.x, p->pos.z) > 0.5f) {
        // Turn on the spot first; move only once facing the point.
        h.input = 0;
        const float d = bearing_error(h, p->pos.x, p->pos.z);
        turn_toward(h, d);
        const float ad = std::fabs(d);
        if (p->param1 == PATH_WALK) {
            if (ad < 0.1047203f) set(h, IN_WALK);
        } else if (p->param1 == PATH_RUN) {
            if (ad < 0.8726651f) set(h, IN_MOVE_FORWARD);
        } else {
            if (ad < 0.0698139f) set(h, IN_WALK);
        }
    } else if (p->param1 == PATH_GUARD) {
        if (g.rng.one_in(70)) set(h, IN_TURN_LEFT);
        if (g.rng.one_in(70)) set(h, IN_TURN_RIGHT);
    } else if (p->param1 == PATH_WALK || p->param1 == PATH_RUN) {
        h.ai_point = static_cast<uint8_t>(p->param2);
    }

    if (g.ai_returning[i] == 1) {
        h.input = 0;
        const AiHome& home = g.ai_home[i];
        if (horizontal_distance(h, home.x, home.z) < 0.5f) {
            g.ai_returning[i] = 0;
        } else {
            const float d = bearing_error(h, home.x, home.z);
            turn_toward(h, d);
            if (std::fabs(d) < 0.0349073f) set(h, IN_MOVE_FORWARD);
        }
    }

    if (h.pitch < -0.55850524f) set(h, IN_TURN_UP);
    if (h.pitch > -0.4886921f) set(h, IN_TURN_DOWN);
    ammunition(g, h, AmmoRule::patrol);
    unarmed_hands_down(h);
    hear(g, i);
    look_for_enemy(g, i, PATROL_LOOK, skill.notice);

    if (g.ai_mode[i] != AI_PATROL && g.ai_returning[i] == 0) {
        g.ai_returning[i] = 1;
        g.ai_home[i] = {h.pos.x, h.pos.z};
    }
}

void alert_step(Game& g, int i, const AiSkill& skill) {
    Human& h = g.humans[i];
    if (g.rng.one_in(15)) h.input = 0;
    if (h.pitch < -0.034906577f) set(h, IN_TURN_UP);
    if (h.pitch > 0.034906577f) set(h, IN_TURN_DOWN);

    if (h.hit_from != HIT_FROM_NONE) {
        const float from = static_cast<float>(h.hit_from) * DEG_TO_RAD;
        float a = from - h.yaw;
        wrap_angle(a);
        turn_toward(h, a);
        // Facing where the shot came from: nothing more to turn to.
        if (std::fabs(a) < 0.034906577f) h.hit_from = HIT_FROM_NONE;
    }
    if (h.hit_from == HIT_FROM_NONE) {
        if (!has(h, IN_TURN_RIGHT) && g.rng.one_in(10)) set(h, IN_TURN_LEFT);
        if (!has(h, IN_TURN_LEFT) && g.rng.one_in(10)) set(h, IN_TURN_RIGHT);
    }

    ammunition(g, h, AmmoRule::alert);
    unarmed_hands_down(h);
    look_for_enemy(g, i, ALERT_LOOK, skill.notice);

    // A follower that has lost its leader goes back to following, even with an enemy in sight.
    const Point* p = path_point(g, h);
    if (p != nullptr && p->param1 == PATH_FOLLOW) {
        const Human* leader = leader_of(g, *p);
        if (leader != nullptr && horizontal_distance(h, leader->pos.x, leader->pos.z) > 2.5f) {
            g.ai_mode[i] = AI_PATROL;
        }
    }
    if (g.rng.one_in(100) && h.hit_from == HIT_FROM_NONE) g.ai_mode[i] = AI_PATROL;
}

// The close and far fights differ only in their odds and limits.
struct CombatRule {
    int clear_odds;  // rand() % n == 1 clears every bit
    int forward_odds;
    int back_odds;
    int left_odds;
    int right_odds;
    bool keeps_distance;
    int aim_extra;  // steering: rand() % (A + 1 + extra) < A + extra
    float trigger_cone;
    int fire_extra;  // trigger: rand() % (F + extra) == 1
    AmmoRule ammo;
    bool sets_fire_mode;
    int lost_sight_odds;
    int give_up_odds;
};

constexpr CombatRule CLOSE_COMBAT = {
    .clear_odds = 6,
    .forward_odds = 80,
    .back_odds = 90,
    .left_odds = 70,
    .right_odds = 70,
    .keeps_distance = true,
    .aim_extra = 0,
    .trigger_cone = 0.13962631f,
    .fire_extra = 0,
    .ammo = AmmoRule::close_combat,
    .sets_fire_mode = true,
    .lost_sight_odds = 40,
    .give_up_odds = 500,
};

constexpr CombatRule FAR_COMBAT = {
    .clear_odds = 4,
    .forward_odds = 100,
    .back_odds = 140,
    .left_odds = 120,
    .right_odds = 120,
    .keeps_distance = false,
    .aim_extra = 1,
    .trigger_cone = 0.069813155f,
    .fire_extra = 2,
    .ammo = AmmoRule::far_combat,
    .sets_fire_mode = false,
    .lost_sight_odds = 30,
    .give_up_odds = 400,
};

void combat_step(Game& g, int i, const AiSkill& skill, const CombatRule& rule) {
    Human& h = g.humans[i];
    const int target = g.ai_target[i];
    // A target outside the table can only come from a damaged record: treat it as gone.
    if (target < 0 || target >= MAX_HUMANS) {
        g.ai_mode[i] = AI_ALERT;
        return;
    }
    const Human& t = g.humans[target];

    if (g.rng.rand() % rule.clear_odds == 1) h.input = 0;
    if (g.rng.one_in(rule.forward_odds)) set(h, IN_MOVE_FORWARD);
    if (g.rng.one_in(rule.back_odds)) set(h, IN_MOVE_BACK);
    if (g.rng.one_in(rule.left_odds)) set(h, IN_MOVE_LEFT);
    if (g.rng.one_in(rule.right_odds)) set(h, IN_MOVE_RIGHT);

    if (rule.keeps_distance) {
        const float dx = h.pos.x - t.pos.x;
        const float dy = h.pos.y - t.pos.y;
        const float dz = h.pos.z - t.pos.z;
        const float sum = dx * dx + dy * dy + dz * dz;
        if (std::sqrt(sum) < 2.0f) {
            clear(h, IN_MOVE_FORWARD);
            if (g.rng.one_in(80)) set(h, IN_MOVE_BACK);
        }
    }

    const float hd = horizontal_distance(h, t.pos.x, t.pos.z);
    const float d = bearing_error(h, t.pos.x, t.pos.z);
    const float e = aim_elevation_error(h, t, hd);
    const int a = skill.aim + rule.aim_extra;
    if (d < 0.0f && g.rng.rand() % (a + 1) < a) set(h, IN_TURN_LEFT);
    if (d > 0.0f && g.rng.rand() % (a + 1) < a) set(h, IN_TURN_RIGHT);
    if (e > 0.0f && g.rng.rand() % (a + 1) < a) set(h, IN_TURN_UP);
    if (e < 0.0f && g.rng.rand() % (a + 1) < a) set(h, IN_TURN_DOWN);

    const float off = std::fabs(d) + std::fabs(e);
    if (off < rule.trigger_cone && g.rng.rand() % (skill.fire + rule.fire_extra) == 1) set(h, IN_FIRE);

    ammunition(g, h, rule.ammo);
    if (rule.sets_fire_mode && held_weapon(h) == WEAPON_GLOCK18_SEMI) set(h, IN_FIRE_MODE);

    if (held_weapon(h) == WEAPON_NONE && kind_of(h) != KIND_ZOMBIE) {
        if (held_weapon(t) != WEAPON_NONE) {
            // Hands up before an armed enemy, and no closer.
            clear(h, IN_TURN_DOWN | IN_MOVE_FORWARD);
            set(h, IN_TURN_UP);
        } else {
            g.ai_mode[i] = AI_ALERT;
            clear(h, IN_TURN_UP);
            set(h, IN_TURN_DOWN);
        }
        if (g.rng.one_in(80)) set(h, IN_MOVE_BACK);
    }

    if (t.state == HUMAN_DEAD || t.state == HUMAN_FREE) g.ai_mode[i] = AI_ALERT;
    if (!line_of_sight(g, h, t) && g.rng.one_in(rule.lost_sight_odds)) g.ai_mode[i] = AI_ALERT;
    if (g.rng.one_in(rule.give_up_odds)) g.ai_mode[i] = AI_ALERT;
}

void common_tail(Game& g, int i) {
    Human& h = g.humans[i];
    if (held_weapon(h) == WEAPON_CASE) {
        clear(h, IN_TURN_UP);
        set(h, IN_TURN_DOWN);
    }
    if (kind_of(h) != KIND_ZOMBIE) return;

    // Zombies only walk, never shoot, and hang their heads.
    clear(h, IN_MOVE_BACK | IN_MOVE_LEFT | IN_MOVE_RIGHT | IN_FIRE);
    if (has(h, IN_MOVE_FORWARD)) {
        clear(h, IN_MOVE_FORWARD);
        set(h, IN_WALK);
    }
    clear(h, IN_TURN_UP | IN_TURN_DOWN);
    const uint8_t mode = g.ai_mode[i];
    if (mode == AI_PATROL || mode == AI_ALERT) {
        if (h.pitch < -1.082104f) set(h, IN_TURN_UP);
        if (h.pitch > -1.0122907f) set(h, IN_TURN_DOWN);
    } else if (mode == AI_CLOSE_COMBAT || mode == AI_FAR_COMBAT) {
        if (h.pitch < -0.24434605f) set(h, IN_TURN_UP);
        if (h.pitch > -0.17453289f) set(h, IN_TURN_DOWN);
        const int target = g.ai_target[i];
        if (target >= 0 && target < MAX_HUMANS) {
            const Human& t = g.humans[target];
            if (std::fabs(bearing_error(h, t.pos.x, t.pos.z)) < 0.34906578f) set(h, IN_WALK);
        }
        // With the human update also counting fire_wait down, this bites once every 15 frames.
        h.fire_wait = static_cast<int8_t>(h.fire_wait - 1);
        if (h.fire_wait <= 0) {
            set(h, IN_FIRE);
            h.fire_wait = 30;
        }
    }
}

}  // namespace

void reset_ai(AiState& ai) {
    for (int i = 0; i < AI_TABLE_SIZE; ++i) {
        ai.ai_mode[i] = AI_PATROL;
        ai.ai_returning[i] = 0;
    }
}

void update_ai(Game& g) {
    for (int i = 0; i < MAX_HUMANS; ++i) {
        Human& h = g.humans[i];
        if (h.state == HUMAN_FREE) continue;
        // korvane-sim's autoplay hands the player's human to the AI as well.
        if (i == g.player_index && g.autoplay == 0) continue;
        // Level 0 is not driven; a level beyond the skill table cannot be.
        if (h.ai_level == 0 || h.ai_level >= AI_SKILL_COUNT) continue;
        const AiSkill& skill = ai_skills[h.ai_level];

        clear(h, IN_SWITCH_WEAPON | IN_DROP_WEAPON);
        switch (g.ai_mode[i]) {
            case AI_PATROL:
                patrol_step(g, i, skill);
                break;
            case AI_ALERT:
                alert_step(g, i, skill);
                break;
            case AI_CLOSE_COMBAT:
                combat_step(g, i, skill, CLOSE_COMBAT);
                break;
            case AI_FAR_COMBAT:
                combat_step(g, i, skill, FAR_COMBAT);
                break;
            default:
                break;
        }
        common_tail(g, i);
    }
    // A noise is heard in exactly one AI frame.
    for (SoundEvent& e : g.sound_events) e.team_tag = 0;
}

}  // namespace korvane
