// The .pd1 reader on any bytes: it must never read past the input nor write past the table,
// every reference it leaves must name a loaded point or nothing, and what it read must write
// back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/mission/point_file.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MissionState m;
    read_point_bytes(m, data, size);
    if (m.point_count < 0 || m.point_count > MAX_POINTS) std::abort();

    static uint8_t out[POINT_FILE_MAX_SIZE];
    const size_t written = write_point_bytes(m.points, m.point_count, out, sizeof out);
    const size_t expected = POINT_FILE_HEADER_SIZE + static_cast<size_t>(m.point_count) * POINT_RECORD_SIZE;
    if (written != expected) std::abort();
    // The records read are the input's bytes; only the count may differ (it was clamped).
    if (written > POINT_FILE_HEADER_SIZE &&
        std::memcmp(out + POINT_FILE_HEADER_SIZE, data + POINT_FILE_HEADER_SIZE,
                    written - POINT_FILE_HEADER_SIZE) != 0) {
        std::abort();
    }

    scale_points(m);
    resolve_point_references(m);
    find_objective_chains(m);
    for (int i = 0; i < m.point_count; ++i) {
        const Point& p = m.points[i];
        const bool both = p.point_type == POINT_HUMAN || (p.point_type >= 10 && p.point_type <= 19);
        if (both && p.param1 != POINT_NONE && !point_index_valid(m, p.param1)) std::abort();
        if ((both || p.point_type == POINT_PATH) && p.param2 != POINT_NONE &&
            !point_index_valid(m, p.param2)) {
            std::abort();
        }
    }
    for (int chain : m.objective_chains) {
        if (chain != -1 && !point_index_valid(m, chain)) std::abort();
    }
    return 0;
}
