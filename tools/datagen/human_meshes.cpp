// The humans: six upper bodies, the leg poses and the three arm poses, all painted from the one
// skin layout. Modelled in world units relative to the feet (bodies, legs) or to the shoulder
// point (arms), x right, y up, z forward.
#include <algorithm>
#include <cmath>

#include "tools/datagen/layout.h"
#include "tools/datagen/meshes.h"

namespace korvane::datagen {

namespace {

const double PI = 3.14159265358979323846;

// The rows of a strip between two fractions of its height (0 top, 1 bottom).
BoxUV rows(BoxUV uv, double f0, double f1) {
    for (Rect& r : uv.side) {
        double h = r.y1 - r.y0;
        double y0 = r.y0 + h * f0, y1 = r.y0 + h * f1;
        r.y0 = y0;
        r.y1 = y1;
    }
    return uv;
}

// A section of a part between heights y0 and y1 (bottom and top sizes), centred at (cx, cz).
void section(Mesh& m, double y0, double y1, double w0, double d0, double w1, double d1, double bevel,
             const BoxUV& uv, double cx = 0, double cz = 0, double top_dz = 0) {
    BoxSpec s;
    s.size = {w0, y1 - y0, d0};
    s.top_w = w1;
    s.top_d = d1;
    s.bevel = bevel;
    s.top_shift = {0, 0, top_dz};
    add_box(m, skin::SPACE, s, uv, translate({cx, y0, cz}));
}

// A limb segment from joint a to joint b, w x d across, reaching `over` beyond each joint.
void limb(Mesh& m, V3 a, V3 b, double w, double d, const BoxUV& uv, V3 forward, double over = 0.0,
          double taper = 1.0, double bevel = 0.012) {
    V3 dir = normalized(b - a);
    V3 from = a - dir * over, to = b + dir * over;
    double len = length(to - from);
    BoxSpec s;
    s.size = {w * taper, len, d * taper};
    s.top_w = w;
    s.top_d = d;
    s.bevel = bevel;
    add_box(m, skin::SPACE, s, uv, limb_frame(from, to, forward) * translate({0, -len, 0}));
}

struct Build {
    double chest_w = 0.45, chest_d = 0.25, waist_w = 0.34, waist_d = 0.21, shoulder_w = 0.47;
    double head_w = 0.20, head_d = 0.23;
};

void torso(Mesh& m, const Build& b) {
    const BoxUV t = skin::torso();
    // Rows of the torso strip: 0 at the shoulder top (1.66), 1 at the waist (0.98).
    auto f = [](double y) { return (1.66 - y) / 0.68; };
    section(m, 0.98, 1.30, b.waist_w, b.waist_d, b.chest_w - 0.03, b.chest_d, 0.035,
            rows(t, f(1.30), f(0.98)));
    section(m, 1.30, 1.58, b.chest_w - 0.03, b.chest_d, b.shoulder_w, b.chest_d - 0.01, 0.035,
            rows(t, f(1.58), f(1.30)));
    BoxUV top = rows(t, f(1.66), f(1.58));
    top.top = t.top;
    section(m, 1.58, 1.66, b.shoulder_w, b.chest_d - 0.01, b.shoulder_w - 0.16, b.chest_d - 0.07, 0.03, top);
    // Neck: skin colour all round.
    section(m, 1.62, 1.78, 0.10, 0.10, 0.095, 0.10, 0.02, solid_uv(skin::FLESH), 0, 0.0);
}

void head(Mesh& m, const Build& b) {
    const BoxUV h = skin::head();
    // Rows: 0 at the crown (2.00), 1 at the chin (1.76).
    auto f = [](double y) { return (2.00 - y) / 0.24; };
    BoxUV jaw = rows(h, f(1.86), f(1.76));
    jaw.bottom = Rect{skin::FLESH};
    section(m, 1.76, 1.86, b.head_w - 0.05, b.head_d - 0.05, b.head_w, b.head_d, 0.035, jaw, 0, 0.015);
    section(m, 1.86, 2.00, b.head_w, b.head_d, b.head_w - 0.04, b.head_d - 0.04, 0.04,
            rows(h, f(2.00), f(1.86)), 0, 0.015);
}

Mesh soldier_body(bool civilian) {
    Mesh m;
    Build b;
    if (civilian) {
        b.chest_w = 0.42;
        b.shoulder_w = 0.44;
        b.chest_d = 0.23;
        b.waist_w = 0.33;
        b.waist_d = 0.20;
    }
    torso(m, b);
    head(m, b);
    return m;
}

Mesh police_body() {
    Mesh m;
    Build b;
    torso(m, b);
    head(m, b);
    const BoxUV g = skin::gear();
    // Peaked cap: band, crown and visor, painted from the headgear strip.
    section(m, 1.93, 1.985, 0.215, 0.245, 0.22, 0.25, 0.045, rows(g, 0.5, 1.0), 0, 0.015);
    section(m, 1.985, 2.035, 0.22, 0.25, 0.25, 0.27, 0.05, rows(g, 0.0, 0.5), 0, 0.005);
    BoxSpec visor;
    visor.size = {0.17, 0.015, 0.07};
    visor.top_w = 0.17;
    visor.top_d = 0.07;
    add_box(m, skin::SPACE, visor, solid_uv(skin::DARK), translate({0, 1.93, 0.15}) * rot_x(0.25));
    return m;
}

Mesh woman_body() {
    Mesh m;
    Build b;
    b.chest_w = 0.39;
    b.shoulder_w = 0.40;
    b.chest_d = 0.23;
    b.waist_w = 0.30;
    b.waist_d = 0.19;
    b.head_w = 0.19;
    b.head_d = 0.22;
    torso(m, b);
    head(m, b);
    const BoxUV g = skin::gear();
    // Long hair: a cap over the crown and a fall down the back to the shoulder blades.
    section(m, 1.93, 2.01, 0.215, 0.245, 0.17, 0.20, 0.04, rows(g, 0.0, 0.4), 0, 0.005);
    BoxUV fall = rows(g, 0.2, 1.0);
    section(m, 1.52, 1.97, 0.25, 0.07, 0.215, 0.09, 0.025, fall, 0, -0.115);
    return m;
}

void helmet(Mesh& m, double wide) {
    const BoxUV g = skin::gear();
    section(m, 1.90, 1.975, 0.235 * wide, 0.265 * wide, 0.245 * wide, 0.275 * wide, 0.06, rows(g, 0.45, 1.0),
            0, 0.01);
    section(m, 1.975, 2.035, 0.245 * wide, 0.275 * wide, 0.17 * wide, 0.20 * wide, 0.06, rows(g, 0.0, 0.45),
            0, 0.01);
}

void vest(Mesh& m, double w) {
    const BoxUV v = skin::vest();
    section(m, 1.08, 1.34, 0.40 * w, 0.30, 0.49 * w, 0.31, 0.04, rows(v, 0.45, 1.0));
    section(m, 1.34, 1.58, 0.49 * w, 0.31, 0.49 * w, 0.29, 0.04, rows(v, 0.0, 0.45));
    // Pouches on the front.
    BoxSpec p;
    p.size = {0.08, 0.09, 0.05};
    for (double x : {-0.12, 0.0, 0.12})
        add_box(m, skin::SPACE, p, solid_uv(skin::DARK), translate({x, 1.14, 0.165}));
}

Mesh armoured_body() {
    Mesh m;
    Build b;
    torso(m, b);
    head(m, b);
    vest(m, 1.0);
    helmet(m, 1.0);
    return m;
}

Mesh elite_body() {
    Mesh m;
    Build b;
    torso(m, b);
    head(m, b);
    vest(m, 0.95);
    helmet(m, 0.96);
    // Goggles and the filter of the mask.
    BoxSpec g;
    g.size = {0.18, 0.045, 0.03};
    g.bevel = 0.01;
    add_box(m, skin::SPACE, g, solid_uv(skin::VISOR), translate({0, 1.885, 0.11}));
    BoxSpec f;
    f.size = {0.07, 0.06, 0.05};
    f.bevel = 0.015;
    add_box(m, skin::SPACE, f, solid_uv(skin::DARK), translate({0, 1.79, 0.115}));
    return m;
}

// ---- legs ----

struct LegPose {
    double thigh, knee, foot;  // thigh swing forward, knee bend, foot pitch (toe up), radians
};

void leg(Mesh& m, double side, const LegPose& p, double drop) {
    const V3 hip{side * 0.095, 0.95 - drop, 0};
    V3 tdir{0, -std::cos(p.thigh), std::sin(p.thigh)};
    V3 knee = hip + tdir * 0.45;
    double s = p.thigh - p.knee;
    V3 sdir{0, -std::cos(s), std::sin(s)};
    V3 ankle = knee + sdir * 0.43;
    V3 fwd{0, 0, 1};
    limb(m, hip, knee, 0.15, 0.16, skin::thigh(), fwd, 0.03, 0.85);
    limb(m, knee, ankle, 0.12, 0.13, skin::shin(), fwd, 0.02, 0.8);
    // Boot: heel to toe, sole 0.07 below the ankle.
    BoxSpec boot;
    boot.size = {0.11, 0.10, 0.27};
    boot.top_w = 0.10;
    boot.top_d = 0.20;
    boot.top_shift = {0, 0, -0.03};
    boot.bevel = 0.02;
    BoxUV uv = skin::boot();
    uv.bottom = Rect{skin::SOLE};
    add_box(m, skin::SPACE, boot, uv,
            translate(ankle) * rot_x(p.foot + s * 0.7) * translate({0, -0.07, 0.06}));
}

Mesh legs(const LegPose& right, const LegPose& left, double drop) {
    Mesh m;
    const BoxUV pv = skin::pelvis();
    section(m, 0.88 - drop, 1.06 - drop, 0.31, 0.20, 0.35, 0.22, 0.03, pv);
    leg(m, 1, right, drop);
    leg(m, -1, left, drop);
    return m;
}

LegPose run_pose(double phase) {
    double a = 2 * PI * phase;
    return {0.55 * std::sin(a), 0.25 + 0.75 * (0.5 + 0.5 * std::cos(a)), 0.0};
}
LegPose walk_pose(double phase) {
    double a = 2 * PI * phase;
    return {0.36 * std::sin(a), 0.08 + 0.42 * std::max(0.0, std::cos(a)), 0.0};
}

// ---- arms ----

// Elbow of a two-bone reach from shoulder s to wrist w, bent towards `pole`.
V3 elbow(V3 s, V3 w, double l1, double l2, V3 pole) {
    V3 d = w - s;
    double dist = length(d);
    V3 u = normalized(d);
    if (dist >= l1 + l2 - 1e-6) return s + u * l1;
    double a = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist);
    double h = std::sqrt(std::max(0.0, l1 * l1 - a * a));
    V3 p = normalized(pole - u * dot(pole, u));
    return s + u * a + p * h;
}

void arm(Mesh& m, V3 shoulder, V3 hand, V3 pole, V3 palm_forward) {
    const double upper = 0.31, fore = 0.29;
    V3 u = normalized(hand - shoulder);
    V3 wrist = hand - u * 0.05;
    V3 e = elbow(shoulder, wrist, upper, fore, pole);
    wrist = e + normalized(wrist - e) * std::min(fore, length(wrist - e));
    limb(m, shoulder, e, 0.115, 0.115, skin::upper_arm(), palm_forward, 0.05, 0.85);
    limb(m, e, wrist, 0.095, 0.095, skin::forearm(), palm_forward, 0.02, 0.8);
    // Fist around the grip: centred on the hand point.
    V3 dir = normalized(wrist - e);
    BoxSpec fist;
    fist.size = {0.075, 0.11, 0.09};
    fist.top_w = 0.085;
    fist.top_d = 0.095;
    fist.bevel = 0.02;
    add_box(m, skin::SPACE, fist, skin::hand(),
            limb_frame(hand + dir * 0.055, hand - dir * 0.055, palm_forward) * translate({0, -0.11, 0}));
}

}  // namespace

Mesh build_upper_body(int id) {
    Mesh m;
    switch (id) {
        case 0:
            m = soldier_body(false);
            break;
        case 31:
            m = soldier_body(true);
            break;
        case 33:
            m = police_body();
            break;
        case 35:
            m = woman_body();
            break;
        case 36:
            m = armoured_body();
            break;
        default:
            m = elite_body();
            break;
    }
    body_to_model(m);
    return m;
}

Mesh build_legs(int pose) {
    LegPose r{0, 0, 0}, l{0, 0, 0};
    if (pose >= 0 && pose <= 5) {
        r = run_pose(pose / 6.0);
        l = run_pose(pose / 6.0 + 0.5);
    } else if (pose >= 15 && pose <= 18) {
        r = walk_pose((pose - 15) / 4.0);
        l = walk_pose((pose - 15) / 4.0 + 0.5);
    }
    // Set the lower foot down on the floor, but never pull the hips further from the body than
    // the overlap of pelvis and upper body hides.
    double low = legs(r, l, 0).min().y;
    double drop = std::clamp(low, -0.04, 0.06);
    Mesh m = legs(r, l, drop);
    legs_to_model(m);
    return m;
}

Mesh build_arms(int id) {
    Mesh m;
    if (id == 8) {
        arm(m, SHOULDER_R, RIFLE_GRIP, {0.6, -1, -0.2}, {0, 0, 1});
        arm(m, SHOULDER_L, RIFLE_SUPPORT, {-0.7, -1, 0}, {0, 0, 1});
    } else if (id == 9) {
        arm(m, SHOULDER_R, PISTOL_GRIP, {0.5, -1, 0}, {0, 0, 1});
        arm(m, SHOULDER_L, PISTOL_GRIP + V3{-0.035, -0.012, -0.01}, {-0.5, -1, 0}, {0, 0, 1});
    } else {
        arm(m, SHOULDER_R, OPEN_HAND_R, {0.3, -1, 0}, {0, 1, 0});
        arm(m, SHOULDER_L, OPEN_HAND_L, {-0.3, -1, 0}, {0, 1, 0});
    }
    arms_to_model(m);
    return m;
}

}  // namespace korvane::datagen
