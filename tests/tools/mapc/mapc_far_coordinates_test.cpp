// Any coordinate a point file can hold, finite or not, near or far, gives the checks and the
// picture an answer in a bounded number of steps: an error for the point, never a search that
// cannot end (a step of 0.02 at y = 5e6, or a dashed line 3e38 long, does not move a float).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/mapc/mapc.h"

namespace korvane::mapc {
namespace {

const char* const ROOM = R"({"textures": ["a.bmp"], "blocks": [
  {"name": "floor", "box": [-100, -10, -100, 100, 0, 100], "tex": "a"}]})";

// A player, an enemy walking a route of two points, and a weapon on the floor.
const char* const MISSION = R"({"points": [
  {"human": "player", "player": true, "at": [-50, 0, -50], "type": 9, "team": 0},
  {"route": "r", "mode": "walk", "points": [[-50, 0, 50], [-20, 0, 50]]},
  {"human": "enemy", "at": [-40, 0, 40], "type": 2, "team": 1, "path": "r"},
  {"weapon": "MP5", "at": [-40, 0, -40]}]})";

constexpr float INF = std::numeric_limits<float>::infinity();
const float FAR[] = {5e6f, -5e6f, 1e30f, 3e38f, -3e38f, INF, -INF, std::numeric_limits<float>::quiet_NaN()};

TEST(FarCoordinates, EveryPointAnywhereGetsAnAnswer) {
    CompiledMap map;
    Report compiled;
    ASSERT_TRUE(compile_map(Json::parse(ROOM), map, compiled));
    CompiledMission base;
    ASSERT_TRUE(compile_mission(Json::parse(MISSION), base, compiled));
    for (size_t point = 0; point < base.points.size(); ++point) {
        // The points that stand somewhere (the human's parameter points carry no place).
        const int type = base.points[point].point_type;
        if (type != POINT_HUMAN && type != POINT_PATH && type != POINT_GROUND_WEAPON) continue;
        for (int axis = 0; axis < 3; ++axis) {
            for (float value : FAR) {
                SCOPED_TRACE(base.names[point] + " axis " + std::to_string(axis) + " at " +
                             std::to_string(value));
                CompiledMission m = base;
                float* v[3] = {&m.points[point].pos.x, &m.points[point].pos.y, &m.points[point].pos.z};
                *v[axis] = value;
                Report r("m.json");
                check_mission(map, m, 1, r);
                EXPECT_FALSE(r.ok()) << "a point off the map is an error";
                PreviewOptions o;
                o.size = 128;
                const Image img = render_preview(map, &m, o);
                EXPECT_GT(img.width, 0);
            }
        }
    }
}

TEST(FarCoordinates, AFarBlockStillGivesAPicture) {
    // A block corner at 3e38 is finite: the picture frames it and draws no grid it cannot count.
    CompiledMap map;
    Report r;
    ASSERT_TRUE(compile_map(Json::parse(R"({"textures": ["a.bmp"], "blocks": [
        {"box": [-100, -10, -100, 100, 0, 100], "tex": 0},
        {"box": [-3e38, 0, -3e38, 3e38, 1, 3e38], "tex": 0}]})"),
                            map, r));
    PreviewOptions o;
    o.size = 128;
    const Image img = render_preview(map, nullptr, o);
    EXPECT_GT(img.width, 0);
}

}  // namespace
}  // namespace korvane::mapc
