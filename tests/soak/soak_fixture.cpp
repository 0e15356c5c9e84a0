#include "tests/soak/soak_fixture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "game/map/map_state.h"
#include "game/math/random.h"
#include "game/mission/mission_state.h"
#include "game/mission/mission_tables.h"
#include "game/mission/point_file.h"
#include "tests/support/map_builder.h"

namespace korvane::test {
namespace {

constexpr int MAP_COUNT = 12;

// Human types by what they are.
constexpr int PLAYER_TYPES[] = {0, 1, 9, 26, 27, 28};
constexpr int SOLDIER_TYPES[] = {2, 3, 4, 5, 6, 8, 11, 12, 14, 17, 26, 27, 28};
constexpr int CIVILIAN_TYPES[] = {13, 15, 18, 19, 20, 21, 22, 23, 24, 25, 33, 36};
constexpr int ARMED_CIVILIAN_TYPES[] = {16, 34, 35, 37, 38};
constexpr int ZOMBIE_TYPES[] = {29, 30, 31, 32};
constexpr int ROBOT_TYPE = 10;

struct Footprint {
    float x0, z0, x1, z1, top;
};

struct MapPlan {
    std::vector<Footprint> solids;  // where nobody is placed
    Footprint platform;             // a raised floor reached by a ramp
    bool roof;
};

template <size_t N>
int pick(Random& r, const int (&from)[N]) {
    return from[static_cast<size_t>(r.rand()) % N];
}

float between(Random& r, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(r.rand() % 1001) / 1000.0f;
}

// The map of folder k (1..12): a walled floor 60 x 60, cover of many heights, a ramp up to a
// platform, interior walls with doorways in some, a roof in others.
MapPlan build_map(int k, MapState& map) {
    MapPlan plan{};
    Random r;
    r.seed(static_cast<uint32_t>(7919 * k));
    clear_map(map);
    add_box_block(map, {-30, -1, -30}, {30, 0, 30});
    add_box_block(map, {-30, 0, -31}, {30, 5, -30});
    add_box_block(map, {-30, 0, 30}, {30, 5, 31});
    add_box_block(map, {-31, 0, -30}, {-30, 5, 30});
    add_box_block(map, {30, 0, -30}, {31, 5, 30});

    // The platform and its ramp, on one side or the other.
    const float side = k % 2 == 0 ? 1.0f : -1.0f;
    const float px0 = side > 0 ? 10.0f : -18.0f;
    const float px1 = px0 + 8.0f;
    add_box_block(map, {px0, 0, -20}, {px1, 2, -12});
    BlockCorners ramp = box_corners({px0, 0, -12}, {px1, 2, -6});
    // Lower the top edge at the far end: corners 2 and 3 are the top ring at max z.
    ramp[2].y = 0.05f;
    ramp[3].y = 0.05f;
    add_block(map, ramp, FaceTextures{1, 1, 1, 1, 1, 1});
    plan.platform = {px0, -20, px1, -12, 2.0f};
    plan.solids.push_back({px0, -20, px1, -6, 2.0f});

    // Cover.
    const float heights[] = {0.4f, 1.0f, 1.2f, 2.5f, 4.0f};
    const int boxes = 6 + (k % 5) * 2;
    for (int b = 0; b < boxes; ++b) {
        const float w = 1.0f + static_cast<float>(r.rand() % 4);
        const float d = 1.0f + static_cast<float>(r.rand() % 4);
        const float x = between(r, -25.0f, 25.0f - w);
        const float z = between(r, -4.0f, 25.0f - d);
        const float h = heights[r.rand() % 5];
        add_box_block(map, {x, 0, z}, {x + w, h, z + d}, b % 3);
        plan.solids.push_back({x, z, x + w, z + d, h});
    }
    // Interior walls with doorways.
    if (k == 1 || k == 6 || k == 11) {
        add_box_block(map, {-30, 0, -2}, {-8, 3, -1});
        add_box_block(map, {-5, 0, -2}, {8, 3, -1});
        add_box_block(map, {11, 0, -2}, {30, 3, -1});
        plan.solids.push_back({-30, -2, -8, -1, 3});
        plan.solids.push_back({-5, -2, 8, -1, 3});
        plan.solids.push_back({11, -2, 30, -1, 3});
    }
    plan.roof = k == 6 || k == 12;
    if (plan.roof) add_box_block(map, {-30, 3.5f, -30}, {30, 4.5f, 30});
    for (int t = 0; t < 3; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "wall%d.bmp", (k + t) % 4);
        set_texture_name(map, t, name);
    }
    return plan;
}

bool inside(const Footprint& f, float x, float z, float margin) {
    return x > f.x0 - margin && x < f.x1 + margin && z > f.z0 - margin && z < f.z1 + margin;
}

// One mission's points, in world units; written to the file in map units.
class Mission {
   public:
    Mission(const MapPlan& plan, uint32_t seed) : plan_(plan) { r.seed(seed); }

    Random r;

    // A free spot on the floor (or, one time in six, on the platform).
    Vec3 spot(float z_lo = -26.0f, float z_hi = 26.0f) {
        if (r.rand() % 6 == 0) {
            const Footprint& p = plan_.platform;
            return {between(r, p.x0 + 0.7f, p.x1 - 0.7f), p.top, between(r, p.z0 + 0.7f, p.z1 - 0.7f)};
        }
        for (int tries = 0; tries < 200; ++tries) {
            const float x = between(r, -26.0f, 26.0f);
            const float z = between(r, z_lo, z_hi);
            bool free = true;
            for (const Footprint& f : plan_.solids) free = free && !inside(f, x, z, 0.8f);
            if (free) return {x, 0.0f, z};
        }
        return {0.0f, 0.0f, 0.0f};
    }

    int id() { return next_id_++; }
    // Ids above 99 belong to the parameter points, and references are signed bytes.
    bool ids_fit() const { return next_id_ <= 100 && next_param_id_ <= 128; }

    // The parameter point of a type and team (made once).
    int parameters(int type, int team) {
        const int key = type * 256 + team;
        auto found = params_.find(key);
        if (found != params_.end()) return found->second;
        const int pid = next_param_id_++;
        add({0, 0, 0}, 0, 4, type, team, pid);
        params_[key] = pid;
        return pid;
    }

    // A loop of path points; returns the id of its first point.
    int loop(int length, float z_lo, float z_hi, bool broken_end = false) {
        std::vector<int> ids;
        for (int i = 0; i < length; ++i) ids.push_back(id());
        for (int i = 0; i < length; ++i) {
            int mode = r.rand() % 2 == 0 ? PATH_WALK : PATH_RUN;
            int next = ids[static_cast<size_t>((i + 1) % length)];
            if (broken_end && i == length - 1) next = -5;  // a reference that names no point
            add(spot(z_lo, z_hi), 0, POINT_PATH, mode, next, ids[static_cast<size_t>(i)]);
        }
        return ids[0];
    }

    int guard_point(const Vec3& at) {
        const int gid = id();
        add(at, 0, POINT_PATH, PATH_GUARD, gid, gid);
        return gid;
    }

    int follow_point(int leader_human_id) {
        const int fid = id();
        add({0, 0, 0}, 0, POINT_PATH, PATH_FOLLOW, leader_human_id, fid);
        return fid;
    }

    // A human point; returns its id (0 for the player).
    int human(const Vec3& at, float yaw, int type, int team, int path_id, bool player = false) {
        const int hid = player ? 0 : id();
        add(at, yaw, POINT_HUMAN, parameters(type, team), path_id, hid);
        return hid;
    }

    int object(const Vec3& at, int type) {
        const int oid = id();
        add({at.x, at.y + 0.5f, at.z}, between(r, 0.0f, 6.0f), POINT_SMALL_OBJECT, type, 1, oid);
        return oid;
    }

    void weapon(const Vec3& at, int weapon_id, int rounds) {
        add({at.x, at.y + 0.3f, at.z}, between(r, 0.0f, 6.0f), POINT_GROUND_WEAPON, weapon_id, rounds, 0);
    }

    // A step of an objective chain; `first` gives it the chain's starting id.
    int step(int type, int param1, int next, int first_id = -1) {
        const int sid = first_id >= 0 ? first_id : id();
        add(arrival_, 0, type, param1, next, sid);
        return sid;
    }
    void arrive_at(const Vec3& at) { arrival_ = at; }

    void add(const Vec3& at, float angle, int type, int p1, int p2, int pid) {
        Point p{};
        p.pos = {at.x * 10.0f, at.y * 10.0f, at.z * 10.0f};
        p.angle = angle;
        p.point_type = static_cast<uint8_t>(type);
        p.param1 = static_cast<int8_t>(p1);
        p.param2 = static_cast<int8_t>(p2);
        p.point_id = static_cast<uint8_t>(pid);
        points.push_back(p);
    }

    std::vector<Point> points;

   private:
    const MapPlan& plan_;
    std::map<int, int> params_;
    int next_id_ = 1;
    int next_param_id_ = 100;
    Vec3 arrival_{};
};

// A squad of `count` humans of `team` from `types` walking one loop, its leader's followers
// following it; returns the first member's human id.
template <size_t N>
int squad(Mission& m, int count, int team, const int (&types)[N], float z_lo, float z_hi) {
    const int path = m.loop(2 + m.r.rand() % 3, z_lo, z_hi, m.r.rand() % 5 == 0);
    const int leader = m.human(m.spot(z_lo, z_hi), between(m.r, 0, 6), pick(m.r, types), team, path);
    const int follow = m.follow_point(leader);
    for (int i = 1; i < count; ++i) {
        const int mode = m.r.rand() % 3;
        const int p = mode == 0 ? follow : (mode == 1 ? path : m.guard_point(m.spot(z_lo, z_hi)));
        m.human(m.spot(z_lo, z_hi), between(m.r, 0, 6), pick(m.r, types), team, p);
    }
    return leader;
}

std::vector<Point> build_mission(int row, const MapPlan& plan) {
    const std::string stem = missions[row].file_stem;
    Mission m(plan, static_cast<uint32_t>(1000 + row));
    const bool demo = stem == "demo" || stem == "op";
    int player = -1;
    if (!demo) {
        const int path = m.r.rand() % 2 == 0 ? m.loop(3, -26.0f, -8.0f) : -1;
        player = m.human(m.spot(-26.0f, -12.0f), 0.0f, pick(m.r, PLAYER_TYPES), 1, path, true);
    }

    if (stem == "tr") {
        // Targets to shoot at, standing still, and every weapon on the ground.
        for (int i = 0; i < 4; ++i) {
            const Vec3 at = m.spot(0.0f, 20.0f);
            m.human(at, 3.141592f, pick(m.r, CIVILIAN_TYPES), 2, m.guard_point(at));
        }
        for (int w = 1; w < 19; ++w) m.weapon(m.spot(-20.0f, -5.0f), w, 10 + 7 * w);
    } else if (demo) {
        squad(m, 4 + m.r.rand() % 3, 1, SOLDIER_TYPES, -26.0f, -4.0f);
        squad(m, 4 + m.r.rand() % 3, 2, SOLDIER_TYPES, 4.0f, 26.0f);
        if (row == 36) squad(m, 3, 200, ARMED_CIVILIAN_TYPES, -6.0f, 6.0f);  // a team above 127
        if (row == 37) squad(m, 3, 3, ZOMBIE_TYPES, -6.0f, 6.0f);
    } else {
        // Friends (some following the player), then the enemies in squads.
        if (m.r.rand() % 2 == 0) {
            const int follow = m.follow_point(player);
            for (int i = 0; i < 2; ++i)
                m.human(m.spot(-26.0f, -12.0f), 0.0f, pick(m.r, SOLDIER_TYPES), 1, follow);
        }
        const int friends = m.r.rand() % 3;
        for (int s = 0; s < friends; ++s) squad(m, 2 + m.r.rand() % 3, 1, SOLDIER_TYPES, -26.0f, -4.0f);
        const bool zombies = stem == "ext2" || row == 21;
        const int squads = 1 + m.r.rand() % 3;
        int first_enemy = -1;
        for (int s = 0; s < squads; ++s) {
            const int leader = zombies && s == 0
                                   ? squad(m, 4, 2, ZOMBIE_TYPES, 0.0f, 26.0f)
                                   : squad(m, 3 + m.r.rand() % 3, 2, SOLDIER_TYPES, 0.0f, 26.0f);
            if (first_enemy < 0) first_enemy = leader;
        }
        if (row == 31 || row == 32) squad(m, 3, 3, CIVILIAN_TYPES, -10.0f, 10.0f);  // bystanders
        if (row == 8) squad(m, 9, 2, SOLDIER_TYPES, 0.0f, 26.0f);  // more than the table holds

        if (stem == "kt" || stem == "kt2") {
            const Vec3 at = m.spot(15.0f, 26.0f);
            const int target = m.human(at, 3.141592f, ROBOT_TYPE, 2, m.guard_point(at));
            const int done = m.step(POINT_STEP_SUCCESS, 0, 0);
            m.step(POINT_STEP_TARGET_DEAD, target, done, 156);
        } else if (stem == "def") {
            const int vip =
                m.human(m.spot(-26.0f, -12.0f), 0.0f, pick(m.r, CIVILIAN_TYPES), 1, m.follow_point(player));
            const int lost = m.step(POINT_STEP_FAILURE, 0, 0);
            m.step(POINT_STEP_TARGET_DEAD, vip, lost, 156);
        } else if (stem == "esc") {
            const int done = m.step(POINT_STEP_SUCCESS, 0, 0);
            m.arrive_at(m.spot(20.0f, 26.0f));
            m.step(POINT_STEP_ARRIVAL, player, done, 156);
        } else if (stem == "re") {
            // A hostage held on a guard point whose next point is the way out.
            const Vec3 held = m.spot(10.0f, 20.0f);
            const int out_id = m.id();
            const int hold = m.id();
            m.add(held, 0, POINT_PATH, PATH_GUARD, out_id, hold);
            const Vec3 exit = m.spot(-26.0f, -20.0f);
            m.add(exit, 0, POINT_PATH, PATH_GUARD, out_id, out_id);
            const int hostage = m.human(held, 0.0f, pick(m.r, CIVILIAN_TYPES), 1, hold);
            const int done = m.step(POINT_STEP_SUCCESS, 0, 0);
            m.arrive_at(exit);
            const int out = m.step(POINT_STEP_ARRIVAL, hostage, done);
            const int release = m.step(POINT_STEP_RELEASE, hold, out);
            m.arrive_at(held);
            m.step(POINT_STEP_ARRIVAL, player, release, 156);
        } else if (stem == "de") {
            const int a = m.object(m.spot(5.0f, 26.0f), 1);
            const int b = m.object(m.spot(5.0f, 26.0f), 8);
            const int done = m.step(POINT_STEP_SUCCESS, 0, 0);
            const int second = m.step(POINT_STEP_OBJECT_DESTROYED, b, done);
            m.step(POINT_STEP_OBJECT_DESTROYED, a, second, 156);
            // A second chain: the first enemy's death is reported as a failure.
            const int lost = m.step(POINT_STEP_FAILURE, 0, 0);
            m.step(POINT_STEP_TARGET_DEAD, first_enemy, lost, 146);
        }
    }

    // Things to pick up and to shoot, and a few broken records.
    for (int i = 0; i < 5; ++i) m.weapon(m.spot(), 1 + m.r.rand() % 18, m.r.rand() % 120);
    m.weapon(m.spot(), 30, 20);  // no such weapon
    for (int i = 0; i < 6; ++i) m.object(m.spot(), m.r.rand() % 10);
    m.object(m.spot(), 12);                                 // no such object
    const int nobody = m.human(m.spot(), 0.0f, 99, 2, -1);  // no such type: places nobody
    m.human(m.spot(), 0.0f, pick(m.r, SOLDIER_TYPES), 1, m.follow_point(nobody));
    if (!m.ids_fit()) return {};
    return m.points;
}

int map_number(const char* map_dir) {
    int n = 0;
    for (const char* c = map_dir; *c != '\0'; ++c) {
        if (*c >= '0' && *c <= '9') n = n * 10 + (*c - '0');
    }
    return n;
}

}  // namespace

bool write_soak_fixture(const std::string& dir) {
    MapPlan plans[MAP_COUNT + 1];
    auto map = std::make_unique<MapState>();
    for (int k = 1; k <= MAP_COUNT; ++k) {
        plans[k] = build_map(k, *map);
        const std::string path = dir + "/data/map" + std::to_string(k) + "/temp.bd1";
        if (!write_file_bytes(path, block_file_bytes(*map))) return false;
    }
    for (int row = 0; row < MISSION_COUNT; ++row) {
        const int k = map_number(missions[row].map_dir);
        if (k < 1 || k > MAP_COUNT) return false;
        std::vector<Point> points = build_mission(row, plans[k]);
        if (points.empty() || points.size() > static_cast<size_t>(MAX_POINTS)) {
            std::fprintf(stderr, "soak fixture: mission %d has %zu points\n", row, points.size());
            return false;
        }
        std::vector<uint8_t> bytes(POINT_FILE_MAX_SIZE);
        bytes.resize(
            write_point_bytes(points.data(), static_cast<int>(points.size()), bytes.data(), bytes.size()));
        const std::string stem = dir + "/" + missions[row].map_dir + missions[row].file_stem;
        if (!write_file_bytes(stem + ".pd1", bytes)) return false;
        // The menu's missions have briefings, which choose the sky.
        if (row < PLAYABLE_MISSION_COUNT) {
            const std::string text = std::string("soak\r\n!\r\n") + static_cast<char>('0' + row % 5) +
                                     "\r\nA stand-in mission for soak runs.\r\n";
            if (!write_file_bytes(stem + ".txt", std::vector<uint8_t>(text.begin(), text.end())))
                return false;
        }
    }
    return true;
}

}  // namespace korvane::test
