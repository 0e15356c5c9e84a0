// A throw-away game directory with a Game on a NullPlatform, for the mission and shell tests:
// point files, briefings and maps written where the mission table looks for them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "game/mission/mission_setup.h"
#include "game/mission/mission_tables.h"
#include "game/mission/point_file.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "tests/support/map_builder.h"
#include "tests/support/point_builder.h"

namespace korvane::test {

inline std::vector<uint8_t> point_file_bytes(const std::vector<Point>& points) {
    std::vector<uint8_t> out(POINT_FILE_MAX_SIZE);
    out.resize(write_point_bytes(points.data(), static_cast<int>(points.size()), out.data(), out.size()));
    return out;
}

class MissionFixture {
   public:
    MissionFixture() : game(std::make_unique<Game>()) {
        std::string templ = (std::filesystem::temp_directory_path() / "korvane-mission-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) std::abort();
        dir = templ;
        Game& g = *game;
        g.platform = &platform;
        set_default_settings(g.settings);
        std::snprintf(g.game_dir, sizeof g.game_dir, "%s", dir.c_str());
        platform.record = true;
    }
    ~MissionFixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    MissionFixture(const MissionFixture&) = delete;
    MissionFixture& operator=(const MissionFixture&) = delete;

    Game& g() { return *game; }

    std::string file(const std::string& relative) const { return dir + "/" + relative; }

    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path path = file(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write_text(const std::string& relative, const std::string& text) const {
        write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::string mission_file(int mission, const char* extension) {
        return std::string(missions[mission].map_dir) + missions[mission].file_stem + extension;
    }
    void write_points(int mission, const std::vector<Point>& points) const {
        write(mission_file(mission, ".pd1"), point_file_bytes(points));
    }
    void write_briefing(int mission, const std::string& text) const {
        write_text(mission_file(mission, ".txt"), text);
    }

    // The mission's map folder gets a block file; without one, a file with no blocks.
    void write_map(int mission, const std::vector<uint8_t>& bd1) const {
        write(std::string(missions[mission].map_dir) + "temp.bd1", bd1);
    }
    void write_empty_map(int mission) const { write_map(mission, std::vector<uint8_t>(312, 0)); }
    // A flat floor whose top is at y 0, 100 x 100 world units around the origin.
    void write_floor_map(int mission) const {
        auto map = std::make_unique<MapState>();
        clear_map(*map);
        add_box_block(*map, {-50.0f, -1.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
        write_map(mission, block_file_bytes(*map));
    }
    // A mission's files: the floor and these points.
    void write_mission(int mission, const std::vector<Point>& points) const {
        write_floor_map(mission);
        write_points(mission, points);
    }

    // Sets up a mission as the briefing's click does.
    void start(int mission) {
        g().mission_index = mission;
        start_mission(g());
    }

    std::unique_ptr<Game> game;
    NullPlatform platform;
    std::string dir;
};

}  // namespace korvane::test
