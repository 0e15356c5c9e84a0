// The pilot's only window on the game: what the player's own screen and ears tell. Everything
// the pilot decides comes from a Percept; nothing else of the Game reaches its decisions. A
// human is in it only while some of its body is inside the drawn view and not hidden by blocks
// from the eye; a shot or an explosion only as a direction, and only within its sound radius.
// The map's blocks and the objective markers the map screen shows are the player's to know.
#pragma once

#include <cstdint>

#include "game/human/human_state.h"
#include "game/math/vec3.h"
#include "game/world/ground_weapons.h"
#include "game/world/small_objects.h"
#include "game/world/sound_events.h"

namespace korvane {

struct Game;
class NavGrid;

// A human in sight this frame.
struct SeenHuman {
    int id = -1;  // the human's row: a person tells figures apart by look and place
    Vec3 pos;     // feet
    bool foe = false;
    bool dying = false;
    bool armed = false;
    int kind = KIND_NORMAL;
    unsigned parts = 0;  // which of the body's points show (FIGURE_FEET ... FIGURE_SHOULDERS)
};

// The points of a figure that perception tells apart, as bits of SeenHuman::parts.
enum FigurePart : unsigned {
    FIGURE_FEET = 1,
    FIGURE_HIPS = 2,
    FIGURE_CHEST = 4,
    FIGURE_HEAD = 8,
    FIGURE_SHOULDERS = 16,
};
// The height above the feet of each point, for aiming at what shows.
constexpr float FIGURE_PART_HEIGHTS[5] = {0.25f, 0.95f, 1.45f, 1.9f, 1.45f};

// A noise heard this frame: where it came from, as a bearing only.
struct HeardSound {
    float bearing = 0;     // world yaw towards it
    bool someone = false;  // made by a human (a shot, steps); else an impact or a blast, anyone's
};

// A weapon lying in sight.
struct SeenWeapon {
    Vec3 pos;
    int weapon = 0;
    int rounds = 0;
    int spare = 0;
};

// What the map screen marks: the spot to reach, the human to kill, the object to destroy.
struct MapMarkers {
    bool has_place = false;
    Vec3 place;
    bool player_arrives = true;  // the spot is the player's to reach (else someone's escorted)
    int arriving = -1;           // who must arrive there, when it is not the player
    bool has_target = false;
    int target = -1;  // the marked human's row
    Vec3 target_pos;
    bool has_object = false;
    int object = -1;
    Vec3 object_pos;
    int protect[MAX_HUMANS] = {};  // 1: a human whose death fails the mission (the briefing names them)
};

// The player's own state as the HUD and the hands tell it.
struct SelfState {
    bool alive = false;
    Vec3 pos;
    Vec3 eye;
    float yaw = 0;
    float pitch = 0;
    int hp = 0;
    int max_hp = 1;
    int state = HUMAN_FREE;
    int slot = 0;
    int weapon[2] = {0, 0};
    int rounds[2] = {0, 0};
    int spare[2] = {0, 0};
    int team = 0;
    bool zoomed = false;
    float mouse_scale = 0.25f;  // degrees a cursor step turns now
    bool invert_mouse = false;
    bool hit = false;   // the hit flash: hurt this frame
    int crosshair = 0;  // how far the crosshair's brackets stand open: the spread, in steps
};

// The map as the player knows it from the map screen and from walking it: its blocks, and
// nothing of who is where. Lines of sight through it are the player's to judge (cover, a
// corner); the figures behind them are not.
class Terrain {
   public:
    explicit Terrain(const Game& g) : g_(g) {}
    bool line_open(const Vec3& a, const Vec3& b) const;
    // The walking map of these blocks, from `start`; and for a spot where nobody walks, the
    // nearest floor on it that sees the spot.
    void build_walking_map(NavGrid& nav, const Vec3& start) const;
    Vec3 vantage(NavGrid& nav, const Vec3& spot) const;

   private:
    const Game& g_;
};

// What the pilot asks its eyes this frame besides the picture: whether each place where it
// remembers someone is now in view and open to the eye (so it can tell an empty spot).
struct PerceptQuery {
    int hp_before = 0;  // the hit points as the HUD showed them last frame
    bool ask[MAX_HUMANS] = {};
    Vec3 places[MAX_HUMANS];
};

constexpr int MAX_SEEN_WEAPONS = 16;
constexpr int MAX_HEARD = MAX_SOUND_EVENTS;

struct Percept {
    long frame = 0;
    bool in_mission = false;
    bool mission_over = false;
    SelfState self;
    SeenHuman seen[MAX_HUMANS];
    int seen_count = 0;
    HeardSound heard[MAX_HEARD];
    int heard_count = 0;
    SeenWeapon weapons[MAX_SEEN_WEAPONS];
    int weapon_count = 0;
    bool object_seen = false;             // the object to destroy is in sight
    bool place_in_view[MAX_HUMANS] = {};  // answers to PerceptQuery::ask
    Vec3 cam;                             // the view the picture was drawn from
    float cam_yaw = 0;
    float cam_pitch = 0;
    MapMarkers markers;
};

// Whether a figure standing at `feet` shows on the screen of a camera at `eye` looking along
// yaw and pitch: some point of its body inside the view's field and within the sight distance,
// with no block between it and the eye.
bool figure_visible(const Game& g, const Vec3& eye, float yaw, float pitch, const Vec3& feet);
// The same, as the FigurePart bits of the points that show (0: not seen).
unsigned figure_parts_visible(const Game& g, const Vec3& eye, float yaw, float pitch, const Vec3& feet);
// Whether a point is inside the drawn view's field of a camera (blocks not considered).
bool in_view_field(const Vec3& eye, float yaw, float pitch, const Vec3& p);

// This frame's percept, read after the frame's step.
void perceive(const Game& g, const PerceptQuery& q, Percept& out);

}  // namespace korvane
