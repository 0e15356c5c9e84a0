// korvane-mapc: map and mission sources (JSON, for people) to and from the game's block and
// point files, their checks and top-down pictures.
//
// Units in the sources are map units, as in the files: one world unit (a metre) is 10 map units,
// a human is about 20 tall. Compass words name the axes: north is +z, east is +x, up is +y, and
// a facing of 0 degrees looks north, 90 east.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/map/map_state.h"
#include "game/mission/mission_state.h"
#include "tools/mapc/report.h"

namespace korvane::mapc {

using Json = nlohmann::ordered_json;

// ---- files ----
// Reads a regular file whole, within the size of its kind by its name (common/file_kinds.h);
// anything else (a folder, a FIFO, a device, a larger file) is refused without waiting, with the
// reason in *why when given.
bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string* why = nullptr);
// Writes a file whole as every program writes one (platform/files/write_file.h): into a folder
// that is there, over a regular file or none; false with the reason in *why when given.
bool write_file(const std::string& path, const std::vector<uint8_t>& data, std::string* why = nullptr);
// The same, making the folders a game folder's file goes in (build).
bool write_game_file(const std::string& path, const std::vector<uint8_t>& data, std::string* why);
// Arrays and objects inside each other that a source may hold. The content's sources nest six
// levels at most (a mission, its points, a route, its points, a position); values are copied and
// compared by recursion, so a file nested 50,000 deep ran the program out of stack. A deeper file
// is refused unread.
constexpr int MAX_JSON_NESTING = 64;
// Parses a JSON file; a syntax error is reported with its line and column, and so is an array or
// object nested deeper than MAX_JSON_NESTING.
bool read_json(const std::string& path, Json& out, Report& r);
std::string dump_json(const Json& j);

// ---- maps ----
struct CompiledMap {
    std::unique_ptr<MapState> map = std::make_unique<MapState>();
    int block_count = 0;
    std::vector<std::string> block_names;  // "block 3" or "block 3 (name)", for messages
};

// Map units per texture repeat when a source does not say.
constexpr float DEFAULT_UV_SCALE = 32.0f;

bool compile_map(const Json& src, CompiledMap& out, Report& r);
std::vector<uint8_t> map_bytes(const CompiledMap& m);
// Reads .bd1 bytes as the game does (and tells what it could not take); out is prepared.
bool load_map_bytes(const std::vector<uint8_t>& bytes, CompiledMap& out, Report& r);
Json decompile_map(const std::vector<uint8_t>& bytes, Report& r);

// ---- missions ----
struct CompiledMission {
    std::vector<Point> points;       // as in the file: map units, ids, unresolved references
    std::vector<std::string> names;  // one per point, for messages and pictures
};

bool compile_mission(const Json& src, CompiledMission& out, Report& r);
std::vector<uint8_t> mission_bytes(const CompiledMission& m);
bool load_mission_bytes(const std::vector<uint8_t>& bytes, CompiledMission& out, Report& r);
Json decompile_mission(const std::vector<uint8_t>& bytes, Report& r);

// ---- names ----
// Weapon ids by their table name ("MP5", "DESERT EAGLE", also "DE", "GLOCK18", ...); -1 if none.
int weapon_by_name(const std::string& name);
const char* weapon_name(int id);
int object_type_by_name(const std::string& name);
const char* object_type_name(int type);
const char* path_mode_name(int mode);
int path_mode_by_name(const std::string& name);

// ---- checks ----
// The mission table row of a map directory and stem ("map1", "ext"), or -1.
int mission_row(const std::string& map_dir_name, const std::string& stem);
void check_map(const CompiledMap& m, Report& r);
// Texture files named by the map, relative to its directory.
void check_map_files(const CompiledMap& m, const std::string& map_dir, Report& r);
// row: the mission table row (-1 when unknown). The map is prepared.
void check_mission(const CompiledMap& map, const CompiledMission& mission, int row, Report& r);
// Briefing bytes; pictures and sky files are looked up in game_dir when it is not empty, and
// picture names are accepted when generated() says the build makes them.
struct BriefingInfo {
    std::string pictures[2];
    bool second = false;
    int sky = 0;
    std::string text;
};
bool check_briefing(const std::vector<uint8_t>& bytes, BriefingInfo& info, Report& r);

// ---- pictures ----
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
    Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
};

struct PreviewOptions {
    int size = 768;          // longer side in pixels
    bool objectives = true;  // mark the objective steps
    bool paths = true;
    bool labels = true;
    bool near_objectives = false;  // frame the objectives instead of the whole map
};
Image render_preview(const CompiledMap& map, const CompiledMission* mission, const PreviewOptions& o);
std::vector<uint8_t> png_bytes(const Image& img);
std::vector<uint8_t> bmp_bytes(const Image& img);
// A square picture of side n, the image scaled to fit and centred on black.
Image fit_square(const Image& img, int n);

// ---- commands ----
int command_compile(const std::string& src, const std::string& out);
int command_decompile(const std::string& in, const std::string& out);
int command_check(const std::string& dir);
int command_preview(const std::string& map_dir, const std::string& stem, const std::string& out);
int command_build(const std::string& content_dir, const std::string& game_dir);

}  // namespace korvane::mapc
