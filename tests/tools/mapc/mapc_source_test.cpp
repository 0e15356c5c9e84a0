// Map and mission sources: the shorthands, the numbering, and round trips through the game's
// files, also from odd hand-made files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "game/map/blocks.h"
#include "game/mission/point_file.h"
#include "tools/mapc/mapc.h"

namespace korvane::mapc {
namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

// Uses EXPECT and not ASSERT because a fatal gtest assertion returns without a value, which a
// function returning a vector cannot do. After a failed compile the test therefore goes on with
// whatever bytes the result gives. The text after << is evaluated only on failure.
std::vector<uint8_t> compile_map_text(const char* text, Report& r) {
    CompiledMap m;
    EXPECT_TRUE(compile_map(parse(text), m, r)) << (r.lines().empty() ? "" : r.lines()[0]);
    return map_bytes(m);
}

// The mission twin of compile_map_text, with the same non-fatal check for the same reason. The
// caller passes the Report in, so it can still look at the messages afterwards.
std::vector<uint8_t> compile_mission_text(const char* text, Report& r) {
    CompiledMission m;
    EXPECT_TRUE(compile_mission(parse(text), m, r)) << (r.lines().empty() ? "" : r.lines()[0]);
    return mission_bytes(m);
}

// Decompiles, compiles the result again and expects the same bytes.
void expect_map_round_trip(const std::vector<uint8_t>& bytes) {
    Report r;
    const Json src = decompile_map(bytes, r);
    CompiledMap again;
    Report r2;
    // ASSERT leaves only this helper; the calling test carries on. The JSON is printed on failure
    // because the random files have no source text of their own to look at.
    ASSERT_TRUE(compile_map(src, again, r2)) << src.dump();
    // Comparing bytes and not floats matters here: a NaN is unequal to itself, so a comparison by
    // value would reject a NaN that was kept exactly.
    EXPECT_EQ(map_bytes(again), bytes) << src.dump();
}

void expect_mission_round_trip(const std::vector<uint8_t>& bytes) {
    Report r;
    const Json src = decompile_mission(bytes, r);
    CompiledMission again;
    Report r2;
    ASSERT_TRUE(compile_mission(src, again, r2)) << src.dump();
    EXPECT_EQ(mission_bytes(again), bytes) << src.dump();
    EXPECT_FALSE(r.contains("does not compile back")) << src.dump();
}

// Gives 14 blocks: floor 0, crate 1, ramp 2, one block for each of the ten steps at 3 to 12, and
// the wedge at 13. The tests use these indexes directly, so inserting a shape or changing the step
// count shifts them. The floor lists its larger corner first, which exercises a box with swapped
// ends. Textures are referred to in three ways: by the file's base name ("grid"), by a given name
// ("box") and by slot number.
const char* const SHAPES = R"({
  "textures": ["../tex/arena/concrete.bmp", "../tex/arena/grid.bmp", {"name": "box", "file": "../tex/arena/crate.bmp"}],
  "blocks": [
    {"name": "floor", "box": [100, 0, 100, -100, -10, -100], "tex": {"top": "grid", "sides": "concrete", "bottom": 0}},
    {"name": "crate", "box": [0, 0, 0, 10, 10, 10], "tex": "box"},
    {"name": "ramp", "ramp": [-60, 0, -20, -20, 20, 0], "up": "east", "low": 2, "tex": "concrete"},
    {"name": "steps", "stairs": [40, 0, -60, 60, 30, -30], "up": "north", "steps": 10, "tex": "concrete"},
    {"name": "wedge", "corners": [[0,12,0],[6,10,0],[6,10,6],[0,12,6],[0,0,0],[6,0,0],[6,0,6],[0,0,6]], "tex": 2,
     "uv_scale": 10, "uv_offset": [0.5, 0.25]}
  ]})";

TEST(MapSource, BoxIsTheReferenceLayoutWithOutwardNormals) {
    Report r;
    CompiledMap m;
    ASSERT_TRUE(compile_map(parse(SHAPES), m, r));
    const Block& b = m.map->blocks[1];
    // Corners 0..3 the top (y 10) at (0,0), (1,0), (1,1), (0,1) in x, z; 4..7 the bottom.
    const float want[8][3] = {{0, 10, 0}, {10, 10, 0}, {10, 10, 10}, {0, 10, 10},
                              {0, 0, 0},  {10, 0, 0},  {10, 0, 10},  {0, 0, 10}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(b.corner_x[k], want[k][0]) << k;
        EXPECT_EQ(b.corner_y[k], want[k][1]) << k;
        EXPECT_EQ(b.corner_z[k], want[k][2]) << k;
    }
    // This order fixes the face numbers used throughout: 0 top, 1 bottom, 2 south (-z), 3 east
    // (+x), 4 north (+z), 5 west (-x).
    const Vec3 normals[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        EXPECT_FLOAT_EQ(m.map->face_normals[1][f].x, normals[f].x) << f;
        EXPECT_FLOAT_EQ(m.map->face_normals[1][f].y, normals[f].y) << f;
        EXPECT_FLOAT_EQ(m.map->face_normals[1][f].z, normals[f].z) << f;
    }
    // Faces by name: the floor's top is "grid" (slot 1), its sides "concrete", its bottom slot 0.
    const Block& floor = m.map->blocks[0];
    EXPECT_EQ(floor.face_texture[0], 1);
    for (int f = 1; f < 6; ++f) EXPECT_EQ(floor.face_texture[f], 0);
    // "box" is the given name of the third texture, whose file is crate.bmp, so every face of the
    // crate gets slot 2.
    EXPECT_EQ(m.map->blocks[1].face_texture[3], 2);
    // Four shapes give one block each and the stairs give ten, so the count is of blocks and not
    // of source elements.
    EXPECT_EQ(m.block_count, 4 + 10);
    EXPECT_TRUE(r.ok());
}

TEST(MapSource, RampRisesFromItsFootToItsTop) {
    Report r;
    CompiledMap m;
    ASSERT_TRUE(compile_map(parse(SHAPES), m, r));
    const Block& ramp = m.map->blocks[2];
    // The foot is at the low x because the ramp rises east. "low" is 2, so the top surface runs
    // from y 2 at x -60 to y 20 at x -20. The box's lower y of 0 stays the flat underside, checked
    // by the next loop.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ramp.corner_y[k], ramp.corner_x[k] == -60 ? 2.0f : 20.0f) << k;
    for (int k = 4; k < 8; ++k) EXPECT_EQ(ramp.corner_y[k], 0.0f);
    // Its top faces up and east-down: the normal leans west.
    EXPECT_GT(m.map->face_normals[2][0].y, 0.9f);
    // The top climbs 18 over a run of 40, so its normal is (-18, 40, 0) divided by about 43.9, or
    // roughly (-0.41, 0.91, 0). Both bounds leave some room around those values.
    EXPECT_LT(m.map->face_normals[2][0].x, -0.3f);
}

TEST(MapSource, StairsAreOneBoxPerStepEachOneRiseHigher) {
    Report r;
    CompiledMap m;
    ASSERT_TRUE(compile_map(parse(SHAPES), m, r));
    // The stairs are 30 high and 30 deep with 10 steps, so each step adds 3 in height and takes 3
    // in depth. North is +z: step 0 covers z -60 to -57 with its top at 3, and step 9 covers z -33
    // to -30 with its top at 30. Corner 0 lies on the low z edge and corner 2 on the high one.
    for (int s = 0; s < 10; ++s) {
        const Block& b = m.map->blocks[3 + s];
        EXPECT_FLOAT_EQ(b.corner_y[0], 3.0f * static_cast<float>(s + 1)) << s;
        EXPECT_FLOAT_EQ(b.corner_z[0], -60.0f + 3.0f * static_cast<float>(s)) << s;
        EXPECT_FLOAT_EQ(b.corner_z[2], -57.0f + 3.0f * static_cast<float>(s)) << s;
    }
}

TEST(MapSource, PlanarTextureCoordinatesRepeatEveryScaleUnits) {
    Report r;
    CompiledMap m;
    ASSERT_TRUE(compile_map(parse(R"({"textures": ["a.bmp"], "uv_scale": 10,
        "blocks": [{"box": [0, 0, 0, 20, 10, 30], "tex": "a"}]})"),
                            m, r));
    const Block& b = m.map->blocks[0];
    // Texture coordinate k of face f belongs to corner face_corners[f][3 - k].
    for (int f = 0; f < 6; ++f) {
        // The start values lie far outside any coordinate of this box, so the first corner
        // replaces them. Measuring the span and not the ends makes this part independent of the
        // sign and origin of u and v.
        float umin = 1e9f, umax = -1e9f, vmin = 1e9f, vmax = -1e9f;
        for (int k = 0; k < 4; ++k) {
            umin = std::min(umin, b.tex_u[4 * f + k]);
            umax = std::max(umax, b.tex_u[4 * f + k]);
            vmin = std::min(vmin, b.tex_v[4 * f + k]);
            vmax = std::max(vmax, b.tex_v[4 * f + k]);
        }
        // The box is 20 by 10 by 30 and one repeat is 10 units, so the spans are 2 along x, 1
        // along y and 3 along z. Each pair of opposite faces lies in the same plane, hence the
        // shared cases.
        const float du = umax - umin, dv = vmax - vmin;
        switch (f) {
            case 0:
            case 1:
                EXPECT_FLOAT_EQ(du, 2.0f);
                EXPECT_FLOAT_EQ(dv, 3.0f);
                break;  // x by z
            case 2:
            case 4:
                EXPECT_FLOAT_EQ(du, 2.0f);
                EXPECT_FLOAT_EQ(dv, 1.0f);
                break;  // x by y
            default:
                EXPECT_FLOAT_EQ(du, 3.0f);
                EXPECT_FLOAT_EQ(dv, 1.0f);
                break;  // z by y
        }
    }
    // Walls stand upright: the top corners have the smaller v (the top of the picture).
    const int south = 2;
    // v is minus the height over the scale: the top corners at y 10 give -1 and the bottom ones at
    // y 0 give 0. The index 3 - k is needed because a face stores its texture coordinates in the
    // reverse order of its corners.
    for (int k = 0; k < 4; ++k) {
        const int c = face_corners[south][3 - k];
        EXPECT_EQ(b.tex_v[4 * south + k], c < 4 ? -1.0f : 0.0f) << k;
    }
    // Seen from outside, u grows to the viewer's right: on the south face along +x, on the east
    // face along +z.
    const int east = 3;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(b.tex_u[4 * south + k], b.corner_x[face_corners[south][3 - k]] / 10.0f);
        EXPECT_EQ(b.tex_u[4 * east + k], b.corner_z[face_corners[east][3 - k]] / 10.0f);
    }
}

TEST(MapSource, RoundTripGivesTheSameBytes) {
    Report r;
    const std::vector<uint8_t> bytes = compile_map_text(SHAPES, r);
    ASSERT_EQ(bytes.size(), block_file_size(14));
    expect_map_round_trip(bytes);
    // The decompiled source uses the shorthands where they give the same block.
    Report r2;
    // Stairs have no record of their own in the file, so they come back as ten separate blocks and
    // the wedge is still at index 13.
    const Json src = decompile_map(bytes, r2);
    EXPECT_TRUE(src["blocks"][0].contains("box"));
    EXPECT_TRUE(src["blocks"][2].contains("ramp"));
    EXPECT_EQ(src["blocks"][2]["up"], "east");
    // The wedge is a ramp rising west from a foot 10 high, with its own scale and offset.
    EXPECT_EQ(src["blocks"][13]["up"], "west");
    EXPECT_EQ(src["blocks"][13]["low"], 10);
    // The wedge's scale of 10 and its offset give coordinates that the default mapping would not
    // reproduce, so they are written out. The crate uses the defaults, and leaving its "uv" out
    // keeps the source short.
    EXPECT_TRUE(src["blocks"][13].contains("uv"));
    EXPECT_FALSE(src["blocks"][1].contains("uv"));
    EXPECT_TRUE(r2.ok());
}

TEST(MapSource, OddFilesGiveAClearReportAndStillRoundTrip) {
    Report r;
    std::vector<uint8_t> good = compile_map_text(SHAPES, r);
    struct Case {
        const char* what;
        int16_t count;
        size_t keep_records;
        const char* expect;
    };
    // "count" goes into the header while "keep_records" says how many whole records really follow.
    // The two disagree in each case, and the reader has to believe the data: a count of 20 over 14
    // records gives 14 blocks. A negative count gives none, although the records are there.
    const Case cases[] = {
        {"negative count", -5, 14, "is negative"},
        {"count above 120", 130, 14, "only 14 complete records"},
        {"count past the data", 20, 14, "only 14 complete records"},
        {"a torn last record", 14, 13, "only 13 complete records"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(
            good.begin(),
            good.begin() + static_cast<long>(block_file_size(static_cast<int>(c.keep_records))));
        // 100 bytes are less than one 316-byte record, so the tail cannot be taken for a block.
        // The header still says 14, while only 13 records are complete.
        if (std::string(c.what) == "a torn last record") bytes.resize(bytes.size() + 100, 7);
        // The count is a 16-bit little-endian number behind the ten 31-byte names. Going through
        // uint16_t keeps the sign bits as plain bits: -5 becomes FFFB and is stored as FB FF.
        bytes[310] = static_cast<uint8_t>(c.count);
        bytes[311] = static_cast<uint8_t>(static_cast<uint16_t>(c.count) >> 8);
        Report rep("odd.bd1");
        const Json src = decompile_map(bytes, rep);
        EXPECT_TRUE(rep.contains(c.expect)) << c.what << ": " << (rep.lines().empty() ? "" : rep.lines()[0]);
        EXPECT_TRUE(rep.contains("odd.bd1: header: error")) << c.what;
        EXPECT_EQ(src["blocks"].size(), c.count < 0 ? 0u : std::min<size_t>(c.keep_records, 120)) << c.what;
    }
    // Slot numbers outside 0..9, a block not in use, an unterminated name and a NaN corner are
    // kept as they are.
    std::vector<uint8_t> bytes = good;
    // Fills the last of the ten name fields to its full 31 bytes. Only this field is changed, and
    // the write stops at 310, where the count begins.
    std::memset(bytes.data() + 31 * 9, 'x', 31);
    // Writes a little-endian 32-bit value at a byte offset. Records start at 312 and are 316 bytes
    // long; within one, the corners begin at 0, the six texture slots at 288 and in_use is at 312.
    // A change to the record layout must be followed in the offsets below.
    auto put_i32 = [&](size_t at, int32_t v) {
        for (int s = 0; s < 4; ++s)
            bytes[at + static_cast<size_t>(s)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * s));
    };
    put_i32(312 + 288, 42);              // block 0, face 0: slot 42
    put_i32(312 + 316 + 312, 0);         // block 1 not in use
    put_i32(312 + 2 * 316 + 312, 5);     // block 2 in use as 5
    put_i32(312 + 3 * 316, 0x7FC00001);  // block 3, corner_x[0]: a NaN with a payload
    Report rep("odd.bd1");
    const Json src = decompile_map(bytes, rep);
    EXPECT_EQ(src["blocks"][0]["tex"]["top"], 42);
    EXPECT_EQ(src["blocks"][1]["in_use"], 0);
    EXPECT_EQ(src["blocks"][2]["in_use"], 5);
    EXPECT_TRUE(rep.contains("no terminator"));
    EXPECT_TRUE(rep.contains("block 1: warning: in_use is 0"));
    // The NaN is the hard part of this image: its payload bit must come through the JSON, which
    // has no number for a NaN, and return as the same four bytes.
    expect_map_round_trip(bytes);
}

TEST(MapSource, RandomFilesRoundTripExactly) {
    // A fixed seed makes a failure repeatable, since the standard defines the exact output of
    // mt19937. Adding or removing a call to rng() changes every file after it.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 40; ++trial) {
        // 0 to 120 covers the empty map and the full one. It also fits in one byte, so the high
        // byte of the count can stay 0.
        const int count = static_cast<int>(rng() % 121);
        std::vector<uint8_t> bytes(block_file_size(count), 0);
        for (int t = 0; t < 10; ++t) {
            // At most 30 letters in a 31-byte field leaves at least one of the zero bytes from the
            // vector as the terminator. An unterminated name is covered by the test before this
            // one.
            const int len = static_cast<int>(rng() % 31);
            for (int c = 0; c < len; ++c)
                bytes[static_cast<size_t>(t * 31 + c)] = static_cast<uint8_t>('a' + rng() % 26);
        }
        bytes[310] = static_cast<uint8_t>(count);
        bytes[311] = 0;
        // Every record byte is random, so corners and texture coordinates include NaNs, infinities
        // and tiny values, and slots and in_use are mostly far outside their usual range.
        for (size_t i = 312; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(rng());
        expect_map_round_trip(bytes);
    }
}

TEST(MapSource, ErrorsNameTheElementAndWhatIsWrong) {
    struct Case {
        const char* src;
        const char* expect;
    };
    // Most sources have a single fault, so the wanted message cannot be hidden behind another. The
    // source with five box numbers and no "tex" is paired with one that has a "tex", which shows
    // that both faults get their own message.
    const Case cases[] = {
        {R"({"textures": ["a.bmp"], "blocks": [{"name": "wall", "box": [0,0,0,1,1,1], "tex": "brick"}]})",
         "block 0 (wall): error: no texture named \"brick\""},
        {R"({"textures": ["a.bmp"], "blocks": [{"box": [0,0,0,1,1]}]})", "block 0: error: no \"tex\""},
        {R"({"textures": ["a.bmp"], "blocks": [{"box": [0,0,0,1,1], "tex": 0}]})",
         "box must be [x0, y0, z0, x1, y1, z1]"},
        {R"({"textures": ["a.bmp"], "blocks": [{"ramp": [0,0,0,10,10,10], "tex": 0}]})",
         "\"up\" must say where it rises"},
        {R"({"textures": ["a.bmp"], "blocks": [{"ramp": [0,0,0,10,10,10], "up": "east", "low": 0, "tex": 0}]})",
         "low (the thickness at the foot"},
        {R"({"textures": ["a.bmp"], "blocks": [{"box": [0,0,0,1,1,1], "corners": [], "tex": 0}]})",
         "exactly one of"},
        {R"({"textures": ["a.bmp"], "blocks": [{"box": [0,0,0,1,1,1], "tex": {"top": 0}}]})",
         "no texture for the bottom face"},
        {R"({"textures": ["a.bmp"], "blocks": [{"stairs": [0,0,0,1,1,1], "up": "north", "tex": 0}]})",
         "stairs need \"steps\""},
        {R"({"textures": ["0123456789012345678901234567890123.bmp"], "blocks": []})",
         "longer than 31 characters"},
        {R"({"textures": ["a.bmp"], "blocks": [{"stairs": [0,0,0,10,10,10], "up": "north", "steps": 121, "tex": 0}]})",
         "stairs need"},
    };
    for (const Case& c : cases) {
        Report r("m.json");
        CompiledMap m;
        EXPECT_FALSE(compile_map(parse(c.src), m, r)) << c.src;
        EXPECT_TRUE(r.contains(c.expect)) << c.src << "\n"
                                          << (r.lines().empty() ? "(nothing)" : r.lines()[0]);
        // The name given to the Report must lead the message, so that a user with several sources
        // can tell which one is meant.
        EXPECT_TRUE(r.contains("m.json: ")) << c.src;
    }
    // 121 blocks do not fit.
    std::string many = R"({"textures": ["a.bmp"], "blocks": [)";
    // The loop puts a comma before each block but the first. One block over the limit is enough to
    // show that exactly 120 is the bound and that the message gives the real count.
    for (int i = 0; i < 121; ++i) many += std::string(i ? "," : "") + R"({"box": [0,0,0,1,1,1], "tex": 0})";
    many += "]}";
    Report r;
    CompiledMap m;
    EXPECT_FALSE(compile_map(Json::parse(many), m, r));
    EXPECT_TRUE(r.contains("121 blocks: a map holds at most 120"));
}

// The mission has one element for almost every kind of point. Order matters: the player comes
// first and gets id 0, and an element without a name is called by its place in this list, so the
// MP5 is "weapon 9". References run forwards as well, for example the player's path names a route
// defined after him, so names cannot be resolved in a single pass from the top.
const char* const MISSION = R"({"points": [
  {"human": "player", "player": true, "at": [0, 0, -80], "facing": 0, "type": 9, "team": 0, "path": "sweep"},
  {"route": "sweep", "mode": "run", "loop": true, "points": [[0,0,-50],[50,0,50],{"at": [-50,0,50], "mode": "walk"}]},
  {"human": "boss", "at": [0, 0, 80], "facing": 180, "type": 0, "team": 1},
  {"human": "guard", "at": [20, 0, 80], "facing": 180, "type": 2, "team": 1, "path": "post"},
  {"path": "post", "at": [25, 0, 75], "mode": "guard"},
  {"human": "hostage", "at": [30, 0, 0], "type": 22, "team": 0, "path": "out"},
  {"route": "out", "points": [{"at": [30, 0, 0], "mode": "guard"}, [30, 0, -40], [0, 0, -90]]},
  {"human": "buddy", "at": [2, 0, -82], "type": 9, "team": 0, "path": "stick"},
  {"path": "stick", "at": [2, 0, -82], "mode": "follow", "leader": "player"},
  {"weapon": "MP5", "at": [5, 0, -70], "facing": 90},
  {"weapon": "GRENADE", "at": [6, 0, -70], "rounds": 3},
  {"object": "pc", "name": "pc1", "at": [20, 15, 20], "facing": 45},
  {"chain": "A", "steps": [{"arrive": "player", "at": [30, 0, 0]}, {"release": "out"}, {"arrive": "hostage", "at": [0, 0, -90]}, "success"]},
  {"chain": "B", "steps": [{"dead": "hostage"}, "failure"]},
  {"chain": "C", "steps": [{"destroyed": "pc1"}, {"dead": "boss"}, "success"]}
]})";

TEST(MissionSource, NumbersPointsAndResolvesNames) {
    Report r;
    CompiledMission m;
    ASSERT_TRUE(compile_mission(parse(MISSION), m, r)) << r.lines()[0];
    // names runs parallel to points, so the position of a name is also the index of its point.
    // Names with a suffix such as "sweep.0" belong to the points that a route or chain expands to,
    // counted from 0.
    auto index_of = [&](const std::string& name) {
        for (size_t i = 0; i < m.names.size(); ++i)
            if (m.names[i] == name) return static_cast<int>(i);
        return -1;
    };
    const Point& player = m.points[static_cast<size_t>(index_of("player"))];
    EXPECT_EQ(player.point_id, 0);
    EXPECT_EQ(player.point_type, POINT_HUMAN);
    EXPECT_EQ(player.param2, m.points[static_cast<size_t>(index_of("sweep.0"))].point_id);
    // The parameter point carries type and team.
    int params = -1;
    // A human's param1 holds the id of his parameter point, not its index, so the point has to be
    // searched for. The cast compares the reference as an unsigned byte, on the same scale as the
    // ids.
    for (size_t i = 0; i < m.points.size(); ++i)
        if (m.points[i].point_id == static_cast<uint8_t>(player.param1)) params = static_cast<int>(i);
    ASSERT_GE(params, 0);
    EXPECT_EQ(m.points[static_cast<size_t>(params)].param1, 9);
    EXPECT_EQ(m.points[static_cast<size_t>(params)].param2, 0);
    // The boss has no path: he guards his spot.
    const Point& boss = m.points[static_cast<size_t>(index_of("boss"))];
    // The compiler adds this point itself and places it directly behind the boss. The boss's
    // param2 leads to it just as it would to a path named in the source.
    const Point& post = m.points[static_cast<size_t>(index_of("boss")) + 1];
    EXPECT_EQ(post.point_type, POINT_PATH);
    EXPECT_EQ(post.param1, PATH_GUARD);
    EXPECT_EQ(boss.param2, post.point_id);
    EXPECT_EQ(post.pos.x, boss.pos.x);
    // The loop closes; the open route ends at a guard post; a follow point names its leader.
    EXPECT_EQ(m.points[static_cast<size_t>(index_of("sweep.2"))].param2,
              m.points[static_cast<size_t>(index_of("sweep.0"))].point_id);
    // The route's mode is run, but its last point sets its own mode, and the point's choice wins.
    EXPECT_EQ(m.points[static_cast<size_t>(index_of("sweep.2"))].param1, PATH_WALK);
    EXPECT_EQ(m.points[static_cast<size_t>(index_of("out.2"))].param1, PATH_GUARD);
    // For a follow point param2 is the id of the leader and not of a next point; the player has id
    // 0.
    EXPECT_EQ(m.points[static_cast<size_t>(index_of("stick"))].param2, 0);
    // Weapons: the default rounds are two magazines.
    EXPECT_EQ(m.points[static_cast<size_t>(index_of("weapon 9 (MP5)"))].param2, 60);
    // Chains start at 156, 146, 136 and link step to step.
    const Point& a0 = m.points[static_cast<size_t>(index_of("chainA.0"))];
    EXPECT_EQ(a0.point_id, 156);
    EXPECT_EQ(a0.point_type, POINT_STEP_ARRIVAL);
    // An arrival step keeps the id of the next step in param2. The release step below uses param1
    // for the id of the first point of the route it lets go.
    EXPECT_EQ(a0.param2, m.points[static_cast<size_t>(index_of("chainA.1"))].point_id);
    EXPECT_EQ(m.points[static_cast<size_t>(index_of("chainB.0"))].point_id, 146);
    EXPECT_EQ(m.points[static_cast<size_t>(index_of("chainC.0"))].point_id, 136);
    EXPECT_EQ(m.points[static_cast<size_t>(index_of("chainA.1"))].param1,
              m.points[static_cast<size_t>(index_of("out.0"))].point_id);
    // The game's loader finds the chains and turns every reference into an index.
    auto ms = std::make_unique<MissionState>();
    // Hands the compiled bytes to the game's own loader. Before resolve_point_references the
    // parameters are ids, afterwards they are indexes into points, which is why the checks below
    // compare with index_of and not with point_id. The indexes agree because the loader keeps the
    // order of the file.
    const std::vector<uint8_t> bytes = mission_bytes(m);
    read_point_bytes(*ms, bytes.data(), bytes.size());
    resolve_point_references(*ms);
    find_objective_chains(*ms);
    EXPECT_EQ(ms->objective_chains[0], index_of("chainA.0"));
    EXPECT_EQ(ms->objective_chains[1], index_of("chainB.0"));
    EXPECT_EQ(ms->objective_chains[2], index_of("chainC.0"));
    EXPECT_EQ(ms->points[index_of("chainA.1")].param1, index_of("out.0"));
    EXPECT_EQ(ms->points[index_of("player")].param2, index_of("sweep.0"));
    // Ids are unique except where asked for.
    std::set<int> ids;
    // insert() reports false in .second for an id already in the set, so the second holder of a
    // duplicate is the one named.
    for (const Point& p : m.points)
        EXPECT_TRUE(ids.insert(p.point_id).second) << static_cast<int>(p.point_id);
}

TEST(MissionSource, RoundTripGivesTheSameBytesAndAFriendlySource) {
    Report r;
    const std::vector<uint8_t> bytes = compile_mission_text(MISSION, r);
    expect_mission_round_trip(bytes);
    Report r2;
    const Json src = decompile_mission(bytes, r2);
    // The numbering and the parameter points are left to the compiler again.
    EXPECT_FALSE(src["points"][0].contains("id"));
    // Flag, type and team are back on the human himself, although the file keeps type and team in
    // a separate point. That point must then not appear as an element, which the search for
    // "params" checks.
    EXPECT_EQ(src["points"][0]["player"], true);
    EXPECT_EQ(src["points"][0]["type"], 9);
    EXPECT_FALSE(src.dump().find("\"params\"") != std::string::npos);
    // The search text has no space after the colon because dump() without an indent writes none.
    EXPECT_TRUE(src.dump().find("\"chain\":\"C\"") != std::string::npos);
}

TEST(MissionSource, OddFilesGiveAClearReportAndStillRoundTrip) {
    // Hand-made points: a dangling path, a reference to a negative id, duplicate ids, a type the
    // game ignores, a weapon id past the table and a chain start that is no step.
    auto rec = [](std::vector<uint8_t>& b, float x, uint8_t type, int8_t p1, int8_t p2, uint8_t id) {
        uint8_t r[20] = {};
        uint32_t bits;
        std::memcpy(&bits, &x, 4);
        for (int s = 0; s < 4; ++s) r[s] = static_cast<uint8_t>(bits >> (8 * s));
        r[16] = type;
        r[17] = static_cast<uint8_t>(p1);
        r[18] = static_cast<uint8_t>(p2);
        r[19] = id;
        b.insert(b.end(), r, r + 20);
    };
    // The header is the count alone, 7 in two little-endian bytes, and must match the number of
    // rec calls below.
    std::vector<uint8_t> b = {7, 0};
    // Both humans refer to the same parameter point 6. The compiler normally makes one for each
    // human, so the source has to keep this sharing for the bytes to come out equal.
    rec(b, 1, 1, 6, 99, 0);   // human: params id 6, path id 99 (nobody)
    rec(b, 2, 1, 6, -3, 4);   // human: path -3
    rec(b, 3, 3, 0, 4, 4);    // path: next 4 (two points have id 4)
    rec(b, 4, 2, 40, 10, 9);  // weapon 40
    rec(b, 5, 77, 1, 2, 10);  // an unknown type
    rec(b, 6, 0, 2, 1, 6);    // the parameter point
    rec(b, 7, 3, 2, 0, 156);  // chain A starts at a path point
    Report r("odd.pd1");
    const Json src = decompile_mission(b, r);
    EXPECT_TRUE(r.contains("refers to id 99, which no point has")) << r.lines().size();
    EXPECT_TRUE(r.contains("refers to id -3"));
    expect_mission_round_trip(b);

    // Counts: negative, too big, past the data.
    struct Case {
        int16_t count;
        const char* expect;
    };
    // A count of 300 is above the limit of 120, yet the 7 points that are present are still read,
    // as they are with a count of 9. Only the negative count gives an empty list.
    for (const Case& c :
         {Case{-2, "is negative"}, Case{300, "above 120"}, Case{9, "only 7 complete records"}}) {
        std::vector<uint8_t> odd = b;
        odd[0] = static_cast<uint8_t>(c.count);
        odd[1] = static_cast<uint8_t>(static_cast<uint16_t>(c.count) >> 8);
        Report rep("odd.pd1");
        const Json s = decompile_mission(odd, rep);
        EXPECT_TRUE(rep.contains(c.expect)) << c.count;
        EXPECT_EQ(s["points"].size(), c.count < 0 ? 0u : 7u);
    }
    // An empty file and one byte.
    for (size_t n : {size_t{0}, size_t{1}}) {
        // Neither input has room for the two-byte count. The result is still a source with an
        // empty "points" list, so a caller need not treat a tiny file specially.
        Report rep("tiny.pd1");
        const Json s = decompile_mission(std::vector<uint8_t>(n, 0), rep);
        EXPECT_TRUE(rep.contains("fewer than the 2")) << n;
        EXPECT_TRUE(s["points"].empty());
    }
}

TEST(MissionSource, RandomFilesRoundTripExactly) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 60; ++trial) {
        const int count = static_cast<int>(rng() % 121);
        std::vector<uint8_t> b(2 + static_cast<size_t>(count) * 20);
        b[0] = static_cast<uint8_t>(count);
        for (size_t i = 2; i < b.size(); ++i) b[i] = static_cast<uint8_t>(rng());
        // Mostly the known types, with small ids, so the references often resolve.
        for (int i = 0; i < count; ++i) {
            uint8_t* r = &b[2 + static_cast<size_t>(i) * 20];
            // Type 0 is the parameter point and 200 is a type outside the known ones. About a
            // quarter of the points skip this list and keep a random type byte.
            const uint8_t types[] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 0, 200};
            if (rng() % 4 != 0) r[16] = types[rng() % sizeof types];
            // The range ends at count + 2, a little above the number of points, so a reference may
            // hit one point, several with the same id, or none. The other half of the values stay
            // fully random, which brings in negative references.
            if (rng() % 2) r[17] = static_cast<uint8_t>(rng() % static_cast<unsigned>(count + 3));
            if (rng() % 2) r[18] = static_cast<uint8_t>(rng() % static_cast<unsigned>(count + 3));
            if (rng() % 2) r[19] = static_cast<uint8_t>(rng() % static_cast<unsigned>(count + 3));
        }
        expect_mission_round_trip(b);
    }
}

TEST(MissionSource, ErrorsNameTheElementAndWhatIsWrong) {
    struct Case {
        const char* src;
        const char* expect;
    };
    // The messages must name the element by kind, place and name, as in "human 0 (a)", and quote
    // the word that was not understood. The pairs with two chains "A" and two paths "p" need two
    // elements, since the fault lies in the second use.
    const Case cases[] = {
        {R"({"points": [{"human": "a", "at": [0,0,0], "type": 2, "team": 1, "path": "nowhere"}]})",
         "human 0 (a): error: path: no point is named \"nowhere\""},
        {R"({"points": [{"human": "a", "at": [0,0,0], "type": 39, "team": 1}]})",
         "\"type\" must be a whole number from 0 to 38"},
        {R"({"points": [{"human": "a", "type": 2, "team": 1}]})", "no \"at\""},
        {R"({"points": [{"weapon": "BAZOOKA", "at": [0,0,0]}]})", "no weapon named \"BAZOOKA\""},
        {R"({"points": [{"object": "sofa", "at": [0,0,0]}]})", "no small object named \"sofa\""},
        {R"({"points": [{"path": "p", "at": [0,0,0], "mode": "fly"}]})",
         "\"mode\" is walk, run, guard or follow"},
        {R"({"points": [{"path": "p", "at": [0,0,0], "mode": "follow"}]})", "needs \"leader\""},
        {R"({"points": [{"chain": "D", "steps": ["success"]}]})", "a chain is \"A\", \"B\" or \"C\""},
        {R"({"points": [{"chain": "A", "steps": ["success"]}, {"chain": "A", "steps": ["failure"]}]})",
         "chain A is already started"},
        {R"({"points": [{"path": "p", "at": [0,0,0]}, {"path": "p", "at": [1,0,0]}]})",
         "the name \"p\" is taken"},
        {R"({"points": [{"human": "a", "at": [0,0,0], "facing": 1, "angle": 1, "type": 2, "team": 1}]})",
         "not both"},
        {R"({"points": [{"chain": "A", "steps": [{"dead": "x"}, "success"]}]})", "no point is named \"x\""},
        {R"({"dots": []})", "a \"points\" list"},
    };
    for (const Case& c : cases) {
        Report r("m.json");
        CompiledMission m;
        EXPECT_FALSE(compile_mission(parse(c.src), m, r)) << c.src;
        EXPECT_TRUE(r.contains(c.expect)) << c.src << "\n"
                                          << (r.lines().empty() ? "(nothing)" : r.lines()[0]);
    }
    // 121 points do not fit.
    std::string many = R"({"points": [)";
    // Weapons are used because each gives exactly one point. A human also needs a parameter point,
    // so the count would no longer equal the number of elements.
    for (int i = 0; i < 121; ++i) many += std::string(i ? "," : "") + R"({"weapon": "MP5", "at": [0,0,0]})";
    many += "]}";
    Report r;
    CompiledMission m;
    EXPECT_FALSE(compile_mission(Json::parse(many), m, r));
    EXPECT_TRUE(r.contains("121 points: a mission holds at most 120"));
}

// A mission source whose first point's position is an array nested `depth` deep.
std::string nested_source(int depth) {
    // Three levels are open before the first added bracket: the outer object, the "points" list
    // and the point itself. Hence depth - 3 brackets, and depth must be at least 3, since a
    // negative count would turn into a huge size_t.
    return R"({"points": [{"human": "p", "player": true, "type": 8, "team": 0, "at": )" +
           std::string(static_cast<size_t>(depth - 3), '[') +
           std::string(static_cast<size_t>(depth - 3), ']') + "}]}\n";
}

TEST(JsonSource, NestingIsBoundedAndTheRefusalSaysWhere) {
    const std::string dir = std::string(KORVANE_MAPC_TEST_OUT) + "/nesting";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is closed and flushed at the end of its statement, before
    // read_json opens the file. Each call overwrites the same m.json.
    auto read = [&](const std::string& text, Report& r) {
        const std::string path = dir + "/m.json";
        std::ofstream(path, std::ios::binary) << text;
        Json j;
        return read_json(path, j, r);
    };
    // At the limit the file is read (and its position found wrong); one level more, and the
    // 50,000 that once ran the program out of stack, are refused at the bracket that goes too deep.
    Report at;
    EXPECT_TRUE(read(nested_source(MAX_JSON_NESTING), at));
    const std::string refusal = "nested deeper than " + std::to_string(MAX_JSON_NESTING) + " levels";
    for (const int depth : {MAX_JSON_NESTING + 1, 50000}) {
        Report r("m.json");
        EXPECT_FALSE(read(nested_source(depth), r)) << depth;
        // The text before the first added bracket is 71 characters long, so that bracket, at level
        // 4, stands in column 72. Level n is then in column 68 + n, and the first refused level,
        // MAX_JSON_NESTING + 1, in column 72 + MAX_JSON_NESTING - 3. It is the same for both
        // depths because reading stops there. A change to the text in nested_source moves the 72.
        const std::string column = std::to_string(72 + MAX_JSON_NESTING - 3);
        EXPECT_TRUE(r.contains("line 1 column " + column)) << depth << ": " << r.lines()[0];
        EXPECT_TRUE(r.contains(refusal)) << depth;
    }
    // Brackets inside strings, escaped quotes included, are text.
    Report text;
    // The string value starts with an escaped quote. A scan that took it for the end of the string
    // would count the hundred brackets after it as levels.
    EXPECT_TRUE(read(R"({"note": "\")" + std::string(100, '[') + R"(", "points": []})", text));
    // The whole command says so and ends with its error status.
    std::ofstream(dir + "/deep.json", std::ios::binary) << nested_source(50000);
    EXPECT_EQ(command_compile(dir + "/deep.json", dir + "/deep.pd1"), 1);
}

}  // namespace
}  // namespace korvane::mapc
