/*
 * Builds a map, a point list and a briefing in memory, writes them as game files, and makes the
 * input records that play them. The same map and points go to several missions, under the paths
 * that the missions table gives. The points refer to each other by number, so the numbers have to
 * stay distinct and the references have to match. The input scripts are pure functions of the
 * frame number, so a run can be repeated exactly.
 */
#include "tests/programs/sim_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/map/map_state.h"
#include "game/mission/mission_state.h"
#include "game/mission/mission_tables.h"
#include "game/mission/point_file.h"
#include "tests/support/map_builder.h"
#include "tests/support/point_builder.h"

namespace korvane::test {
namespace {

std::vector<uint8_t> map_bytes() {
    auto map = std::make_unique<MapState>();
    clear_map(*map);
    add_box_block(*map, {-30, -1, -30}, {30, 0, 30});  // floor
    add_box_block(*map, {-30, 0, -31}, {30, 4, -30});  // four walls
    add_box_block(*map, {-30, 0, 30}, {30, 4, 31});
    add_box_block(*map, {-31, 0, -30}, {-30, 4, 30});
    add_box_block(*map, {30, 0, -30}, {31, 4, 30});
    add_box_block(*map, {-6, 0, 4}, {-2, 1.2f, 5});  // cover between the sides
    add_box_block(*map, {2, 0, 6}, {6, 1.2f, 7});
    add_box_block(*map, {-1, 0, 10}, {1, 0.5f, 12});  // a low step
    set_texture_name(*map, 0, "floor.bmp");
    return block_file_bytes(*map);
}

// 20 humans: the player and nine friends at the south end (team 1), ten enemies at the north
// end (team 2). Each runs between two path points of its own.
std::vector<Point> busy_points() {
    std::vector<Point> p;
    // The last value of these three points, 100 to 102, is the number by which each human below
    // names its type and team.
    p.push_back(world_point(0, 0, 0, 0, 4, 0, 1, 100));  // the player's type and team
    p.push_back(world_point(0, 0, 0, 0, 4, 2, 1, 101));  // friends: M92F and MAC10
    p.push_back(world_point(0, 0, 0, 0, 4, 3, 2, 102));  // enemies: M92F and AK47
    for (int i = 0; i < 20; ++i) {
        const bool enemy = i >= 10;
        // Ten columns 3 apart, from -13.5 to 13.5, used by both teams, so each friend has an enemy
        // straight across.
        const float x = -13.5f + 3.0f * static_cast<float>(i % 10);
        const float z = enemy ? 18.0f : -18.0f;
        const int params = i == 0 ? 100 : (enemy ? 102 : 101);
        // Two path numbers for each human, 10 and 11 for the player up to 48 and 49 for the last
        // enemy. They stay below the small objects (50 to 54) and the humans (61 to 79).
        const int path = 10 + 2 * i;
        p.push_back(
            world_point(x, 0, z, enemy ? 3.141592f : 0.0f, POINT_HUMAN, params, path, i == 0 ? 0 : 60 + i));
        // The third value is the next point and the last is the point's own number. For the player
        // 10 leads to 11 and 11 back to 10, so the run never ends.
        p.push_back(world_point(x, 0, enemy ? 6.0f : -6.0f, 0, POINT_PATH, PATH_RUN, path + 1, path));
        p.push_back(
            world_point(x + 1.5f, 0, z, 0, POINT_PATH, i % 3 == 0 ? PATH_WALK : PATH_RUN, path, path + 1));
    }
    for (int i = 0; i < 5; ++i) {
        p.push_back(world_point(-8.0f + 4.0f * static_cast<float>(i), 0.3f, 0, 0, POINT_GROUND_WEAPON,
                                1 + i * 2, 45, 0));
        p.push_back(world_point(-8.0f + 4.0f * static_cast<float>(i), 0.5f, 2, 0.5f, POINT_SMALL_OBJECT, i, 1,
                                50 + i));
    }
    // Chain 0: the last enemy dead, then success.
    p.push_back(world_point(0, 0, 0, 0, POINT_STEP_TARGET_DEAD, 79, 90, 156));
    // Its number 90 is the one the step before names as its successor. That step waits for human
    // 79, which is 60 + 19, the last enemy.
    p.push_back(world_point(0, 0, 0, 0, POINT_STEP_SUCCESS, 0, 0, 90));
    return p;
}

InputRecord idle() {
    return InputRecord{};
}

void key(InputRecord& r, int code) {
    // The mask keeps the index within 0 to 255.
    r.keys[code & 0xFF] = 0x80;
}

}  // namespace

bool write_sim_fixture(const std::string& dir) {
    std::vector<uint8_t> points(POINT_FILE_MAX_SIZE);
    const std::vector<Point> busy = busy_points();
    // The buffer starts at the largest size a point file may have and is cut to the bytes really
    // written.
    points.resize(
        write_point_bytes(busy.data(), static_cast<int>(busy.size()), points.data(), points.size()));
    const std::vector<uint8_t> blocks = map_bytes();
    for (int m : {SIM_FIXTURE_MISSION, 33, 34, 35, 36, 37, 38}) {
        const std::string map_dir = missions[m].map_dir;
        const std::string stem = map_dir + missions[m].file_stem;
        for (const auto& [relative, bytes] :
             {std::pair{map_dir + "temp.bd1", blocks}, std::pair{stem + ".pd1", points}}) {
            const std::string path = dir + "/" + relative;
            // Stops at the first file that cannot be written and leaves the earlier ones in place.
            if (!write_file_bytes(path, bytes)) return false;
        }
    }
    // Only this mission gets a briefing, the one the opening script clicks through.
    const std::string briefing =
        std::string(missions[SIM_FIXTURE_MISSION].map_dir) + missions[SIM_FIXTURE_MISSION].file_stem + ".txt";
    const std::string text = "yard\r\nhall\r\n2\r\nTwenty in the yard.\r\n";
    return write_file_bytes(dir + "/" + briefing, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<InputRecord> mission_script(int frames) {
    std::vector<InputRecord> out;
    for (int f = 0; f < frames; ++f) {
        InputRecord r = idle();
        // The script repeats every 400 frames, so longer runs keep moving and firing.
        const int t = f % 400;
        if (t < 100) key(r, 'W');
        if (t >= 100 && t < 150) key(r, 'D');
        if (t >= 50 && t < 80) r.cursor_x = 326;  // turn right
        if (t >= 80 && t < 90) r.cursor_y = 236;  // look up a little
        if (t >= 120 && t < 200) key(r, 0x01);    // fire (held)
        // Held for a single frame, so it is one press in each round, as are the two keys after it.
        if (t == 210) key(r, 'R');
        if (t == 250) key(r, 'Z');
        if (t == 300) key(r, ' ');
        if (t >= 310 && t < 330) key(r, 0x09);  // walk
        out.push_back(r);
    }
    return out;
}

std::vector<InputRecord> opening_script(int frames) {
    std::vector<InputRecord> out;
    for (int f = 0; f < 40 && f < frames; ++f) {
        InputRecord r = idle();
        if (f == 5) key(r, 0x0D);  // leave the opening
        if (f >= 20 && f < 30) {   // over row 1 of the menu
            r.cursor_x = 300;
            r.cursor_y = 210;
        }
        // Falls inside frames 20 to 29, while the cursor is on the row. The button is up again
        // until frame 35, so that click is a new press.
        if (f == 25) key(r, 0x01);  // choose it
        if (f == 35) key(r, 0x01);  // leave the briefing
        out.push_back(r);
    }
    // With 100 frames asked for, 40 go to the opening and 60 to the mission script, which starts
    // at its own frame 0. With 40 or fewer nothing is added.
    const int rest = frames - static_cast<int>(out.size());
    if (rest > 0) {
        const std::vector<InputRecord> mission = mission_script(rest);
        out.insert(out.end(), mission.begin(), mission.end());
    }
    return out;
}

bool write_input_file(const std::string& path, const std::vector<InputRecord>& records) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = true;
    for (const InputRecord& r : records) {
        uint8_t bytes[INPUT_RECORD_SIZE];
        write_input_record(r, bytes);
        // After a failed write the remaining records are skipped, because ok is tested first.
        ok = ok && std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    }
    // fclose comes first in the condition so that the file is closed even after a failed write. It
    // also reports errors from data that was still buffered.
    return std::fclose(f) == 0 && ok;
}

}  // namespace korvane::test
