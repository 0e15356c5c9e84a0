// Map sources: blocks as boxes, ramps, stairs or eight free corners, textures by name, texture
// coordinates by planar projection unless given.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "game/map/blocks.h"
#include "game/math/vec3.h"
#include "tools/mapc/mapc.h"
#include "tools/mapc/util.h"

namespace korvane::mapc {

namespace {

// Face names of the sources: the reference box's faces, by the compass.
constexpr const char* FACE_NAMES[6] = {"top", "bottom", "south", "east", "north", "west"};

// Cuts after the last slash and then before the last dot, so "maps/wall.01.bmp" gives "wall.01". A
// name that starts with its only dot, such as ".bmp", gives an empty stem, which the callers treat
// as having no name.
std::string stem_of(const std::string& file) {
    size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// What a block's texture names are looked up in, built once per map by read_textures. A name used
// twice stays in by_name with its first slot and is also put in ambiguous, so a lookup must ask
// ambiguous first.
struct TextureTable {
    std::vector<std::string> files;  // slot order
    std::map<std::string, int> by_name;
    std::map<std::string, int> ambiguous;  // names given to more than one slot
};

Vec3 corner(const Block& b, int k) {
    return {b.corner_x[k], b.corner_y[k], b.corner_z[k]};
}

void set_corner(Block& b, int k, float x, float y, float z) {
    b.corner_x[k] = x;
    b.corner_y[k] = y;
    b.corner_z[k] = z;
}

// Works from three of the face's four corners. On a face that is not flat, the first corner of its
// list has no say in the direction.
Vec3 face_normal(const Block& b, int f) {
    Vec3 n;
    corner_normal(n, corner(b, face_corners[f][1]), corner(b, face_corners[f][2]),
                  corner(b, face_corners[f][3]));
    vec3_normalize(n);
    return n;
}

// Texture coordinates by planar projection: tops and bottoms as seen from above, walls as seen
// from outside standing upright, one repeat every `scale` map units.
void planar_uv(Block& b, float scale, float du, float dv) {
    // Projects from map positions and not from the block's own edges, so the texture runs on
    // without a seam across neighbouring blocks that have the same scale and offset.
    for (int f = 0; f < 6; ++f) {
        const Vec3 n = face_normal(b, f);
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        for (int k = 0; k < 4; ++k) {
            const Vec3 c = corner(b, face_corners[f][3 - k]);
            float u, v;
            // The largest part of the normal picks the plane. Ties go to the top or bottom view,
            // so a slope of exactly 45 degrees is laid like a floor, and an upright wall at 45
            // degrees to the compass is laid like an east or west one.
            if (ay >= ax && ay >= az) {
                u = c.x / scale;
                // On an upward face with a scale of 20, the corner x = 40, z = 10 gets u = 2 and v
                // = -0.5. The sign of z turns for downward faces.
                v = (n.y > 0 ? -c.z : c.z) / scale;
            } else if (ax >= az) {
                // Someone outside an east wall looks west and has north on the right, so u grows
                // with z there; on a west wall it is the other way round.
                u = (n.x > 0 ? c.z : -c.z) / scale;
                // v grows downward in the picture, hence the minus: higher corners get smaller v
                // and the texture stands upright.
                v = -c.y / scale;
            } else {
                u = (n.z > 0 ? -c.x : c.x) / scale;
                v = -c.y / scale;
            }
            // The offset is added after the division by scale, so it counts in repeats and not in
            // map units: 0.5 shifts the texture by half a repeat.
            b.tex_u[4 * f + k] = u + du;
            b.tex_v[4 * f + k] = v + dv;
        }
    }
}

// Sets the corner order the rest of the code relies on: 0 to 3 go round the top from low x, low z
// by way of high x, and corner k + 4 lies straight below corner k. Expects lo to be no greater
// than hi on each axis, as read_extent leaves them.
void box_corners(Block& b, const float lo[3], const float hi[3]) {
    set_corner(b, 0, lo[0], hi[1], lo[2]);
    set_corner(b, 1, hi[0], hi[1], lo[2]);
    set_corner(b, 2, hi[0], hi[1], hi[2]);
    set_corner(b, 3, lo[0], hi[1], hi[2]);
    set_corner(b, 4, lo[0], lo[1], lo[2]);
    set_corner(b, 5, hi[0], lo[1], lo[2]);
    set_corner(b, 6, hi[0], lo[1], hi[2]);
    set_corner(b, 7, lo[0], lo[1], hi[2]);
}

// Directions a ramp or stairs can rise toward.
enum Rise { RISE_EAST, RISE_WEST, RISE_NORTH, RISE_SOUTH, RISE_BAD };

// Takes the axis or the compass spelling, in lower case only; anything else is RISE_BAD, which
// make_sloped_shape reports.
Rise rise_by_name(const std::string& s) {
    if (s == "+x" || s == "east") return RISE_EAST;
    if (s == "-x" || s == "west") return RISE_WEST;
    if (s == "+z" || s == "north") return RISE_NORTH;
    if (s == "-z" || s == "south") return RISE_SOUTH;
    return RISE_BAD;
}
constexpr const char* RISE_NAMES[4] = {"east", "west", "north", "south"};

// A ramp: the box whose top rises from lo.y + low at its low side to hi.y at its high side.
void ramp_corners(Block& b, const float lo[3], const float hi[3], Rise rise, float low) {
    box_corners(b, lo, hi);
    const float bottom_top = lo[1] + low;
    // Just the top corners 0 to 3 move; the bottom stays flat.
    for (int k = 0; k < 4; ++k) {
        bool low_side = false;
        switch (rise) {
            case RISE_EAST:
                // Exact comparison of floats works here because box_corners has just copied these
                // same values from lo and hi. For a box from 0, 0, 0 to 40, 20, 10 rising east
                // with low 1, corners 0 and 3 drop to y = 1 while 1 and 2 stay at 20.
                low_side = b.corner_x[k] == lo[0];
                break;
            case RISE_WEST:
                low_side = b.corner_x[k] == hi[0];
                break;
            case RISE_NORTH:
                low_side = b.corner_z[k] == lo[2];
                break;
            case RISE_SOUTH:
                low_side = b.corner_z[k] == hi[2];
                break;
            case RISE_BAD:
                break;
        }
        if (low_side) b.corner_y[k] = bottom_top;
    }
}

// Reads two opposite corners in either order and sorts them axis by axis: [10, 0, 5, 0, 20, -5]
// becomes lo 0, 0, -5 and hi 10, 20, 5. On failure lo and hi are left untouched. Equal values
// pass, giving a box with no thickness on that axis.
bool read_extent(const Json& j, float lo[3], float hi[3]) {
    if (!j.is_array() || j.size() != 6) return false;
    float v[6];
    for (int i = 0; i < 6; ++i)
        if (!json_float(j[static_cast<size_t>(i)], v[i])) return false;
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(v[a], v[a + 3]);
        hi[a] = std::max(v[a], v[a + 3]);
    }
    return true;
}

// Resolves one texture, given by number or by name, to a slot. On failure out is left alone and
// why holds the reason, without the place, which the callers add.
bool texture_ref(const Json& j, const TextureTable& t, int32_t& out, std::string& why) {
    long long n;
    if (json_int(j, n)) {
        // Checked before the cast so that no number is silently cut. The slot itself is not held
        // to the texture list, so a number that texture_json wrote for a slot outside the list
        // compiles again.
        if (n < INT32_MIN || n > INT32_MAX) {
            why = "texture number out of range";
            return false;
        }
        out = static_cast<int32_t>(n);
        return true;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // Must come before the lookup in by_name, which would quietly give the first slot of a
        // repeated name.
        if (t.ambiguous.count(name)) {
            why = "texture " + in_quotes(name) + " names more than one slot: use its number";
            return false;
        }
        auto it = t.by_name.find(name);
        if (it == t.by_name.end()) {
            why = "no texture named " + in_quotes(name);
            return false;
        }
        out = it->second;
        return true;
    }
    why = "a texture is a name or a slot number";
    return false;
}

// Fills all six faces or fails with a reason. A plain name or number covers the whole block; an
// object is applied from the general keys to the particular ones, and each face must end up with a
// texture.
bool read_faces(const Json& j, const TextureTable& t, int32_t faces[6], std::string& why) {
    if (!j.is_object()) {
        int32_t s;
        if (!texture_ref(j, t, s, why)) return false;
        for (int f = 0; f < 6; ++f) faces[f] = s;
        return true;
    }
    bool set[6] = {};
    // "all" first, then "sides", then single faces, whatever order they are written in.
    auto apply = [&](const char* key, std::initializer_list<int> which) -> bool {
        // An absent key is no failure; the check for faces left unset comes at the end.
        if (!j.contains(key)) return true;
        int32_t s;
        if (!texture_ref(j[key], t, s, why)) {
            why = std::string(key) + ": " + why;
            return false;
        }
        for (int f : which) {
            faces[f] = s;
            set[f] = true;
        }
        return true;
    };
    // Later calls overwrite earlier ones. With "all" as a, "sides" as b and "north" as c, top and
    // bottom get a, south, east and west get b, and north gets c.
    if (!apply("all", {0, 1, 2, 3, 4, 5}) || !apply("sides", {2, 3, 4, 5})) return false;
    for (int f = 0; f < 6; ++f)
        if (!apply(FACE_NAMES[f], {f})) return false;
    // A misspelt face is an error here, while unknown keys of a block or of the map just give a
    // warning.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool known = k == "all" || k == "sides";
        for (const char* n : FACE_NAMES) known = known || k == n;
        if (!known) {
            why = "unknown face " + in_quotes(k) + " (top, bottom, south, east, north, west, sides, all)";
            return false;
        }
    }
    for (int f = 0; f < 6; ++f) {
        if (!set[f]) {
            why = std::string("no texture for the ") + FACE_NAMES[f] + " face";
            return false;
        }
    }
    return true;
}

// Pair i belongs to face i / 4 and its texture slot i % 4, so pair 9 is the second of the south
// face. The values go straight into the block, so after a failure some may already be written and
// the caller must drop the block.
bool read_uv(const Json& j, Block& b, std::string& why) {
    if (!j.is_array() || j.size() != 24) {
        why = "uv must list 24 [u, v] pairs, four per face in file order";
        return false;
    }
    for (int i = 0; i < 24; ++i) {
        const Json& p = j[static_cast<size_t>(i)];
        if (!p.is_array() || p.size() != 2 || !json_float(p[0], b.tex_u[i]) ||
            !json_float(p[1], b.tex_v[i])) {
            why = "uv pair " + std::to_string(i) + " is not [u, v]";
            return false;
        }
    }
    return true;
}

// The keys that raise no warning in compile_block. A key newly read from a block must be added
// here too, or it would be reported as ignored while it takes effect; "note" is accepted and not
// read.
const std::vector<std::string> BLOCK_KEYS = {"name", "box",   "ramp",     "stairs",    "corners",
                                             "tex",  "uv",    "uv_scale", "uv_offset", "up",
                                             "low",  "steps", "in_use",   "note"};

void warn_of_unknown_map_keys(const Json& src, Report& r) {
    for (auto it = src.begin(); it != src.end(); ++it) {
        if (it.key() != "textures" && it.key() != "blocks" && it.key() != "uv_scale" && it.key() != "note")
            r.warning("map", "unknown key " + in_quotes(it.key()) + " is ignored");
    }
}

// The texture list into the map's names, and the names the blocks may use for the slots.
TextureTable read_textures(const Json& src, MapState& map, Report& r) {
    // Errors do not stop the compile at once: compile_map goes on with whatever table comes back,
    // so that faults in the blocks are reported in the same run.
    TextureTable tex;
    if (!src.contains("textures") || !src["textures"].is_array()) {
        r.error("textures", "a list of up to ten texture files is needed");
        return tex;
    }
    // Has to precede the loop, which writes into the map's fixed array of names by slot.
    if (src["textures"].size() > BLOCK_TEXTURE_COUNT) {
        r.error("textures", "at most 10 textures, not " + std::to_string(src["textures"].size()));
        return tex;
    }
    int slot = 0;
    for (const Json& t : src["textures"]) {
        const std::string where = "texture " + std::to_string(slot);
        std::string file, name;
        if (t.is_string()) {
            file = t.get<std::string>();
            name = stem_of(file);
        } else if (t.is_object() && t.contains("file") && t["file"].is_string()) {
            file = t["file"].get<std::string>();
            name = t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : stem_of(file);
        } else {
            // The entry still takes its slot, with an empty file name, so the textures after it
            // keep their numbers and later messages stay right.
            r.error(where, "a texture is a file name or {\"name\": ..., \"file\": ...}");
        }
        if (file.size() > BLOCK_TEXTURE_NAME_SIZE) {
            // An error just past the limit, but a name of exactly 31 bytes is let through with a
            // warning, since load_map_bytes also accepts files that hold such names.
            r.error(where, in_quotes(file) + " is longer than 31 characters");
        } else if (file.size() == BLOCK_TEXTURE_NAME_SIZE) {
            r.warning(where, in_quotes(file) + " fills all 31 bytes and has no terminator");
        }
        // Cleared first so that the bytes after a short name are zero; the copy is then limited to
        // the field, also for a name already reported as too long.
        std::memset(map.block_texture_names[slot], 0, BLOCK_TEXTURE_NAME_SIZE);
        std::memcpy(map.block_texture_names[slot], file.data(),
                    std::min<size_t>(file.size(), BLOCK_TEXTURE_NAME_SIZE));
        tex.files.push_back(file);
        // A slot without a name can be used by its number only.
        if (!name.empty()) {
            // The first slot keeps the name in by_name. The slot stored in ambiguous is not used
            // by texture_ref, which asks just whether the name is there.
            if (tex.by_name.count(name))
                tex.ambiguous[name] = slot;
            else
                tex.by_name[name] = slot;
        }
        ++slot;
    }
    return tex;
}

float read_map_uv_scale(const Json& src, Report& r) {
    float map_scale = DEFAULT_UV_SCALE;
    // Written as not above 0, so that NaN would fail as well. A value such as -2 has already been
    // stored in map_scale by then, so the default is put back and the blocks can still be checked.
    if (src.contains("uv_scale") && (!json_float(src["uv_scale"], map_scale) || !(map_scale > 0))) {
        r.error("uv_scale", "must be a number above 0");
        map_scale = DEFAULT_UV_SCALE;
    }
    return map_scale;
}

// What a block source says besides its shape: the faces' textures, how its uv are laid, in_use.
struct BlockLook {
    int32_t faces[6] = {};
    float scale = 0, du = 0, dv = 0;
    int32_t in_use = 1;
};

// Reads everything that holds for all blocks of one source, so the steps of a staircase share one
// look. Stops at the first fault and reports it under where.
bool read_block_look(const Json& e, const TextureTable& tex, float map_scale, const std::string& where,
                     BlockLook& look, Report& r) {
    std::string why;
    if (!e.contains("tex")) {
        r.error(where, "no \"tex\": name a texture for its faces");
        return false;
    }
    if (!read_faces(e["tex"], tex, look.faces, why)) {
        r.error(where, why);
        return false;
    }
    // The map's scale holds unless the block gives its own. A bad value on the block drops the
    // block and does not fall back to the map's scale.
    look.scale = map_scale;
    if (e.contains("uv_scale") && (!json_float(e["uv_scale"], look.scale) || !(look.scale > 0))) {
        r.error(where, "uv_scale must be a number above 0");
        return false;
    }
    if (e.contains("uv_offset")) {
        const Json& o = e["uv_offset"];
        if (!o.is_array() || o.size() != 2 || !json_float(o[0], look.du) || !json_float(o[1], look.dv)) {
            r.error(where, "uv_offset must be [du, dv]");
            return false;
        }
    }
    if (e.contains("in_use")) {
        long long n;
        if (!json_int(e["in_use"], n) || n < INT32_MIN || n > INT32_MAX) {
            r.error(where, "in_use must be an integer");
            return false;
        }
        look.in_use = static_cast<int32_t>(n);
    }
    return true;
}

// Stairs of `steps` boxes within lo..hi, step s (0 the lowest) s + 1 rises tall.
void stair_steps(const float lo[3], const float hi[3], Rise rise, long long steps, std::vector<Block>& made) {
    // Needs at least one step, which make_sloped_shape checks, since both sizes below are divided
    // by the count.
    const bool along_x = rise == RISE_EAST || rise == RISE_WEST;
    const float a0 = along_x ? lo[0] : lo[2], a1 = along_x ? hi[0] : hi[2];
    const float run = (a1 - a0) / static_cast<float>(steps);
    const float rise_each = (hi[1] - lo[1]) / static_cast<float>(steps);
    for (long long s = 0; s < steps; ++s) {
        const bool forward = rise == RISE_EAST || rise == RISE_NORTH;
        // s counts from the lowest step, pos from the low end of the axis. Four steps rising west
        // over x from 0 to 40 put step 0 at pos 3, from 30 to 40, and the tallest at pos 0, from 0
        // to 10.
        const long long pos = forward ? s : steps - 1 - s;
        // Each step stands on the bottom of the extent and does not float on the one before it, so
        // the stairs are solid underneath.
        float slo[3] = {lo[0], lo[1], lo[2]},
              shi[3] = {hi[0], lo[1] + rise_each * static_cast<float>(s + 1), hi[2]};
        // Sets the last top to the given height exactly; the product could miss it by a rounding
        // error. The far edge below gets the same care.
        if (s == steps - 1) shi[1] = hi[1];
        const int axis = along_x ? 0 : 2;
        slo[axis] = a0 + run * static_cast<float>(pos);
        // The inner edges use the same formula as the low edge of the next position, so
        // neighbouring steps meet at the same value.
        shi[axis] = pos == steps - 1 ? a1 : a0 + run * static_cast<float>(pos + 1);
        Block b{};
        box_corners(b, slo, shi);
        made.push_back(b);
    }
}

// A ramp or stairs: their extent, which way they rise, and the ramp's foot or the number of steps.
bool make_sloped_shape(const Json& e, const std::string& where, std::vector<Block>& made, Report& r) {
    float lo[3], hi[3];
    const bool ramp = e.contains("ramp");
    if (!read_extent(ramp ? e["ramp"] : e["stairs"], lo, hi)) {
        r.error(where, std::string(ramp ? "ramp" : "stairs") + " must be [x0, y0, z0, x1, y1, z1]");
        return false;
    }
    const Rise rise =
        e.contains("up") && e["up"].is_string() ? rise_by_name(e["up"].get<std::string>()) : RISE_BAD;
    // A missing "up", one that is not a string and an unknown word all end here; there is no
    // default direction.
    if (rise == RISE_BAD) {
        r.error(where, "\"up\" must say where it rises: east, west, north or south (+x, -x, +z, -z)");
        return false;
    }
    if (ramp) {
        float low = 1.0f;
        if (e.contains("low") && !json_float(e["low"], low)) {
            r.error(where, "low must be a number");
            return false;
        }
        if (!(low >= 0.5f) || low > hi[1] - lo[1]) {
            r.error(where,
                    "low (the thickness at the foot of the ramp) must be at least 0.5 and no more than its "
                    "height");
            return false;
        }
        Block b{};
        ramp_corners(b, lo, hi, rise, low);
        made.push_back(b);
        return true;
    }
    long long steps = 0;
    // The upper limit keeps a huge number from filling memory with steps; whether the whole map
    // fits is checked in compile_map once all blocks are made.
    if (!e.contains("steps") || !json_int(e["steps"], steps) || steps < 1 || steps > MAX_BLOCKS) {
        r.error(where, "stairs need \"steps\": the number of steps, 1 or more");
        return false;
    }
    stair_steps(lo, hi, rise, steps, made);
    return true;
}

// The blocks one source makes: a box, a ramp or a corner list one, stairs one per step.
bool make_block_shapes(const Json& e, const std::string& where, std::vector<Block>& made, Report& r) {
    // Relies on compile_block having found exactly one shape key, which is why the corners can be
    // read further down without asking whether they are there.
    if (e.contains("box")) {
        float lo[3], hi[3];
        if (!read_extent(e["box"], lo, hi)) {
            r.error(where, "box must be [x0, y0, z0, x1, y1, z1]");
            return false;
        }
        Block b{};
        box_corners(b, lo, hi);
        made.push_back(b);
        return true;
    }
    if (e.contains("ramp") || e.contains("stairs")) return make_sloped_shape(e, where, made, r);
    const Json& c = e["corners"];
    bool good = c.is_array() && c.size() == 8;
    Block b{};
    // Stops at the first bad corner. The corners are taken as written, in the order box_corners
    // uses, and are not sorted.
    for (int k = 0; good && k < 8; ++k) {
        float v[3];
        good = json_vec3(c[static_cast<size_t>(k)], v);
        if (good) set_corner(b, k, v[0], v[1], v[2]);
    }
    if (!good) {
        r.error(where, "corners must list eight [x, y, z]: 0..3 the top face, 4..7 below them");
        return false;
    }
    made.push_back(b);
    return true;
}

// One block source: its blocks are added to `blocks` and their names to `names`.
void compile_block(const Json& e, int index, const TextureTable& tex, float map_scale,
                   std::vector<Block>& blocks, std::vector<std::string>& names, Report& r) {
    // The number is the place in the source list. After stairs it differs from the place in the
    // compiled map: with four steps as block 1, source block 2 becomes the map's block 5 but is
    // still named block 2.
    std::string where = "block " + std::to_string(index);
    if (e.is_object() && e.contains("name") && e["name"].is_string())
        where += " (" + e["name"].get<std::string>() + ")";
    if (!e.is_object()) {
        r.error(where, "a block is a JSON object");
        return;
    }
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (std::find(BLOCK_KEYS.begin(), BLOCK_KEYS.end(), it.key()) == BLOCK_KEYS.end())
            r.warning(where, "unknown key " + in_quotes(it.key()) + " is ignored");
    }
    // Counted, because two shapes in one block would otherwise let one win without a word.
    const int kinds = static_cast<int>(e.contains("box")) + static_cast<int>(e.contains("ramp")) +
                      static_cast<int>(e.contains("stairs")) + static_cast<int>(e.contains("corners"));
    if (kinds != 1) {
        r.error(where, "give exactly one of \"box\", \"ramp\", \"stairs\" or \"corners\"");
        return;
    }
    BlockLook look;
    if (!read_block_look(e, tex, map_scale, where, look, r)) return;
    // The shapes are collected apart first, so a source that fails adds nothing and the blocks and
    // their names stay in step.
    std::vector<Block> made;
    if (!make_block_shapes(e, where, made, r)) return;
    for (size_t m = 0; m < made.size(); ++m) {
        Block& b = made[m];
        if (e.contains("uv")) {
            // One list of 24 pairs cannot fit several blocks. The check asks how many were made,
            // so stairs of a single step may still carry uv.
            if (made.size() > 1) {
                r.error(where, "explicit uv cannot be given for stairs");
                return;
            }
            std::string why;
            if (!read_uv(e["uv"], b, why)) {
                r.error(where, why);
                return;
            }
        } else {
            // Must follow the corners, from which it derives everything. Scale and offset matter
            // only on this path; explicit uv are stored as given.
            planar_uv(b, look.scale, look.du, look.dv);
        }
        std::memcpy(b.face_texture, look.faces, sizeof look.faces);
        b.in_use = look.in_use;
        blocks.push_back(b);
        names.push_back(made.size() > 1 ? where + " step " + std::to_string(m) : where);
    }
}

}  // namespace

// Replaces whatever out held. Faults are gathered in the report as far as possible before giving
// up, and out is fit for use only when true is returned.
bool compile_map(const Json& src, CompiledMap& out, Report& r) {
    // The report may already hold errors from other sources, so success is judged by whether this
    // call added any.
    const int errors_before = r.errors();
    *out.map = MapState{};
    out.block_count = 0;
    out.block_names.clear();
    if (!src.is_object()) {
        r.error("map", "the source must be a JSON object with \"textures\" and \"blocks\"");
        return false;
    }
    warn_of_unknown_map_keys(src, r);
    const TextureTable tex = read_textures(src, *out.map, r);
    const float map_scale = read_map_uv_scale(src, r);
    if (!src.contains("blocks") || !src["blocks"].is_array()) {
        r.error("blocks", "a list of blocks is needed");
        return false;
    }
    std::vector<Block> blocks;
    int index = 0;
    for (const Json& e : src["blocks"]) compile_block(e, index++, tex, map_scale, blocks, out.block_names, r);
    // Must come before the copy into the map's fixed array of blocks.
    if (blocks.size() > static_cast<size_t>(MAX_BLOCKS)) {
        r.error("blocks", std::to_string(blocks.size()) + " blocks: a map holds at most 120");
        return false;
    }
    for (size_t i = 0; i < blocks.size(); ++i) out.map->blocks[i] = blocks[i];
    out.block_count = static_cast<int>(blocks.size());
    if (r.errors() != errors_before) return false;
    // The last step here and in load_map_bytes alike, once the blocks are in place, so a map from
    // a source and one from a file are handed on in the same state.
    prepare_blocks(*out.map);
    return true;
}

// The buffer is sized from the block count and then cut to the number of bytes actually written.
std::vector<uint8_t> map_bytes(const CompiledMap& m) {
    std::vector<uint8_t> bytes(block_file_size(m.block_count));
    const size_t n = write_block_bytes(*m.map, m.block_count, bytes.data(), bytes.size());
    bytes.resize(n);
    return bytes;
}

// Fails just when the header is incomplete. A wrong block count is reported as an error but cut to
// what can be used, and true is still returned, so callers must look at the report as well.
bool load_map_bytes(const std::vector<uint8_t>& bytes, CompiledMap& out, Report& r) {
    *out.map = MapState{};
    out.block_names.clear();
    const size_t size = bytes.size();
    read_block_bytes(*out.map, bytes.data(), size);
    if (size < static_cast<size_t>(BLOCK_FILE_HEADER_SIZE)) {
        r.error("header",
                "the file has " + std::to_string(size) + " bytes, fewer than the 312 of the header");
        out.block_count = 0;
        return false;
    }
    // The count is a signed 16-bit number, low byte first, right after ten names of 31 bytes.
    // Bytes 44 and 1 give 300, which is cut to 120 below; two bytes of 255 give -1, which becomes
    // 0.
    const int stored = static_cast<int16_t>(static_cast<uint16_t>(bytes[310] | bytes[311] << 8));
    int count = stored;
    if (count < 0) {
        r.error("header", "block count " + std::to_string(stored) + " is negative: the game reads no block");
        count = 0;
    }
    if (count > MAX_BLOCKS) {
        r.error("header", "block count " + std::to_string(stored) + " is above 120: the game reads only 120");
        count = MAX_BLOCKS;
    }
    // The division drops a record that is cut off at the end. The subtraction cannot wrap, because
    // shorter files have returned above.
    const size_t complete = (size - BLOCK_FILE_HEADER_SIZE) / BLOCK_RECORD_SIZE;
    if (static_cast<size_t>(count) > complete) {
        r.error("header", "block count " + std::to_string(stored) + " but the file holds only " +
                              std::to_string(complete) + " complete records");
        count = static_cast<int>(complete);
    }
    const size_t used = block_file_size(count);
    // Stays quiet when the stored count was out of range: the count has then been changed, and the
    // error already told says more than the leftover bytes would.
    if (size > used && stored >= 0 && stored <= MAX_BLOCKS)
        r.warning("file", std::to_string(size - used) + " bytes after the last block are not read");
    for (int i = 0; i < BLOCK_TEXTURE_COUNT; ++i) {
        const char* name = out.map->block_texture_names[i];
        if (std::memchr(name, 0, BLOCK_TEXTURE_NAME_SIZE) == nullptr)
            r.warning("texture " + std::to_string(i), "the name fills all 31 bytes with no terminator");
    }
    out.block_count = count;
    for (int i = 0; i < count; ++i) out.block_names.push_back("block " + std::to_string(i));
    prepare_blocks(*out.map);
    return true;
}

namespace {

bool same_block(const Block& a, const Block& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_corners(const Block& a, const Block& b) {
    return std::memcmp(a.corner_x, b.corner_x, sizeof a.corner_x) == 0 &&
           std::memcmp(a.corner_y, b.corner_y, sizeof a.corner_y) == 0 &&
           std::memcmp(a.corner_z, b.corner_z, sizeof a.corner_z) == 0;
}

// Falls back to the number for slots outside the list and for those whose stem is empty or shared;
// texture_ref reads both forms. Expects slot_names to have an entry for each texture slot.
Json texture_json(int32_t slot, const std::vector<std::string>& slot_names) {
    if (slot >= 0 && slot < BLOCK_TEXTURE_COUNT && !slot_names[static_cast<size_t>(slot)].empty())
        return Json(slot_names[static_cast<size_t>(slot)]);
    return Json(slot);
}

// The reverse of read_faces, in its shortest form: slots 0, 1, 2, 2, 2, 2 become top, bottom and
// sides, and six equal slots a single value without an object.
Json faces_json(const Block& b, const std::vector<std::string>& slot_names) {
    const int32_t* f = b.face_texture;
    if (f[0] == f[1] && f[1] == f[2] && f[2] == f[3] && f[3] == f[4] && f[4] == f[5])
        return texture_json(f[0], slot_names);
    Json j = Json::object();
    j["top"] = texture_json(f[0], slot_names);
    j["bottom"] = texture_json(f[1], slot_names);
    if (f[2] == f[3] && f[3] == f[4] && f[4] == f[5]) {
        j["sides"] = texture_json(f[2], slot_names);
    } else {
        for (int k = 2; k < 6; ++k) j[FACE_NAMES[k]] = texture_json(f[k], slot_names);
    }
    return j;
}

}  // namespace

Json decompile_map(const std::vector<uint8_t>& bytes, Report& r) {
    CompiledMap m;
    // The result is not looked at: a file with a short header still gives a source, with an empty
    // block list, and the caller learns of the trouble from the report.
    load_map_bytes(bytes, m, r);
    Json src = Json::object();
    // Texture names: the file's names; faces refer to them by stem when that is unambiguous.
    Json textures = Json::array();
    std::vector<std::string> slot_names(BLOCK_TEXTURE_COUNT);
    std::map<std::string, int> uses;
    std::vector<std::string> files(BLOCK_TEXTURE_COUNT);
    for (int i = 0; i < BLOCK_TEXTURE_COUNT; ++i) {
        const char* name = m.map->block_texture_names[i];
        // A name that fills its field has no terminator, so the length is bounded by the field.
        files[static_cast<size_t>(i)] = std::string(name, strnlen(name, BLOCK_TEXTURE_NAME_SIZE));
        const std::string stem = stem_of(files[static_cast<size_t>(i)]);
        // The stems are counted in a pass of their own, as a slot may use its stem only if no
        // other slot has it. With a/wall.bmp and b/wall.bmp, the blocks refer to both by number.
        if (!stem.empty()) uses[stem] += 1;
    }
    for (int i = 0; i < BLOCK_TEXTURE_COUNT; ++i) {
        const std::string stem = stem_of(files[static_cast<size_t>(i)]);
        bool printable = true;
        for (char c : files[static_cast<size_t>(i)]) printable = printable && c >= 32 && c < 127;
        if (!printable)
            r.warning("texture " + std::to_string(i), "the name holds bytes that are not printable");
        if (!stem.empty() && uses[stem] == 1) slot_names[static_cast<size_t>(i)] = stem;
        textures.push_back(files[static_cast<size_t>(i)]);
    }
    // Trailing empty names are dropped: a shorter list writes the same zero bytes.
    while (!textures.empty() && textures.back().get<std::string>().empty())
        textures.erase(textures.size() - 1);
    src["textures"] = textures;

    Json blocks = Json::array();
    for (int i = 0; i < m.block_count; ++i) {
        const Block& b = m.map->blocks[i];
        Json e = Json::object();
        // Both bounds start at corner 0 and grow to hold all eight, giving the smallest box around
        // the block.
        float lo[3] = {b.corner_x[0], b.corner_y[0], b.corner_z[0]}, hi[3] = {lo[0], lo[1], lo[2]};
        for (int k = 0; k < 8; ++k) {
            const float v[3] = {b.corner_x[k], b.corner_y[k], b.corner_z[k]};
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], v[a]);
                hi[a] = std::max(hi[a], v[a]);
            }
        }
        // The shortest form that gives back the same corners.
        Block shape{};
        box_corners(shape, lo, hi);
        bool found = same_corners(shape, b);
        if (found) {
            e["box"] = Json::array({float_json(lo[0]), float_json(lo[1]), float_json(lo[2]),
                                    float_json(hi[0]), float_json(hi[1]), float_json(hi[2])});
        }
        for (int rise = 0; !found && rise < 4; ++rise) {
            // The foot's top is the lowest top corner.
            float foot = b.corner_y[0];
            for (int k = 1; k < 4; ++k) foot = std::min(foot, b.corner_y[k]);
            // Derived by subtraction and added back in ramp_corners. If rounding makes the sum
            // differ in a single bit, the comparison fails and the block is written as corners,
            // which costs brevity but not exactness.
            const float low = foot - lo[1];
            // The foot is the same for all four directions, so there is no point in trying the
            // others.
            if (!(low >= 0.5f)) break;
            ramp_corners(shape, lo, hi, static_cast<Rise>(rise), low);
            if (same_corners(shape, b)) {
                found = true;
                e["ramp"] = Json::array({float_json(lo[0]), float_json(lo[1]), float_json(lo[2]),
                                         float_json(hi[0]), float_json(hi[1]), float_json(hi[2])});
                e["up"] = RISE_NAMES[rise];
                if (low != 1.0f) e["low"] = float_json(low);
            }
        }
        if (!found) {
            Json c = Json::array();
            for (int k = 0; k < 8; ++k) c.push_back(vec3_json(b.corner_x[k], b.corner_y[k], b.corner_z[k]));
            e["corners"] = c;
            // Carries over whatever else the block holds, so that for listed corners just the
            // texture coordinates can differ in the comparison below.
            shape = b;
        }
        e["tex"] = faces_json(b, slot_names);
        std::memcpy(shape.corner_x, b.corner_x, sizeof b.corner_x);
        std::memcpy(shape.corner_y, b.corner_y, sizeof b.corner_y);
        std::memcpy(shape.corner_z, b.corner_z, sizeof b.corner_z);
        // Lays the texture the way compile_block would for a source without uv keys; the source
        // written here has none, so the default scale and no offset apply.
        planar_uv(shape, DEFAULT_UV_SCALE, 0, 0);
        std::memcpy(shape.face_texture, b.face_texture, sizeof b.face_texture);
        shape.in_use = b.in_use;
        // If the rebuilt block matches bit for bit, the uv are left out, because the projection
        // will produce them again. Any difference makes the full list necessary.
        if (!same_block(shape, b)) {
            Json uv = Json::array();
            for (int k = 0; k < 24; ++k)
                uv.push_back(Json::array({float_json(b.tex_u[k]), float_json(b.tex_v[k])}));
            e["uv"] = uv;
        }
        if (b.in_use != 1) {
            e["in_use"] = b.in_use;
            if (b.in_use == 0)
                r.warning("block " + std::to_string(i), "in_use is 0: the game ignores this block");
        }
        blocks.push_back(e);
    }
    src["blocks"] = blocks;
    return src;
}

}  // namespace korvane::mapc
