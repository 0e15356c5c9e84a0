/*
 * Builds a small playable game folder on disk from pictures, meshes, sounds, a map and mission
 * data computed in code. write_fixture_game drives it: each asset is made in memory, turned into a
 * byte vector by an encoder (BMP, DDS, WAV, text mesh, points) and handed to write_file, and the
 * first failure ends the run with its reason in `why`. The encoders work on Picture's top-down
 * RGBA rows and reorder them for each format. Names must agree between parts: the map refers to
 * wall.bmp and floor.bmp, and the briefings to pic1, which are written separately.
 */
#include "tests/platform/korvane/fixture_game.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/settings_file.h"
#include "game/map/map_state.h"
#include "game/mission/mission_tables.h"
#include "game/mission/point_file.h"
#include "game/render/resources.h"
#include "game/sound/sound.h"
#include "tests/support/map_builder.h"
#include "tests/support/point_builder.h"

namespace korvane::test {

namespace {

// Appends the low 16 bits, low byte first, whatever the machine's own byte order; higher bits are
// dropped, which put32 relies on when it passes the two halves.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x00FF0000 becomes the bytes 00 00 FF 00.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Replaces an existing file and makes the folders above it. The error code of create_directories
// is not looked at: if the folder is missing, the stream fails to open, and that shows in the test
// of `out` below, which fills `why`.
bool write_file(const std::string& dir, const std::string& relative, const std::vector<uint8_t>& bytes,
                std::string& why) {
    const std::filesystem::path target = std::filesystem::path(dir) / relative;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        why = "cannot write " + target.string();
        return false;
    }
    return true;
}

// The buffer must have its full size before the loop, because Picture::set indexes into it without
// a bounds check. A 16 x 16 picture takes 1024 bytes.
Picture solid(int w, int h, Rgb c, uint8_t a = 255) {
    Picture p;
    p.w = w;
    p.h = h;
    p.rgba.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set(x, y, c, a);
    return p;
}

// Columns 0 to 63 keep the left colour and 64 to 127 are repainted, so a mirrored title shows its
// colours swapped.
Picture title_picture() {
    Picture p = solid(128, 32, TITLE_LEFT);
    for (int y = 0; y < p.h; ++y)
        for (int x = p.w / 2; x < p.w; ++x) p.set(x, y, TITLE_RIGHT);
    return p;
}

// Squares are 8 pixels wide whatever the size: (0, 0) has colour a, (8, 0) has b, and (8, 8) has a
// again because 1 + 1 is even.
Picture checker(int size, Rgb a, Rgb b) {
    Picture p = solid(size, size, a);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (((x / 8) + (y / 8)) % 2) p.set(x, y, b);
    return p;
}

// The map of every folder: a room of 20 x 20 with walls 4 high, and a corridor running from an
// opening in its +z wall far into the fog.
MapState room_map() {
    MapState m;
    clear_map(m);
    // The numbers 0 and 1 are what the FaceTextures below refer to. The two files are written into
    // each map folder next to the map, so a renamed texture must change in both places.
    set_texture_name(m, 0, "wall.bmp");
    set_texture_name(m, 1, "floor.bmp");
    const float h = ROOM_HALF, t = 1.0f, top = ROOM_HEIGHT;
    const FaceTextures walls = {0, 0, 0, 0, 0, 0};
    const FaceTextures floor = {1, 1, 1, 1, 1, 1};
    // The slab's top is at y = 0, the height the points stand on. It reaches one wall thickness
    // past the room, from -11 to 11, so the walls rest on it.
    add_box_block(m, {-h - t, -1, -h - t}, {h + t, 0, h + t}, floor);
    add_box_block(m, {-2, -1, h}, {2, 0, CORRIDOR_END}, floor);
    add_box_block(m, {-h - t, 0, -h - t}, {h + t, top, -h}, walls);  // -z
    // This box and the next stop at x = -2 and x = 2, which leaves an opening 4 wide. The
    // corridor's floor has the same width and its side walls begin at those edges; change the
    // numbers together.
    add_box_block(m, {-h - t, 0, h}, {-2, top, h + t}, walls);       // +z, left of the opening
    add_box_block(m, {2, 0, h}, {h + t, top, h + t}, walls);         // +z, right of it
    add_box_block(m, {-h - t, 0, -h}, {-h, top, h}, walls);          // -x
    add_box_block(m, {h, 0, -h}, {h + t, top, h}, walls);            // +x
    add_box_block(m, {-3, 0, h}, {-2, top, CORRIDOR_END}, walls);    // corridor sides
    add_box_block(m, {2, 0, h}, {3, top, CORRIDOR_END}, walls);
    add_box_block(m, {-3, 0, CORRIDOR_END}, {3, top, CORRIDOR_END + 1}, walls);  // its end
    finish_map(m);
    return m;
}

// A mission's points: the player (soldier type 2, team 0) at (0, 0, -5) looking along +z and
// two enemies (team 1) across the room looking back; the training has the player alone, so it is
// quiet until the player fires; the demos and the opening get two teams of three that fight each
// other, the first of them the human the menu's camera follows.
std::vector<uint8_t> points_bytes(bool demo, bool alone) {
    // The sixth argument of a human's point, 100 or 101, matches the last number of one of the two
    // parameter points, which is how a human gets its type and team. The last numbers of the other
    // points run from 0 up and must stay distinct.
    std::vector<Point> pts;
    constexpr float PI = 3.141592f;
    pts.push_back(world_point(0, 0, 0, 0, 0, 2, 0, 100));  // parameters: type 2, team 0
    pts.push_back(world_point(0, 0, 0, 0, 0, 2, 1, 101));  // type 2, team 1
    pts.push_back(world_point(0, 0, -5, 0, 1, 100, 120, 0));
    if (!alone) {
        pts.push_back(world_point(-3, 0, 6, PI, 1, 101, 120, 1));
        pts.push_back(world_point(3, 0, 6, PI, 1, 101, 120, 2));
    }
    // These three join the player and the two enemies above: two more with 100 and one with 101
    // make three a side. That holds only when `alone` is false.
    if (demo) {
        pts.push_back(world_point(-4, 0, -6, 0, 1, 100, 120, 3));
        pts.push_back(world_point(4, 0, -6, 0, 1, 100, 120, 4));
        pts.push_back(world_point(0, 0, 7, PI, 1, 101, 120, 5));
    }
    pts.push_back(world_point(5, 0, 0, 0, 2, 9, 60, 6));  // an M4 on the floor
    pts.push_back(world_point(-6, 0, 2, 0, 5, 0, 1, 7));  // a can
    // The buffer starts at the largest size a point file may have, and is then cut to the length
    // write_point_bytes returns.
    std::vector<uint8_t> out(POINT_FILE_MAX_SIZE);
    out.resize(write_point_bytes(pts.data(), static_cast<int>(pts.size()), out.data(), out.size()));
    return out;
}

// Copies byte for byte with no terminating zero and no conversion, so the CP932 bytes of a
// briefing pass through unchanged.
std::vector<uint8_t> text_bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A box from lo to hi as a text .x mesh, one picture over each face, its faces clockwise as seen
// from outside (the front faces of a left-handed mesh); `inside` turns them to face inwards (a
// sky dome).
std::vector<uint8_t> box_mesh(V3 lo, V3 hi, bool inside) {
    // Corners are found as centre plus or minus half extents. For lo (-0.28, 1, -0.16) and hi
    // (0.28, 2.1, 0.16) the centre is (0, 1.55, 0) and half is (0.28, 0.55, 0.16), so the -z face
    // has its top left corner at (-0.28, 2.1, -0.16).
    const V3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const V3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    std::string verts, faces, uvs;
    int n = 0;
    for (const V3& nrm : normals) {
        const V3 d = nrm * -1.0f;  // the view from outside looks against the normal
        // The top and bottom faces need another up vector: with y their up would be parallel to d,
        // the cross product would be zero and the face would collapse to a line.
        const V3 up = nrm.y != 0 ? V3{0, 0, 1} : V3{0, 1, 0};
        // The order of the operands decides left and right. For the -z face, up (0, 1, 0) and d
        // (0, 0, 1) give (1, 0, 0); swapped, the picture would be mirrored and the winding
        // reversed.
        const V3 right = cross(up, d);
        const V3 fc = c + V3{nrm.x * half.x, nrm.y * half.y, nrm.z * half.z};
        const V3 r = {right.x * half.x, right.y * half.y, right.z * half.z};
        const V3 u = {up.x * half.x, up.y * half.y, up.z * half.z};
        const V3 corners[4] = {fc - r + u, fc + r + u, fc + r - u, fc - r - u};  // TL TR BR BL
        const float cu[4] = {0, 1, 1, 0}, cv[4] = {0, 0, 1, 1};
        // Each face has four vertices of its own, since a corner shared by three faces needs
        // different picture coordinates on each. That makes 24, and the last, index 23 (n = 5, k =
        // 3), closes its list with a semicolon where the others take a comma.
        for (int k = 0; k < 4; ++k) {
            char line[160];
            std::snprintf(line, sizeof line, "%f;%f;%f;%s\n", static_cast<double>(corners[k].x),
                          static_cast<double>(corners[k].y), static_cast<double>(corners[k].z),
                          n * 4 + k == 23 ? ";" : ",");
            verts += line;
            std::snprintf(line, sizeof line, "%f;%f;%s\n", static_cast<double>(cu[k]),
                          static_cast<double>(cv[k]), n * 4 + k == 23 ? ";" : ",");
            uvs += line;
        }
        const int b = n * 4;
        char line[96];
        // Swapping the last two indices of each triangle reverses its winding. For the second
        // face, b is 4: outside gives 4,5,6 and 4,6,7, inside gives 4,6,5 and 4,7,6.
        if (inside) {
            std::snprintf(line, sizeof line, "3;%d,%d,%d;,\n3;%d,%d,%d;%s\n", b, b + 2, b + 1, b, b + 3,
                          b + 2, n == 5 ? ";" : ",");
        } else {
            std::snprintf(line, sizeof line, "3;%d,%d,%d;,\n3;%d,%d,%d;%s\n", b, b + 1, b + 2, b, b + 2,
                          b + 3, n == 5 ? ";" : ",");
        }
        faces += line;
        ++n;
    }
    // The counts 24 and 12 are fixed by the six faces, and the texture coordinates sit inside the
    // Mesh block, hence the two closing braces.
    const std::string text = "xof 0303txt 0032\nMesh box {\n24;\n" + verts + "12;\n" + faces +
                             "MeshTextureCoords {\n24;\n" + uvs + "}\n}\n";
    return text_bytes(text);
}

// The box each mesh id is drawn as: bodies, legs and arms of a human's size, weapons held
// forward, the sky dome around the camera, small objects.
std::vector<uint8_t> fixture_mesh(int id) {
    switch (id) {
        case 0:
        case 31:
        case 33:
        case 35:
        case 36:
        case 38:
            // This box starts at y = 1.0 and the one of the next group ends at 1.1, so drawn from
            // the same origin they overlap by 0.1 and leave no gap.
            return box_mesh({-0.28f, 1.0f, -0.16f}, {0.28f, 2.1f, 0.16f}, false);
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 17:
        case 18:
        case 19:
        case 20:
            return box_mesh({-0.22f, 0.0f, -0.13f}, {0.22f, 1.1f, 0.13f}, false);
        case 8:
        case 9:
        case 27:
            return box_mesh({-0.3f, -0.12f, 0.0f}, {0.3f, 0.02f, 0.55f}, false);
        case 12:
            return box_mesh({-0.1f, -0.1f, -0.5f}, {0.1f, 0.1f, 0.5f}, false);
        case 26:
            return box_mesh({-1, -1, -1}, {1, 1, 1}, true);
        case 23:
        case 37:
        case 39:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
            return box_mesh({-0.3f, 0.0f, -0.3f}, {0.3f, 0.6f, 0.3f}, false);
        default:  // weapons
            return box_mesh({-0.04f, -0.06f, -0.15f}, {0.04f, 0.06f, 0.35f}, false);
    }
}

}  // namespace

// No bounds check: the caller keeps x and y inside the picture and sizes rgba first. In a picture
// 128 wide, (64, 1) starts at byte (128 + 64) * 4 = 768.
void Picture::set(int x, int y, Rgb c, uint8_t a) {
    uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = a;
}

Picture wall_picture(int size) {
    Picture p = solid(size, size, WALL_LEFT);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The top quarter is tested first so that green runs across both halves. At size 64,
            // rows 0 to 15 are green; below them columns 32 to 63 are blue and the rest stays red.
            if (y < size / 4) {
                p.set(x, y, WALL_TOP);
            } else if (x >= size / 2) {
                p.set(x, y, WALL_RIGHT);
            }
        }
    return p;
}

// 16 x 16 cells of 16 pixels: every glyph an opaque white block with a transparent border of one
// pixel, except code 0 and the space, which are empty.
Picture glyph_sheet_picture() {
    // The sheet starts fully transparent, so the skipped cells and the borders need no drawing.
    Picture p = solid(256, 256, {255, 255, 255}, 0);
    for (int code = 1; code < 256; ++code) {
        if (code == ' ') continue;
        // The code's low four bits choose the column and the rest the row. Code 65 has its cell at
        // (16, 64) and its block covers (17, 65) to (30, 78).
        const int cx = (code % 16) * 16, cy = (code / 16) * 16;
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x) p.set(cx + x, cy + y, {255, 255, 255}, 255);
    }
    return p;
}

std::vector<uint8_t> bmp_bytes(const Picture& p) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12. Both
    // sizes in the headers count the padding, which the loop at the end of each row writes.
    const uint32_t row = static_cast<uint32_t>((p.w * 3 + 3) & ~3);
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, and also the offset of the
    // pixels. A 16 x 16 picture gives 54 + 48 * 16 = 822.
    put32(b, 54 + row * static_cast<uint32_t>(p.h));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(p.w));
    put32(b, static_cast<uint32_t>(p.h));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, row * static_cast<uint32_t>(p.h));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    // A positive height in the header means the bottom row comes first, so the rows are walked
    // backwards. Pixels go out as blue, green, red, and alpha is dropped.
    for (int y = p.h - 1; y >= 0; --y) {
        for (int x = 0; x < p.w; ++x) {
            const uint8_t* px = &p.rgba[static_cast<size_t>((y * p.w + x) * 4)];
            b.push_back(px[2]);
            b.push_back(px[1]);
            b.push_back(px[0]);
        }
        for (uint32_t k = static_cast<uint32_t>(p.w * 3); k < row; ++k) b.push_back(0);
    }
    return b;
}

std::vector<uint8_t> dds_bytes(const Picture& p) {
    std::vector<uint8_t> b = {'D', 'D', 'S', ' '};
    // The header's size without the four magic bytes. The fields up to the pixels must add up to
    // it: 31 values of 4 bytes.
    put32(b, 124);
    put32(b, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8);  // caps, height, width, pixel format, pitch
    put32(b, static_cast<uint32_t>(p.h));
    put32(b, static_cast<uint32_t>(p.w));
    put32(b, static_cast<uint32_t>(p.w * 4));
    put32(b, 0);
    put32(b, 0);
    for (int i = 0; i < 11; ++i) put32(b, 0);
    put32(b, 32);
    put32(b, 0x41);  // RGB with alpha
    put32(b, 0);
    put32(b, 32);
    put32(b, 0x00FF0000);
    put32(b, 0x0000FF00);
    put32(b, 0x000000FF);
    put32(b, 0xFF000000);
    put32(b, 0x1000);  // texture
    for (int i = 0; i < 4; ++i) put32(b, 0);
    // Blue, green, red, alpha in memory read as a little-endian 32-bit value match the four masks
    // above, with alpha in the top byte. Rows stay top-down, unlike in bmp_bytes.
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        b.push_back(p.rgba[i + 2]);
        b.push_back(p.rgba[i + 1]);
        b.push_back(p.rgba[i]);
        b.push_back(p.rgba[i + 3]);
    }
    return b;
}

// `period` is the number of samples between flips, so a full wave takes twice that: 20 gives about
// 551 Hz. It must not be 0, as the sample index is divided by it.
std::vector<uint8_t> wav_bytes(int ms, int period) {
    const uint32_t samples = static_cast<uint32_t>(22050 * ms / 1000);
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The size of what follows the first 8 bytes: 36 bytes of headers plus 2 per sample. For 120
    // ms there are 2646 samples, so 36 + 5292 = 5328.
    put32(b, 36 + samples * 2);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, 22050);
    put32(b, 22050 * 2);
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    put32(b, samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        put16(b, (i / static_cast<uint32_t>(period)) % 2 ? 0x6000 : 0xA000);
    return b;
}

// Stops at the first file that fails and leaves those already written in place. An option that is
// off skips its files but does not delete ones from an earlier call.
bool write_fixture_game(const std::string& dir, const FixtureOptions& o, std::string& why) {
    if (o.config) {
        Settings s{};
        set_default_settings(s);
        s.sound = o.sound ? 1 : 0;
        s.brightness = o.brightness;
        s.full_screen = o.full_screen ? 1 : 0;
        std::vector<uint8_t> bytes(SETTINGS_FILE_SIZE);
        settings_to_bytes(s, bytes.data());
        if (!write_file(dir, "config.dat", bytes, why)) return false;
    }

    // Every fixed texture slot gets a small picture of its own colour; the ones the tests look
    // at are made to show their orientation.
    for (int slot = 0; o.pictures && slot < TEXTURE_SLOT_COUNT; ++slot) {
        const TextureSlot& t = texture_slots[slot];
        if (t.file == nullptr) continue;
        std::string name = t.file;
        // The colour follows the slot number, so slot 3 gets (12, 128, 243). The cast to 8 bits
        // wraps from slot 64 on, where colours repeat.
        Picture pic =
            solid(16, 16, {static_cast<uint8_t>(slot * 4), 128, static_cast<uint8_t>(255 - slot * 4)});
        if (slot == TEX_GLYPHS) pic = glyph_sheet_picture();
        if (slot == TEX_TITLE) pic = title_picture();
        if (slot == TEX_SCOPE) pic = solid(16, 16, {0, 0, 0}, 128);
        // The file's extension picks the encoder, because the names come from the game's own
        // table. The comparison is case-sensitive, and a name not ending in .dds is written as
        // BMP.
        const bool dds = name.size() > 4 && name.compare(name.size() - 4, 4, ".dds") == 0;
        if (!write_file(dir, name, dds ? dds_bytes(pic) : bmp_bytes(pic), why)) return false;
    }
    for (int n = 1; o.pictures && n <= 4; ++n) {
        const Rgb sky = {static_cast<uint8_t>(40 * n), 120, 200};
        if (!write_file(dir, "data/sky/sky" + std::to_string(n) + ".bmp", bmp_bytes(solid(32, 32, sky)), why))
            return false;
    }
    // The two briefing pictures do not depend on o.pictures; each mission's briefing below names
    // pic1.
    if (!write_file(dir, "data/briefing/pic1.bmp", bmp_bytes(checker(32, {250, 250, 250}, {250, 120, 0})),
                    why))
        return false;
    if (!write_file(dir, "data/briefing/pic2.bmp", bmp_bytes(checker(32, {0, 200, 0}, {0, 0, 0})), why))
        return false;
    for (const char* skin : {"soldier_green", "soldier_black", "soldier_white"})
        if (o.pictures && !write_file(dir, std::string("data/model/") + skin + ".bmp",
                                      bmp_bytes(checker(32, {90, 110, 60}, {60, 70, 40})), why))
            return false;
    // The period grows by 5 samples with the id, so sounds with different ids differ in pitch: id
    // 2 flips every 30 samples.
    for (const SoundFile& f : sound_files)
        if (o.pictures && !write_file(dir, f.path, wav_bytes(120, 20 + 5 * f.id), why)) return false;
    for (int id = 0; o.pictures && id < MESH_COUNT; ++id)
        if (!write_file(dir, mesh_files[id], fixture_mesh(id), why)) return false;

    // Without maps the points and briefings are left out as well, and that still counts as
    // success.
    if (!o.maps) return true;
    const MapState map = room_map();
    const std::vector<uint8_t> map_bytes = block_file_bytes(map);
    // Missions may share a map folder; the set makes each folder's map and textures be written
    // once. File names are appended directly, so map_dir has to end with a separator.
    std::set<std::string> folders;
    for (const Mission& m : missions) folders.insert(m.map_dir);
    for (const std::string& folder : folders) {
        if (!write_file(dir, folder + "temp.bd1", map_bytes, why)) return false;
        if (!write_file(dir, folder + "wall.bmp", bmp_bytes(wall_picture(64)), why)) return false;
        if (!write_file(dir, folder + "floor.bmp", bmp_bytes(checker(64, {120, 120, 120}, {90, 90, 90})),
                        why))
            return false;
    }
    for (int i = 0; i < MISSION_COUNT; ++i) {
        const Mission& m = missions[i];
        // The kind of mission comes from its index in the table: from FIRST_DEMO_MISSION on it
        // gets the two teams of three, and TRAINING_MISSION gets the player alone.
        const bool demo = i >= FIRST_DEMO_MISSION;
        if (!write_file(dir, std::string(m.map_dir) + m.file_stem + ".pd1",
                        points_bytes(demo, i == TRAINING_MISSION), why))
            return false;
        // The briefing: one picture, sky 0 (fog, no sky), two lines of text, the second in CP932.
        const std::string briefing = std::string("pic1\r\n!\r\n0\r\n") + "Clear the room.\r\n" + m.title +
                                     "\r\n\x83\x65\x83\x58\x83\x67\r\n";
        if (!write_file(dir, std::string(m.map_dir) + m.file_stem + ".txt", text_bytes(briefing), why))
            return false;
    }
    return true;
}

}  // namespace korvane::test
