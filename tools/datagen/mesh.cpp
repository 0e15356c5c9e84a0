/*
 * Solid parts are built as loose triangles and carried to and from the text form of .x files.
 * add_box and add_lathe shape a part around its own origin, wind its triangles to face the wanted
 * way and only then move it with an Xform, while add_quad takes corners already in place; all
 * three append to the same Mesh. For output, to_xmesh merges equal corners into an indexed XMesh
 * and write_x prints it. For input, read_x parses the text through XTokens, checking counts and
 * indices, and from_xmesh spreads the result into loose triangles again.
 */
#include "tools/datagen/mesh.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace korvane::datagen {

double length(V3 a) {
    return std::sqrt(dot(a, a));
}
// A zero vector comes back unchanged instead of being divided by zero.
V3 normalized(V3 a) {
    double l = length(a);
    return l > 0 ? a * (1.0 / l) : a;
}

// Turns without moving, so it suits directions; apply adds the offset afterwards and suits points.
V3 Xform::rotate(V3 p) const {
    return {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z, r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
            r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z};
}
V3 Xform::apply(V3 p) const {
    return rotate(p) + t;
}

Xform translate(V3 t) {
    Xform x;
    x.t = t;
    return x;
}
// A positive quarter turn takes +z to +y and +y to -z. Just the four entries of the turning plane
// are set here; the others keep the values a new Xform starts with.
Xform rot_x(double a) {
    Xform x;
    double c = std::cos(a), s = std::sin(a);
    x.r[1][1] = c;
    x.r[1][2] = s;
    x.r[2][1] = -s;
    x.r[2][2] = c;
    return x;
}
// A positive quarter turn takes +z to +x and +x to -z.
Xform rot_y(double a) {
    Xform x;
    double c = std::cos(a), s = std::sin(a);
    x.r[0][0] = c;
    x.r[0][2] = s;
    x.r[2][0] = -s;
    x.r[2][2] = c;
    return x;
}
// A positive quarter turn takes +y to +x and +x to -y.
Xform rot_z(double a) {
    Xform x;
    double c = std::cos(a), s = std::sin(a);
    x.r[0][0] = c;
    x.r[0][1] = s;
    x.r[1][0] = -s;
    x.r[1][1] = c;
    return x;
}
// The right-hand transform acts first: (o * i).apply(p) equals o.apply(i.apply(p)). That is why
// the inner offset has to go through o as well.
Xform operator*(const Xform& o, const Xform& i) {
    Xform x;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            x.r[a][b] = o.r[a][0] * i.r[0][b] + o.r[a][1] * i.r[1][b] + o.r[a][2] * i.r[2][b];
    x.t = o.apply(i.t);
    return x;
}
// Places a limb modelled downwards from its joint: the origin lands on from, and a point at -y by
// the limb's length lands on to. forward only settles the roll about that axis.
Xform limb_frame(V3 from, V3 to, V3 forward) {
    V3 y = normalized(from - to);
    // Removes the part of forward that runs along the limb, leaving z at a right angle to y.
    V3 z = forward - y * dot(forward, y);
    // When forward runs along the limb nothing is left of it, so the world's z axis takes its
    // place, squared against y in the same way.
    if (length(z) < 1e-6) z = V3{0, 0, 1} - y * y.z;
    z = normalized(z);
    V3 x = cross(y, z);
    Xform f;
    // The columns of the matrix are the frame's axes, so a local (1, 0, 0) turns into x.
    f.r[0][0] = x.x;
    f.r[1][0] = x.y;
    f.r[2][0] = x.z;
    f.r[0][1] = y.x;
    f.r[1][1] = y.y;
    f.r[2][1] = y.z;
    f.r[0][2] = z.x;
    f.r[1][2] = z.y;
    f.r[2][2] = z.z;
    f.t = from;
    return f;
}

void Mesh::transform(const Xform& x) {
    for (Tri& t : tris)
        for (Vert& v : t.v) v.p = x.apply(v.p);
}
void Mesh::scale(double k) {
    for (Tri& t : tris)
        for (Vert& v : t.v) v.p = v.p * k;
}
// Negating two axes is a half turn about y, not a mirror image, so the winding of the triangles
// stays right. Negating just one would turn every face inside out.
void Mesh::flip_x_and_z() {
    for (Tri& t : tris)
        for (Vert& v : t.v) {
            v.p.x = -v.p.x;
            v.p.z = -v.p.z;
        }
}
// An empty mesh gives 1e30 here and -1e30 from max, so its minimum lies above its maximum.
V3 Mesh::min() const {
    V3 m{1e30, 1e30, 1e30};
    for (const Tri& t : tris)
        for (const Vert& v : t.v) m = {std::min(m.x, v.p.x), std::min(m.y, v.p.y), std::min(m.z, v.p.z)};
    return m;
}
V3 Mesh::max() const {
    V3 m{-1e30, -1e30, -1e30};
    for (const Tri& t : tris)
        for (const Vert& v : t.v) m = {std::max(m.x, v.p.x), std::max(m.y, v.p.y), std::max(m.z, v.p.z)};
    return m;
}

BoxUV strip_uv(double x, double y, std::array<double, 4> widths, double height, Rect top, Rect bottom) {
    BoxUV uv;
    double cx = x;
    // The rectangles run left to right without gaps, in the side order add_box uses. Widths 64,
    // 40, 64, 40 from x = 0 give edges at 0, 64, 104, 168 and 208.
    for (int i = 0; i < 4; ++i) {
        uv.side[i] = Rect{cx, y, cx + widths[i], y + height};
        cx += widths[i];
    }
    uv.top = top;
    uv.bottom = bottom;
    return uv;
}

BoxUV solid_uv(Rect r) {
    BoxUV uv;
    uv.side = {r, r, r, r};
    uv.top = r;
    uv.bottom = r;
    return uv;
}

BoxUV part_uv(Rect sides, Rect ends, Rect top, Rect bottom) {
    BoxUV uv;
    // Front and back are the short ends of a part lying along z; right and left are its long
    // sides.
    uv.side = {ends, sides, ends, sides};
    uv.top = top;
    uv.bottom = bottom;
    return uv;
}

namespace {

// Triangles of one part, oriented away from the part's centre, then moved into place.
struct PartBuilder {
    // Held by reference, so the TexSpace has to outlive the builder.
    const TexSpace& ts;
    std::vector<Tri> tris;
    bool inward = false;
    explicit PartBuilder(const TexSpace& t) : ts(t) {}
    // Takes texture positions in pixels and stores them as fractions of the texture's size.
    Vert vert(V3 p, double px, double py) const { return Vert{p, px / ts.w, py / ts.h}; }
    void tri(Vert a, Vert b, Vert c) {
        // The cross product is twice the triangle's area. Slivers arise where corners coincide, as
        // at a lathe's tip or in the cap of a box without bevel, and they have no usable normal.
        if (length(cross(b.p - a.p, c.p - a.p)) < 1e-12) return;
        tris.push_back(Tri{{a, b, c}});
    }
    void quad(Vert a, Vert b, Vert c, Vert d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // The test on each triangle compares its normal with the direction from centre, so the part
    // should be convex with centre inside. It has to happen before x is applied, because centre is
    // given in the part's own space.
    void finish(Mesh& m, const Xform& x, V3 centre) {
        for (Tri t : tris) {
            V3 n = cross(t.v[1].p - t.v[0].p, t.v[2].p - t.v[0].p);
            V3 mid = (t.v[0].p + t.v[1].p + t.v[2].p) * (1.0 / 3.0);
            bool out = dot(n, mid - centre) >= 0;
            // Swapping two corners reverses the winding. An outward part swaps the triangles that
            // face in, an inward part those that face out.
            if (out == inward) std::swap(t.v[1], t.v[2]);
            for (Vert& v : t.v) v.p = x.apply(v.p);
            m.tris.push_back(t);
        }
    }
};

}  // namespace

// The box stands on y = 0, reaches up to size.y and is centred on x and z. A negative top_w or
// top_d means the top is as wide or deep as the bottom; top_shift slides the top sideways for a
// leaning part. The bevel cuts the four upright edges only.
void add_box(Mesh& m, const TexSpace& ts, const BoxSpec& s, const BoxUV& uv, const Xform& x) {
    const double a = s.size.x / 2, c = s.size.z / 2;
    const double ta = (s.top_w < 0 ? s.size.x : s.top_w) / 2, tc = (s.top_d < 0 ? s.size.z : s.top_d) / 2;
    const double h = s.size.y;
    const double b = s.bevel;
    // Section corners going round front (-x to +x), right (+z to -z), back, left; with a bevel each
    // corner becomes two points.
    struct P {
        double x, z;
        int side;     // 0 front, 1 right, 2 back, 3 left
        double frac;  // position along that side, 0..1
    };
    auto section = [&](double ha, double hc, double bb) {
        std::vector<P> pts;
        // The bevel as a share of the side: with a half width of 0.2 and a bevel of 0.04, the
        // front runs from 0.1 to 0.9 of its texture.
        double fa = bb / (2 * ha), fc = bb / (2 * hc);
        pts.push_back({-ha + bb, hc, 0, fa});
        pts.push_back({ha - bb, hc, 0, 1 - fa});
        pts.push_back({ha, hc - bb, 1, fc});
        pts.push_back({ha, -hc + bb, 1, 1 - fc});
        pts.push_back({ha - bb, -hc, 2, fa});
        pts.push_back({-ha + bb, -hc, 2, 1 - fa});
        pts.push_back({-ha, -hc + bb, 3, fc});
        pts.push_back({-ha, hc - bb, 3, 1 - fc});
        return pts;
    };
    // The top's bevel shrinks with the stronger of the two tapers. A box narrowing from 0.4 to 0.2
    // at constant depth gets half the bevel on top, which keeps the top's corners from crossing.
    double tb = b * std::min(ta / a, tc / c);
    std::vector<P> lo = section(a, c, b), hi = section(ta, tc, tb);
    for (P& p : hi) {
        p.x += s.top_shift.x;
        p.z += s.top_shift.z;
    }
    PartBuilder pb(ts);
    auto ucol = [&](int side, double frac) {
        return uv.side[side].x0 + (uv.side[side].x1 - uv.side[side].x0) * frac;
    };
    const int n = 8;
    // Even steps join two points of one side and make its face; odd steps go from one side to the
    // next and make the chamfer. Texture columns come from the bottom ring alone, so a top
    // narrowed to nothing does no harm to them.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        const P &l0 = lo[i], &l1 = lo[j], &h0 = hi[i], &h1 = hi[j];
        double u0, u1;
        Rect r = uv.side[l0.side];
        if (l0.side == l1.side) {
            u0 = ucol(l0.side, l0.frac);
            u1 = ucol(l1.side, l1.frac);
        } else if (b <= 0) {
            continue;  // no chamfer face
        } else {
            const Rect& next = uv.side[l1.side];
            // A chamfer may run on into the next side's picture only if that lies directly to the
            // right in the same rows. With front at 0 to 40, right at 40 to 80 and a bevel share
            // of 0.1, it spans 36 to 44. Otherwise, as from left back to front, it ends at its own
            // side's edge.
            bool joined = next.x0 == r.x1 && next.y0 == r.y0 && next.y1 == r.y1;
            u0 = ucol(l0.side, l0.frac);
            u1 = joined ? ucol(l1.side, l1.frac) : r.x1;
        }
        // Texture rows count downwards, so the bottom of the box takes y1 and the top y0.
        pb.quad(pb.vert({l0.x, 0, l0.z}, u0, r.y1), pb.vert({l1.x, 0, l1.z}, u1, r.y1),
                pb.vert({h1.x, h, h1.z}, u1, r.y0), pb.vert({h0.x, h, h0.z}, u0, r.y0));
    }
    auto cap = [&](const std::vector<P>& pts, double y, const Rect& r, bool top, double ha, double hc,
                   V3 shift) {
        std::vector<Vert> vs;
        for (const P& p : pts) {
            // Position across the cap as 0 to 1, with the top's shift taken out first so that a
            // leaning box keeps its picture centred.
            double fx = ((p.x - shift.x) / ha + 1) / 2, fz = ((p.z - shift.z) / hc + 1) / 2;
            double px = r.x0 + (r.x1 - r.x0) * fx;
            // The front edge of the top cap lies on the first row of its rectangle, that of the
            // bottom cap on the last.
            double py = top ? r.y0 + (r.y1 - r.y0) * (1 - fz) : r.y0 + (r.y1 - r.y0) * fz;
            vs.push_back(pb.vert({p.x, y, p.z}, px, py));
        }
        // A fan from the first corner. Eight corners make six triangles; without a bevel the
        // corners coincide in pairs and tri keeps just two.
        for (size_t i = 1; i + 1 < vs.size(); ++i) pb.tri(vs[0], vs[i], vs[i + 1]);
    };
    if (s.cap_bottom) cap(lo, 0, uv.bottom, false, a, c, {});
    if (s.cap_top) cap(hi, h, uv.top, true, ta, tc, s.top_shift);
    // Midway between the centres of the bottom and the shifted top, which is inside even a leaning
    // box, as finish needs.
    V3 centre{s.top_shift.x * 0.5, h / 2, s.top_shift.z * 0.5};
    pb.finish(m, x, centre);
}

// Turns a profile of radius and height pairs about the y axis. The profile must not be empty,
// since its first and last points are read for the caps. With inward set, the surface is seen from
// inside and has no caps.
void add_lathe(Mesh& m, const TexSpace& ts, const std::vector<std::array<double, 2>>& profile, int segments,
               const Rect& side, const Rect& caps, const Xform& x, bool inward, double phase) {
    PartBuilder pb(ts);
    pb.inward = inward;
    const double pi = 3.14159265358979323846;
    auto ring = [&](double r, double y, int k) {
        // Angle 0 points along +z and a quarter turn along +x; phase turns the whole ring, so four
        // segments with a phase of pi / 4 make a square with its sides along the axes.
        double a = 2 * pi * k / segments + phase;
        return V3{r * std::sin(a), y, r * std::cos(a)};
    };
    size_t np = profile.size();
    for (size_t i = 0; i + 1 < np; ++i) {
        // Texture rows are shared out by point number, not by height: three points fall on y1, the
        // middle and y0, however far apart they are.
        double v0 = side.y1 - (side.y1 - side.y0) * i / (np - 1);
        double v1 = side.y1 - (side.y1 - side.y0) * (i + 1) / (np - 1);
        for (int k = 0; k < segments; ++k) {
            double u0 = side.x0 + (side.x1 - side.x0) * k / segments;
            // k + 1 is not wrapped to 0 on the last segment, so the texture reaches x1 there
            // instead of running backwards across the whole strip.
            double u1 = side.x0 + (side.x1 - side.x0) * (k + 1) / segments;
            Vert a = pb.vert(ring(profile[i][0], profile[i][1], k), u0, v0);
            Vert b = pb.vert(ring(profile[i][0], profile[i][1], k + 1), u1, v0);
            Vert c = pb.vert(ring(profile[i + 1][0], profile[i + 1][1], k + 1), u1, v1);
            Vert d = pb.vert(ring(profile[i + 1][0], profile[i + 1][1], k), u0, v1);
            pb.quad(a, b, c, d);
        }
    }
    auto cap = [&](double r, double y) {
        // A profile that ends in a point needs no cap, and the division by r below would fail for
        // it.
        if (r <= 1e-9) return;
        V3 c{0, y, 0};
        Vert vc = pb.vert(c, (caps.x0 + caps.x1) / 2, (caps.y0 + caps.y1) / 2);
        for (int k = 0; k < segments; ++k) {
            V3 p0 = ring(r, y, k), p1 = ring(r, y, k + 1);
            auto uvp = [&](V3 p) {
                return pb.vert(p, caps.x0 + (caps.x1 - caps.x0) * (p.x / r + 1) / 2,
                               caps.y0 + (caps.y1 - caps.y0) * (1 - (p.z / r + 1) / 2));
            };
            pb.tri(vc, uvp(p0), uvp(p1));
        }
    };
    if (!inward) {
        cap(profile.front()[0], profile.front()[1]);
        cap(profile.back()[0], profile.back()[1]);
    }
    // Face the triangles outwards: caps away from the middle height, the rest away from the axis.
    double ymid = (profile.front()[1] + profile.back()[1]) / 2;
    // Oriented here rather than by PartBuilder::finish, because one centre point cannot tell in
    // from out on a profile that narrows and widens again.
    for (Tri t : pb.tris) {
        V3 n = cross(t.v[1].p - t.v[0].p, t.v[2].p - t.v[0].p);
        V3 mid = (t.v[0].p + t.v[1].p + t.v[2].p) * (1.0 / 3.0);
        bool out;
        // A level triangle has an upright normal, which gives zero against any direction away from
        // the axis, so height decides: above the middle it should face up, below it down.
        if (std::abs(n.x) + std::abs(n.z) < 1e-9 * std::abs(n.y)) {
            out = (n.y > 0) == (mid.y > ymid);
        } else {
            out = dot(n, V3{mid.x, 0, mid.z}) >= 0;
        }
        if (out == inward) std::swap(t.v[1], t.v[2]);
        for (Vert& v : t.v) v.p = x.apply(v.p);
        m.tris.push_back(t);
    }
}

// The corners go round from the top left of the rectangle: a and b on its first row, c and d on
// its last. They are used as given, without a transform, and outward need only point to the right
// side of the surface.
void add_quad(Mesh& m, const TexSpace& ts, V3 a, V3 b, V3 c, V3 d, const Rect& r, V3 outward,
              bool two_sided) {
    auto vert = [&](V3 p, double px, double py) { return Vert{p, px / ts.w, py / ts.h}; };
    Vert va = vert(a, r.x0, r.y0), vb = vert(b, r.x1, r.y0), vc = vert(c, r.x1, r.y1),
         vd = vert(d, r.x0, r.y1);
    auto put = [&](Vert p, Vert q, Vert s, V3 out) {
        V3 n = cross(q.p - p.p, s.p - p.p);
        if (length(n) < 1e-12) return;
        if (dot(n, out) < 0) std::swap(q, s);
        m.tris.push_back(Tri{{p, q, s}});
    };
    put(va, vb, vc, outward);
    put(va, vc, vd, outward);
    // The second pair has the same corners with the winding reversed, so the surface is also
    // visible from behind.
    if (two_sided) {
        put(va, vb, vc, outward * -1.0);
        put(va, vc, vd, outward * -1.0);
    }
}

// ---- .x text ----

static double clean(double v) {
    // Six decimals match both what putf prints and the grid on which to_xmesh compares corners.
    double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;  // no "-0.000000"
}

// Corners are merged only when position and texture coordinates agree after rounding to a
// millionth. Two triangles of one quad thus share two corners and need four vertices, while a
// texture seam keeps two vertices at one place. positions and uvs grow together, so one index
// serves both.
XMesh to_xmesh(const Mesh& m) {
    XMesh x;
    std::map<std::tuple<long long, long long, long long, long long, long long>, int> index;
    auto q = [](double v) { return static_cast<long long>(std::llround(v * 1e6)); };
    for (const Tri& t : m.tris) {
        std::array<int, 3> f{};
        for (int k = 0; k < 3; ++k) {
            const Vert& v = t.v[k];
            auto key = std::make_tuple(q(v.p.x), q(v.p.y), q(v.p.z), q(v.u), q(v.v));
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, static_cast<int>(x.positions.size())).first;
                x.positions.push_back({static_cast<float>(clean(v.p.x)), static_cast<float>(clean(v.p.y)),
                                       static_cast<float>(clean(v.p.z))});
                x.uvs.push_back({static_cast<float>(clean(v.u)), static_cast<float>(clean(v.v))});
            }
            f[k] = it->second;
        }
        // One normal per triangle, used by all three of its corners, gives flat shading even where
        // vertices are shared.
        V3 n = normalized(cross(t.v[1].p - t.v[0].p, t.v[2].p - t.v[0].p));
        int ni = static_cast<int>(x.normals.size());
        x.normals.push_back(
            {static_cast<float>(clean(n.x)), static_cast<float>(clean(n.y)), static_cast<float>(clean(n.z))});
        x.faces.push_back(f);
        x.face_normals.push_back({ni, ni, ni});
    }
    x.materials = 1;
    x.face_materials.assign(x.faces.size(), 0);
    return x;
}

static void putf(std::string& s, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", clean(v));
    s += buf;
}

std::string write_x(const XMesh& x, const std::string& name) {
    std::string s = "xof 0303txt 0032\n\nMesh " + name + " {\n";
    // Items are parted by commas and the last one is closed by a semicolon; an empty list writes
    // neither.
    auto list_end = [&](size_t i, size_t n) { s += (i + 1 == n) ? ";\n" : ",\n"; };
    s += " " + std::to_string(x.positions.size()) + ";\n";
    for (size_t i = 0; i < x.positions.size(); ++i) {
        s += " ";
        for (int k = 0; k < 3; ++k) {
            putf(s, static_cast<double>(x.positions[i][k]));
            s += ";";
        }
        list_end(i, x.positions.size());
    }
    // Vertex faces and normal faces have the same form, a count and then 3;a,b,c; for each
    // triangle, so one writer serves both, just as read_faces reads both.
    auto faces = [&](const std::vector<std::array<int, 3>>& fs, const char* indent) {
        s += std::string(indent) + std::to_string(fs.size()) + ";\n";
        for (size_t i = 0; i < fs.size(); ++i) {
            s += std::string(indent) + "3;" + std::to_string(fs[i][0]) + "," + std::to_string(fs[i][1]) +
                 "," + std::to_string(fs[i][2]) + ";";
            list_end(i, fs.size());
        }
    };
    faces(x.faces, " ");
    s += "\n MeshNormals {\n  " + std::to_string(x.normals.size()) + ";\n";
    for (size_t i = 0; i < x.normals.size(); ++i) {
        s += "  ";
        for (int k = 0; k < 3; ++k) {
            putf(s, static_cast<double>(x.normals[i][k]));
            s += ";";
        }
        list_end(i, x.normals.size());
    }
    faces(x.face_normals, "  ");
    s += " }\n\n MeshTextureCoords {\n  " + std::to_string(x.uvs.size()) + ";\n";
    for (size_t i = 0; i < x.uvs.size(); ++i) {
        s += "  ";
        putf(s, static_cast<double>(x.uvs[i][0]));
        s += ";";
        putf(s, static_cast<double>(x.uvs[i][1]));
        s += ";";
        list_end(i, x.uvs.size());
    }
    s += " }\n\n MeshMaterialList {\n  " + std::to_string(x.materials) + ";\n  " +
         std::to_string(x.face_materials.size()) + ";\n";
    for (size_t i = 0; i < x.face_materials.size(); ++i) {
        s += "  " + std::to_string(x.face_materials[i]);
        list_end(i, x.face_materials.size());
    }
    // Each material is plain white and opaque, without highlight or glow. read_x counts materials
    // but skips these blocks.
    for (int i = 0; i < x.materials; ++i) {
        s += "  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n   0.000000;\n"
             "   0.000000;0.000000;0.000000;;\n   0.000000;0.000000;0.000000;;\n  }\n";
    }
    s += " }\n}\n";
    return s;
}

namespace {

// Tokens of the text format: names and numbers, and the punctuation { } ; ,
struct XTokens {
    // The text is held by reference and must outlive the reader. p is the position of the next
    // unread character, and err keeps the first error.
    const std::string& s;
    size_t p = 0;
    std::string err;
    explicit XTokens(const std::string& t) : s(t) {}
    void skip_space() {
        while (p < s.size()) {
            char c = s[p];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++p;
            } else if (c == '#' || (c == '/' && p + 1 < s.size() && s[p + 1] == '/')) {
                while (p < s.size() && s[p] != '\n') ++p;
            } else {
                break;
            }
        }
    }
    // Next token; punctuation as single characters.
    std::string next() {
        skip_space();
        // An empty token stands for the end of the text; callers test for it.
        if (p >= s.size()) return {};
        char c = s[p];
        if (c == '{' || c == '}' || c == ';' || c == ',') {
            ++p;
            return std::string(1, c);
        }
        if (c == '"') {
            size_t e = s.find('"', p + 1);
            // An unclosed quote takes all the rest. Quoted text is one token, so braces inside it
            // do not disturb skip_block.
            if (e == std::string::npos) e = s.size() - 1;
            std::string t = s.substr(p, e + 1 - p);
            p = e + 1;
            return t;
        }
        size_t b = p;
        while (p < s.size() && !std::strchr(" \t\r\n{};,", s[p])) ++p;
        return s.substr(b, p - b);
    }
    std::string peek() {
        size_t save = p;
        std::string t = next();
        p = save;
        return t;
    }
    bool fail(const std::string& m) {
        // The first message wins, as it is nearest to the cause. The false result lets callers
        // write return fail(...).
        if (err.empty()) err = m;
        return false;
    }
    bool number(double& v) {
        std::string t = next();
        // Separators between list items are optional in some writers.
        while (t == "," || t == ";") t = next();
        if (t.empty()) return fail("unexpected end");
        char* end = nullptr;
        v = std::strtod(t.c_str(), &end);
        // The whole token has to be a number, so 3a is refused.
        if (!end || *end) return fail("not a number: " + t);
        return true;
    }
    bool integer(long& v) {
        double d;
        if (!number(d)) return false;
        // Checked before the cast, so that fractions, negative values, infinities and NaN are
        // refused. The upper limit also bounds the loops that trust these counts.
        if (d != std::floor(d) || d < 0 || d > 10000000) return fail("bad count");
        v = static_cast<long>(d);
        return true;
    }
    bool skip_block() {
        // after the opening brace
        int depth = 1;
        // Nested blocks are counted, so this stops at the brace matching the one already read. It
        // also clears what is left of a block whose lists have been read, such as closing
        // separators and materials.
        while (depth > 0) {
            std::string t = next();
            if (t.empty()) return fail("unclosed block");
            if (t == "{") ++depth;
            if (t == "}") --depth;
        }
        return true;
    }
    bool open_block() {
        std::string t = next();
        if (t != "{") {
            t = next();  // optional name
            if (t != "{") return fail("expected {");
        }
        return true;
    }
};

// limit is the number of vertices or normals the indices point into, so that list has to be read
// beforehand.
bool read_faces(XTokens& tk, std::vector<std::array<int, 3>>& out, size_t limit) {
    long n;
    if (!tk.integer(n)) return false;
    for (long i = 0; i < n; ++i) {
        long k;
        if (!tk.integer(k)) return false;
        if (k != 3) return tk.fail("only triangles are read");
        std::array<int, 3> f{};
        for (int j = 0; j < 3; ++j) {
            long idx;
            if (!tk.integer(idx)) return false;
            if (static_cast<size_t>(idx) >= limit) return tk.fail("index out of range");
            f[j] = static_cast<int>(idx);
        }
        out.push_back(f);
    }
    return true;
}

}  // namespace

// Reads a file with exactly one mesh. On failure out holds whatever was read up to that point, so
// it should not be used.
bool read_x(const std::string& text, XMesh& out, std::string* error) {
    out = XMesh{};
    XTokens tk(text);
    auto bad = [&](const std::string& m) {
        // The token reader's own message is the more exact one and goes before the general m.
        if (error) *error = tk.err.empty() ? m : tk.err;
        return false;
    };
    // The length test must stand before the second compare, which throws if the text ends before
    // position 8.
    if (text.compare(0, 4, "xof ") != 0 || text.size() < 16 || text.compare(8, 3, "txt") != 0)
        return bad("not a text .x file");
    // The header is 16 characters long, as write_x writes it; tokens begin after it.
    tk.p = 16;
    bool have_mesh = false;
    while (true) {
        std::string t = tk.next();
        if (t.empty()) break;
        if (t == "template") {
            tk.next();
            if (tk.next() != "{" || !tk.skip_block()) return bad("bad template");
            continue;
        }
        if (t != "Mesh") {
            if (!tk.open_block() || !tk.skip_block()) return bad("bad block " + t);
            continue;
        }
        if (have_mesh) return bad("more than one mesh");
        have_mesh = true;
        if (!tk.open_block()) return bad("bad mesh");
        long nv;
        if (!tk.integer(nv)) return bad("vertex count");
        for (long i = 0; i < nv; ++i) {
            double a, b, c;
            if (!tk.number(a) || !tk.number(b) || !tk.number(c)) return bad("vertex");
            out.positions.push_back({static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)});
        }
        if (!read_faces(tk, out.faces, out.positions.size())) return bad("faces");
        while (true) {
            // number skips separators only ahead of a value, so those that close the previous list
            // are still waiting here.
            std::string sub = tk.next();
            while (sub == ";" || sub == ",") sub = tk.next();
            if (sub == "}") break;
            if (sub.empty()) return bad("unclosed mesh");
            if (!tk.open_block()) return bad("bad " + sub);
            if (sub == "MeshNormals") {
                long nn;
                if (!tk.integer(nn)) return bad("normal count");
                for (long i = 0; i < nn; ++i) {
                    double a, b, c;
                    if (!tk.number(a) || !tk.number(b) || !tk.number(c)) return bad("normal");
                    out.normals.push_back(
                        {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)});
                }
                if (!read_faces(tk, out.face_normals, out.normals.size())) return bad("normal faces");
                // Normal faces are matched to faces by position in the list, so there must be one
                // for each.
                if (out.face_normals.size() != out.faces.size()) return bad("normal face count");
                if (!tk.skip_block()) return bad("normals end");
            } else if (sub == "MeshTextureCoords") {
                long nt;
                if (!tk.integer(nt)) return bad("uv count");
                // Texture coordinates share the vertex index, so the two lists must be equally
                // long.
                if (static_cast<size_t>(nt) != out.positions.size()) return bad("uv count differs");
                for (long i = 0; i < nt; ++i) {
                    double u, v;
                    if (!tk.number(u) || !tk.number(v)) return bad("uv");
                    out.uvs.push_back({static_cast<float>(u), static_cast<float>(v)});
                }
                if (!tk.skip_block()) return bad("uv end");
            } else if (sub == "MeshMaterialList") {
                long nm, nf;
                if (!tk.integer(nm) || !tk.integer(nf)) return bad("material counts");
                if (static_cast<size_t>(nf) != out.faces.size()) return bad("material face count");
                out.materials = static_cast<int>(nm);
                for (long i = 0; i < nf; ++i) {
                    long mi;
                    if (!tk.integer(mi)) return bad("material index");
                    // integer has already refused negative values, so the upper end alone is
                    // tested.
                    if (mi >= nm) return bad("material index out of range");
                    out.face_materials.push_back(static_cast<int>(mi));
                }
                if (!tk.skip_block()) return bad("materials end");
            } else {
                if (!tk.skip_block()) return bad("skip " + sub);
            }
        }
    }
    // A valid header with no mesh after it is an error too.
    if (!have_mesh) return bad("no mesh");
    return true;
}

// Each triangle gets its own copies of its corners; stored normals and materials are left behind.
// Face indices are not checked here, so they must lie within positions, as read_x ensures. Missing
// texture coordinates leave the values a new Vert starts with.
Mesh from_xmesh(const XMesh& x) {
    Mesh m;
    for (const auto& f : x.faces) {
        Tri t;
        for (int k = 0; k < 3; ++k) {
            const auto& p = x.positions[f[k]];
            t.v[k].p = {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
            if (static_cast<size_t>(f[k]) < x.uvs.size()) {
                t.v[k].u = static_cast<double>(x.uvs[f[k]][0]);
                t.v[k].v = static_cast<double>(x.uvs[f[k]][1]);
            }
        }
        m.tris.push_back(t);
    }
    return m;
}

}  // namespace korvane::datagen
