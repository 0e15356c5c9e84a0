/*
 * Turns the state of the game into a Percept: first the player's own state and the objective
 * markers, then, only while a mission runs and the player lives, what the camera shows and the
 * ears catch. Sight rests on two tests in a fixed order, the view field and then the blocks, so no
 * line is traced for a point off the screen. The picture is judged from the game's camera, while
 * hearing is measured from the eye worked out from the player's feet. Terrain lends out the same
 * block test and the walking map while keeping the Game to itself.
 */
#include "tools/pilot/perception.h"

#include <cmath>

#include "game/human/human_tables.h"
#include "game/map/collision.h"
#include "game/shell/game.h"
#include "tools/pilot/limits.h"
#include "tools/pilot/nav_grid.h"

namespace korvane {

namespace {

constexpr float EYE_HEIGHT = 1.9f;  // the camera of the first-person view, above the feet
// The shoulders' half width: a figure's sides at the chest count as some of it.
constexpr float SHOULDER = 0.28f;
constexpr float WEAPON_SIGHT = 25.0f;  // a weapon on the floor stands out no further than this

// Follows a point to the table row it names. A bad point or a row past the table gives -1 and a
// negative point_id comes back as it is, so callers need only test for less than zero.
int record_of(const Game& g, int point, int size) {
    if (!point_index_valid(g, point)) return -1;
    const int index = g.points[point].point_id;
    return index < size ? index : -1;
}

bool clear_line(const Game& g, const Vec3& a, const Vec3& b) {
    return segment_hits_blocks(g, a, b, nullptr) == -1;
}

// Starts from empty markers, so an objective that has gone leaves nothing behind. There is room
// for one target, one place and one object: when several chains give the same kind, the last one
// wins, while protect gathers as many humans as the chains name.
void read_markers(const Game& g, MapMarkers& m) {
    m = MapMarkers{};
    for (const int chain : g.objective_chains) {
        if (!point_index_valid(g, chain)) continue;
        const Point& p = g.points[chain];
        if (p.point_type == POINT_STEP_TARGET_DEAD) {
            const int h = record_of(g, p.param1, MAX_HUMANS);
            if (h < 0 || g.humans[h].state == HUMAN_FREE) continue;
            // A death that leads to a failure step marks someone to keep alive; any other marks
            // the target, and only until that human is dead.
            const bool fails =
                point_index_valid(g, p.param2) && g.points[p.param2].point_type == POINT_STEP_FAILURE;
            if (fails) {
                m.protect[h] = 1;
            } else if (g.humans[h].state != HUMAN_DEAD) {
                m.has_target = true;
                m.target = h;
                m.target_pos = g.humans[h].pos;
            }
        } else if (p.point_type == POINT_STEP_ARRIVAL) {
            const int h = record_of(g, p.param1, MAX_HUMANS);
            if (h < 0) continue;
            m.has_place = true;
            m.place = p.pos;
            m.player_arrives = h == g.player_index;
            // Filled in for the player too, so player_arrives is what tells the two cases apart.
            m.arriving = h;
        } else if (p.point_type == POINT_STEP_OBJECT_DESTROYED) {
            const int o = record_of(g, p.param1, MAX_SMALL_OBJECTS);
            if (o < 0 || g.small_objects[o].hp <= 0) continue;
            m.has_object = true;
            m.object = o;
            m.object_pos = g.small_objects[o].pos;
        }
    }
}

}  // namespace

// Splits the offset to p into parts along the camera's forward, right and up axes and compares the
// last two with the view's half size at that depth. At yaw 0 and pitch 0 these are simply dz, dx
// and dy; a positive pitch looks up.
bool in_view_field(const Vec3& eye, float yaw, float pitch, const Vec3& p) {
    const PilotLimits& L = PILOT_LIMITS;
    const float dx = p.x - eye.x, dy = p.y - eye.y, dz = p.z - eye.z;
    const float dist2 = dx * dx + dy * dy + dz * dz;
    if (dist2 > L.sight_distance * L.sight_distance) return false;
    // The game's own sine and cosine: the same on every build, so a run of the pilot is too.
    const float sy = float_sin(yaw), cy = float_cos(yaw), sp = float_sin(pitch), cp = float_cos(pitch);
    const float fwd = dx * cp * sy + dy * sp + dz * cp * cy;
    if (fwd < 0.1f) return false;
    const float right = dx * cy - dz * sy;
    const float up = -dx * sp * sy + dy * cp - dz * sp * cy;
    const float half_angle = 0.5f * L.view_vertical_degrees * DEG_TO_RAD;
    // The tangent of the half angle. A view 90 degrees high would give 1, so a point 10 m ahead
    // would show up to 10 m above or below the axis.
    const float half_v = float_sin(half_angle) / float_cos(half_angle);
    const float half_h = half_v * L.view_aspect;
    return std::fabs(up) <= half_v * fwd && std::fabs(right) <= half_h * fwd;
}

// Bit k stands for height k, so FIGURE_PART_HEIGHTS and FigurePart must keep the same order. Each
// point counts alone: a head over a wall gives FIGURE_HEAD and nothing else.
unsigned figure_parts_visible(const Game& g, const Vec3& eye, float yaw, float pitch, const Vec3& feet) {
    // Across the line of sight, for the shoulders.
    float ax = feet.z - eye.z, az = eye.x - feet.x;
    const float len = std::sqrt(ax * ax + az * az);
    // Seen from straight above or below there is no sideways direction; the offset stays near zero
    // and both shoulders fall on the chest. Otherwise, a figure 3 m along x and 4 m along z from
    // the eye gives (0.8, -0.6), at right angles to the line of sight.
    if (len > 1e-4f) {
        ax /= len;
        az /= len;
    }
    unsigned parts = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec3 p = {feet.x, feet.y + FIGURE_PART_HEIGHTS[k], feet.z};
        if (in_view_field(eye, yaw, pitch, p) && clear_line(g, eye, p)) parts |= 1u << k;
    }
    const float chest = feet.y + FIGURE_PART_HEIGHTS[4];
    // One side in sight is enough; the second is not tested once the first has set the bit.
    for (const float side : {-SHOULDER, SHOULDER}) {
        const Vec3 p = {feet.x + side * ax, chest, feet.z + side * az};
        if ((parts & FIGURE_SHOULDERS) == 0 && in_view_field(eye, yaw, pitch, p) && clear_line(g, eye, p))
            parts |= FIGURE_SHOULDERS;
    }
    return parts;
}

bool figure_visible(const Game& g, const Vec3& eye, float yaw, float pitch, const Vec3& feet) {
    return figure_parts_visible(g, eye, yaw, pitch, feet) != 0;
}

bool Terrain::line_open(const Vec3& a, const Vec3& b) const {
    return clear_line(g_, a, b);
}

void Terrain::build_walking_map(NavGrid& nav, const Vec3& start) const {
    nav.build(g_, start);
}

Vec3 Terrain::vantage(NavGrid& nav, const Vec3& spot) const {
    return nav.vantage(g_, spot);
}

// The caller reuses `out`, so counts and answers are cleared first; list entries past a count are
// left over from earlier frames and must not be read. The early returns leave cam and its angles
// as they were, and out.frame is the caller's to set.
void perceive(const Game& g, const PerceptQuery& q, Percept& out) {
    out.in_mission = g.game_state == STATE_MISSION;
    out.mission_over = g.mission_result != RESULT_RUNNING;
    out.seen_count = 0;
    out.heard_count = 0;
    out.weapon_count = 0;
    out.object_seen = false;
    for (bool& b : out.place_in_view) b = false;
    SelfState& s = out.self;
    s = SelfState{};
    if (g.player_index < 0 || g.player_index >= MAX_HUMANS) return;
    const Human& me = g.humans[g.player_index];
    s.alive = human_alive(me);
    s.pos = me.pos;
    s.eye = {me.pos.x, me.pos.y + EYE_HEIGHT, me.pos.z};
    s.yaw = me.yaw;
    s.pitch = me.pitch;
    s.hp = me.hp;
    // A type outside the table gets 100, and the floor of 1 below keeps a share of hp over max_hp
    // defined.
    s.max_hp = me.type < HUMAN_TYPE_COUNT ? human_types[me.type].max_hp : 100;
    if (s.max_hp < 1) s.max_hp = 1;
    s.state = me.state;
    // Keeps the slot a valid index into the two-entry weapon arrays.
    s.slot = me.slot & 1;
    for (int k = 0; k < 2; ++k) {
        s.weapon[k] = weapon_in_slot(me, k);
        s.rounds[k] = me.rounds[k];
        s.spare[k] = me.spare[k];
    }
    s.team = me.team;
    s.zoomed = g.zoomed == 1;
    s.mouse_scale = g.mouse_scale > 0.0f ? g.mouse_scale : 0.25f;
    s.invert_mouse = g.settings.invert_mouse == 1;
    s.hit = me.hp < q.hp_before;
    s.crosshair = me.move_spread + me.shot_spread;
    // Must come before the humans are read, since foe depends on protect, and before the return,
    // so the markers are known even when nothing can be seen.
    read_markers(g, out.markers);
    if (!out.in_mission || !s.alive) return;

    // The picture: the camera as the frame drew it.
    const Vec3 cam = g.cam_pos;
    const float cam_yaw = g.cam_yaw, cam_pitch = g.cam_pitch;
    out.cam = cam;
    out.cam_yaw = cam_yaw;
    out.cam_pitch = cam_pitch;
    for (int i = 0; i < MAX_HUMANS; ++i) {
        if (!q.ask[i]) continue;
        const Vec3 p = {q.places[i].x, q.places[i].y + 1.2f, q.places[i].z};
        // False also stands for a place that was not asked about, or one 30 m or more away, so it
        // is no proof that the view is blocked.
        out.place_in_view[i] = vec3_length(p - cam) < 30.0f && in_view_field(cam, cam_yaw, cam_pitch, p) &&
                               clear_line(g, cam, p);
    }
    for (int i = 0; i < MAX_HUMANS; ++i) {
        if (i == g.player_index) continue;
        const Human& h = g.humans[i];
        if (h.state == HUMAN_FREE || h.state == HUMAN_DEAD) continue;
        const unsigned parts = figure_parts_visible(g, cam, cam_yaw, cam_pitch, h.pos);
        if (parts == 0) continue;
        // Needs no bound check: seen has a row for each human.
        SeenHuman& seen = out.seen[out.seen_count++];
        seen.parts = parts;
        seen.id = i;
        seen.pos = h.pos;
        seen.foe = h.team != me.team && out.markers.protect[i] == 0;
        seen.dying = h.state == HUMAN_DYING;
        seen.armed = held_weapon(h) != WEAPON_NONE;
        seen.kind = h.type < HUMAN_TYPE_COUNT ? int{human_types[h.type].kind} : int{KIND_NORMAL};
    }
    // The ears: every noise made by someone else within its radius of the head, as a bearing.
    const float reach = PILOT_LIMITS.hearing_scale;
    for (const SoundEvent& e : g.sound_events) {
        if (e.team_tag == 0) continue;
        // The tag is the team plus one, with 0 kept for noises that are not heard: tag 3 means
        // team 2. The player's own team is skipped, the player's noises with it.
        const int maker_team = static_cast<int8_t>(static_cast<uint8_t>(e.team_tag - 1));
        if (maker_team == me.team) continue;
        const Vec3 d = e.pos - s.eye;
        if (vec3_length(d) > e.radius * reach) continue;
        if (out.heard_count >= MAX_HEARD) continue;
        HeardSound& heard = out.heard[out.heard_count++];
        // Height and distance are dropped here; only the direction over the ground is passed on.
        heard.bearing = angle_of(d.x, d.z);
        heard.someone = e.team_tag != TEAM_TAG_EVERYONE;
    }
    for (const GroundWeapon& w : g.ground_weapons) {
        if (w.weapon == 0 || w.falling != 0 || out.weapon_count >= MAX_SEEN_WEAPONS) continue;
        // Raised a little so that the line of sight ends above the floor the weapon lies on.
        const Vec3 p = {w.pos.x, w.pos.y + 0.15f, w.pos.z};
        if (vec3_length(p - cam) > WEAPON_SIGHT || !in_view_field(cam, cam_yaw, cam_pitch, p) ||
            !clear_line(g, cam, p))
            continue;
        SeenWeapon& seen = out.weapons[out.weapon_count++];
        seen.pos = w.pos;
        seen.weapon = w.weapon;
        seen.rounds = w.rounds;
        seen.spare = w.spare;
    }
    if (out.markers.has_object) {
        const Vec3 p = out.markers.object_pos;
        out.object_seen = in_view_field(cam, cam_yaw, cam_pitch, p) && clear_line(g, cam, p);
    }
}

}  // namespace korvane
