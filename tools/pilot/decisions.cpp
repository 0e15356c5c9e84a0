#include "tools/pilot/decisions.h"

#include <cmath>
#include <map>
#include <tuple>

#include "game/human/human_tables.h"
#include "tools/pilot/angle.h"
#include "tools/pilot/limits.h"

namespace korvane {

namespace {

constexpr float EYE = 1.9f;
constexpr float CHEST = 1.5f;
constexpr float HEAD = 1.85f;
constexpr float SEARCH_SPACING = 7.0f;                // metres between the places a search visits
constexpr float SEARCHED_RADIUS = 5.0f;               // a place is searched once walked this close
constexpr long WATCH_FRAMES = 150;                    // how long a lost enemy's last place is watched
constexpr long SOUND_WATCH_FRAMES = 60;               // how long the view stays turned to a noise
constexpr float SPREAD_STEP_RADIANS = 0.0026179934f;  // a step of the crosshair's opening
constexpr long HOLD_FRAMES = 90;                      // the longest wait for a lost foe to show
constexpr long FETCH_FRAMES = 450;                    // the longest try for one weapon
constexpr long GIVE_UP_FRAMES = 200;                  // no nearer to a goal for this long: stuck

float flat_distance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool firearm(int w) {
    return w > WEAPON_NONE && w < WEAPON_COUNT && w != WEAPON_GRENADE && w != WEAPON_CASE;
}

const WeaponSpec& weapon_row(int w) {
    return weapon_specs[static_cast<size_t>(w > 0 && w < WEAPON_COUNT ? w : 0)];
}

// Damage a frame out of a weapon, a semi-automatic one at a person's clicking speed.
float weapon_rating(int w, int rounds, int spare) {
    if (!firearm(w) || rounds + spare == 0) return 0.0f;
    const WeaponSpec& s = weapon_row(w);
    float interval = static_cast<float>(s.fire_interval < 1 ? 1 : s.fire_interval);
    if (s.semi_auto == 1 && interval < 7.0f) interval = 7.0f;
    float r = static_cast<float>(s.damage) / interval;
    if (s.scope == 2) r *= 0.6f;  // only through the scope, which is slow to bring round
    return r;
}

// The next point to walk straight to on the way to `goal` along the walking map, and whether
// its first step is a jump.
Vec3 way_point(const Terrain& t, NavGrid& nav, const Vec3& from, const Vec3& goal, bool& jump) {
    jump = false;
    const int start = nav.node_at(from);
    const int end = nav.node_at(goal);
    if (start < 0 || end < 0 || start == end) return goal;
    const std::vector<float>& field = nav.field_to(end);
    if (field[static_cast<size_t>(start)] >= NAV_FAR) return goal;
    int chain[10];
    const int n = nav.descend(field, start, end, chain, 10, jump);
    if (n == 0) return goal;
    Vec3 target = nav.node_pos(chain[0]);
    for (int k = n - 1; k > 0; --k) {
        const Vec3 q = nav.node_pos(chain[k]);
        if (std::fabs(q.y - from.y) > 0.3f) continue;
        if (t.line_open({from.x, from.y + 0.5f, from.z}, {q.x, q.y + 0.5f, q.z}) &&
            t.line_open({from.x, from.y + 1.5f, from.z}, {q.x, q.y + 1.5f, q.z})) {
            target = q;
            break;
        }
    }
    return target;
}

// Places to search a map whose enemies are unmarked: one reachable floor per cell of
// SEARCH_SPACING, per storey.
void make_search_points(NavGrid& nav, Plan& plan) {
    std::map<std::tuple<int, int, int>, Vec3> cells;
    for (int n = 0; n < nav.node_count(); ++n) {
        if (!nav.node_reached(n)) continue;
        const Vec3 q = nav.node_pos(n);
        const auto key = std::make_tuple(static_cast<int>(std::floor(q.x / SEARCH_SPACING)),
                                         static_cast<int>(std::floor(q.y / 2.5f)),
                                         static_cast<int>(std::floor(q.z / SEARCH_SPACING)));
        const auto found = cells.find(key);
        // The floor nearest the cell's middle stands for it.
        const float mx = (static_cast<float>(std::get<0>(key)) + 0.5f) * SEARCH_SPACING;
        const float mz = (static_cast<float>(std::get<2>(key)) + 0.5f) * SEARCH_SPACING;
        const float d = std::fabs(q.x - mx) + std::fabs(q.z - mz);
        if (found == cells.end()) {
            cells[key] = q;
        } else if (d < std::fabs(found->second.x - mx) + std::fabs(found->second.z - mz)) {
            found->second = q;
        }
    }
    plan.search_points.clear();
    for (const auto& [key, q] : cells) plan.search_points.push_back(q);
    plan.searched.assign(plan.search_points.size(), 0);
}

// A floor near `from` hidden from `threat` (eye to chest both ways), nearest by walking; false
// when none lies within reach.
bool find_cover(const Terrain& t, NavGrid& nav, const Vec3& from, const Vec3& threat, Vec3& out) {
    const int start = nav.node_at(from);
    if (start < 0) return false;
    const Vec3 threat_eye = {threat.x, threat.y + EYE, threat.z};
    int queue[1600];
    int depth[1600];
    int head = 0, tail = 0;
    queue[tail] = start;
    depth[tail++] = 0;
    int around[8 * NAV_LEVELS];
    int tests = 0;
    std::map<int, bool> seen;
    seen[start] = true;
    while (head < tail) {
        const int u = queue[head];
        const int du = depth[head++];
        const Vec3 q = nav.node_pos(u);
        if (du >= 3 && (du % 2 == 0) && tests < 300) {
            ++tests;
            if (!t.line_open(threat_eye, {q.x, q.y + CHEST, q.z}) &&
                !t.line_open(threat_eye, {q.x, q.y + EYE, q.z})) {
                out = q;
                return true;
            }
        }
        if (du >= 25) continue;
        const int count = nav.neighbours(u, around);
        for (int k = 0; k < count && tail < 1600; ++k) {
            const int v = around[k];
            if (seen.count(v) != 0 || nav.step(u, v) != NavStep::walk) continue;
            seen[v] = true;
            queue[tail] = v;
            depth[tail++] = du + 1;
        }
    }
    return false;
}

struct Steer {
    bool move = false;
    float yaw = 0;
    bool jump = false;
    Vec3 way;
};

Steer walk_to(const Percept& p, const Terrain& t, NavGrid& nav, const Vec3& goal, float close) {
    Steer s;
    if (flat_distance(p.self.pos, goal) < close && std::fabs(goal.y - p.self.pos.y) < 1.5f) return s;
    bool jump = false;
    s.way = way_point(t, nav, p.self.pos, goal, jump);
    const float d = flat_distance(s.way, p.self.pos);
    s.move = true;
    s.yaw = angle_of(s.way.x - p.self.pos.x, s.way.z - p.self.pos.z);
    s.jump = jump && d < 0.9f;
    return s;
}

void look_at(Intent& in, const Percept& p, const Vec3& point) {
    in.look = true;
    in.yaw = angle_of(point.x - p.self.eye.x, point.z - p.self.eye.z);
    in.pitch = angle_of(point.y - p.self.eye.y, flat_distance(point, p.self.eye));
}

bool given_up(const Plan& plan, const Vec3& p) {
    for (const Vec3& q : plan.given_up)
        if (vec3_length(q - p) < 0.3f) return true;
    return false;
}

// How far a weapon is worth firing at a figure: a pistol's rounds scatter and fly slowly, a
// rifle's reach across the map.
float effective_range(int w) {
    if (!firearm(w)) return 0.0f;
    const WeaponSpec& s = weapon_row(w);
    if (s.scope == 2) return 60.0f;
    if (s.scope == 1) return 45.0f;
    if (s.semi_auto == 1) return 22.0f;
    return 32.0f;
}

// The nearest place of the search not yet searched, after marking those near as searched; all
// searched, the search starts again.
bool next_search_point(const Percept& p, Plan& plan, Vec3& goal) {
    if (plan.search_points.empty()) return false;
    const Vec3& at = p.self.pos;
    for (size_t k = 0; k < plan.search_points.size(); ++k) {
        const Vec3& q = plan.search_points[k];
        if (flat_distance(q, at) < SEARCHED_RADIUS && std::fabs(q.y - at.y) < 2.0f) plan.searched[k] = 1;
    }
    if (plan.search_target < 0 || plan.searched[static_cast<size_t>(plan.search_target)] != 0) {
        plan.search_target = -1;
        float nearest = 1e9f;
        for (size_t k = 0; k < plan.search_points.size(); ++k) {
            if (plan.searched[k] != 0) continue;
            const Vec3& q = plan.search_points[k];
            const float d = flat_distance(q, at) + 4.0f * std::fabs(q.y - at.y);
            if (d < nearest) {
                nearest = d;
                plan.search_target = static_cast<int>(k);
            }
        }
        if (plan.search_target < 0) {
            for (uint8_t& s : plan.searched) s = 0;
            return false;
        }
    }
    goal = plan.search_points[static_cast<size_t>(plan.search_target)];
    return true;
}

}  // namespace

Intent decide(const Percept& p, const PilotMemory& m, const Terrain& t, NavGrid& nav, Plan& plan,
              Hands& hands) {
    Intent in;
    const SelfState& me = p.self;
    if (!p.in_mission || p.mission_over || !me.alive) return in;
    if (!plan.started) {
        plan.started = true;
        make_search_points(nav, plan);
        plan.last_pos = me.pos;
    }
    const int cur = me.slot, other = 1 - cur;
    const int weapon = me.weapon[cur];
    const WeaponSpec& ws = weapon_row(weapon);
    const float cur_rating = weapon_rating(weapon, me.rounds[cur], me.spare[cur]);
    const float other_rating = weapon_rating(me.weapon[other], me.rounds[other], me.spare[other]);
    const bool armed = cur_rating > 0.0f || other_rating > 0.0f;
    const bool ready = me.state == HUMAN_READY;
    const float health = static_cast<float>(me.hp) / static_cast<float>(me.max_hp);
    const float reach = effective_range(weapon);

    // Whom to shoot: the nearest foe in sight, the marked one first.
    int target = -1;
    float best = 1e9f;
    for (int i = 0; i < MAX_HUMANS; ++i) {
        const Contact& c = m.contacts[i];
        if (!c.in_sight || !c.foe || c.dying) continue;
        float score = vec3_length(c.pos - me.pos);
        if (p.markers.has_target && p.markers.target == i) score *= 0.6f;
        if (!c.armed && c.kind != KIND_ZOMBIE) score += 15.0f;
        if (score < best) {
            best = score;
            target = i;
        }
    }
    // The latest threat out of sight: a foe seen not long ago whose place is not known empty.
    int lost = -1;
    long lost_seen = -100000;
    for (int i = 0; i < MAX_HUMANS; ++i) {
        const Contact& c = m.contacts[i];
        if (!c.known || c.in_sight || !c.foe || c.dying || c.stale) continue;
        if (m.frame - c.last_seen > WATCH_FRAMES) continue;
        if (c.last_seen > lost_seen) {
            lost_seen = c.last_seen;
            lost = i;
        }
    }
    const bool threat = target >= 0 || lost >= 0 || m.frame - m.last_hit < 60;
    const float target_distance = target >= 0 ? vec3_length(m.contacts[target].pos - me.pos) : 1e9f;
    const bool in_range = target_distance <= reach;

    // The aim: the chest (the head of the tough ones up close), led by its motion.
    Vec3 aim;
    bool shooting = false;
    if (target >= 0 && armed) {
        const Contact& c = m.contacts[target];
        const float speed = 0.25f * static_cast<float>(ws.bullet_speed > 0 ? ws.bullet_speed : 10);
        const float travel = target_distance / speed + 1.0f;
        // What shows of it: the chest when it does, else the head, the hips, the feet.
        float height = c.kind != KIND_NORMAL && target_distance < 20.0f ? HEAD : CHEST;
        if ((c.parts & (FIGURE_CHEST | FIGURE_SHOULDERS)) == 0) {
            if ((c.parts & FIGURE_HEAD) != 0) {
                height = HEAD;
            } else if ((c.parts & FIGURE_HIPS) != 0) {
                height = FIGURE_PART_HEIGHTS[1];
            } else if ((c.parts & FIGURE_FEET) != 0) {
                height = FIGURE_PART_HEIGHTS[0] + 0.3f;
            }
        }
        aim = {c.pos.x + c.vel.x * travel, c.pos.y + height, c.pos.z + c.vel.z * travel};
        shooting = true;
        in.aim_id = target;
    } else if (target < 0 && armed && p.object_seen && p.markers.has_object &&
               vec3_length(p.markers.object_pos - me.pos) < reach) {
        aim = p.markers.object_pos;
        shooting = true;
        in.aim_id = MAX_HUMANS + p.markers.object;
    }

    // A weapon worth going for, when a hand is free or holds one that no longer fires: the
    // nearest remembered one not given up on.
    const bool hand_free = cur_rating == 0.0f || other_rating == 0.0f;
    int fetch = -1;
    if (hand_free && (!threat || !armed)) {
        float nearest = armed ? 20.0f : 60.0f;
        for (int k = 0; k < m.weapon_count; ++k) {
            const KnownWeapon& w = m.weapons[k];
            if (weapon_rating(w.weapon, w.rounds, w.spare) == 0.0f || given_up(plan, w.pos)) continue;
            const float d = flat_distance(w.pos, me.pos) + 3.0f * std::fabs(w.pos.y - me.pos.y);
            if (d < nearest && nav.reachable(w.pos)) {
                nearest = d;
                fetch = k;
            }
        }
    }

    const bool fetch_near = fetch >= 0 && flat_distance(m.weapons[fetch].pos, me.pos) < 3.0f;

    // Weapons: reload an empty magazine (or change to the loaded one in a fight), take the
    // better weapon, let go of an empty one.
    const bool empty = firearm(weapon) && me.rounds[cur] == 0;
    bool want_cover = false;
    if (ready) {
        if (empty && me.spare[cur] > 0) {
            if (shooting && other_rating > 0.0f && me.rounds[other] > 0) {
                in.switch_weapon = true;
            } else {
                in.reload = true;
                want_cover = threat;
            }
        } else if (fetch_near && weapon != WEAPON_NONE && cur_rating == 0.0f) {
            in.drop = true;  // a hand for the weapon ahead
        } else if (fetch_near && cur_rating > 0.0f && other_rating == 0.0f) {
            in.switch_weapon = true;  // to the hand that will take it
        } else if (cur_rating == 0.0f) {
            if (weapon == WEAPON_NONE && fetch_near) {
                // The empty hand stays selected to pick the weapon up.
            } else if (other_rating > 0.0f) {
                in.switch_weapon = true;
            } else if (weapon != WEAPON_NONE) {
                in.drop = true;
            }
        } else if (!shooting && other_rating > cur_rating * 1.2f && me.rounds[other] > 0) {
            in.switch_weapon = true;
        } else if (!shooting && firearm(weapon) && me.spare[cur] > 0 && me.rounds[cur] * 2 < ws.magazine &&
                   m.frame - lost_seen > 45) {
            in.reload = true;
            want_cover = threat;
        }
    } else if (me.state == HUMAN_RELOADING) {
        want_cover = threat;
    }
    // Hurt: hide from a foe near enough to hit, or one that has just hit.
    const bool close_threat = (target >= 0 && target_distance < 35.0f) || m.frame - m.last_hit < 90;
    if (health < 0.35f && close_threat) want_cover = true;
    if (!armed && threat) want_cover = true;

    // The scope of a sniper's rifle: up while there is someone to shoot.
    if (ws.scope == 2 && ready && me.zoomed != (shooting && in_range)) in.zoom = true;

    // Looking and firing.
    if (shooting) {
        look_at(in, p, aim);
        const bool in_sight_long_enough = target >= 0 ? m.may_shoot(target) : p.object_seen;
        // The cross on the aim point: the view's own direction against it.
        const float dist = vec3_length(aim - me.eye);
        const float off_yaw = std::fabs(wrapped(in.yaw - me.yaw)) * dist;
        const float off_pitch = std::fabs(in.pitch - me.pitch) * dist;
        // The head is a small mark: the cross must sit closer on it.
        const bool small_mark = target >= 0 && aim.y - m.contacts[target].pos.y > 1.7f;
        const float allow = small_mark                                              ? 0.12f
                            : target >= 0 && m.contacts[target].kind != KIND_NORMAL ? 0.25f
                                                                                    : 0.35f;
        const bool on_target = off_yaw < allow && off_pitch < (small_mark ? 0.12f : 0.45f);
        const bool scoped_ok = ws.scope != 2 || me.zoomed;
        // The crosshair's brackets: fire when they have closed enough for the shot to land on
        // a body at this distance, or cannot close further.
        const float spread_width = static_cast<float>(me.crosshair) * SPREAD_STEP_RADIANS * dist;
        const bool steady = spread_width < 0.5f || dist < 5.0f || me.crosshair <= ws.spread_min + 1;
        in.fire = in_sight_long_enough && on_target && steady && scoped_ok && ready && firearm(weapon) &&
                  me.rounds[cur] > 0;
        in.semi = ws.semi_auto == 1;
    } else if (target >= 0) {
        // Unarmed: keep an eye on it while getting away.
        const Contact& c = m.contacts[target];
        look_at(in, p, {c.pos.x, c.pos.y + CHEST, c.pos.z});
    } else if (lost >= 0) {
        // Watch where the enemy was last seen: that is where it will show again.
        const Contact& c = m.contacts[lost];
        look_at(in, p, {c.pos.x, c.pos.y + CHEST, c.pos.z});
    } else if (m.sound && m.frame - m.sound_frame >= PILOT_LIMITS.sound_turn_frames &&
               m.frame - m.sound_frame < SOUND_WATCH_FRAMES) {
        in.look = true;
        in.yaw = m.sound_bearing;
        in.pitch = 0.0f;
    }

    // Where to go.
    Steer steer;
    if (target < 0 && lost < 0) plan.hold_since = m.frame;
    if (want_cover) {
        const Vec3 from = target >= 0 ? m.contacts[target].pos : lost >= 0 ? m.contacts[lost].pos : me.pos;
        if (m.frame - plan.cover_planned > 20) {
            plan.cover_planned = m.frame;
            plan.in_cover_move =
                target >= 0 || lost >= 0 ? find_cover(t, nav, me.pos, from, plan.cover) : false;
        }
        if (plan.in_cover_move) {
            steer = walk_to(p, t, nav, plan.cover, 0.3f);
        } else if (!armed && fetch >= 0) {
            steer = walk_to(p, t, nav, m.weapons[fetch].pos, 0.15f);
        }
    } else if (shooting) {
        // Side steps while trading shots up close, now this way, now that; still further off,
        // where moving would open the crosshair.
        if (plan.strafe_frames <= 0) {
            plan.strafe_frames = 12 + static_cast<int>(hands.random() % 25);
            const uint32_t r = hands.random() % 3;
            plan.strafe_side = r == 0 ? 0.0f : r == 1 ? 1.0f : -1.0f;
        }
        plan.strafe_frames -= 1;
        const bool zombie_close =
            target >= 0 && m.contacts[target].kind == KIND_ZOMBIE && target_distance < 5.0f;
        if (zombie_close) {
            steer.move = true;
            steer.yaw = in.yaw + PI_F;
        } else if (plan.strafe_side != 0.0f && target_distance < 8.0f && target >= 0) {
            steer.move = true;
            steer.yaw = in.yaw + plan.strafe_side * HALF_PI_F;
        }
    } else if (lost >= 0 && m.frame - lost_seen < 60 && m.frame - plan.hold_since < HOLD_FRAMES) {
        // Hold still a moment: the enemy is near and will show itself. (Not for ever: one that
        // only flickers into sight is gone after.)
    } else if (fetch >= 0) {
        steer = walk_to(p, t, nav, m.weapons[fetch].pos, 0.15f);
        // One that is not in hand after a while cannot be got at: given up.
        if (vec3_length(m.weapons[fetch].pos - plan.fetch_pos) > 0.3f) {
            plan.fetch_pos = m.weapons[fetch].pos;
            plan.fetch_since = m.frame;
        } else if (m.frame - plan.fetch_since > FETCH_FRAMES && plan.given_up.size() < 32) {
            plan.given_up.push_back(plan.fetch_pos);
        }
    } else {
        // The objective the map shows, else the places not yet searched.
        bool has_goal = false;
        Vec3 goal;
        if (p.markers.has_place && p.markers.player_arrives) {
            goal = p.markers.place;
            has_goal = true;
        } else if (p.markers.has_object) {
            goal = p.markers.object_pos;
            has_goal = true;
        } else if (p.markers.has_target) {
            goal = p.markers.target_pos;
            if (!nav.reachable(goal)) goal = t.vantage(nav, goal);
            has_goal = true;
        } else if (lost >= 0) {
            goal = m.contacts[lost].pos;
            has_goal = true;
        }
        if (!has_goal) has_goal = next_search_point(p, plan, goal);
        if (has_goal) {
            steer = walk_to(p, t, nav, goal, 0.6f);
            // No nearer for a long while: a search place is given up; on the way to anything
            // else, a long sidestep to find another way.
            if (vec3_length(goal - plan.progress_goal) > 1.0f) {
                plan.progress_goal = goal;
                plan.progress_best = 1e9f;
                plan.progress_frame = m.frame;
            }
            const float d = vec3_length(goal - me.pos);
            if (d < plan.progress_best - 0.5f) {
                plan.progress_best = d;
                plan.progress_frame = m.frame;
            } else if (m.frame - plan.progress_frame > GIVE_UP_FRAMES) {
                plan.progress_frame = m.frame;
                plan.progress_best = d;
                if (plan.search_target >= 0 &&
                    vec3_length(plan.search_points[static_cast<size_t>(plan.search_target)] - goal) < 0.01f) {
                    plan.searched[static_cast<size_t>(plan.search_target)] = 1;
                } else {
                    plan.unstick_turn = 45;
                    plan.unstick_side = (hands.random() & 1) != 0 ? 1.0f : -1.0f;
                }
            }
        }
    }
    // Walking: the view goes along the way, a little down the path ahead (not for the last
    // steps onto a spot, where the way's direction swings about).
    if (steer.move && !in.look) {
        in.look = true;
        in.yaw = steer.yaw;
        const float d = flat_distance(steer.way, me.pos);
        in.pitch = d > 0.5f ? 0.5f * angle_of(steer.way.y + 1.7f - me.eye.y, d) : 0.0f;
    }

    // Stuck against something: jump, then a sidestep round it.
    const float moved = flat_distance(me.pos, plan.last_pos);
    plan.last_pos = me.pos;
    if (steer.move && moved < 0.015f) {
        plan.stuck += 1;
    } else if (moved > 0.03f) {
        plan.stuck = 0;
    }
    if (plan.stuck > 20 && plan.unstick_turn <= 0) {
        plan.unstick_turn = 15;
        plan.unstick_side = (hands.random() & 1) != 0 ? 1.0f : -1.0f;
        plan.stuck = 0;
    }
    if (plan.unstick_turn > 0) {
        plan.unstick_turn -= 1;
        if (steer.move) steer.yaw += plan.unstick_side * 1.2f;
    }
    in.move = steer.move;
    in.move_yaw = steer.yaw;
    in.jump = steer.move && (steer.jump || plan.stuck > 8);
    return in;
}

}  // namespace korvane
