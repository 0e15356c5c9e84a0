/*
 * Converts .pd1 bytes to mission points and back, and prepares freshly read points for play. A
 * load starts with read_point_bytes, which fills m.points and m.point_count; the later passes work
 * in place on those entries. References and chain starts are matched against the file's ids, so
 * both passes must run before mission setup puts human and object indices into point_id. Scaling
 * or resolving the same points twice would corrupt them.
 */
#include "game/mission/point_file.h"

#include <bit>

namespace korvane {

namespace {

uint32_t read_u32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift, so a high top byte never lands in an
    // int's sign bit, and the host's byte order does not matter.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

float read_f32(const uint8_t* p) {
    return std::bit_cast<float>(read_u32(p));
}

void write_u32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void write_f32(uint8_t* p, float v) {
    write_u32(p, std::bit_cast<uint32_t>(v));
}

// A parameter names the first loaded point whose point_id equals it (compared as the signed
// byte and the unsigned byte they are, so a negative parameter matches nothing). With no match
// the raw value stays if it still names a loaded point; otherwise it would lead outside the
// loaded points, and it becomes POINT_NONE.
int8_t resolve(const MissionState& m, int8_t param) {
    // j stays below 120, so the index fits a signed byte.
    for (int j = 0; j < m.point_count; ++j) {
        if (static_cast<int>(m.points[j].point_id) == static_cast<int>(param)) return static_cast<int8_t>(j);
    }
    if (point_index_valid(m, param)) return param;
    return POINT_NONE;
}

}  // namespace

void read_point_bytes(MissionState& m, const uint8_t* data, size_t size) {
    m.point_count = 0;
    if (data == nullptr || size < POINT_FILE_HEADER_SIZE) return;
    const int16_t stored = static_cast<int16_t>(static_cast<uint16_t>(data[0] | data[1] << 8));
    int count = stored < 0 ? 0 : stored;
    if (count > MAX_POINTS) count = MAX_POINTS;
    // The size check above keeps this subtraction from wrapping. A 50-byte file holds (50 - 2) /
    // 20 = 2 complete records, whatever its count says.
    const size_t complete = (size - POINT_FILE_HEADER_SIZE) / POINT_RECORD_SIZE;
    if (static_cast<size_t>(count) > complete) count = static_cast<int>(complete);
    for (int i = 0; i < count; ++i) {
        const uint8_t* r = data + POINT_FILE_HEADER_SIZE + static_cast<size_t>(i) * POINT_RECORD_SIZE;
        Point& p = m.points[i];
        p.pos.x = read_f32(r + 0);
        p.pos.y = read_f32(r + 4);
        p.pos.z = read_f32(r + 8);
        p.angle = read_f32(r + 12);
        p.point_type = r[16];
        p.param1 = static_cast<int8_t>(r[17]);
        p.param2 = static_cast<int8_t>(r[18]);
        p.point_id = r[19];
    }
    m.point_count = count;
}

size_t write_point_bytes(const Point* points, int count, uint8_t* out, size_t out_size) {
    // Null points are accepted with a count of 0, which writes just the two header bytes.
    if (count < 0 || count > MAX_POINTS || (count > 0 && points == nullptr) || out == nullptr) return 0;
    const size_t size = POINT_FILE_HEADER_SIZE + static_cast<size_t>(count) * POINT_RECORD_SIZE;
    if (out_size < size) return 0;
    out[0] = static_cast<uint8_t>(count);
    out[1] = static_cast<uint8_t>(count >> 8);
    for (int i = 0; i < count; ++i) {
        uint8_t* r = out + POINT_FILE_HEADER_SIZE + static_cast<size_t>(i) * POINT_RECORD_SIZE;
        const Point& p = points[i];
        write_f32(r + 0, p.pos.x);
        write_f32(r + 4, p.pos.y);
        write_f32(r + 8, p.pos.z);
        write_f32(r + 12, p.angle);
        r[16] = p.point_type;
        r[17] = static_cast<uint8_t>(p.param1);
        r[18] = static_cast<uint8_t>(p.param2);
        r[19] = p.point_id;
    }
    return size;
}

void scale_points(MissionState& m) {
    for (int i = 0; i < m.point_count; ++i) {
        Point& p = m.points[i];
        p.pos.x = p.pos.x * 0.1f;
        p.pos.y = p.pos.y * 0.1f;
        p.pos.z = p.pos.z * 0.1f;
    }
}

void resolve_point_references(MissionState& m) {
    for (int i = 0; i < m.point_count; ++i) {
        Point& p = m.points[i];
        if (p.point_type == POINT_HUMAN || (p.point_type >= 10 && p.point_type <= 19)) {
            // A parameter of 7 becomes 3 if the first point with id 7 sits at index 3.
            p.param1 = resolve(m, p.param1);
            p.param2 = resolve(m, p.param2);
        } else if (p.point_type == POINT_PATH) {
            p.param2 = resolve(m, p.param2);
        }
    }
}

void find_objective_chains(MissionState& m) {
    for (int& chain : m.objective_chains) chain = -1;
    for (int i = 0; i < m.point_count; ++i) {
        for (int k = 0; k < OBJECTIVE_CHAIN_COUNT; ++k) {
            // With duplicate start ids the last point wins, whereas resolve takes the first. A
            // chain left at -1 is skipped by check_objectives.
            if (m.points[i].point_id == CHAIN_START_IDS[k]) m.objective_chains[k] = i;
        }
    }
}

}  // namespace korvane
