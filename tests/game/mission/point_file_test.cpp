// The .pd1 format: field-by-field reading, the count rules, the writer's byte-exact round trip,
// and what the loader does after reading (scale, references, chain starts).
#include "game/mission/point_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace korvane {
namespace {

// One record in file order: four floats and four single bytes, 20 bytes on disk. It is kept apart
// from Point so that the tests build their bytes without the code under test.
struct RawPoint {
    float x, y, z, angle;
    uint8_t type;
    int8_t param1, param2;
    uint8_t id;
};

// Lowest byte first whatever the host's byte order: 0x3F800000, which is 1.0f, comes out as 00 00
// 80 3F.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The count is passed apart from the records, so a test can store one that does not match them. It
// goes through uint16_t so that the shift works on the plain bit pattern: -1 is written as FF FF.
std::vector<uint8_t> file_bytes(int16_t count, const std::vector<RawPoint>& records) {
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(count));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8));
    for (const RawPoint& r : records) {
        put_u32(out, std::bit_cast<uint32_t>(r.x));
        put_u32(out, std::bit_cast<uint32_t>(r.y));
        put_u32(out, std::bit_cast<uint32_t>(r.z));
        put_u32(out, std::bit_cast<uint32_t>(r.angle));
        out.push_back(r.type);
        out.push_back(static_cast<uint8_t>(r.param1));
        out.push_back(static_cast<uint8_t>(r.param2));
        out.push_back(r.id);
    }
    return out;
}

// Each id equals the record's position, which lets a test see which records were read and into
// which slot. param2 carries the same number but wraps to negative from 128 on; the unsigned id
// holds all of the 130 used here.
std::vector<RawPoint> numbered_points(int n) {
    std::vector<RawPoint> v;
    for (int i = 0; i < n; ++i) {
        v.push_back({static_cast<float>(i), 1.0f, -2.5f, 0.25f, 3, 0, static_cast<int8_t>(i),
                     static_cast<uint8_t>(i)});
    }
    return v;
}

TEST(PointFile, ReadsEveryFieldLittleEndian) {
    // x = 1.0f is 00 00 80 3F on disk; the parameters are signed, the id unsigned.
    const std::vector<uint8_t> bytes = {0x01, 0x00,               // one point
                                        0x00, 0x00, 0x80, 0x3F,   // x 1.0
                                        0x00, 0x00, 0x20, 0xC1,   // y -10.0
                                        0x00, 0x00, 0x48, 0x42,   // z 50.0
                                        0xDB, 0x0F, 0x49, 0x40,   // angle 3.1415927
                                        0x01, 0xFE, 0x7F, 0xC8};  // type 1, -2, 127, 200
    MissionState m;
    read_point_bytes(m, bytes.data(), bytes.size());
    ASSERT_EQ(m.point_count, 1);
    const Point& p = m.points[0];
    EXPECT_EQ(p.pos.x, 1.0f);
    EXPECT_EQ(p.pos.y, -10.0f);
    EXPECT_EQ(p.pos.z, 50.0f);
    EXPECT_EQ(p.angle, 3.14159274f);
    EXPECT_EQ(p.point_type, 1);
    EXPECT_EQ(p.param1, -2);
    EXPECT_EQ(p.param2, 127);
    EXPECT_EQ(p.point_id, 200);
}

TEST(PointFile, CountRules) {
    struct Case {
        const char* what;
        int16_t stored;
        int records;
        size_t cut;  // bytes removed from the end
        int expected;
    };
    // The expected number is the smallest of three: the stored count with negatives taken as 0,
    // the limit of 120, and the complete records present. For the half record, 5 * 20 + 2 - 7
    // leaves 95 bytes; without the count that is 93, room for 4 whole records.
    const Case cases[] = {
        {"plain", 5, 5, 0, 5},
        {"zero", 0, 0, 0, 0},
        {"negative count reads nothing", -1, 3, 0, 0},
        {"most negative", -32768, 3, 0, 0},
        {"over 120 reads 120", 130, 130, 0, 120},
        {"huge count, few records", 32767, 4, 0, 4},
        {"short file keeps the complete records", 5, 3, 0, 3},
        {"half a record at the end is not read", 5, 5, 7, 4},
        {"more records than the count", 2, 6, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = file_bytes(c.stored, numbered_points(c.records));
        MissionState m;
        read_point_bytes(m, bytes.data(), bytes.size() - c.cut);
        EXPECT_EQ(m.point_count, c.expected);
        for (int i = 0; i < m.point_count; ++i) EXPECT_EQ(m.points[i].point_id, i);
    }
}

TEST(PointFile, TooShortForACountIsEmpty) {
    MissionState m;
    // A count left from an earlier load must not survive a file that is too short, so it starts at
    // 7 here. A null pointer is accepted together with size 0.
    m.point_count = 7;
    const uint8_t one[1] = {5};
    read_point_bytes(m, one, 1);
    EXPECT_EQ(m.point_count, 0);
    read_point_bytes(m, nullptr, 0);
    EXPECT_EQ(m.point_count, 0);
}

// Reading overwrites only the records it loads and does not clear the rest. After 6 points and
// then 2, slots 2 to 5 still hold the first load, so code that walks the points has to stop at
// point_count.
TEST(PointFile, RecordsPastTheCountKeepTheirContents) {
    MissionState m;
    const std::vector<uint8_t> many = file_bytes(6, numbered_points(6));
    read_point_bytes(m, many.data(), many.size());
    const std::vector<uint8_t> few = file_bytes(2, {{9, 9, 9, 9, 2, 1, 1, 77}, {9, 9, 9, 9, 2, 1, 1, 78}});
    read_point_bytes(m, few.data(), few.size());
    EXPECT_EQ(m.point_count, 2);
    EXPECT_EQ(m.points[0].point_id, 77);
    EXPECT_EQ(m.points[1].point_id, 78);
    EXPECT_EQ(m.points[2].point_id, 2);
    EXPECT_EQ(m.points[5].point_id, 5);
}

TEST(PointFile, WriterRoundTripIsByteExact) {
    // 119 numbered records and the one pushed below make 120, the most a file may hold.
    std::vector<RawPoint> records = numbered_points(119);
    // Values that a careless writer would change: -0, a NaN with payload, denormals, infinity,
    // negative parameters and ids above 127.
    records[0] = {
        -0.0f, std::bit_cast<float>(0x7FC01234u), std::bit_cast<float>(0x00000001u), -INFINITY, 255, -128, -1,
        255};
    records[1] = {1e30f, -1e-30f, 123.456f, -6.283184f, 16, 127, -56, 156};
    records.push_back({0.1f, 0.2f, 0.3f, 0.4f, 10, 5, 6, 136});
    // The odd values sit in records 0 and 1, so even the files with one or two points cover them;
    // 0 and 120 are the two ends of the allowed range.
    for (int count : {0, 1, 2, 120}) {
        SCOPED_TRACE(count);
        const std::vector<uint8_t> bytes = file_bytes(
            static_cast<int16_t>(count), std::vector<RawPoint>(records.begin(), records.begin() + count));
        MissionState m;
        read_point_bytes(m, bytes.data(), bytes.size());
        ASSERT_EQ(m.point_count, count);
        // The buffer is larger than any file written here, so the returned size has to be the
        // bytes used and not the capacity.
        std::vector<uint8_t> out(POINT_FILE_MAX_SIZE + 10, 0xAA);
        const size_t written = write_point_bytes(m.points, m.point_count, out.data(), out.size());
        ASSERT_EQ(written, bytes.size());
        out.resize(written);
        // Bytes are compared, not floats: a NaN is unequal even to itself, and -0 equals 0, so a
        // float comparison would fail on the one and miss a change in the other.
        EXPECT_EQ(out, bytes);
    }
}

// A return of 0 means refused. Counts outside 0 to 120 are refused, and so is a buffer one byte
// short: 3 points need 2 + 3 * 20 = 62 bytes, so 61 gives 0 and 62 succeeds. An empty list is no
// refusal; it writes its two count bytes and returns 2.
TEST(PointFile, WriterRefusesWhatItCannotWrite) {
    Point points[MAX_POINTS] = {};
    uint8_t out[POINT_FILE_MAX_SIZE];
    EXPECT_EQ(write_point_bytes(points, -1, out, sizeof out), 0u);
    EXPECT_EQ(write_point_bytes(points, 121, out, sizeof out), 0u);
    EXPECT_EQ(write_point_bytes(points, 3, out, 2 + 3 * 20 - 1), 0u);
    EXPECT_EQ(write_point_bytes(points, 3, out, 2 + 3 * 20), 62u);
    EXPECT_EQ(write_point_bytes(points, 0, out, 2), 2u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

TEST(PointFile, ScalingTurnsMapUnitsIntoWorldUnitsButKeepsTheAngle) {
    MissionState m;
    m.point_count = 2;
    m.points[0].pos = {10.0f, -35.0f, 7.0f};
    m.points[0].angle = 1.5f;
    m.points[1].pos = {3.0f, 0.0f, 123.4f};
    m.points[2].pos = {50.0f, 50.0f, 50.0f};  // past the count: untouched
    scale_points(m);
    // The expected values use the same float multiplication because the comparison is exact; a
    // division by 10 can round differently.
    EXPECT_EQ(m.points[0].pos.x, 10.0f * 0.1f);
    EXPECT_EQ(m.points[0].pos.y, -35.0f * 0.1f);
    EXPECT_EQ(m.points[0].pos.z, 7.0f * 0.1f);
    EXPECT_EQ(m.points[0].angle, 1.5f);
    EXPECT_EQ(m.points[1].pos.z, 123.4f * 0.1f);
    EXPECT_EQ(m.points[2].pos.x, 50.0f);
}

Point make_point(uint8_t type, int8_t param1, int8_t param2, uint8_t id) {
    Point p{};
    p.point_type = type;
    p.param1 = param1;
    p.param2 = param2;
    p.point_id = id;
    return p;
}

// Which parameters are references depends on the point's type. Those that are get searched as ids
// from the front, and the index of the first match replaces them; the rest must keep their file
// values.
TEST(PointFile, ReferencesBecomeIndicesByType) {
    MissionState m;
    const Point in[] = {
        make_point(1, 40, 30, 0),     // 0 human: both parameters are references
        make_point(2, 40, 30, 40),    // 1 weapon: none
        make_point(3, 40, 30, 30),    // 2 path: param2 only
        make_point(5, 40, 30, 31),    // 3 small object: none
        make_point(12, 40, 31, 156),  // 4 step: both
        make_point(19, 30, 0, 7),     // 5 type 19: both, though they mean nothing
        make_point(20, 40, 30, 8),    // 6 type 20: none
        make_point(4, 40, 30, 40),    // 7 a second point with id 40: the first one wins
    };
    m.point_count = static_cast<int>(std::size(in));
    std::memcpy(m.points, in, sizeof in);
    resolve_point_references(m);
    // Id 40 is carried by points 1 and 7 and the lower index is taken; id 30 is found at point 2.
    EXPECT_EQ(m.points[0].param1, 1);
    EXPECT_EQ(m.points[0].param2, 2);
    EXPECT_EQ(m.points[1].param1, 40);
    EXPECT_EQ(m.points[1].param2, 30);
    EXPECT_EQ(m.points[2].param1, 40);
    EXPECT_EQ(m.points[2].param2, 2);
    EXPECT_EQ(m.points[3].param1, 40);
    EXPECT_EQ(m.points[3].param2, 30);
    EXPECT_EQ(m.points[4].param1, 1);
    EXPECT_EQ(m.points[4].param2, 3);
    EXPECT_EQ(m.points[5].param1, 2);
    // The 0 here is a result as well: it matched id 0, which sits at index 0.
    EXPECT_EQ(m.points[5].param2, 0);
    EXPECT_EQ(m.points[6].param1, 40);
    EXPECT_EQ(m.points[6].param2, 30);
}

TEST(PointFile, UnmatchedReferencesStayOnlyWhileTheyNameALoadedPoint) {
    MissionState m;
    const Point in[] = {
        make_point(1, 3, 50, 10),   // 3 matches no id but is a loaded point; 50 is not
        make_point(3, 0, -56, 11),  // -56 is id 200 as a byte: a negative parameter matches nothing
        make_point(13, -1, 4, 12),  // -1 names nothing; 4 == point_count: outside
        make_point(3, 0, 0, 200),
    };
    m.point_count = 4;
    std::memcpy(m.points, in, sizeof in);
    // This record has id 4 and sits at index 4, just what point 2 asks for. A search or a range
    // check that went one past the count would give 4 and not POINT_NONE.
    m.points[4] = make_point(3, 0, 0, 4);  // a stale record past the count is never matched
    resolve_point_references(m);
    // No point has id 3, but 3 is below the count of 4, so the value stays and is from now on read
    // as an index.
    EXPECT_EQ(m.points[0].param1, 3);
    EXPECT_EQ(m.points[0].param2, POINT_NONE);
    EXPECT_EQ(m.points[1].param2, POINT_NONE);
    EXPECT_EQ(m.points[2].param1, POINT_NONE);
    EXPECT_EQ(m.points[2].param2, POINT_NONE);
    // The rule that later code depends on: after resolving, a reference is either POINT_NONE or
    // the index of a loaded point, so one comparison is enough before using it.
    for (int i = 0; i < m.point_count; ++i) {
        const Point& p = m.points[i];
        if (p.point_type == 1 || p.point_type >= 10) {
            EXPECT_TRUE(p.param1 == POINT_NONE || point_index_valid(m, p.param1));
        }
        if (p.point_type == 1 || p.point_type == 3 || p.point_type >= 10) {
            EXPECT_TRUE(p.param2 == POINT_NONE || point_index_valid(m, p.param2));
        }
    }
}

// Ids 156, 146 and 136 start chains 0, 1 and 2. Unlike references, where the first match wins, the
// last point with the id is taken: 146 is at 0 and 2, so chain 1 starts at 2. Ids 135 and 137 are
// near misses that must not match.
TEST(PointFile, ChainStartsAreTheLastPointsWithTheirIds) {
    MissionState m;
    const Point in[] = {
        make_point(10, 0, 0, 146), make_point(12, 0, 0, 156), make_point(11, 0, 0, 146),
        make_point(3, 0, 0, 135),  make_point(3, 0, 0, 137),
    };
    m.point_count = 5;
    std::memcpy(m.points, in, sizeof in);
    m.points[5] = make_point(10, 0, 0, 136);  // past the count
    // A start left from an earlier mission. Id 136 is only found past the count, so the chain has
    // to be reset to -1 and must not keep 99.
    m.objective_chains[2] = 99;
    find_objective_chains(m);
    EXPECT_EQ(m.objective_chains[0], 1);
    EXPECT_EQ(m.objective_chains[1], 2);
    EXPECT_EQ(m.objective_chains[2], -1);
}

}  // namespace
}  // namespace korvane
