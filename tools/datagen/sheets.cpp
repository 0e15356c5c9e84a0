/*
 * Reads the generated meshes and textures back from the game directory and renders four PNG
 * contact sheets in software. write_contact_sheets builds one Sheet, which holds the directory,
 * the label font and a texture cache, and hands it to the sheet functions in turn; the first
 * failure ends the run with its reason in error. For a 3D picture the parts go through placed into
 * world space, then view clears a viewport, allocates a depth buffer and calls draw on each part
 * with a Camera. The texture and HUD sheets skip that path and sample images straight into pixels.
 */
#include "tools/datagen/sheets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "tools/datagen/block_textures.h"
#include "tools/datagen/font.h"
#include "tools/datagen/layout.h"
#include "tools/datagen/meshes.h"
#include "tools/datagen/textures.h"

namespace korvane::datagen {

const double PI = 3.14159265358979323846;

// The matrix product acts on a vertex from right to left: roll, pitch, yaw, then the move to pos.
// The scale comes before all of them, so pos itself is not scaled.
Mesh placed(const Mesh& model, V3 pos, double rx, double ry, double rz, double scale) {
    // D3DX rotation senses: RotationY turns like the game's yaw; RotationX and RotationZ turn
    // the other way round from the game's pitch and roll helpers.
    Xform x = translate(pos) * rot_y(ry) * rot_x(-rx) * rot_z(-rz);
    Mesh m = model;
    m.scale(scale);
    m.transform(x);
    return m;
}

// Pitch is applied before yaw, in the same order as in placed, but its sign is not flipped here.
V3 rotate_pitch_yaw(V3 v, double pitch, double yaw) {
    return rot_y(yaw).rotate(rot_x(pitch).rotate(v));
}

namespace {

// A picture with a flag telling whether it decoded. A Tex that failed to load can still be
// sampled: it gives a flat magenta, so a missing texture shows on the mesh and human sheets
// instead of stopping them.
struct Tex {
    Rgba8 img;
    bool ok = false;
    Color sample(double u, double v) const {
        if (!ok) return Color{0.8f, 0.2f, 0.8f, 1};
        // Coordinates wrap like a repeating texture: u = -0.25 becomes 0.75, which is column 48 of
        // a 64 pixel wide image. The std::min below is needed because a tiny negative u can round
        // to exactly 1.0 here and would then index one column too far; v has the same case.
        u -= std::floor(u);
        v -= std::floor(v);
        int x = std::min(img.w - 1, static_cast<int>(u * img.w));
        int y = std::min(img.h - 1, static_cast<int>(v * img.h));
        const uint8_t* p = &img.px[(static_cast<size_t>(y) * img.w + x) * 4];
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

// The last four characters choose the decoder, compared case-sensitively: .dds goes to decode_dds,
// anything else to decode_bmp. When the file cannot be read, t is left untouched and keeps its ok
// flag of false.
bool load_texture(const std::string& path, Tex& t) {
    Bytes b;
    if (!read_file(path, b)) return false;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".dds") == 0)
        t.ok = decode_dds(b, t.img);
    else
        t.ok = decode_bmp(b, t.img);
    return t.ok;
}

// A left-handed view frame: x points right, y up and z into the scene. fov is the full vertical
// angle in radians and aspect is width over height.
struct Camera {
    V3 eye, x, y, z;
    double fov = 0.6, aspect = 1.0;
    // The right axis is world up crossed with the view direction; for a view along +z that is
    // (0,1,0) x (0,0,1) = (1,0,0). The view must not point straight up or down, as the product is
    // then zero and has no direction.
    static Camera look(V3 eye, V3 at, double fov, double aspect) {
        Camera c;
        c.eye = eye;
        c.z = normalized(at - eye);
        c.x = normalized(cross(V3{0, 1, 0}, c.z));
        c.y = cross(c.z, c.x);
        c.fov = fov;
        c.aspect = aspect;
        return c;
    }
};

// Draws the mesh with its texture, unlit like the game; triangles that are counter-clockwise on
// the screen are culled.
void draw(Image& target, std::vector<float>& depth, int vx, int vy, int vw, int vh, const Camera& cam,
          const Mesh& m, const Tex& tex, bool alpha_test = false) {
    double t = std::tan(cam.fov / 2);
    // A projected corner: its position in the viewport, then 1/z, u/z and v/z. Those three vary
    // linearly across the screen while z, u and v do not, so the pixel loop interpolates them and
    // divides afterwards to keep the texture in perspective.
    struct P {
        double sx, sy, iz, u, v;
    };
    for (const Tri& tri : m.tris) {
        P p[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            V3 d = tri.v[k].p - cam.eye;
            double cx = dot(d, cam.x), cy = dot(d, cam.y), cz = dot(d, cam.z);
            // A triangle with a corner less than 0.01 in front of the eye is dropped whole, not
            // clipped, so the meaningless position computed for that corner is not used.
            if (cz < 0.01) behind = true;
            double nx = cx / (cz * t * cam.aspect), ny = cy / (cz * t);
            p[k] = {(nx + 1) / 2 * vw, (1 - ny) / 2 * vh, 1 / cz, tri.v[k].u / cz, tri.v[k].v / cz};
        }
        if (behind) continue;
        // Twice the signed area, with y growing downwards, so clockwise triangles come out
        // positive. (0,0), (10,0), (0,10) gives 10 * 10 - 0 * 0 = 100 and is drawn. Rejecting zero
        // as well keeps the divisions by area below defined.
        double area = (p[1].sx - p[0].sx) * (p[2].sy - p[0].sy) - (p[2].sx - p[0].sx) * (p[1].sy - p[0].sy);
        if (area <= 0) continue;  // counter-clockwise on the screen: culled
        // The box is clamped to the viewport, so a mesh that reaches outside cannot paint over the
        // neighbouring picture or index past depth.
        int minx = std::max(0, static_cast<int>(std::floor(std::min({p[0].sx, p[1].sx, p[2].sx}))));
        int maxx = std::min(vw - 1, static_cast<int>(std::ceil(std::max({p[0].sx, p[1].sx, p[2].sx}))));
        int miny = std::max(0, static_cast<int>(std::floor(std::min({p[0].sy, p[1].sy, p[2].sy}))));
        int maxy = std::min(vh - 1, static_cast<int>(std::ceil(std::max({p[0].sy, p[1].sy, p[2].sy}))));
        for (int y = miny; y <= maxy; ++y)
            for (int x = minx; x <= maxx; ++x) {
                double px = x + 0.5, py = y + 0.5;
                // Each weight is twice the area of the sub-triangle opposite its corner, so the
                // three add up to area. In the triangle (0,0), (10,0), (0,10) the point (2.5, 2.5)
                // gets 50, 25 and 25, or 0.5, 0.25 and 0.25 after the division. A centre exactly
                // on an edge counts as inside, so neighbouring triangles leave no gap.
                double w0 = (p[1].sx - px) * (p[2].sy - py) - (p[2].sx - px) * (p[1].sy - py);
                double w1 = (p[2].sx - px) * (p[0].sy - py) - (p[0].sx - px) * (p[2].sy - py);
                double w2 = (p[0].sx - px) * (p[1].sy - py) - (p[1].sx - px) * (p[0].sy - py);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                w0 /= area;
                w1 /= area;
                w2 /= area;
                double iz = w0 * p[0].iz + w1 * p[1].iz + w2 * p[2].iz;
                float z = static_cast<float>(1 / iz);
                // depth holds the distance along the view axis, smaller being nearer. On a tie the
                // pixel already there stays.
                float& dz = depth[static_cast<size_t>(y) * vw + x];
                if (z >= dz) continue;
                double u = (w0 * p[0].u + w1 * p[1].u + w2 * p[2].u) / iz;
                double v = (w0 * p[0].v + w1 * p[1].v + w2 * p[2].v) / iz;
                Color c = tex.sample(u, v);
                if (alpha_test && c.a < 0.5f) continue;
                dz = z;
                c.a = 1;
                target.at(vx + x, vy + y) = c;
            }
    }
}

void view(Image& target, int vx, int vy, int vw, int vh, const Camera& cam,
          const std::vector<std::pair<Mesh, const Tex*>>& parts, Color bg) {
    target.fill_rect(vx, vy, vx + vw, vy + vh, bg);
    // One depth buffer serves all the parts, so body, arms and weapon hide each other whatever
    // their order in the list. It is indexed from the viewport's corner, not the sheet's.
    std::vector<float> depth(static_cast<size_t>(vw) * vh, std::numeric_limits<float>::infinity());
    for (const auto& [mesh, tex] : parts) draw(target, depth, vx, vy, vw, vh, cam, mesh, *tex);
}

// A camera looking at the mesh's bounds from a direction given by yaw and elevation.
Camera frame_camera(const Mesh& m, double yaw, double elev, double aspect = 1.0, double margin = 1.15) {
    V3 lo = m.min(), hi = m.max();
    V3 c = (lo + hi) * 0.5;
    double r = length(hi - lo) * 0.5 * margin;
    double fov = 0.5;
    // Half the diagonal of the bounds is the radius of a sphere around the mesh, and from this
    // distance the sphere just touches the view cone. A half diagonal of 1 gives r = 1.15 and a
    // distance of 1.15 / sin(0.25), about 4.65.
    double dist = r / std::sin(fov / 2);
    V3 dir{std::sin(yaw) * std::cos(elev), std::sin(elev), std::cos(yaw) * std::cos(elev)};
    return Camera::look(c + dir * dist, c, fov, aspect);
}

struct Sheet {
    std::unique_ptr<Font> font;
    std::string game_dir;
    std::map<std::string, Tex> textures;
    // Loads on first use and keeps the result, failures included. The reference, and the pointers
    // to it held in part lists, stay valid while more textures load because std::map does not move
    // its elements.
    const Tex& tex(const std::string& rel) {
        auto it = textures.find(rel);
        if (it != textures.end()) return it->second;
        Tex t;
        load_texture(game_dir + "/data/" + rel, t);
        return textures.emplace(rel, t).first->second;
    }
    void label(Image& img, int x, int y, const std::string& s, Color c = Color{0.9f, 0.9f, 0.9f, 1}) {
        if (font) font->draw_text(img, s, x, y, c);
    }
    // id indexes mesh_files and must be below MESH_COUNT. On failure error names the file and out
    // is unchanged.
    bool read_mesh(int id, Mesh& out, std::string& error) {
        Bytes b;
        if (!read_file(game_dir + "/data/" + mesh_files[id], b)) {
            error = std::string("cannot read ") + mesh_files[id];
            return false;
        }
        XMesh x;
        std::string why;
        if (!read_x(std::string(b.begin(), b.end()), x, &why)) {
            error = std::string(mesh_files[id]) + ": " + why;
            return false;
        }
        out = from_xmesh(x);
        return true;
    }
};

const Color BG{0.32f, 0.34f, 0.36f, 1};

bool mesh_sheet(Sheet& s, const std::string& out, std::string& error) {
    const int v = 100, per_row = 3, block_w = 4 * v + 8, block_h = v + 18;
    // Rounds up so that a part-filled last row gets its space: 47 meshes at three a row need (47 +
    // 2) / 3 = 16 rows.
    const int rows = (MESH_COUNT + per_row - 1) / per_row;
    Image img(per_row * block_w + 8, rows * block_h + 8, rgb(24, 24, 26));
    for (int id = 0; id < MESH_COUNT; ++id) {
        Mesh m;
        if (!s.read_mesh(id, m, error)) return false;
        int bx = 8 + (id % per_row) * block_w, by = 8 + (id / per_row) * block_h;
        const Tex& t = s.tex(mesh_texture(id));
        for (int k = 0; k < 4; ++k) {
            // Model space faces -z for humans and weapons: start from the front.
            double yaw = PI + PI / 6 + k * PI / 2;
            Camera cam = frame_camera(m, yaw, mesh_kind(id) == MeshKind::sky ? 0.0 : 0.35);
            // The sky is seen from inside: this camera at the origin replaces the outside view
            // made by frame_camera.
            if (mesh_kind(id) == MeshKind::sky)
                cam = Camera::look({0, 0, 0}, {std::sin(yaw), 0.35, std::cos(yaw)}, 1.4, 1.0);
            view(img, bx + k * v, by, v - 2, v - 2, cam, {{m, &t}}, BG);
        }
        s.label(img, bx, by + v + 11,
                std::to_string(id) + " " + mesh_files[id] + " (" + std::to_string(m.tris.size()) + ")");
    }
    if (!write_file(out, encode_png(img))) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

// A human assembled the way the game draws one, at the origin facing +z.
std::vector<std::pair<Mesh, const Tex*>> human(Sheet& s, int body, int legs, int weapon, const char* skin,
                                               double pitch, std::string& error) {
    std::vector<std::pair<Mesh, const Tex*>> parts;
    const Tex& sk = s.tex(skin);
    Mesh b, l, a, w;
    const WeaponSpec& ws = weapon_specs[weapon];
    // A failure is reported only through error; the returned list is then empty or partial.
    // Callers test error.empty(), so error has to be empty on the way in too.
    if (!s.read_mesh(body, b, error) || !s.read_mesh(legs, l, error) || !s.read_mesh(ws.arms_mesh, a, error))
        return parts;
    // The yaw of PI turns the models from facing -z to facing +z. Only the arms, hung at height
    // 1.6, and the weapon take the pitch; body and legs stay upright.
    parts.push_back({placed(b, {0, -0.02, 0}, 0, PI, 0, 0.9), &sk});
    parts.push_back({placed(l, {0, 0, 0}, 0, PI, 0, 0.9), &sk});
    parts.push_back({placed(a, {0, 1.6, 0}, pitch, PI, 0, 0.9), &sk});
    if (weapon != 0) {
        if (!s.read_mesh(ws.weapon_mesh, w, error)) return parts;
        // The hand point swings about the same 1.6 height as the arms. placed turns by -pitch
        // before its half turn about y, which equals turning by +pitch after it, so this offset,
        // already in the +z frame, takes the positive pitch and stays with the arms.
        V3 h = rotate_pitch_yaw(
            {ws.hand_offset[0] * 0.01, ws.hand_offset[1] * 0.01, ws.hand_offset[2] * 0.01}, pitch, 0);
        h.y += 1.6;
        const char* tex = nullptr;
        for (int id = 0; id < MESH_COUNT; ++id)
            if (id == ws.weapon_mesh) tex = mesh_texture(id);
        std::string t = tex;
        if (weapon == WEAPON_GLOCK17) t = "model/weapon/glock17.bmp";
        parts.push_back({placed(w, h, pitch, PI, 0, ws.weapon_scale * 0.01), &s.tex(t)});
    }
    return parts;
}

bool human_sheet(Sheet& s, const std::string& out, std::string& error) {
    const int cw = 200, ch = 260;
    struct Pose {
        int body, legs, weapon;
        const char* skin;
        double pitch, yaw;
        const char* text;
    };
    const std::vector<Pose> poses = {
        {0, 1, WEAPON_AK47, "model/soldier_green.bmp", 0, PI * 0.8, "up0 + AK47"},
        {31, 1, WEAPON_NONE, "model/riiman.bmp", -0.52, PI * 0.75, "up1 empty hands"},
        {33, 2, WEAPON_M92F, "model/police.bmp", 0, PI * 0.8, "up2 police + M92F"},
        {35, 17, WEAPON_NONE, "model/woman.bmp", -1.22, PI * 0.8, "up3 woman (arms down)"},
        {36, 4, WEAPON_M249, "model/soldier0.bmp", 0, PI * 0.8, "up4 heavy + M249"},
        {38, 1, WEAPON_PSG1, "model/soldier_black.bmp", 0, PI * 0.8, "up5 elite + PSG1"},
        {0, 1, WEAPON_MP5, "model/robot.bmp", 0.5, PI * 0.5, "robot + MP5, aim up"},
        {0, 6, WEAPON_NONE, "model/zombie1.bmp", -0.52, PI * 0.7, "zombie running"},
        {35, 1, WEAPON_NONE, "model/zombie4.bmp", -0.52, PI * 1.1, "zombie4, from behind"},
        {0, 1, WEAPON_CASE, "model/civ1.bmp", -1.2217302, PI * 0.6, "case, arms lowered"},
    };
    std::vector<int> weapons;
    for (int w = 1; w < WEAPON_COUNT; ++w) weapons.push_back(w);
    const int cols = 6;
    const int rows1 = (static_cast<int>(poses.size()) + cols - 1) / cols;
    const int rows2 = (static_cast<int>(weapons.size()) + cols - 1) / cols;
    const int cycle_h = 150;
    // From top to bottom the sheet holds the poses, one cell for each weapon from 1 up, and two
    // strips for the leg cycles, although the cycles are drawn first.
    Image img(cols * cw + 8, (rows1 + rows2) * ch + 2 * cycle_h + 8, rgb(24, 24, 26));
    // The leg cycles seen from the side: the six running frames, then the four walking frames.
    const int cycle[] = {2, 3, 4, 5, 6, 7, 17, 18, 19, 20, 1};
    for (int k = 0; k < 11; ++k) {
        auto parts = human(s, 0, cycle[k], WEAPON_MP5, "model/soldier_green.bmp", 0, error);
        if (!error.empty()) return false;
        V3 at{0, 1.0, 0};
        // Seen from the +x side, +z lies to the right of the picture, so the figures run to the
        // right.
        Camera cam = Camera::look(at + V3{5.2, 0.3, 0}, at, 0.5, 108.0 / (cycle_h - 16));
        int x = 4 + (k % 6) * 110 + (k >= 6 ? 0 : 0), y = 4 + (rows1 + rows2) * ch + (k >= 6 ? cycle_h : 0);
        if (k >= 6) x = 4 + (k - 6) * 110;
        view(img, x, y, 108, cycle_h - 16, cam, parts, BG);
        s.label(img, x, y + cycle_h - 4, mesh_files[cycle[k]] + 6);
    }
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& p = poses[i];
        auto parts = human(s, p.body, p.legs, p.weapon, p.skin, p.pitch, error);
        if (!error.empty()) return false;
        double d = 4.6;
        V3 at{0, 1.05, 0};
        // The camera circles the figure at radius 4.6, raised 0.9 above the target. A yaw of PI *
        // 0.5 puts it on the +x side, giving a profile.
        Camera cam = Camera::look(at + V3{std::sin(p.yaw) * d, 0.9, std::cos(p.yaw) * d}, at, 0.5,
                                  cw / static_cast<double>(ch - 16));
        int x = 4 + static_cast<int>(i % cols) * cw, y = 4 + static_cast<int>(i / cols) * ch;
        view(img, x, y, cw - 4, ch - 20, cam, parts, BG);
        s.label(img, x, y + ch - 8, p.text);
    }
    for (size_t i = 0; i < weapons.size(); ++i) {
        int w = weapons[i];
        auto parts = human(s, 0, 1, w, "model/soldier_green.bmp", 0, error);
        if (!error.empty()) return false;
        // Close on the shoulders and the weapon, from the right side and a little ahead.
        V3 at{0.05, 1.6, 0.35};
        Camera cam = Camera::look(at + V3{1.6, 0.35, 0.9}, at, 0.62, cw / static_cast<double>(ch - 16));
        int x = 4 + static_cast<int>(i % cols) * cw, y = 4 + (rows1 + static_cast<int>(i / cols)) * ch;
        view(img, x, y, cw - 4, ch - 20, cam, parts, BG);
        s.label(img, x, y + ch - 8, weapon_names[w]);
    }
    if (!write_file(out, encode_png(img))) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

bool texture_sheet(Sheet& s, const std::string& out, std::string& error) {
    std::vector<std::string> files;
    for (const BlockTheme& t : block_themes)
        for (const char* n : t.names) files.push_back(std::string("tex/") + t.theme + "/" + n + ".bmp");
    // Dropping the first seven characters has to leave a path below data/, which is what
    // Sheet::tex expects.
    for (const char* k : human_skins) files.push_back(std::string(k).substr(7));
    for (const char* w : {"psg1", "mp5", "glock18", "m92f", "grenade", "ak47", "mp5sd", "p90", "m249", "m4",
                          "ump", "mac10", "case", "cg", "glock17", "de", "aug"})
        files.push_back(std::string("model/weapon/") + w + ".bmp");
    for (const char* o :
         {"article/can.bmp", "article/pc.bmp", "article/pc_sw.bmp", "article/isu.bmp", "article/dan.bmp",
          "model/bullet.bmp", "smoke.dds", "mflash.dds", "blood.dds", "yakkyou.dds", "scope.dds",
          "sky/sky1.bmp", "sky/sky2.bmp", "sky/sky3.bmp", "sky/sky4.bmp", "title.dds", "char.dds"})
        files.push_back(o);
    const int cell = 84, cols = 15;
    const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    Image img(cols * cell + 8, rows * (cell + 14) + 8 + 520, rgb(24, 24, 26));
    for (size_t i = 0; i < files.size(); ++i) {
        const Tex& t = s.tex(files[i]);
        // Here an unreadable picture fails the whole sheet, unlike on the mesh and human sheets.
        if (!t.ok) {
            error = "cannot read " + files[i];
            return false;
        }
        int x = 4 + static_cast<int>(i % cols) * cell, y = 4 + static_cast<int>(i / cols) * (cell + 14);
        for (int py = 0; py < cell - 6; ++py)
            for (int px = 0; px < cell - 6; ++px) {
                Color checker = ((px / 8 + py / 8) & 1) ? rgb(90, 90, 96) : rgb(140, 140, 146);
                // Each picture is fitted to 78 x 78 pixels whatever its own shape, and the
                // checkerboard shows through where its alpha is below 1.
                Color c = t.sample((px + 0.5) / (cell - 6), (py + 0.5) / (cell - 6));
                img.at(x + px, y + py) = mix(checker, Color{c.r, c.g, c.b, 1}, c.a);
            }
        std::string name = files[i].substr(files[i].rfind('/') + 1);
        // Block textures keep their theme: tex/base/concrete.bmp has 21 characters, and 13 of them
        // from position 4 give base/concrete, just within the limit below. A name without a slash
        // stays whole, since npos + 1 is 0.
        if (files[i].rfind("tex/", 0) == 0) name = files[i].substr(4, files[i].size() - 8);
        if (name.size() > 13) name = name.substr(0, 13);
        s.label(img, x, y + cell + 5, name);
    }
    // The glyph sheet at full size, over a dark background.
    const Tex& glyphs = s.tex("char.dds");
    int gy = 4 + rows * (cell + 14);
    for (int py = 0; py < 512; ++py)
        for (int px = 0; px < 512; ++px) {
            Color c = glyphs.sample((px + 0.5) / 512, (py + 0.5) / 512);
            img.at(4 + px, gy + py) = mix(rgb(40, 60, 50), Color{c.r, c.g, c.b, 1}, c.a);
        }
    const Tex& title = s.tex("title.dds");
    // 600 x 100 keeps the 6 to 1 shape of 480 x 80.
    for (int py = 0; py < 100; ++py)
        for (int px = 0; px < 600; ++px) {
            Color c = title.sample((px + 0.5) / 600, (py + 0.5) / 100);
            img.at(540 + px, gy + py) = mix(rgb(60, 70, 80), Color{c.r, c.g, c.b, 1}, c.a);
        }
    s.label(img, 540, gy + 176, "title.dds stretched to the menu's 480 x 80 shape");
    if (!write_file(out, encode_png(img))) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

// A mock of the HUD drawn with the glyph sheet the way the game draws glyphs: each glyph's cell
// (inset by 0.001) stretched over its box, point sampled, modulated by the vertex colour.
void glyph(Image& img, const Tex& sheet, int code, double x, double y, double w, double h, Color colour) {
    // The sheet is 16 x 16 cells in code order: 0xBD is 189, so column 13 of row 11.
    double u0 = (code % 16) / 16.0 + 0.001, u1 = (code % 16) / 16.0 + 1 / 16.0 - 0.001;
    double v0 = (code / 16) / 16.0 + 0.001, v1 = (code / 16) / 16.0 + 1 / 16.0 - 0.001;
    // Covers the pixels whose centres lie in the half-open box from y to y + h, and likewise in x,
    // so glyphs set side by side do not blend twice on a shared column.
    for (int py = static_cast<int>(std::ceil(y - 0.5)); py < static_cast<int>(std::ceil(y + h - 0.5)); ++py)
        for (int px = static_cast<int>(std::ceil(x - 0.5)); px < static_cast<int>(std::ceil(x + w - 0.5));
             ++px) {
            if (!img.inside(px, py)) continue;
            double fu = (px + 0.5 - x) / w, fv = (py + 0.5 - y) / h;
            Color t = sheet.sample(u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv);
            img.blend(px, py, Color{t.r * colour.r, t.g * colour.g, t.b * colour.b, t.a * colour.a});
        }
}

void text(Image& img, const Tex& sheet, const std::string& s, double x, double y, double w, double h,
          Color colour) {
    // The cast keeps codes above 127 positive; where char is signed, 0xBB would otherwise select a
    // negative cell.
    for (size_t i = 0; i < s.size(); ++i)
        glyph(img, sheet, static_cast<unsigned char>(s[i]), x + i * w, y, w, h, colour);
}

// Unpacks alpha, red, green and blue from the highest byte down: 0x96FFFFFF is white at 150/255,
// about 0.59 opacity.
Color argb(uint32_t v) {
    return Color{((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f,
                 (v >> 24) / 255.0f};
}

bool hud_sheet(Sheet& s, const std::string& out, std::string& error) {
    const Tex& sheet = s.tex("char.dds");
    const Tex& wall = s.tex("tex/base/concrete.bmp");
    const Tex& sky = s.tex("sky/sky1.bmp");
    if (!sheet.ok || !wall.ok || !sky.ok) {
        error = "cannot read the glyph sheet";
        return false;
    }
    Image img(640 * 2 + 12, 480, rgb(24, 24, 26));
    // Left: the mission HUD (mode 0) over a wall and sky; right: the menu's text and the title.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            Color c = y < 200 ? sky.sample(x / 640.0, y / 260.0) : wall.sample(x / 160.0, y / 160.0);
            img.at(x, y) = c;
        }
    const Color panel = argb(0x96FFFFFF), white{1, 1, 1, 1};
    struct Row {
        int x, y;
        std::vector<int> codes;
    };
    const std::vector<Row> rows = {
        {15, 375, {0xB3, 0xB4, 0xB4, 0xB4, 0xB4, 0xB4, 0xB4, 0xB5}},
        {15, 407, {0xC3, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC5}},
        {15, 425, {0xB3, 0xB4, 0xB4, 0xB6, 0xB7, 0xB7, 0xB7, 0xB8, 0xB9}},
        {15, 457, {0xC3, 0xC4, 0xC4, 0xC6, 0xC7, 0xC7, 0xC7, 0xC8, 0xC9}},
        {385, 382, {0xB0, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB2}},
        {385, 414, {0xC0, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC2}},
        {385, 446, {0xD0, 0xD1, 0xD1, 0xD1, 0xD1, 0xD1, 0xD1, 0xD2}},
    };
    for (const Row& r : rows)
        for (size_t i = 0; i < r.codes.size(); ++i)
            glyph(img, sheet, r.codes[i], r.x + 32.0 * i, r.y, 32, 32, panel);
    // The two icon codes are built as separate strings because a hex escape in a literal would
    // swallow the digits that follow it.
    std::string ammo =
        std::string(1, static_cast<char>(0xBB)) + "27 " + std::string(1, static_cast<char>(0xBA)) + "60";
    text(img, sheet, ammo, 23, 385, 24, 24, white);
    const Color health{1, static_cast<float>(trunc(75 * 5.1) / 255.0), 0, 1};
    text(img, sheet, "STATE", 23, 435, 18, 24, health);
    // Centred between 120 and 270: the middle is 195 and seven glyphs of 18 take 126, so the text
    // starts at 132.
    text(img, sheet, "CAUTION", (120 + 270) / 2.0 - 7 * 18 / 2.0, 435, 18, 24, health);
    text(img, sheet, "GLOCK18 SEMI", 394, 386, 16, 20, white);
    // Crosshair brackets for a spread of 6 and the red lines.
    const int spread = 6;
    glyph(img, sheet, 0xBD, 305 - spread, 225, 32, 32, argb(0x50FFFFFF));
    glyph(img, sheet, 0xBE, 304 + spread, 225, 32, 32, argb(0x50FFFFFF));
    for (auto [x0, y0, x1, y1] : std::vector<std::array<int, 4>>{
             {306, 240, 317, 240}, {320, 226, 320, 237}, {323, 240, 334, 240}, {320, 243, 320, 254}})
        img.line(x0 + 0.5f, y0 + 0.5f, x1 + 0.5f, y1 + 0.5f, Color{1, 0, 0, 1}, 1.0f);
    // The dark copy, 3 pixels right and down, has to come before the white text or it would cover
    // it. Nine glyphs of 32 centred on 320 start at 176.
    text(img, sheet, "RELOADING", 3 - 9 * 16.0 + 320, 303, 32, 32, argb(0x78000000));
    text(img, sheet, "RELOADING", 320 - 9 * 16.0, 300, 32, 32, white);
    text(img, sheet, "objective complete", 120, 120, 20, 25, Color{1, 1, 0.3f, 1});
    // The menu: panel, eight rows, arrows, version, title.
    const int mx = 652;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) img.at(mx + x, y) = wall.sample(x / 200.0, y / 200.0);
    img.blend_rect(mx + 280, 140, mx + 640, 440, Color{10 / 255.0f, 30 / 255.0f, 20 / 255.0f, 100 / 255.0f});
    const char* names[] = {"TRAINING",  "OFFICE", "SEWER",        "SNOW BASE",
                           "WAREHOUSE", "DUEL",   "BASE ASSAULT", "STATION"};
    for (int i = 0; i < 8; ++i)
        text(img, sheet, names[i], mx + 280, 170 + 30 * i, 20, 25,
             i == 2 ? argb(0xFFFF0000) : argb(0xFFFF00FF));
    text(img, sheet, "<  UP  >", mx + 280, 140, 25, 25, white);
    text(img, sheet, "< DOWN >", mx + 280, 410, 25, 25, argb(0xFFFFFF00));
    text(img, sheet, "0.90", mx + 522, 76, 20, 20, argb(0x78141414));
    text(img, sheet, "0.90", mx + 520, 74, 20, 20, white);
    const Tex& title = s.tex("title.dds");
    for (int y = 20; y < 100; ++y)
        for (int x = 20; x < 500; ++x) {
            Color t = title.sample((x - 20 + 0.5) / 480.0, (y - 20 + 0.5) / 80.0);
            img.blend(mx + x, y, t);
        }
    if (!write_file(out, encode_png(img))) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}
}  // namespace

bool write_contact_sheets(const std::string& game_dir, const std::string& out_dir, std::string& error) {
    Sheet s;
    s.game_dir = game_dir;
    s.font = Font::open("DejaVu Sans Mono");
    if (s.font) s.font->set_size(11, 11);
    // The && chain stops at the first failure; sheets written before it stay on disk. Without a
    // font the sheets are still drawn, only without labels.
    return mesh_sheet(s, out_dir + "/datagen-meshes.png", error) &&
           human_sheet(s, out_dir + "/datagen-humans.png", error) &&
           texture_sheet(s, out_dir + "/datagen-textures.png", error) &&
           hud_sheet(s, out_dir + "/datagen-hud.png", error);
}

}  // namespace korvane::datagen
