// The checks: what makes a map, a mission or a briefing work in the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "game/human/human_tables.h"
#include "game/map/collision.h"
#include "game/math/vec3.h"
#include "game/mission/game_files.h"
#include "game/mission/mission_tables.h"
#include "game/mission/point_file.h"
#include "game/world/small_objects.h"
#include "platform/files/data_folders.h"
#include "tools/mapc/mapc.h"
#include "tools/rules/data_rules.h"

namespace korvane::mapc {

namespace {

// Indexed by the same face number as face_corners, face_normals and face_texture, so the order
// here must follow theirs.
constexpr const char* FACE_NAMES[6] = {"top", "bottom", "south", "east", "north", "west"};

Vec3 corner(const Block& b, int k) {
    return {b.corner_x[k], b.corner_y[k], b.corner_z[k]};
}

// Two decimals for messages. A huge float needs more than the 31 characters that fit; snprintf
// cuts it and still ends the string.
std::string fmt(float v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", static_cast<double>(v));
    return t;
}

// Positions here are in game units, a tenth of the units block corners are written in, so they are
// multiplied back for the message: x 1.5 is shown as 15.00.
std::string where_xz(float x, float z) {
    return "(" + fmt(x * 10) + ", " + fmt(z * 10) + ")";
}

}  // namespace

// The table holds its folders with the leading "./data/" and a closing slash, so the bare folder
// name is dressed the same way before comparing. The first matching row wins. A mission outside
// the table gives -1, which the checks that depend on the row must tolerate.
int mission_row(const std::string& map_dir_name, const std::string& stem) {
    const std::string dir = "./data/" + map_dir_name + "/";
    for (int i = 0; i < MISSION_COUNT; ++i)
        if (dir == missions[i].map_dir && stem == missions[i].file_stem) return i;
    return -1;
}

// Tests each block in stages that lean on one another: finite corners, then area, flatness and
// convexity of each face, then the game's inside test. The first shape fault ends the shape tests
// of that block, since later results would only echo it. The other blocks are still checked.
void check_map(const CompiledMap& m, Report& r) {
    const MapState& map = *m.map;
    if (m.block_count > MAX_BLOCKS) r.error("blocks", std::to_string(m.block_count) + " blocks: at most 120");
    // The count may exceed the limit, which was reported just above, so the loop is capped at
    // MAX_BLOCKS as well.
    for (int i = 0; i < m.block_count && i < MAX_BLOCKS; ++i) {
        const Block& b = map.blocks[i];
        const std::string where = i < static_cast<int>(m.block_names.size())
                                      ? m.block_names[static_cast<size_t>(i)]
                                      : "block " + std::to_string(i);
        if (b.in_use == 0) {
            r.warning(where, "in_use is 0: the game ignores this block");
            continue;
        }
        bool finite = true;
        for (int k = 0; k < 8; ++k) {
            const Vec3 c = corner(b, k);
            finite = finite && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
        }
        // This has to come before the shape tests: a NaN makes an ordered comparison false, so a
        // test such as `out > 0.05f` would let it pass.
        if (!finite) {
            r.error(where, "a corner is not a finite number");
            continue;
        }
        // The mean of the eight corners, each weighted by 1/8. In a convex block with some
        // thickness it lies inside, so it tells the inner side of each face from the outer one.
        Vec3 centre{};
        for (int k = 0; k < 8; ++k) centre = centre + corner(b, k) * 0.125f;
        bool shape_ok = true;
        for (int f = 0; f < 6 && shape_ok; ++f) {
            const Vec3 ca = corner(b, face_corners[f][0]), cb = corner(b, face_corners[f][1]),
                       cc = corner(b, face_corners[f][2]), cd = corner(b, face_corners[f][3]);
            Vec3 n;
            // The plane comes from corners b, c and d alone. Corner a is left out so that its
            // distance from that plane can show whether the face is flat.
            corner_normal(n, cb, cc, cd);
            const float len = vec3_length(n);
            const std::string face = std::string("face ") + std::to_string(f) + " (" + FACE_NAMES[f] + ")";
            // Written as a negation so that a NaN length, which finite but huge corners can give
            // by overflow, is refused too. It also guards the division by len below.
            if (!(len > 1e-4f)) {
                r.error(where, face + " has no area: two of its corners b, c, d coincide or lie on one line");
                shape_ok = false;
                break;
            }
            // With n at length 1 the dot products below are plain distances in corner units, so
            // the tolerance of 0.05 there is 0.005 in game units.
            n = n * (1.0f / len);
            const float off_plane = vec3_dot(n, ca - cc);
            if (std::fabs(off_plane) > 0.05f) {
                r.error(where, face + " is not flat: its corner " + std::to_string(face_corners[f][0]) +
                                   " lies " + fmt(off_plane) + " off the plane of the other three");
                shape_ok = false;
            }
            // In a convex block no corner lies beyond the plane of a face. With a top face at
            // height 10, a corner at 10.2 gives 0.2 and is refused, while one at 10.04 is within
            // the tolerance.
            for (int k = 0; k < 8 && shape_ok; ++k) {
                const float out = vec3_dot(n, corner(b, k) - cc);
                if (out > 0.05f) {
                    r.error(
                        where,
                        "corner " + std::to_string(k) + " lies " + fmt(out) + " outside " + face +
                            ": the block is not convex, or its corners are not in the order the faces need "
                            "(0..3 the top, 4..7 below them, normals pointing out)");
                    shape_ok = false;
                }
            }
            // The centre must lie more than 0.05 behind each face. In a slab 0.08 thick it is only
            // 0.04 behind the two large faces, so the slab is refused; with the normals turned
            // inward the distance comes out positive and fails as well.
            if (shape_ok && !(vec3_dot(n, centre - cc) < -0.05f)) {
                r.error(where, "the block is flat or turned inside out at " + face);
                shape_ok = false;
            }
        }
        if (shape_ok) {
            // The game's own inside test must find the centre inside.
            const Vec3 p = centre * 0.1f;
            // The point is inside when, for each face, the direction from it to the face centre
            // makes at most a right angle with the normal. The map's face_centres and face_normals
            // must be worked out before this call; the centres are in game units, hence the
            // scaling of p by 0.1.
            for (int f = 0; f < 6; ++f) {
                Vec3 v = map.face_centres[i][f] - p;
                vec3_normalize(v);
                if (vec3_angle(v, map.face_normals[i][f]) > HALF_PI_F) {
                    r.error(where,
                            "the game's inside test does not find its own centre inside: it is too thin");
                    break;
                }
            }
        }
        // Runs even when the shape was refused, so that one pass reports both kinds of fault for
        // the block.
        for (int f = 0; f < 6; ++f) {
            const int32_t s = b.face_texture[f];
            const std::string face = std::string("face ") + std::to_string(f) + " (" + FACE_NAMES[f] + ")";
            // The range is tested before the slot is used as an index into block_texture_names.
            if (s < 0 || s >= BLOCK_TEXTURE_COUNT) {
                r.error(where, face + ": texture slot " + std::to_string(s) +
                                   " is outside 0..9, so it is never drawn");
            } else if (map.block_texture_names[s][0] == '\0') {
                r.error(where, face + ": texture slot " + std::to_string(s) + " names no file");
            }
        }
    }
}

// Goes by texture slot, not by face, so a file shared by many faces is reported once. Each named
// slot is tested twice: whether the game would accept the name, then whether a proper file is
// there in map_dir.
void check_map_files(const CompiledMap& m, const std::string& map_dir, Report& r) {
    bool used[BLOCK_TEXTURE_COUNT] = {};
    for (int i = 0; i < m.block_count; ++i)
        for (int f = 0; f < 6; ++f) {
            const int32_t s = m.map->blocks[i].face_texture[f];
            // A slot out of range is an error in check_map; here it is only kept from indexing
            // past `used`. Blocks not in use don't count, as the game ignores them.
            if (m.map->blocks[i].in_use != 0 && s >= 0 && s < BLOCK_TEXTURE_COUNT) used[s] = true;
        }
    for (int s = 0; s < BLOCK_TEXTURE_COUNT; ++s) {
        // The name may fill its whole array with no closing NUL, so its length is bounded by the
        // array size.
        const std::string name(m.map->block_texture_names[s],
                               strnlen(m.map->block_texture_names[s], BLOCK_TEXTURE_NAME_SIZE));
        // An empty slot is fine in itself. A face that uses one is reported by check_map.
        if (name.empty()) continue;
        // The game opens it beside the block file, in a map folder of data/.
        const char* why = nullptr;
        char unused[1];
        // Called for its verdict and the reason in `why`; the resolved path is not wanted, so the
        // buffer size is 0. The folder is the fixed ./data/map/, not map_dir, which leaves the
        // name as the thing judged.
        if (!resolve_data_file("", ("./data/map/" + name).c_str(), unused, 0, &why)) {
            r.error("texture " + std::to_string(s),
                    "the name " + name + " " + why + ": the game will not open it");
            continue;
        }
        const std::filesystem::path file = std::filesystem::path(map_dir) / name;
        if (std::filesystem::is_regular_file(file)) {
            // is_regular_file follows symbolic links, so a file can be found here and still be one
            // the game refuses. The call gives the reason as text, or null when there is none.
            if (const char* outside = data_file_refusal(file.c_str())) {
                r.error("texture " + std::to_string(s), "the file " + file.lexically_normal().string() +
                                                            " is " + outside + ": the game will not open it");
            }
            continue;
        }
        // Something else, such as a directory, has the name. Without this case it would be
        // reported as missing.
        if (std::filesystem::exists(file)) {
            r.error("texture " + std::to_string(s),
                    "the file " + file.lexically_normal().string() + " is not a regular file");
            continue;
        }
        // A missing file is an error only if a face of a block in use needs it.
        if (used[s])
            r.error("texture " + std::to_string(s),
                    "the file " + file.lexically_normal().string() + " is missing");
        else
            r.warning("texture " + std::to_string(s),
                      "the file " + file.lexically_normal().string() + " is missing (no face uses it)");
    }
}

namespace {

// The floor searches look at most a few units down; this bounds one however the file's numbers
// came out.
constexpr int MAX_FLOOR_STEPS = 1000;
// The straight walks between points are sampled every 0.2 units; a longer one than this is
// reported instead of sampled. A map is a few hundred units across and the content's longest
// walk is 138 units: 1,000 is seven times that, 5,000 samples.
constexpr float MAX_CHECKED_WALK = 1000.0f;
// The game's inside tests one mission's walks may cost the checker (each a look at every block):
// the content's busiest mission takes 440,000 and all 39 of them 1.6 s. Long walks on a large
// floor, each inside the limit above, once took 200 s for one mission; past this budget, a
// second or two, the walks left are not walked, and the check says so.
constexpr long MAX_WALK_INSIDE_TESTS = 8000000;

// The game's inside test, counted against a budget.
class InsideTests {
   public:
    // Keeps a reference to the map, which must outlive this object.
    InsideTests(const MapState& map, long budget) : map_(map), left_(budget) {}
    bool inside(float x, float y, float z) {
        // Counted before the test, and the answer stays correct after the budget is gone. Nothing
        // stops by itself: long loops have to ask spent().
        --left_;
        return point_in_blocks(map_, x, y, z) != 0;
    }
    // True once a test beyond the budget has been made. With a budget of 2, the third test takes
    // the count to -1.
    bool spent() const { return left_ < 0; }

   private:
    const MapState& map_;
    long left_;
};

// Looks down from y_top to y_bottom for the first height inside a block: the floor there.
bool floor_at_exactly(InsideTests& map, float x, float z, float y_top, float y_bottom, float& floor) {
    // Refused up front: with an infinite or NaN height the step count below would mean nothing.
    if (!std::isfinite(x) || !std::isfinite(z) || !std::isfinite(y_top) || !std::isfinite(y_bottom))
        return false;
    // A start inside a block has nothing open above a floor to look down from. It also ensures
    // that the first hit below has a free sample above it.
    if (map.inside(x, y_top, z)) return false;
    // Counted as well as stepped: far from the origin a step of 0.02 no longer changes a float.
    const float span = (y_top - y_bottom) / 0.02f;
    // A search longer than 1000 steps of 0.02, which is 20 units, gives no floor. The negated form
    // refuses a NaN as well.
    if (!(span < static_cast<float>(MAX_FLOOR_STEPS))) return false;
    // Two extra steps make up for the cut fraction and for counting both ends. A search of 1.35
    // units gives a span of 67.5 and so at most 69 samples, where 68 are needed.
    int steps = static_cast<int>(span) + 2;
    for (float y = y_top; y >= y_bottom && steps-- > 0; y -= 0.02f) {
        if (map.inside(x, y, z)) {
            // The surface lies between this sample and the free one 0.02 above it. The middle is
            // taken, so the result is off by at most about 0.01.
            floor = y + 0.01f;
            return true;
        }
    }
    return false;
}

// The same, but a point exactly on the seam of two floors (outside both, by the game's test)
// takes the floor a hair beside it: nothing that moves stops on the seam itself.
bool floor_at(InsideTests& map, float x, float z, float y_top, float y_bottom, float& floor) {
    // The point itself decides whether the start is free. Otherwise a spot inside a wall could
    // borrow a floor from a neighbour 0.03 away.
    if (map.inside(x, y_top, z)) return false;
    const float d = 0.03f;
    const float offsets[5][2] = {{0, 0}, {d, 0}, {-d, 0}, {0, d}, {0, -d}};
    bool found = false;
    for (const auto& o : offsets) {
        float f;
        // The highest floor of the five spots wins, so at the edge of a step the upper level
        // counts. `found` must be tested before `floor` is read, because callers may pass it
        // unset.
        if (floor_at_exactly(map, x + o[0], z + o[1], y_top, y_bottom, f) && (!found || f > floor)) {
            floor = f;
            found = true;
        }
    }
    return found;
}

bool body_blocked(InsideTests& map, float x, float floor, float z) {
    for (float h : {0.3f, 1.0f, 1.6f, 1.9f})
        if (map.inside(x, floor + h, z)) return true;
    return false;
}

// Types 10 and 11 end an objective chain; 12 to 15 have a target and a next step.
bool is_step(int t) {
    return t >= 10 && t <= 15;
}

// Holds a mission in both forms under the same point numbers. In `raw` a parameter that refers to
// a point is that point's id as the file has it; in `game` it has become the point's index and
// positions are in game units. Checks ask `raw` whether a reference exists and `game` where it
// leads. The compiled mission is held by reference and must outlive the view.
struct MissionView {
    const CompiledMission& raw;
    std::unique_ptr<MissionState> game = std::make_unique<MissionState>();  // scaled and resolved, as loaded
    explicit MissionView(const CompiledMission& m) : raw(m) {
        // Points past MAX_POINTS are left out, so the checks that loop to count() don't see them;
        // check_point_numbers reports the excess.
        game->point_count = static_cast<int>(std::min<size_t>(m.points.size(), MAX_POINTS));
        for (int i = 0; i < game->point_count; ++i) game->points[i] = m.points[static_cast<size_t>(i)];
        scale_points(*game);
        resolve_point_references(*game);
        find_objective_chains(*game);
    }
    int count() const { return game->point_count; }
    const Point& at(int i) const { return game->points[i]; }
    bool valid(int i) const { return i >= 0 && i < count(); }
    // Falls back to the number when the compiler gave no name for the point.
    std::string name(int i) const {
        return i >= 0 && static_cast<size_t>(i) < raw.names.size() ? raw.names[static_cast<size_t>(i)]
                                                                   : "point " + std::to_string(i);
    }
    // Did the raw parameter match some point's id (rather than stay a raw number)?
    bool matched(int8_t raw_param) const {
        // Needed because a resolved parameter can't tell on its own: an id of 5 that no point has
        // stays 5, which would look like a valid index to point 5.
        for (int j = 0; j < count(); ++j)
            if (static_cast<int>(raw.points[static_cast<size_t>(j)].point_id) == static_cast<int>(raw_param))
                return true;
        return false;
    }
};

// What the pass over the points counts and collects for the checks after it.
struct PointTally {
    int humans = 0, weapons = 0, objects = 0;
    std::vector<int> players;  // the humans with id 0, in file order
    std::set<int> skins;
    std::map<int, int> team_count;
    std::set<int> released;       // path points a release step sets walking
    // Also stays -1 for a human whose parameter point is missing or gives a type out of range.
    std::vector<int> human_team;  // by point, -1 for any other
};

void check_point_numbers(const CompiledMission& mission, const MissionView& v, Report& r) {
    if (mission.points.size() > static_cast<size_t>(MAX_POINTS))
        r.error("points", std::to_string(mission.points.size()) + " points: the game reads only 120");
    // An empty fault text means the point's numbers are in order.
    for (int i = 0; i < v.count(); ++i) {
        if (const std::string fault = rules::point_number_fault(v.at(i)); !fault.empty())
            r.error(v.name(i), fault);
    }
}

// Whether a raw parameter names some point's id; an error on point i when it does not.
bool reference_found(const MissionView& v, int i, int8_t raw_param, const char* what, Report& r) {
    if (!v.matched(raw_param)) {
        r.error(v.name(i),
                std::string(what) + " refers to id " + std::to_string(raw_param) + ", which no point has");
        return false;
    }
    return true;
}

// A human is described by two points: its own, with position, id and path, and the parameter point
// that param1 leads to, whose param1 is the human type and param2 the team.
void check_human_point(const MissionView& v, int i, PointTally& tally, Report& r) {
    const Point& raw = v.raw.points[static_cast<size_t>(i)];
    const Point& p = v.at(i);
    const std::string where = v.name(i);
    ++tally.humans;
    if (raw.point_id == 0) tally.players.push_back(i);
    // Both tests are needed: the first makes sure that the id exists, the second that the resolved
    // index can be passed to at().
    if (reference_found(v, i, raw.param1, "its parameter point", r) && v.valid(p.param1)) {
        const Point& params = v.at(p.param1);
        const int type = params.param1;
        // Read as an unsigned byte, so a stored -1 is team 255. That keeps -1 free in human_team
        // to mean no team.
        const int team = static_cast<uint8_t>(params.param2);
        if (type < 0 || type >= HUMAN_TYPE_COUNT) {
            r.error(where, "human type " + std::to_string(type) + " is outside 0..38");
        } else {
            // Only a valid type may index human_types, so a human with a wrong type adds neither a
            // skin nor a team member to the tally.
            tally.skins.insert(human_types[static_cast<size_t>(type)].skin);
            tally.team_count[team] += 1;
            tally.human_team[static_cast<size_t>(i)] = team;
        }
    }
    if (reference_found(v, i, raw.param2, "its path", r) && v.valid(p.param2) &&
        v.at(p.param2).point_type != POINT_PATH)
        r.error(where, "its path " + v.name(p.param2) + " is not a path point");
}

void check_ground_weapon_point(const MissionView& v, int i, PointTally& tally, Report& r) {
    const Point& p = v.at(i);
    const std::string where = v.name(i);
    ++tally.weapons;
    // Weapon 0 is inside the range 0..18 but puts nothing down, so it gets a warning before the
    // range test.
    if (p.param1 == 0)
        r.warning(where, "weapon 0 places nothing");
    else if (p.param1 < 0 || p.param1 >= WEAPON_COUNT)
        r.error(where, "weapon id " + std::to_string(p.param1) + " is outside 0..18");
    // For a ground weapon param2 is the number of rounds. Weapon 0 is left out here because it has
    // had its warning, and WEAPON_CASE is exempt.
    if (p.param1 > 0 && p.param1 != WEAPON_CASE && static_cast<uint8_t>(p.param2) == 0)
        r.warning(where, "it lies there with no rounds");
}

void check_path_point(const MissionView& v, int i, Report& r) {
    const Point& raw = v.raw.points[static_cast<size_t>(i)];
    const Point& p = v.at(i);
    const std::string where = v.name(i);
    // The mode is checked first because it decides what param2 means: a leader for follow, the
    // next path point for walk and run. For guard it isn't checked here.
    if (p.param1 < 0 || p.param1 > PATH_FOLLOW) {
        r.error(where, "path mode " + std::to_string(p.param1) + " is not walk, run, guard or follow");
    } else if (p.param1 == PATH_FOLLOW) {
        if (reference_found(v, i, raw.param2, "its leader", r) && v.valid(p.param2) &&
            v.at(p.param2).point_type != POINT_HUMAN)
            r.error(where, "its leader " + v.name(p.param2) + " is not a human");
    } else if (p.param1 != PATH_GUARD) {
        if (reference_found(v, i, raw.param2, "its next point", r) && v.valid(p.param2) &&
            v.at(p.param2).point_type != POINT_PATH)
            r.error(where, "its next point " + v.name(p.param2) + " is not a path point");
    }
}

void check_small_object_point(const MissionView& v, int i, PointTally& tally, Report& r) {
    const Point& p = v.at(i);
    // Counted before the type is looked at, so an object with a wrong type still counts toward the
    // table limit.
    ++tally.objects;
    if (p.param1 < 0 || p.param1 >= SMALL_OBJECT_TYPE_COUNT)
        r.error(v.name(i), "object type " + std::to_string(p.param1) + " is outside 0..9");
}

// An objective step (types 10..15): from 12 on, its next step and its target must fit.
void check_step_point(const MissionView& v, int i, PointTally& tally, Report& r) {
    const Point& raw = v.raw.points[static_cast<size_t>(i)];
    const Point& p = v.at(i);
    const std::string where = v.name(i);
    const int t = p.point_type;
    // Types 10 and 11 end a chain, so they have no next step or target to check.
    if (t < 12) return;
    if (reference_found(v, i, raw.param2, "its next step", r) && v.valid(p.param2) &&
        !is_step(v.at(p.param2).point_type))
        r.error(where, "its next step " + v.name(p.param2) + " is not an objective step");
    if (reference_found(v, i, raw.param1, "its target", r) && v.valid(p.param1)) {
        const int tt = v.at(p.param1).point_type;
        // The kind of target follows from the step type: 14 needs a path point, 15 a small object,
        // and 12 and 13 a human.
        const int want = t == 14 ? POINT_PATH : t == 15 ? POINT_SMALL_OBJECT : POINT_HUMAN;
        if (tt != want)
            r.error(where, "its target " + v.name(p.param1) + " is not a " +
                               (want == POINT_PATH    ? "path point"
                                : want == POINT_HUMAN ? "human"
                                                      : "small object"));
        else if (t == 14)
            tally.released.insert(p.param1);
    }
}

// Every point by its type, counting what the later checks need.
PointTally check_points(const MissionView& v, Report& r) {
    PointTally tally;
    // One entry for each point, so the human checks can write by point index. It must be sized
    // before the loop.
    tally.human_team.assign(static_cast<size_t>(v.count()), -1);
    for (int i = 0; i < v.count(); ++i) {
        const int type = v.at(i).point_type;
        switch (type) {
            case POINT_HUMAN:
                check_human_point(v, i, tally, r);
                // The cases that take `tally` fill it as they go, so it is complete only after the
                // last point; the checks on totals must wait for the return.
                break;
            case POINT_GROUND_WEAPON:
                check_ground_weapon_point(v, i, tally, r);
                break;
            case POINT_PATH:
                check_path_point(v, i, r);
                break;
            case POINT_SMALL_OBJECT:
                check_small_object_point(v, i, tally, r);
                break;
            default:
                if (is_step(type)) {
                    check_step_point(v, i, tally, r);
                } else if (type >= 16 && type <= 19) {
                    // Reported here, and check_unused_points passes these types over, so a point
                    // gets one such warning.
                    r.warning(v.name(i), "point type " + std::to_string(type) + " does nothing");
                }
                break;
        }
    }
    return tally;
}

// A point of any other type counts only as a human's parameter point.
void check_unused_points(const MissionView& v, Report& r) {
    for (int i = 0; i < v.count(); ++i) {
        const Point& p = v.at(i);
        if (p.point_type == POINT_HUMAN || p.point_type == POINT_PATH ||
            p.point_type == POINT_GROUND_WEAPON || p.point_type == POINT_SMALL_OBJECT ||
            (p.point_type >= 10 && p.point_type <= 19))
            continue;
        bool referenced = false;
        // param1 has been resolved to an index, so it is compared with i and not with a point id.
        for (int j = 0; j < v.count(); ++j)
            if (v.at(j).point_type == POINT_HUMAN && v.at(j).param1 == i) referenced = true;
        if (!referenced)
            r.warning(v.name(i), "point type " + std::to_string(p.point_type) + " is ignored by the game");
    }
}

// These are totals over the whole mission, so each gives one message however far it is passed.
// Skins are counted once each: twelve humans sharing three skins count as 3.
void check_table_limits(const PointTally& tally, Report& r) {
    if (tally.humans > 20)
        r.error("humans", std::to_string(tally.humans) + " humans: only the first 20 are made");
    if (tally.weapons > 42)
        r.error("weapons", std::to_string(tally.weapons) + " weapons: only 42 can lie on the ground");
    if (tally.objects > 25)
        r.error("objects", std::to_string(tally.objects) + " small objects: only the first 25 are placed");
    if (tally.skins.size() > 10)
        r.error("humans", std::to_string(tally.skins.size()) + " different skins: only ten get a texture");
}

// Follows each of the three chains from its start through param2, the next step, until a step of
// type 10 or 11. A chain with no start is accepted.
void check_chains(const CompiledMission& mission, const MissionView& v, Report& r) {
    const char* letters[3] = {"A", "B", "C"};
    for (int k = 0; k < OBJECTIVE_CHAIN_COUNT; ++k) {
        int holders = 0;
        // Counts on the file's own ids. More than one holder is only a warning, because the game
        // still picks a single start.
        for (int i = 0; i < v.count(); ++i)
            if (mission.points[static_cast<size_t>(i)].point_id == CHAIN_START_IDS[k]) ++holders;
        const std::string chain = std::string("chain ") + letters[k];
        if (holders > 1)
            r.warning(chain, std::to_string(holders) + " points have id " +
                                 std::to_string(CHAIN_START_IDS[k]) + ": the last one starts the chain");
        int c = v.game->objective_chains[k];
        if (c < 0) continue;
        if (!is_step(v.at(c).point_type)) {
            r.error(chain, v.name(c) + " has id " + std::to_string(CHAIN_START_IDS[k]) +
                               " but is not an objective step");
            continue;
        }
        // The steps met so far. They bound the walk: it can't take more turns than there are
        // points.
        std::set<int> seen;
        while (true) {
            // Tested again on each turn, since param2 may lead anywhere. The index must be proved
            // valid before at() reads the point.
            if (!v.valid(c) || !is_step(v.at(c).point_type)) {
                r.error(chain, "it leads out of its steps");
                break;
            }
            const int t = v.at(c).point_type;
            if (t == 10 || t == 11) break;
            // insert reports false for a step already met. If point 4 leads to 7 and 7 back to 4,
            // the third turn finds 4 in the set and stops.
            if (!seen.insert(c).second) {
                r.error(chain, "its steps loop and never reach success or failure");
                break;
            }
            c = v.at(c).param2;
        }
    }
}

void check_player_and_sides(const PointTally& tally, int row, Report& r) {
    const std::vector<int>& players = tally.players;
    // A mission outside the table has row -1 and isn't required to have a player, and neither is
    // the opening or a row after it.
    const bool needs_player = row >= 0 && row < OPENING_MISSION;
    if (needs_player && players.empty())
        r.error("player",
                "no human has id 0 (\"player\": true)" +
                    std::string(row >= FIRST_DEMO_MISSION ? ": the menu camera follows that human" : ""));
    if (players.size() > 1)
        r.warning("player", std::to_string(players.size()) + " humans have id 0: the last one is the player");
    if (!players.empty()) {
        // The last human with id 0 in file order is the player, hence back(). If that human had no
        // valid type the team is -1, so each team in the tally counts as an enemy and no second
        // error follows from the first.
        const int player_team = tally.human_team[static_cast<size_t>(players.back())];
        int enemies = 0;
        for (const auto& [team, n] : tally.team_count)
            if (team != player_team) enemies += n;
        // Row 0 and rows past the playable missions are exempt from needing an enemy.
        if (row >= 1 && row < PLAYABLE_MISSION_COUNT && enemies == 0)
            r.error("humans",
                    "no human is on another team than the player's: the mission is won in its first frame");
        if (row >= FIRST_DEMO_MISSION && tally.team_count.size() < 2)
            r.warning("humans", "only one team: nobody fights");
    }
}

// Standing, floors and spots.
void check_standing(const MapState& blocks, const MissionView& v, Report& r) {
    // A few searches a point, each bounded: not budgeted.
    InsideTests map(blocks, std::numeric_limits<long>::max());
    for (int i = 0; i < v.count(); ++i) {
        const Point& p = v.at(i);
        const std::string where = v.name(i);
        const float x = p.pos.x, y = p.pos.y, z = p.pos.z;
        float floor = 0;
        if (p.point_type == POINT_HUMAN || p.point_type == POINT_PATH) {
            // Looks from 0.35 above the point to 1 below it: for a point at height 2 the floor
            // must lie between 2.35 and 1. Starting above the point allows for one set slightly
            // into its floor.
            if (!floor_at(map, x, z, y + 0.35f, y - 1.0f, floor)) {
                // floor_at fails both for a blocked start and for a missing floor. Testing the
                // start again tells the two apart for the message.
                if (map.inside(x, y + 0.35f, z))
                    r.error(where, "stands inside a block at " + where_xz(x, z));
                else
                    r.error(where, "has no floor within 1 unit below it at " + where_xz(x, z));
                // No floor was found, so the body and height tests below have nothing to measure
                // from.
                continue;
            }
            if (body_blocked(map, x, floor, z))
                r.error(where, "a block is in the way of a body standing at " + where_xz(x, z));
            else if (y - floor > 0.5f)
                r.warning(where, "stands " + fmt(y - floor) + " above the floor");
        } else if (p.point_type == POINT_GROUND_WEAPON) {
            // A weapon may lie up to 3 units above its floor, against 1 for a human or a path
            // point.
            if (!floor_at(map, x, z, y + 0.2f, y - 3.0f, floor))
                r.error(where, "lies inside a block or with no floor below at " + where_xz(x, z));
        } else if (p.point_type == POINT_SMALL_OBJECT && p.param2 != 0) {
            // Only objects with a nonzero param2 come here. A missing floor is a warning because
            // the object is still placed.
            if (!floor_at(map, x, z, y + 0.05f, y - 1.0f, floor))
                r.warning(where, "no floor within 1 unit below: it floats where it is placed");
        } else if (p.point_type == POINT_STEP_ARRIVAL) {
            // Only the space 1 unit above the spot is tested; no floor is asked for.
            if (map.inside(x, y + 1.0f, z)) r.error(where, "its spot is inside a block");
        }
    }
}

// A straight walk from a to b: sampled every 0.2 units, each sample needs a
// floor within reach of the last one and room for a body.
void check_walk(InsideTests& map, const Point& a, const Point& b, const std::string& what, Report& r) {
    const float dx = b.pos.x - a.pos.x, dz = b.pos.z - a.pos.z;
    // Length on the ground only. The height difference is left to the samples.
    const float len = std::sqrt(dx * dx + dz * dz);
    // The negated comparison also catches a NaN length. Infinite or NaN heights are refused here
    // because they would spoil the search range of each sample.
    if (!(len <= MAX_CHECKED_WALK) || !std::isfinite(a.pos.y) || !std::isfinite(b.pos.y)) {
        r.error(what, "is " + fmt(len) + " units long, farther than any map: not walked");
        return;
    }
    // Rounded down, so the spacing can be slightly over 0.2: a walk of 1.1 units gets 5 steps of
    // 0.22. At least one step is taken, which avoids dividing by zero when both points share a
    // spot.
    const int samples = std::max(1, static_cast<int>(len / 0.2f));
    float last_floor = 0;
    bool have_last = false;
    // Both ends are sampled, hence <=. When the budget runs out the walk stops with no message of
    // its own; check_walks reports it before the next point.
    for (int s = 0; s <= samples && !map.spent(); ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(samples);
        const float x = a.pos.x + dx * t, z = a.pos.z + dz * t;
        const float y = a.pos.y + (b.pos.y - a.pos.y) * t;
        float floor;
        // The search spans both the straight line between the points and the last floor, as the
        // ground may leave the line. With the line at 2.0 and the last floor at 1.6 it runs from
        // 2.5 down to 0.8. Where the line dips far below the last floor the range grows with it,
        // which is how a drop of more than 3.5 can be found at all.
        const float top = have_last ? std::max(y, last_floor) + 0.5f : y + 0.5f;
        if (!floor_at(map, x, z, top, std::min(y, have_last ? last_floor : y) - 0.8f, floor)) {
            // The same split as in check_standing: a blocked start means a wall, a free one means
            // no floor in reach.
            if (map.inside(x, top, z))
                r.error(what, "runs into a block at " + where_xz(x, z));
            else
                r.error(what, "crosses a gap with no floor at " + where_xz(x, z));
            return;
        }
        // A fall from 3.5 units lands faster than the 0.38 a frame that costs hit points.
        if (have_last && last_floor - floor > 3.5f) {
            r.error(what, "drops " + fmt(last_floor - floor) + " at " + where_xz(x, z) + ": the fall hurts");
            return;
        }
        // Floor heights are found in steps of 0.02, so the limit sits 0.01 above the step-up of
        // 0.32. It applies between neighbouring samples: a ramp rising 1 in 1 climbs about 0.2 a
        // sample and passes.
        if (have_last && floor - last_floor > 0.33f) {
            r.error(what, "climbs " + fmt(floor - last_floor) + " at once at " + where_xz(x, z) +
                              ": more than the step-up of 0.32");
            return;
        }
        // Comes after the height tests, so a step that is too high is reported as a climb and not
        // as a wall.
        if (body_blocked(map, x, floor, z)) {
            r.error(what, "runs into a block at " + where_xz(x, z));
            return;
        }
        // Updated only after the sample has passed, so the next one is measured from ground the
        // walker can stand on.
        last_floor = floor;
        have_last = true;
    }
}

// Straight walks from a human to its first path point and from point to point.
void check_walks(const MapState& blocks, const MissionView& v, const std::set<int>& released, Report& r) {
    // One budget for all the walks of the mission, so a few long ones can use up what the later
    // ones need.
    InsideTests map(blocks, MAX_WALK_INSIDE_TESTS);
    for (int i = 0; i < v.count(); ++i) {
        if (map.spent()) {
            r.error("walks", "checking them took more than the " + std::to_string(MAX_WALK_INSIDE_TESTS) +
                                 " inside tests a mission may cost: the walks from " + v.name(i) +
                                 " on are not walked");
            return;
        }
        const Point& p = v.at(i);
        if (p.point_type == POINT_HUMAN && v.valid(p.param2) && v.at(p.param2).point_type == POINT_PATH &&
            v.at(p.param2).param1 != PATH_FOLLOW) {
            // Followers are left out by the condition above: their path point names a leader, not
            // a place to walk to.
            check_walk(map, p, v.at(p.param2), v.name(i) + " to its path " + v.name(p.param2), r);
        } else if (p.point_type == POINT_PATH &&
                   (p.param1 == PATH_WALK || p.param1 == PATH_RUN || released.count(i)) &&
                   v.valid(p.param2) && v.at(p.param2).point_type == POINT_PATH && p.param2 != i) {
            // Reached for points in walk or run mode and for those a step releases. A point that
            // names itself as the next has no way to go and is skipped.
            check_walk(map, p, v.at(p.param2), "path " + v.name(i) + " to " + v.name(p.param2), r);
        }
    }
}

// The opening is staged in front of its camera.
void check_opening_stage(const MissionView& v, Report& r) {
    int seen = 0;
    const float yaw = -2.0245814f;
    for (int i = 0; i < v.count(); ++i) {
        const Point& p = v.at(i);
        if (p.point_type != POINT_HUMAN) continue;
        // The offset from the camera, which stands at x -0.5, z 2.9 in game units. Height plays no
        // part.
        const float dx = p.pos.x + 0.5f, dz = p.pos.z - 2.9f;
        const float d = std::sqrt(dx * dx + dz * dz);
        // Counts a human between 1 and 40 units away whose direction is within 60 degrees of the
        // camera's, as the cosine must be over 0.5. The distance is tested before the division, so
        // a human exactly at the camera doesn't divide by zero.
        if (d < 40 && d > 1 && (dx * std::sin(yaw) + dz * std::cos(yaw)) / d > 0.5f) ++seen;
    }
    if (seen < 2) r.warning("opening", "fewer than two humans stand in front of the opening camera");
}

}  // namespace

// Runs the mission checks in an order that matters: check_points must come first among those that
// use the tally. `cmap` has to be the map the mission is played on, since floors and walks are
// tested against its blocks. `row` is the result of mission_row and selects the rules for the
// mission's role.
void check_mission(const CompiledMap& cmap, const CompiledMission& mission, int row, Report& r) {
    const MapState& map = *cmap.map;
    MissionView v(mission);
    check_point_numbers(mission, v, r);
    const PointTally tally = check_points(v, r);
    check_unused_points(v, r);
    check_table_limits(tally, r);
    check_chains(mission, v, r);
    check_player_and_sides(tally, row, r);
    check_standing(map, v, r);
    check_walks(map, v, tally.released, r);
    if (row == OPENING_MISSION) check_opening_stage(v, r);
}

// Reads the file front to back: two picture lines, a sky digit, then the text. A fault that leaves
// the next part impossible to locate returns at once; others are reported and reading goes on, so
// `info` may be partly filled when the result is false.
bool check_briefing(const std::vector<uint8_t>& bytes, BriefingInfo& info, Report& r) {
    // The report may already hold errors from other checks, so success is judged by whether the
    // count has grown.
    const int before = r.errors();
    size_t at = 0;
    for (int line = 0; line < 2; ++line) {
        const std::string where = "line " + std::to_string(line + 1);
        size_t lf = at;
        while (lf < bytes.size() && bytes[lf] != '\n') ++lf;
        if (lf >= bytes.size()) {
            r.error(where, "it has no line end");
            return false;
        }
        // The empty case is tested first; otherwise the byte before the line feed would belong to
        // the line before, or lie ahead of the buffer.
        if (lf == at || bytes[lf - 1] != '\r') {
            r.error(where, "it does not end with CR LF: the game drops the byte before the line feed");
            return false;
        }
        std::string name(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(lf - 1));
        at = lf + 1;
        // A second line that starts with "!" means there is no second picture. The rest of that
        // line is ignored, and `at` has already moved past it.
        if (line == 1 && !name.empty() && name[0] == '!') {
            info.second = false;
            continue;
        }
        if (name.empty()) r.error(where, "no picture name");
        if (name.size() > 235) r.error(where, "the picture name is longer than 235 characters");
        // The cast keeps bytes above 127 from counting as control characters where char is signed.
        for (char c : name)
            if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) {
                r.error(where, "the picture name holds a path or control character");
                break;
            }
        info.pictures[line] = name;
        if (line == 1) info.second = true;
    }
    // The end of the data is tested before the byte is read, so a file that stops after the
    // pictures is reported here.
    if (at >= bytes.size() || bytes[at] < '0' || bytes[at] > '9') {
        r.error("line 3", "the sky must be one digit 0..9");
        return false;
    }
    info.sky = bytes[at] - '0';
    // Digits 5 to 9 are accepted, with only a warning.
    if (info.sky > 4)
        r.warning("line 3", "sky " + std::to_string(info.sky) + " has no fog colour of its own");
    if (at + 2 >= bytes.size() || bytes[at + 1] != '\r' || bytes[at + 2] != '\n') {
        r.error("line 3", "the sky digit must be followed by CR LF");
        return false;
    }
    // `at` is the digit, at + 1 the CR and at + 2 the LF, so the text begins with the sky line's
    // own line feed. That is why the loop below accepts a line feed at index 0 with no CR before
    // it.
    info.text.assign(bytes.begin() + static_cast<long>(at + 2), bytes.end());
    {
        // The page as the game keeps it: up to its first NUL, at most 799 bytes.
        const size_t kept = std::min(info.text.size(), static_cast<size_t>(BRIEFING_TEXT_SIZE - 1));
        const size_t length = strnlen(info.text.c_str(), kept);
        // Only the part the game keeps is judged. The last argument is true when that part fills
        // all 799 bytes with no NUL among them.
        const std::string fault = rules::briefing_text_fault(
            info.text.c_str(), length, length == static_cast<size_t>(BRIEFING_TEXT_SIZE - 1));
        if (!fault.empty()) r.error("text", fault + ": the game cannot show it");
    }
    if (info.text.size() > static_cast<size_t>(BRIEFING_TEXT_SIZE - 1))
        r.error("text", std::to_string(info.text.size()) + " bytes: the page holds only 799");
    int lines = 0;
    size_t width = 0;
    for (size_t i = 0; i < info.text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(info.text[i]);
        if (c == '\n') {
            if (i == 0 || info.text[i - 1] != '\r') {
                if (i != 0)
                    r.error("text", "line " + std::to_string(lines + 1) + " ends with LF alone, not CR LF");
            }
            ++lines;
            width = 0;
        } else if (c == '\r') {
            // The index is tested first, so a CR as the last byte is reported without reading past
            // the end.
            if (i + 1 >= info.text.size() || info.text[i + 1] != '\n') r.error("text", "a CR without its LF");
        } else {
            if (c < 32) r.warning("text", "a control character " + std::to_string(c));
            // Compared for equality, so an overlong line is reported once, at its 45th character.
            // CR and LF don't count toward the width.
            if (++width == 45)
                r.warning("text", "line " + std::to_string(lines) +
                                      " is longer than 44 characters and runs off the page");
        }
    }
    if (lines > 14) r.warning("text", std::to_string(lines) + " lines: the page shows about 13");
    // Warnings alone don't make the briefing fail.
    return r.errors() == before;
}

}  // namespace korvane::mapc
