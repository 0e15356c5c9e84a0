// Fixture maps built in code, for scenario tests: boxes and general blocks in world units, the
// block preparation, and .bd1 files written into a throw-away game directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/map/map_state.h"
#include "game/math/vec3.h"

namespace korvane {
struct Game;
}

namespace korvane::test {

// The faces of a box in the reference corner layout.
enum BoxFace : int {
    BOX_TOP = 0,     // largest y
    BOX_BOTTOM = 1,  // smallest y
    BOX_MIN_Z = 2,
    BOX_MAX_X = 3,
    BOX_MAX_Z = 4,
    BOX_MIN_X = 5,
};

using FaceTextures = std::array<int, 6>;
// Eight corners in world units: 0..3 the top ring and 4..7 the ring below them, corner k + 4
// under corner k, in the order of the reference box (0,1,0) (1,1,0) (1,1,1) (0,1,1) over
// (0,0,0) (1,0,0) (1,0,1) (0,0,1).
using BlockCorners = std::array<Vec3, 8>;

// Empties the map: every slot free, no texture names.
void clear_map(MapState& map);

// A box from world-unit min/max corners in the lowest free slot; returns the slot, -1 when the
// store is full. Texture coordinates are planar, one repeat per world unit.
int add_box_block(MapState& map, const Vec3& min, const Vec3& max, int texture = 0);
int add_box_block(MapState& map, const Vec3& min, const Vec3& max, const FaceTextures& textures);
// The same into a chosen slot (overwriting it).
void set_box_block(MapState& map, int slot, const Vec3& min, const Vec3& max, const FaceTextures& textures);
// The corners of such a box, for bending them into other shapes.
BlockCorners box_corners(const Vec3& min, const Vec3& max);
// A general block from eight world-unit corners (convex, in the reference layout).
int add_block(MapState& map, const BlockCorners& corners, const FaceTextures& textures);
void set_block(MapState& map, int slot, const BlockCorners& corners, const FaceTextures& textures);
void set_texture_name(MapState& map, int slot, const char* name);
// Runs the block preparation, as loading a map does.
void finish_map(MapState& map);

// Number of slots a file of this map needs: the last slot in use + 1.
int used_slot_count(const MapState& map);
// The .bd1 bytes of slots 0 .. count - 1 (count -1: used_slot_count).
std::vector<uint8_t> block_file_bytes(const MapState& map, int count = -1);

// Writes a file at `path` (folders made as needed); false when it cannot be written.
bool write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh folder under the system's temporary folder, removed with all it holds when the object
// goes; path() has no trailing slash.
class TempGameDir {
   public:
    TempGameDir();
    ~TempGameDir();
    TempGameDir(const TempGameDir&) = delete;
    TempGameDir& operator=(const TempGameDir&) = delete;

    const std::string& path() const { return path_; }
    // The full path of a game path such as "./data/map1/temp.bd1".
    std::string file(const std::string& relative) const;
    // Points g.game_dir here.
    void use_for(Game& g) const;
    // Writes a file (folders made as needed); false when it cannot be written.
    bool write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    // Writes the map as a .bd1 file, slots 0 .. count - 1 (count -1: used_slot_count).
    bool write_map(const std::string& relative, const MapState& map, int count = -1) const;

   private:
    std::string path_;
};

}  // namespace korvane::test
