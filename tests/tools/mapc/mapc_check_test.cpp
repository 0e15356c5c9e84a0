// The checks: blocks that are not convex or turned inside out, missions whose humans float or
// whose paths run into walls, broken references and chains, and briefings the reader would
// misread.
#include <gtest/gtest.h>

#include "tools/mapc/mapc.h"

namespace korvane::mapc {
namespace {

// A floor 20 x 20 units with a wall across x = 0 from z = -2 to 10 and a 0.5-unit ledge.
const char* const ROOM = R"({"textures": ["a.bmp", "b.bmp"], "blocks": [
  {"name": "floor", "box": [-100, -10, -100, 100, 0, 100], "tex": "a"},
  {"name": "wall", "box": [-2, 0, -20, 2, 30, 100], "tex": "b"},
  {"name": "ledge", "box": [40, 0, -100, 100, 5, -60], "tex": "a"},
  {"name": "step", "box": [40, 0, 60, 100, 3, 100], "tex": "a"}
]})";

// Compiles ROOM anew for each test, because a mission is checked against the blocks of a map.
// Messages from compiling the map go to a report of their own and do not mix with those of the
// mission.
struct Fixture {
    CompiledMap map;
    Fixture() {
        Report r;
        EXPECT_TRUE(compile_map(Json::parse(ROOM), map, r));
    }
    // The text is put between the brackets of the points array, so the caller supplies the commas
    // between points. Compiling and checking write to the same report, and a message from either
    // can satisfy a test. The row selects rules that depend on the mission's place in the table.
    Report check(const std::string& points, int row = 1) {
        Report r("m.json");
        CompiledMission m;
        EXPECT_TRUE(compile_mission(Json::parse(R"({"points": [)" + points + "]}"), m, r)) << points;
        check_mission(map, m, row, r);
        return r;
    }
};

// Ends in a comma, so another point must follow it. Ten coordinates make one unit: this human
// stands 5 units to the left of the wall's middle, with its feet on the floor's top at y = 0.
const std::string PLAYER =
    R"({"human": "player", "player": true, "at": [-50, 0, -50], "type": 9, "team": 0},)";
// Has no comma at its end, so whatever is added after it begins with one. Its team differs from
// the player's, which keeps a mission made of these two from being won at once.
const std::string ENEMY = R"({"human": "enemy", "at": [-50, 0, 50], "type": 2, "team": 1})";

// The room itself must give neither errors nor warnings, since the mission tests build on it.
TEST(MapCheck, GoodShapesPass) {
    Fixture f;
    Report r;
    check_map(f.map, r);
    EXPECT_TRUE(r.ok()) << (r.lines().empty() ? "" : r.lines()[0]);
    EXPECT_EQ(r.warnings(), 0);
}

TEST(MapCheck, BadShapesAndTexturesAreFound) {
    struct Case {
        const char* block;
        const char* expect;
    };
    // Each block has one fault. Corners 0 to 3 are the top and 4 to 7 the bottom, with y upward.
    // The dent is expected only as "block 0": corner 6 at [3,0,3] leaves the bottom flat but bends
    // the sides, so a complaint about either flatness or convexity will do. Slot 12 is out of
    // range, while slot 5 is in range but the list fills only slot 0.
    const Case cases[] = {
        // Corner 2 pulled inward: the top is no longer flat.
        {R"({"corners": [[0,10,0],[10,10,0],[5,14,5],[0,10,10],[0,0,0],[10,0,0],[10,0,10],[0,0,10]], "tex": 0})",
         "is not flat"},
        // Top and bottom swapped: every face points in.
        {R"({"corners": [[0,0,0],[10,0,0],[10,0,10],[0,0,10],[0,10,0],[10,10,0],[10,10,10],[0,10,10]], "tex": 0})",
         "not convex"},
        // A dent: corner 6 pushed into the block keeps faces flat only if it is not convex.
        {R"({"corners": [[0,10,0],[10,10,0],[10,10,10],[0,10,10],[0,0,0],[10,0,0],[3,0,3],[0,0,10]], "tex": 0})",
         "block 0"},
        // Zero height.
        {R"({"box": [0,0,0,10,0,10], "tex": 0})", "flat or turned inside out"},
        {R"({"corners": [[0,10,0],[10,10,0],[10,10,0],[0,10,10],[0,0,0],[10,0,0],[10,0,10],[0,0,10]], "tex": 0})",
         "has no area"},
        {R"({"box": [0,0,0,10,10,10], "tex": 12})", "texture slot 12 is outside 0..9"},
        {R"({"box": [0,0,0,10,10,10], "tex": 5})", "texture slot 5 names no file"},
        {R"({"box": [0,0,0,10,10,10], "tex": 0, "in_use": 0})", "in_use is 0"},
    };
    for (const Case& c : cases) {
        CompiledMap m;
        Report r("m.json");
        // Compiling has to accept these blocks, because finding their faults is the work of
        // check_map. A case that does not compile ends the test.
        ASSERT_TRUE(compile_map(
            Json::parse(std::string(R"({"textures": ["a.bmp"], "blocks": [)") + c.block + "]}"), m, r))
            << c.block;
        check_map(m, r);
        EXPECT_TRUE(r.contains(c.expect)) << c.block << "\n"
                                          << (r.lines().empty() ? "(nothing)" : r.lines()[0]);
        // The message must also name the file and the block's index, which is 0 as each map has a
        // single block.
        EXPECT_TRUE(r.contains("m.json: block 0")) << c.block;
    }
}

TEST(MissionCheck, AGoodMissionPasses) {
    // The loop's closing leg runs from x = -20 back to x = -50 and so stays clear of the wall. The
    // climber goes up the step, 3 coordinates or 0.3 units high, which must be allowed; the
    // 0.5-unit ledge is refused in the next test. The pc stands on that ledge, at y = 5.
    Fixture f;
    const Report r = f.check(PLAYER + ENEMY + R"(,
        {"route": "r", "mode": "walk", "loop": true, "points": [[-50,0,-50], [-50,0,50], [-20,0,50]]},
        {"human": "walker", "at": [-50, 0, -40], "type": 2, "team": 1, "path": "r"},
        {"route": "up", "points": [[30, 0, 80], [50, 3, 80]]},
        {"human": "climber", "at": [20, 0, 80], "type": 2, "team": 1, "path": "up"},
        {"weapon": "MP5", "at": [-40, 0, -40]},
        {"object": "pc", "name": "pc", "at": [60, 5, -80]},
        {"chain": "A", "steps": [{"destroyed": "pc"}, "success"]})");
    EXPECT_TRUE(r.ok()) << (r.lines().empty() ? "" : r.lines()[0]);
}

TEST(MissionCheck, FaultsAreFound) {
    Fixture f;
    struct Case {
        std::string points;
        int row;
        const char* expect;
    };
    // The first two cases are the same mission without a player, and only the row changes the
    // message. The flyer is 4 units above the floor. The walk along z = 50 meets the wall, which
    // covers x from -2 to 2, and the one to z = 150 leaves the floor at 100. Two players give two
    // humans with id 0.
    const Case cases[] = {
        {ENEMY, 1, "no human has id 0"},
        {ENEMY, 34, "the menu camera follows that human"},
        {PLAYER + R"({"human": "friend", "at": [-50, 0, 50], "type": 9, "team": 0})", 5,
         "won in its first frame"},
        {PLAYER + R"({"human": "flyer", "at": [-50, 40, 50], "type": 2, "team": 1})", 1,
         "has no floor within 1 unit"},
        {PLAYER + R"({"human": "buried", "at": [0, 0, 50], "type": 2, "team": 1})", 1, "inside a block"},
        {PLAYER + R"({"human": "low", "at": [-50, 0, 50], "type": 2, "team": 1, "path": "r"},
                    {"route": "r", "points": [[-50, 0, 50], [50, 0, 50]]})",
         1, "runs into a block at (0.00, 50.00)"},
        {PLAYER + R"({"human": "out", "at": [-50, 0, 50], "type": 2, "team": 1, "path": "r"},
                    {"route": "r", "points": [[-50, 0, 50], [-50, 0, 150]]})",
         1, "crosses a gap"},
        {PLAYER + R"({"human": "jumper", "at": [20, 0, -80], "type": 2, "team": 1, "path": "r"},
                    {"route": "r", "points": [[20, 0, -80], [60, 5, -80]]})",
         1, "more than the step-up"},
        {PLAYER + ENEMY + R"(,{"chain": "A", "steps": [{"dead": "enemy"}]})", 1,
         "chain A: error: it leads out of its steps"},
        {PLAYER + ENEMY +
             R"(,{"step": "dead", "at": [0,0,0], "target": "enemy", "next": "player", "chain": "B"})",
         1, "its next step player is not an objective step"},
        {PLAYER + ENEMY +
             R"(,{"step": "dead", "at": [0,0,0], "target": "p", "chain": "A"}, {"path": "p", "at": [-50,0,40]})",
         1, "its target p is not a human"},
        {PLAYER + R"({"human": "x", "at": [-50, 0, 50], "params": "pp", "path": "pp"},
                    {"params": "pp", "type": 60, "team": 1})",
         1, "human type 60 is outside 0..38"},
        {PLAYER + ENEMY + R"(,{"weapon": 40, "at": [-40, 0, -40]})", 1, "weapon id 40 is outside 0..18"},
        {PLAYER + ENEMY + R"(,{"human": "p2", "at": [-52, 0, -50], "type": 9, "team": 0, "player": true})", 1,
         "2 humans have id 0"},
        {PLAYER + ENEMY + R"(,{"human": "lost", "at": [-40, 0, -50], "type": 2, "team": 1, "path": 99})", 1,
         "refers to id 99, which no point has"},
        {PLAYER + ENEMY +
             R"(,{"step": "success", "at": [0,0,0], "id": 156}, {"raw": 12, "at": [0,0,0], "param1": 1, "param2": 90, "id": 146})",
         1, "chain B: error"},
    };
    for (const Case& c : cases) {
        const Report r = f.check(c.points, c.row);
        // Other messages may stand beside the expected one.
        EXPECT_TRUE(r.contains(c.expect)) << c.points << "\n"
                                          << (r.lines().empty() ? "(nothing)" : r.lines()[0]);
    }
}

// Straight walks of `length` units (0.2 a sample) from corner to corner of a large floor, over
// a route of `corners` points: whatever their number and length, checking them costs a bounded
// number of the game's inside tests.
Report check_long_walks(float length, int corners) {
    CompiledMap map;
    Report mr;
    EXPECT_TRUE(compile_map(Json::parse(R"({"textures": ["a.bmp"], "blocks": [
        {"name": "floor", "box": [-6000, -10, -6000, 6000, 0, 6000], "tex": "a"}]})"),
                            map, mr));
    // For 999 units this is 4995, inside the floor's edge at 6000, so the walk never runs out of
    // ground.
    const float half = length * 10 / 2;  // map units
    std::string route;
    // Corners alternate between the two ends, so each leg has the full length. With an even number
    // of corners the closing leg of the loop has it too.
    for (int i = 0; i < corners; ++i)
        route += (i ? ", [" : "[") + std::to_string(i % 2 ? half : -half) + ", 0, 0]";
    Report r("m.json");
    CompiledMission m;
    EXPECT_TRUE(compile_mission(
        Json::parse(R"({"points": [)" + PLAYER + ENEMY +
                    R"(, {"route": "r", "mode": "walk", "loop": true, "points": [)" + route + "]}]}"),
        m, r));
    check_mission(map, m, 1, r);
    return r;
}

TEST(MissionCheck, LongWalksCostTheCheckerABoundedTime) {
    // A walk far longer than any map's is not sampled.
    const Report far = check_long_walks(1001, 2);
    EXPECT_TRUE(far.contains("is 1001.00 units long, farther than any map: not walked"))
        << (far.lines().empty() ? "(nothing)" : far.lines()[0]);
    // A few walks nearly that long are walked in full, and find the floor all the way.
    const Report few = check_long_walks(999, 4);
    // Four legs of 999 units at 0.2 a sample come to about 20000 samples; the sixty below come to
    // about 300000.
    EXPECT_TRUE(few.ok()) << few.lines()[0];
    // Sixty of them are more than the checker spends on one mission: it says where it stopped.
    const Report many = check_long_walks(999, 60);
    EXPECT_TRUE(many.contains("walks: error: checking them took more than the 8000000 inside tests"))
        << (many.lines().empty() ? "(nothing)" : many.lines()[0]);
    EXPECT_TRUE(many.contains("are not walked"));
    // Running out of tests is reported once for the mission, not once for each walk left over.
    EXPECT_EQ(many.errors(), 1);
}

std::vector<uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(BriefingCheck, CrLfFilesAreReadAsTheGameReadsThem) {
    BriefingInfo info;
    Report r("b.txt");
    EXPECT_TRUE(
        check_briefing(bytes_of("map1_ext\r\nmap1_ext_near\r\n3\r\nClear the floor.\r\nGo.\r\n"), info, r));
    // The sky is the digit alone. The CR after it is dropped but its LF stays, which is why the
    // text begins with a line end; the CR LF pairs within the text are kept.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(info.pictures[0], "map1_ext");
    EXPECT_EQ(info.pictures[1], "map1_ext_near");
    EXPECT_TRUE(info.second);
    EXPECT_EQ(info.sky, 3);
    EXPECT_EQ(info.text, "\nClear the floor.\r\nGo.\r\n");
    BriefingInfo one;
    Report r1("b.txt");
    // A "!" in place of the second name means there is no second picture, and the text may be
    // empty.
    EXPECT_TRUE(check_briefing(bytes_of("a\r\n!\r\n0\r\n"), one, r1));
    EXPECT_FALSE(one.second);
    EXPECT_EQ(one.sky, 0);
}

TEST(BriefingCheck, WhatTheReaderWouldMisreadIsFound) {
    struct Case {
        std::string text;
        const char* expect;
    };
    // Each text breaks one rule of the layout: two names and a one-digit sky, each ended by CR LF,
    // then the page text. The 900 letters exceed the 799 that a page holds.
    const Case cases[] = {
        {"map1_ext\n!\r\n1\r\ntext", "line 1: error: it does not end with CR LF"},
        {"map1_ext\r\n!\n1\r\ntext", "line 2: error: it does not end with CR LF"},
        {"map1_ext\r\n!\r\nx\r\ntext", "the sky must be one digit"},
        {"map1_ext\r\n!\r\n1\ntext", "followed by CR LF"},
        {"map1_ext\r\n!\r\n1\r\none\ntwo", "ends with LF alone"},
        {"map1_ext\r\n!\r\n1\r\n" + std::string(900, 'a'), "the page holds only 799"},
        {"\r\n!\r\n1\r\n", "no picture name"},
        {"map1_ext", "no line end"},
    };
    for (const Case& c : cases) {
        BriefingInfo info;
        Report r("b.txt");
        check_briefing(bytes_of(c.text), info, r);
        EXPECT_TRUE(r.contains(c.expect)) << c.text.substr(0, 40) << "\n"
                                          << (r.lines().empty() ? "(nothing)" : r.lines()[0]);
        // The finding must count as an error, not merely leave a line in the report.
        EXPECT_FALSE(r.ok()) << c.expect;
    }
}

// The row depends on both parts of the name: a known map with an unknown ending gives -1, not a
// row of that map.
TEST(MissionRows, EveryStemOfTheTableHasItsRow) {
    EXPECT_EQ(mission_row("map9", "tr"), 0);
    EXPECT_EQ(mission_row("map5", "ext2"), 10);
    EXPECT_EQ(mission_row("map10", "op"), 38);
    EXPECT_EQ(mission_row("map10", "nothing"), -1);
}

}  // namespace
}  // namespace korvane::mapc
