/*
 * Builds block maps in memory for tests and turns them into block files inside a temporary game
 * directory. A box becomes eight corners, takes the first free slot, and is stored there with
 * scaled corners, texture coordinates and face textures. From there a test can either prepare the
 * map in place with finish_map or serialize it and write it below a TempGameDir, which removes its
 * folder when destroyed. Callers give sizes in world units, and the blocks hold ten times those
 * values.
 */
#include "tests/support/map_builder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/map/blocks.h"
#include "game/shell/game.h"

namespace korvane::test {
namespace {

// Planar texture coordinates: the face is projected along its main axis, in world units.
void planar_uv(const Vec3& p, const Vec3& normal, float& u, float& v) {
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    // Ties go to y first and then to x, so a slope with normal (0, 0.7, 0.7) is mapped from above
    // with u = x and v = z.
    if (ay >= ax && ay >= az) {
        u = p.x, v = p.z;
    } else if (ax >= az) {
        // On side faces v is -y, so it grows downwards.
        u = p.z, v = -p.y;
    } else {
        u = p.x, v = -p.y;
    }
}

}  // namespace

void clear_map(MapState& map) {
    for (Block& b : map.blocks) b = Block{};
    std::memset(map.block_texture_names, 0, sizeof map.block_texture_names);
}

// Corners 0 to 3 are the top ring and 4 to 7 the bottom ring in the same x and z order, so corner
// k + 4 lies under corner k. face_corners indexes this order, and callers that reshape a box, into
// a ramp for instance, rely on it.
BlockCorners box_corners(const Vec3& min, const Vec3& max) {
    return {{
        {min.x, max.y, min.z},
        {max.x, max.y, min.z},
        {max.x, max.y, max.z},
        {min.x, max.y, max.z},
        {min.x, min.y, min.z},
        {max.x, min.y, min.z},
        {max.x, min.y, max.z},
        {min.x, min.y, max.z},
    }};
}

// Replaces whatever the slot held. The slot must lie within the block table, as it is not checked
// here.
void set_block(MapState& map, int slot, const BlockCorners& corners, const FaceTextures& textures) {
    Block& b = map.blocks[slot];
    b = Block{};
    for (int k = 0; k < 8; ++k) {
        // World units become map units: x = 3 is stored as 30.
        b.corner_x[k] = corners[k].x * 10.0f;
        b.corner_y[k] = corners[k].y * 10.0f;
        b.corner_z[k] = corners[k].z * 10.0f;
    }
    for (int f = 0; f < 6; ++f) {
        const int* fc = face_corners[f];
        // Outward by the same rule the preparation uses.
        const Vec3 cb = corners[fc[1]], cc = corners[fc[2]], cd = corners[fc[3]];
        Vec3 n;
        corner_normal(n, cb, cc, cd);
        for (int k = 0; k < 4; ++k) {
            // The coordinates are stored in the reverse of the face_corners order. For face 2,
            // entry 8 comes from fc[3] and entry 11 from fc[0]. The unscaled corners are used, so
            // textures repeat by world units.
            planar_uv(corners[fc[3 - k]], n, b.tex_u[4 * f + k], b.tex_v[4 * f + k]);
        }
        b.face_texture[f] = textures[f];
    }
    b.in_use = 1;
}

// Returns the slot used, or -1 with the map unchanged when every slot is taken. A slot freed in
// the middle is filled before later ones.
int add_block(MapState& map, const BlockCorners& corners, const FaceTextures& textures) {
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (map.blocks[i].in_use != 0) continue;
        set_block(map, i, corners, textures);
        return i;
    }
    return -1;
}

int add_box_block(MapState& map, const Vec3& min, const Vec3& max, const FaceTextures& textures) {
    return add_block(map, box_corners(min, max), textures);
}

int add_box_block(MapState& map, const Vec3& min, const Vec3& max, int texture) {
    return add_box_block(map, min, max, FaceTextures{texture, texture, texture, texture, texture, texture});
}

void set_box_block(MapState& map, int slot, const Vec3& min, const Vec3& max, const FaceTextures& textures) {
    set_block(map, slot, box_corners(min, max), textures);
}

void set_texture_name(MapState& map, int slot, const char* name) {
    std::memset(map.block_texture_names[slot], 0, BLOCK_TEXTURE_NAME_SIZE);
    // A shorter name is padded with zeros to the field's size, and a longer one is cut there.
    std::strncpy(map.block_texture_names[slot], name, BLOCK_TEXTURE_NAME_SIZE);
}

void finish_map(MapState& map) {
    prepare_blocks(map);
}

// Counts up to the highest used slot, gaps included: with only slots 0 and 4 in use the result is
// 5, so block 4 is not lost from the file.
int used_slot_count(const MapState& map) {
    for (int i = MAX_BLOCKS - 1; i >= 0; --i) {
        if (map.blocks[i].in_use != 0) return i + 1;
    }
    return 0;
}

// A negative count means up to the last used slot. The buffer starts at the size for that count
// and is then cut to the length the writer reports.
std::vector<uint8_t> block_file_bytes(const MapState& map, int count) {
    if (count < 0) count = used_slot_count(map);
    std::vector<uint8_t> bytes(block_file_size(count));
    bytes.resize(write_block_bytes(map, count, bytes.data(), bytes.size()));
    return bytes;
}

TempGameDir::TempGameDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/korvane-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated copy. If
    // it fails, path_ stays empty, which write and the destructor both test for.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) != nullptr) path_ = buf.data();
}

TempGameDir::~TempGameDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error_code form reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempGameDir::file(const std::string& relative) const {
    std::string rel = relative;
    // A leading "./" is dropped, so "./data/a" and "data/a" name the same file under the folder.
    if (rel.rfind("./", 0) == 0) rel = rel.substr(2);
    return path_ + "/" + rel;
}

void TempGameDir::use_for(Game& g) const {
    std::snprintf(g.game_dir, sizeof g.game_dir, "%s", path_.c_str());
}

bool write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path target = path;
    std::error_code ec;
    // The error is not looked at here, because a folder that could not be made shows up when the
    // file fails to open.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool TempGameDir::write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    if (path_.empty()) return false;
    return write_file_bytes(file(relative), bytes);
}

bool TempGameDir::write_map(const std::string& relative, const MapState& map, int count) const {
    return write(relative, block_file_bytes(map, count));
}

}  // namespace korvane::test
