// Triangle meshes built from a few convex primitives, and the DirectX .x text format they are
// written in. Every primitive winds its triangles so that they face away from the primitive's
// centre: (b - a) x (c - a) points out, which is clockwise seen from outside in the game's
// left-handed frame, the side that is drawn when counter-clockwise triangles are culled.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace korvane::datagen {

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(V3 a);
V3 normalized(V3 a);

// Rotation (rows are the images of nothing in particular: p' = R p + t, column vectors).
struct Xform {
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    V3 t;
    V3 apply(V3 p) const;
    V3 rotate(V3 p) const;
};
Xform translate(V3 t);
Xform rot_x(double a);  // lifts +z towards +y for positive a (the game's pitch sense)
Xform rot_y(double a);  // turns +z towards +x for positive a (the game's yaw sense)
Xform rot_z(double a);  // tips +y towards +x for positive a (the game's roll sense)
Xform operator*(const Xform& outer, const Xform& inner);  // inner first
// A frame whose local -y runs from `from` to `to` (a limb hanging from its joint), with local +z
// as close to `forward` as the direction allows; origin at `from`.
Xform limb_frame(V3 from, V3 to, V3 forward);

struct Vert {
    V3 p;
    double u = 0, v = 0;
};
struct Tri {
    std::array<Vert, 3> v;
};

struct Mesh {
    std::vector<Tri> tris;
    void append(const Mesh& m) { tris.insert(tris.end(), m.tris.begin(), m.tris.end()); }
    void transform(const Xform& x);
    void scale(double k);
    void flip_x_and_z();  // turns the mesh half a turn about y
    V3 min() const;
    V3 max() const;
};

// Texture space of the picture a mesh is painted with, and rectangles in its pixels.
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct TexSpace {
    double w = 256, h = 256;
};

// The four sides of a box-like part: front (+z), right (+x), back (-z), left (-x), each seen
// from outside; plus the caps (top seen from above with the front at the bottom edge, bottom
// seen from below with the front at the top edge).
struct BoxUV {
    std::array<Rect, 4> side;
    Rect top, bottom;
};
// The four sides as columns of one strip starting at (x, y).
BoxUV strip_uv(double x, double y, std::array<double, 4> widths, double height, Rect top, Rect bottom);
BoxUV solid_uv(Rect r);  // every face of the part painted from one rectangle
// Long parts (barrels, receivers, limbs seen end on): sides and ends from separate rectangles.
BoxUV part_uv(Rect sides, Rect ends, Rect top, Rect bottom);

struct BoxSpec {
    V3 size{1, 1, 1};               // width (x), height (y), depth (z) of the bottom section
    double top_w = -1, top_d = -1;  // top section size; -1 means as the bottom
    V3 top_shift;                   // offset of the top section's centre (x, z used)
    double bevel = 0;               // chamfer of the four vertical edges
    bool cap_top = true, cap_bottom = true;
};
// A box standing on local y = 0 (bottom) to y = size.y, centred on x and z, then moved by x.
void add_box(Mesh& m, const TexSpace& ts, const BoxSpec& box, const BoxUV& uv, const Xform& x);

// A solid of revolution about local y: the profile is (radius, y) from bottom to top; the side is
// painted from `side` (u around, v down the profile), the end caps from `caps` (planar).
void add_lathe(Mesh& m, const TexSpace& ts, const std::vector<std::array<double, 2>>& profile, int segments,
               const Rect& side, const Rect& caps, const Xform& x, bool inward = false, double phase = 0);

// A flat quad (both faces when two_sided), corners a b c d in order, painted from r.
void add_quad(Mesh& m, const TexSpace& ts, V3 a, V3 b, V3 c, V3 d, const Rect& r, V3 outward,
              bool two_sided = false);

// The .x text file: one mesh, its face normals, texture coordinates and one white material.
struct XMesh {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<int, 3>> faces;
    std::vector<std::array<float, 3>> normals;     // one per face
    std::vector<std::array<int, 3>> face_normals;  // normal index per face corner
    int materials = 0;
    std::vector<int> face_materials;
};
XMesh to_xmesh(const Mesh& m);
std::string write_x(const XMesh& x, const std::string& name);
// Reads the text flavour written above (and the same templates written by others); false with
// a reason on anything malformed.
bool read_x(const std::string& text, XMesh& out, std::string* error = nullptr);
Mesh from_xmesh(const XMesh& x);

}  // namespace korvane::datagen
