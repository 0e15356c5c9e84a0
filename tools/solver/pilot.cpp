/*
 * Plays one frame at a time for the solver, turning the state of the game into an input record.
 * pilot_input reads the mission's aims, picks a target, a goal and the next spot to walk to, then
 * sets the turn and the wanted keys; a last step makes those into presses a hand could make.
 * PilotState carries held keys, press times, bursts and the last position between frames, so one
 * state serves one run and its frames must come in order. PilotStyle varies the behaviour, and
 * random choices draw on the caller's rng.
 */
#include "tools/solver/pilot.h"

#include <cmath>
#include <cstring>

#include "common/settings.h"
#include "game/human/human_tables.h"
#include "game/map/collision.h"
#include "game/shell/game.h"
#include "tools/pilot/angle.h"
#include "tools/pilot/nav_grid.h"

namespace korvane {

namespace {

constexpr float EYE = 1.9f;     // bullets and eyes leave 1.9 above the feet
constexpr float SIGHT = 70.0f;  // the furthest the pilot shoots at
constexpr int CENTRE_X = 320;
constexpr int CENTRE_Y = 240;

float flat_distance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool clear_line(const Game& g, const Vec3& a, const Vec3& b) {
    return segment_hits_blocks(g, a, b, nullptr) == -1;
}

int record_of(const Game& g, int point, int size) {
    if (!point_index_valid(g, point)) return -1;
    const int index = g.points[point].point_id;
    return index < size ? index : -1;
}

bool firearm(int w) {
    return w != WEAPON_NONE && w != WEAPON_GRENADE && w != WEAPON_CASE && w < WEAPON_COUNT;
}

// Damage a frame the pilot gets out of a weapon, a semi-automatic one at four presses a second.
float weapon_rating(int w, int rounds, int spare) {
    if (!firearm(w) || rounds + spare == 0) return 0.0f;
    const WeaponSpec& s = weapon_specs[static_cast<size_t>(w)];
    float interval = static_cast<float>(s.fire_interval < 1 ? 1 : s.fire_interval);
    // pilot_input never presses a key faster than MIN_PRESS_GAP, so a semi-automatic gun earns
    // nothing for a shorter interval. An automatic doing 30 damage every 5 frames rates 6, or 3.6
    // with scope 2.
    if (s.semi_auto == 1 && interval < MIN_PRESS_GAP) interval = MIN_PRESS_GAP;
    float r = static_cast<float>(s.damage) / interval;
    if (s.scope == 2) r *= 0.6f;  // only through the scope, which slows the aim
    return r;
}

const Human* player_of(const Game& g) {
    if (g.player_index < 0 || g.player_index >= MAX_HUMANS) return nullptr;
    return &g.humans[g.player_index];
}

struct Keys {
    bool down[256] = {};
    void set(const Game& g, int action) {
        const uint8_t code = bound_key_code(g.settings, action);
        if (code != 0) down[code] = true;
    }
};

// The eight ways the movement keys move, relative to the view: forward, forward-right, right,
// back-right, back, back-left, left, forward-left.
void move_keys(const Game& g, Keys& k, float relative) {
    // Adding a half centres each sector on its direction, and & 7 wraps the negative ones: a
    // relative angle of -PI/4 gives floor(-0.5) = -1, then 7, forward-left.
    const int sector = static_cast<int>(std::floor(wrapped(relative) / (PI_F / 4.0f) + 0.5f)) & 7;
    switch (sector) {
        case 0:
            k.set(g, ACTION_MOVE_FORWARD);
            break;
        case 1:
            k.set(g, ACTION_MOVE_FORWARD);
            k.set(g, ACTION_MOVE_RIGHT);
            break;
        case 2:
            k.set(g, ACTION_MOVE_RIGHT);
            break;
        case 3:
            k.set(g, ACTION_MOVE_BACK);
            k.set(g, ACTION_MOVE_RIGHT);
            break;
        case 4:
            k.set(g, ACTION_MOVE_BACK);
            break;
        case 5:
            k.set(g, ACTION_MOVE_BACK);
            k.set(g, ACTION_MOVE_LEFT);
            break;
        case 6:
            k.set(g, ACTION_MOVE_LEFT);
            break;
        default:
            k.set(g, ACTION_MOVE_FORWARD);
            k.set(g, ACTION_MOVE_LEFT);
            break;
    }
}

}  // namespace

// Gives the next spot on the way to goal. The goal itself is returned when either end is off the
// grid, no path joins them, both share a node or the descent yields nothing, so the caller then
// walks straight at it.
Vec3 way_point(const Game& g, NavGrid& nav, const Vec3& from, const Vec3& goal, bool& jump) {
    jump = false;
    const int start = nav.node_at(from);
    const int end = nav.node_at(goal);
    if (start < 0 || end < 0) return goal;
    const std::vector<float>& field = nav.field_to(end);
    if (field[static_cast<size_t>(start)] >= NAV_FAR) return goal;
    if (start == end) return goal;
    int chain[8];
    const int n = nav.descend(field, start, end, chain, 8, jump);
    if (n == 0) return goal;
    Vec3 target = nav.node_pos(chain[0]);
    // Cuts corners: tries the furthest node first and takes the first one with a clear line to it.
    // With n = 5 it tries nodes 4 to 1, and node 0 stands without a test when they all fail.
    for (int k = n - 1; k > 0; --k) {
        const Vec3 p = nav.node_pos(chain[k]);
        // Only nodes near the height of the feet qualify; a clear line to another level says
        // nothing of the floor between.
        if (std::fabs(p.y - from.y) > 0.3f) continue;
        if (clear_line(g, {from.x, from.y + 0.5f, from.z}, {p.x, p.y + 0.5f, p.z}) &&
            clear_line(g, {from.x, from.y + 1.5f, from.z}, {p.x, p.y + 1.5f, p.z})) {
            target = p;
            break;
        }
    }
    return target;
}

uint32_t next_random(uint32_t& rng) {
    // Xorshift: 1 becomes 270369, but 0 stays 0 for good, so rng must start from another value.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return rng;
}

PilotState::PilotState() {
    // Far enough back that a key's first press is not held up by MIN_PRESS_GAP.
    for (int& t : last_press) t = -1000;
}

MissionAims read_aims(const Game& g) {
    MissionAims a;
    const Human* player = player_of(g);
    for (const int chain : g.objective_chains) {
        if (!point_index_valid(g, chain)) continue;
        const Point& p = g.points[chain];
        if (p.point_type == POINT_STEP_TARGET_DEAD) {
            const int h = record_of(g, p.param1, MAX_HUMANS);
            if (h < 0) continue;
            // When the step after the death is a failure, that death loses the mission: the human
            // is protected, and the loop below leaves him out of the enemies whatever his team.
            const bool fails =
                point_index_valid(g, p.param2) && g.points[p.param2].point_type == POINT_STEP_FAILURE;
            if (fails) {
                a.protect[h] = true;
            } else if (human_alive(g.humans[h])) {
                a.target_human = h;
            }
        } else if (p.point_type == POINT_STEP_ARRIVAL) {
            const int h = record_of(g, p.param1, MAX_HUMANS);
            if (h < 0) continue;
            a.has_place = true;
            a.place = p.pos;
            a.arriving = h;
        } else if (p.point_type == POINT_STEP_OBJECT_DESTROYED) {
            const int o = record_of(g, p.param1, MAX_SMALL_OBJECTS);
            if (o >= 0 && g.small_objects[o].hp > 0) a.target_object = o;
        }
    }
    for (int i = 0; i < MAX_HUMANS; ++i) {
        const Human& h = g.humans[i];
        a.enemy[i] = human_alive(h) && player != nullptr && h.team != player->team && !a.protect[i];
    }
    return a;
}

// Sets goal by order of need: the player's own arrival, a human to escort, an object, a wanted
// human, then the nearest enemy. Returns false, with goal left alone, when there is nothing to go
// to.
bool pilot_goal(const Game& g, NavGrid& nav, const MissionAims& aims, Vec3& goal) {
    const Human* player = player_of(g);
    if (player == nullptr) return false;
    if (aims.has_place && aims.arriving == g.player_index) {
        goal = aims.place;
        return true;
    }
    if (aims.has_place && aims.arriving >= 0 && human_alive(g.humans[aims.arriving])) {
        const Human& a = g.humans[aims.arriving];
        // Goes back for the one escorted when he is more than 5 away, otherwise leads on to the
        // place.
        goal = flat_distance(a.pos, player->pos) > 5.0f ? a.pos : aims.place;
        return true;
    }
    if (aims.target_object >= 0) {
        goal = g.small_objects[aims.target_object].pos;
        return true;
    }
    if (aims.target_human >= 0) {
        goal = g.humans[aims.target_human].pos;
        if (!nav.reachable(goal)) goal = nav.vantage(g, goal);
        return true;
    }
    float best = 1e9f;
    for (int i = 0; i < MAX_HUMANS; ++i) {
        if (!aims.enemy[i]) continue;
        const Human& h = g.humans[i];
        // Height is counted again three times over: an enemy 3 across and 4 up scores 5 + 12 = 17,
        // behind one 16 away on the level.
        float d = vec3_length(h.pos - player->pos) + 3.0f * std::fabs(h.pos.y - player->pos.y);
        if (!nav.reachable(h.pos)) d += 1000.0f;
        if (d < best) {
            best = d;
            goal = g.humans[i].pos;
        }
    }
    if (best < 1e9f && !nav.reachable(goal)) goal = nav.vantage(g, goal);
    return best < 1e9f;
}

float walking_distance(const Game& g, NavGrid& nav, const Vec3& from, const Vec3& to) {
    (void)g;
    const int a = nav.node_at(from);
    const int b = nav.node_at(to);
    const float straight = vec3_length(to - from);
    // Off the grid, 10 units count as 30; with both ends on it but no path between them, as 80.
    if (a < 0 || b < 0) return 3.0f * straight;
    const float d = nav.field_to(b)[static_cast<size_t>(a)];
    return d >= NAV_FAR ? 3.0f * straight + 50.0f : d;
}

PilotStyle random_style(uint32_t& rng) {
    PilotStyle s;
    // One draw feeds each choice from its own shift of the bits, so a style costs one step of rng.
    const uint32_t r = next_random(rng);
    // Out of ten: stand still three times, move left, right or on towards the goal twice each, and
    // back off once.
    const int moves[10] = {0, 0, 0, 1, 2, 3, 3, 4, 1, 2};
    s.engage_move = moves[r % 10];
    const float heights[6] = {1.3f, 1.4f, 1.45f, 1.5f, 1.6f, 1.88f};
    s.aim_height = heights[(r >> 4) % 6];
    s.burst = 2 + static_cast<int>((r >> 8) % 9);
    s.pause = static_cast<int>((r >> 12) % 8);
    s.hold = (r >> 16) % 5 == 0;
    s.pre_aim = (r >> 19) % 3 != 0;
    s.target_rule = static_cast<int>((r >> 21) % 2);
    s.detour = (r >> 22) % 4 == 0 ? 1 + static_cast<int>((r >> 24) % 2) : 0;
    return s;
}

// Makes the record for one frame and moves s on by one, so it must be called once a frame. On
// frame 0, or with the player dead, no key is wanted, and the loop at the end lets go of any held
// keys.
InputRecord pilot_input(const Game& g, NavGrid& nav, PilotState& s, const PilotStyle& style, uint32_t& rng) {
    InputRecord rec;
    const Human* pp = player_of(g);
    Keys want;
    if (pp != nullptr && s.frame > 0 && human_alive(*pp)) {
        const Human& h = *pp;
        const MissionAims aims = read_aims(g);
        const Vec3 eye = {h.pos.x, h.pos.y + EYE, h.pos.z};
        const int cur = h.slot & 1, other = 1 - cur;
        const int weapon = h.weapon[cur];
        const WeaponSpec& ws = weapon_specs[static_cast<size_t>(weapon < WEAPON_COUNT ? weapon : 0)];
        const float cur_rating = weapon_rating(weapon, h.rounds[cur], h.spare[cur]);
        const float other_rating = weapon_rating(h.weapon[other], h.rounds[other], h.spare[other]);

        // The enemy to shoot at: in sight, nearest or needing the least turn.
        int target = -1;
        float target_score = 1e9f;
        float nearest = 1e9f;
        int nearest_enemy = -1;
        for (int i = 0; i < MAX_HUMANS; ++i) {
            if (!aims.enemy[i]) continue;
            const Human& t = g.humans[i];
            const float d = vec3_length(t.pos - h.pos);
            if (d < nearest) {
                nearest = d;
                nearest_enemy = i;
            }
            if (d > SIGHT) continue;
            const Vec3 body = {t.pos.x, t.pos.y + 1.4f, t.pos.z};
            if (!clear_line(g, eye, body)) continue;
            float score = d;
            // Rule 1 weighs the turn: 20 a radian plus a fifth of the distance. An enemy half a
            // radian off at 10 units scores 12 and loses to one straight ahead at 40, who scores
            // 8.
            if (style.target_rule == 1) {
                score = std::fabs(wrapped(angle_of(t.pos.x - h.pos.x, t.pos.z - h.pos.z) - h.yaw)) * 20.0f +
                        d * 0.2f;
            }
            if (i == aims.target_human) score *= 0.7f;
            if (score < target_score) {
                target_score = score;
                target = i;
            }
        }
        // An object to destroy, when no enemy is in sight.
        bool object_aim = false;
        Vec3 aim_point;
        if (target >= 0) {
            const Human& t = g.humans[target];
            const float d = vec3_length(t.pos - h.pos);
            // Frames until the bullet lands, at a quarter of bullet_speed a frame, plus one: speed
            // 40 over 30 units gives 4. The aim then leads the target by twice its velocity times
            // that.
            const float travel =
                d / (0.25f * static_cast<float>(ws.bullet_speed > 0 ? ws.bullet_speed : 10)) + 1.0f;
            // Zombies and the robot take a long time to kill: at the head, twice the damage.
            const bool tough = human_types[t.type].kind != KIND_NORMAL;
            const float height = tough && style.aim_height < 1.8f && d < 25.0f ? 1.88f : style.aim_height;
            aim_point = {t.pos.x + 2.0f * t.vel_x * travel, t.pos.y + height,
                         t.pos.z + 2.0f * t.vel_z * travel};
        } else if (aims.target_object >= 0) {
            const SmallObject& o = g.small_objects[aims.target_object];
            if (vec3_length(o.pos - h.pos) < 40.0f && clear_line(g, eye, o.pos)) {
                object_aim = true;
                aim_point = o.pos;
            }
        }
        const bool shooting = target >= 0 || object_aim;

        // Where to walk.
        Vec3 goal;
        bool has_goal = pilot_goal(g, nav, aims, goal);
        // A weapon to pick up while a hand is free and nobody is in sight.
        bool fetching = false;
        // A weapon that can no longer fire counts as a free hand, since the code below drops it
        // when the other cannot fire either.
        const bool hand_free = h.weapon[0] == WEAPON_NONE || h.weapon[1] == WEAPON_NONE || cur_rating == 0.0f;
        if (!shooting && hand_free) {
            float best = 12.0f;
            for (const GroundWeapon& w : g.ground_weapons) {
                if (w.weapon == 0 || w.falling != 0 || weapon_rating(w.weapon, w.rounds, w.spare) == 0.0f)
                    continue;
                const float d = vec3_length(w.pos - h.pos);
                if (d < best && clear_line(g, eye, {w.pos.x, w.pos.y + 0.3f, w.pos.z})) {
                    best = d;
                    goal = w.pos;
                    fetching = true;
                }
            }
            has_goal = has_goal || fetching;
        }

        bool jump_step = false;
        Vec3 way = goal;
        if (has_goal) way = way_point(g, nav, h.pos, goal, jump_step);
        const float way_dist = flat_distance(way, h.pos);

        // Moving.
        bool moving = false;
        float move_dir = 0;
        if (shooting) {
            const float to_target = angle_of(aim_point.x - h.pos.x, aim_point.z - h.pos.z);
            bool zombie_close = false;
            if (target >= 0) {
                const Human& t = g.humans[target];
                zombie_close = human_types[t.type].kind == KIND_ZOMBIE && vec3_length(t.pos - h.pos) < 4.0f;
            }
            int m = zombie_close ? 4 : style.engage_move;
            if (m == 3 && !has_goal) m = 0;
            switch (m) {
                case 1:
                    moving = true;
                    move_dir = to_target - HALF_PI_F;
                    break;
                case 2:
                    moving = true;
                    move_dir = to_target + HALF_PI_F;
                    break;
                case 3:
                    moving = way_dist > 0.3f;
                    move_dir = angle_of(way.x - h.pos.x, way.z - h.pos.z);
                    break;
                case 4:
                    moving = true;
                    move_dir = to_target + PI_F;
                    break;
                default:
                    break;
            }
        } else if (has_goal && (!style.hold || fetching)) {
            // Stops only when both the way point and the goal are reached, since the next way
            // point can be close while the goal is still far.
            moving = way_dist > 0.15f || vec3_length(goal - h.pos) > 0.3f;
            move_dir = angle_of(way.x - h.pos.x, way.z - h.pos.z);
            if (style.detour == 1) move_dir -= 0.5f;
            if (style.detour == 2) move_dir += 0.5f;
        }
        // Stuck against something: jump, then try a way round.
        const float moved = flat_distance(h.pos, s.last_pos);
        // last_pos was saved the frame before, so this counts frames in a row spent pushing
        // without getting anywhere. After 6 the pilot jumps; after 25 its heading swings 1.2
        // radians, to a side drawn afresh each frame.
        if (moving && moved < 0.02f) {
            s.stuck += 1;
        } else {
            s.stuck = 0;
        }
        if (s.stuck > 25) move_dir += (next_random(rng) & 1) ? 1.2f : -1.2f;
        if (moving) move_keys(g, want, move_dir - h.yaw);
        if (moving && (s.stuck > 6 || (jump_step && way_dist < 0.9f))) want.set(g, ACTION_JUMP);

        // Looking.
        float look_yaw = h.yaw;
        float look_pitch = 0.0f;
        if (shooting) {
            const float hd = flat_distance(aim_point, h.pos);
            look_yaw = angle_of(aim_point.x - h.pos.x, aim_point.z - h.pos.z);
            look_pitch = angle_of(aim_point.y - eye.y, hd);
        } else {
            // nearest counts enemies behind walls too, so the view is already turned towards one
            // before he comes into sight.
            if (style.pre_aim && nearest_enemy >= 0 && nearest < 14.0f) {
                const Human& t = g.humans[nearest_enemy];
                look_yaw = angle_of(t.pos.x - h.pos.x, t.pos.z - h.pos.z);
                look_pitch = angle_of(t.pos.y + 1.4f - eye.y, flat_distance(t.pos, h.pos));
            } else if (moving) {
                look_yaw = move_dir;
                if (way_dist > 0.5f) look_pitch = angle_of(way.y + 1.7f - eye.y, way_dist) * 0.5f;
            }
        }
        const float scale = g.mouse_scale > 0.0f ? g.mouse_scale : 0.25f;
        const float dyaw = wrapped(look_yaw - h.yaw) * RAD_TO_DEG;
        const float dpitch = (look_pitch - h.pitch) * RAD_TO_DEG;
        auto turn = [&](float d) {
            // Small turns are made whole and larger ones by 60 percent, so the view slows into its
            // aim. At 0.25 degrees a pixel, 4 degrees give 16 pixels and 10 give 24, if the cap
            // allows.
            float t = std::fabs(d) < 6.0f ? d : d * 0.6f;
            if (t > MAX_TURN_DEGREES) t = MAX_TURN_DEGREES;
            if (t < -MAX_TURN_DEGREES) t = -MAX_TURN_DEGREES;
            int px = static_cast<int>(std::lround(t / scale));
            if (px > 127) px = 127;
            if (px < -127) px = -127;
            return px;
        };
        const int px = turn(dyaw);
        const int py = turn(dpitch);
        rec.cursor_x = static_cast<int16_t>(CENTRE_X + px);
        rec.cursor_y = static_cast<int16_t>(g.settings.invert_mouse == 1 ? CENTRE_Y + py : CENTRE_Y - py);
        // What is left to turn after this frame, in radians, so that firing is judged by where the
        // view will be.
        const float left_yaw = (dyaw - static_cast<float>(px) * scale) * DEG_TO_RAD;
        const float left_pitch = (dpitch - static_cast<float>(py) * scale) * DEG_TO_RAD;

        // Firing.
        if (shooting && h.state == HUMAN_READY && firearm(weapon) && h.rounds[cur] > 0) {
            const float d = vec3_length(aim_point - eye);
            const bool head = target >= 0 && aim_point.y - g.humans[target].pos.y > 1.8f;
            // Angle times distance is the miss in game units. A remainder of 0.01 radians at 15
            // units misses by 0.15: good enough for a body, whose limit is 0.18, but not for a
            // head at 0.1.
            const bool on_target = std::fabs(left_yaw) * d < (object_aim ? 0.25f
                                                              : head     ? 0.1f
                                                                         : 0.18f) &&
                                   std::fabs(left_pitch) * d < (head ? 0.12f : 0.3f);
            const bool scoped_ok = ws.scope != 2 || g.zoomed == 1;
            if (s.pause_left > 0) {
                s.pause_left -= 1;
            } else if (on_target && scoped_ok) {
                const bool semi = ws.semi_auto == 1;
                const uint8_t fire_code = bound_key_code(g.settings, ACTION_FIRE);
                // A semi-automatic gun needs a fresh press, so fire is wanted only with the key
                // up; the frame after a press it is not wanted and gets released. An automatic
                // keeps it down.
                if (!semi || (fire_code != 0 && s.held[fire_code] == 0)) want.set(g, ACTION_FIRE);
                // Counts frames on target, not shots, so waiting for a semi-automatic's next press
                // uses up the burst as well.
                s.burst_left -= 1;
                if (s.burst_left <= 0) {
                    s.burst_left = style.burst;
                    s.pause_left = style.pause;
                }
            }
        }
        // The scope of the sniper rifle: on while there is something to shoot.
        if (ws.scope == 2 && h.state == HUMAN_READY && (g.zoomed == 1) != shooting) want.set(g, ACTION_ZOOM);

        // Weapons: reload an empty magazine, take the better weapon, free a hand of an empty one.
        if (h.state == HUMAN_READY) {
            if (firearm(weapon) && h.rounds[cur] == 0 && h.spare[cur] > 0) {
                if (shooting && other_rating > 0.0f && h.rounds[other] > 0) {
                    want.set(g, ACTION_SWITCH_WEAPON);
                } else {
                    want.set(g, ACTION_RELOAD);
                }
            } else if (cur_rating == 0.0f) {
                if (other_rating > 0.0f) {
                    want.set(g, ACTION_SWITCH_WEAPON);
                } else if (weapon != WEAPON_NONE) {
                    want.set(g, ACTION_DROP_WEAPON);
                }
            } else if (!shooting && other_rating > cur_rating * 1.2f && h.rounds[other] > 0) {
                // The margin stops the pilot from swapping to and fro between near equals: from a
                // gun rated 6 it changes only to one rated above 7.2.
                want.set(g, ACTION_SWITCH_WEAPON);
            } else if (!shooting && firearm(weapon) && h.spare[cur] > 0 && h.rounds[cur] * 3 < ws.magazine) {
                // Below a third: with a magazine of 30 it reloads at 9 rounds, not at 10.
                want.set(g, ACTION_RELOAD);
            } else if (fetching && weapon != WEAPON_NONE && h.weapon[other] == WEAPON_NONE) {
                // Turns to the empty hand so that the weapon being fetched has somewhere to go.
                want.set(g, ACTION_SWITCH_WEAPON);
            }
        }
        s.last_pos = h.pos;
    }

    // The keys as a hand makes them: held keys stay down, and a key goes down again only
    // MIN_PRESS_GAP frames after its last press.
    for (int code = 1; code < 256; ++code) {
        if (!want.down[code]) {
            s.held[code] = 0;
            continue;
        }
        if (s.held[code] == 0) {
            // The gap runs from press to press, not from release. A key wanted too soon stays up
            // in the record and is tried again next frame if still wanted.
            if (s.frame - s.last_press[code] < MIN_PRESS_GAP) continue;
            s.last_press[code] = s.frame;
            s.held[code] = 1;
        }
        rec.keys[code] = 0x80;
    }
    s.frame += 1;
    return rec;
}

}  // namespace korvane
