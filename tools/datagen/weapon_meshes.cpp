// The weapons, modelled as they are held: world units relative to the shoulder point, bore along
// +z, with the muzzle at the weapon's muzzle offset, the ejection port at its ejection offset and
// the grip where the arms put the hands. weapon_to_model then undoes the drawing transform.
#include <cmath>

#include "tools/datagen/layout.h"
#include "tools/datagen/meshes.h"

namespace korvane::datagen {

namespace {

const double PI = 3.14159265358979323846;
const TexSpace& TS = gun::SPACE;

// Axis-aligned box between two corners.
void box(Mesh& m, double x0, double x1, double y0, double y1, double z0, double z1, const BoxUV& uv,
         double bevel = 0.0) {
    BoxSpec s;
    s.size = {x1 - x0, y1 - y0, z1 - z0};
    s.bevel = std::min(bevel, std::min(x1 - x0, z1 - z0) * 0.45);
    add_box(m, TS, s, uv, translate({(x0 + x1) / 2, y0, (z0 + z1) / 2}));
}

// A box lying along z (so its bevel rounds the long edges): x0..x1 wide, y0..y1 tall.
void bar(Mesh& m, double x0, double x1, double y0, double y1, double z0, double z1, const BoxUV& uv,
         double bevel = 0.0) {
    BoxSpec s;
    s.size = {x1 - x0, z1 - z0, y1 - y0};
    s.bevel = std::min(bevel, std::min(x1 - x0, y1 - y0) * 0.45);
    BoxUV turned;  // local front/back are now the bottom/top of the weapon, local caps its ends
    turned.side = {uv.bottom, uv.side[1], uv.top, uv.side[3]};
    turned.top = uv.side[0];
    turned.bottom = uv.side[2];
    add_box(m, TS, s, turned, translate({(x0 + x1) / 2, (y0 + y1) / 2, z0}) * rot_x(-PI / 2));
}

// A round tube along z from z0 to z1 centred on (x, y).
void tube(Mesh& m, double x, double y, double z0, double z1, double r0, double r1, const Rect& side,
          const Rect& ends, int segs = 8) {
    add_lathe(m, TS, {{r0, 0}, {r1, z1 - z0}}, segs, side, ends, translate({x, y, z0}) * rot_x(-PI / 2),
              false, PI / segs);
}

// A slanted box from point a to point b (grips, magazines), w across x and d along its tilt.
void post(Mesh& m, V3 a, V3 b, double w, double d, const BoxUV& uv, double bevel = 0.006) {
    double len = length(b - a);
    BoxSpec s;
    s.size = {w, len, d};
    s.bevel = bevel;
    add_box(m, TS, s, uv, limb_frame(a, b, {0, 0, 1}) * translate({0, -len, 0}));
}

// The muzzle: a short tube whose front face is centred exactly on the muzzle point.
void muzzle(Mesh& m, V3 mz, double r, double len) {
    tube(m, mz.x, mz.y, mz.z - len, mz.z, r, r, gun::BARREL, gun::MUZZLE);
}

// Ejection port: a thin dark plate on the right side of the receiver around the port point.
void port(Mesh& m, V3 e, double side_x, double w, double h) {
    box(m, side_x - 0.002, side_x + 0.004, e.y - h / 2, e.y + h / 2, e.z - w / 2, e.z + w / 2, gun::port());
}

const WeaponSpec& weapon_row(int weapon) {
    return weapon_specs[weapon];
}

// ---- rifles and sub-machine guns (right hand on the grip at RIFLE_GRIP) ----

Mesh mp5(bool suppressed) {
    Mesh m;
    const WeaponSpec& w = weapon_row(suppressed ? WEAPON_MP5SD : WEAPON_MP5);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    double ry0 = by - 0.045, ry1 = by + 0.03;
    bar(m, x - 0.024, x + 0.024, ry0, ry1, 0.19, 0.50, gun::metal(), 0.01);
    if (suppressed) {
        tube(m, x, by, 0.48, mz.z, 0.03, 0.03, gun::BARREL, gun::MUZZLE, 10);
    } else {
        bar(m, x - 0.03, x + 0.03, by - 0.05, by + 0.005, 0.44, 0.58, gun::furniture(), 0.015);
        tube(m, x, by, 0.50, mz.z - 0.02, 0.012, 0.012, gun::BARREL, gun::METAL_END);
        muzzle(m, mz, 0.016, 0.025);
        box(m, x - 0.006, x + 0.006, by + 0.005, by + 0.045, 0.60, 0.615, gun::sight());
    }
    box(m, x - 0.012, x + 0.012, ry1, ry1 + 0.02, 0.22, 0.25, gun::sight());  // rear drum sight
    post(m, {x, ry0 + 0.005, 0.30}, {x, RIFLE_GRIP.y - 0.06, 0.28}, 0.034, 0.045, gun::grip());
    post(m, {x, ry0 + 0.005, 0.395}, {x, ry0 - 0.17, 0.44}, 0.026, 0.04, gun::mag());
    box(m, x - 0.004, x + 0.004, ry0 - 0.03, ry0, 0.31, 0.36, gun::metal());  // trigger guard
    // Retractable stock: two rods and a butt plate.
    bar(m, x - 0.028, x - 0.018, by - 0.02, by - 0.008, 0.05, 0.20, gun::metal());
    bar(m, x + 0.018, x + 0.028, by - 0.02, by - 0.008, 0.05, 0.20, gun::metal());
    bar(m, x - 0.03, x + 0.03, by - 0.09, by + 0.0, 0.03, 0.06, gun::furniture(), 0.01);
    port(m, e, x + 0.024, 0.05, 0.022);
    return m;
}

Mesh psg1() {
    Mesh m;
    const WeaponSpec& w = weapon_row(WEAPON_PSG1);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    double ry0 = by - 0.045, ry1 = by + 0.03;
    bar(m, x - 0.026, x + 0.026, ry0, ry1, 0.17, 0.60, gun::metal(), 0.01);
    bar(m, x - 0.032, x + 0.032, by - 0.055, by + 0.01, 0.52, 0.74, gun::furniture(), 0.018);
    tube(m, x, by, 0.60, mz.z - 0.03, 0.016, 0.013, gun::BARREL, gun::METAL_END);
    muzzle(m, mz, 0.016, 0.03);
    // Scope on its mount.
    box(m, x - 0.01, x + 0.01, ry1, ry1 + 0.03, 0.34, 0.48, gun::metal());
    tube(m, x, ry1 + 0.05, 0.26, 0.58, 0.022, 0.022, gun::SCOPE, gun::LENS, 10);
    tube(m, x, ry1 + 0.05, 0.52, 0.60, 0.022, 0.03, gun::SCOPE, gun::LENS, 10);
    tube(m, x, ry1 + 0.05, 0.22, 0.27, 0.028, 0.022, gun::SCOPE, gun::LENS, 10);
    // Heavy stock with a cheek rest; thumbhole grip.
    bar(m, x - 0.028, x + 0.028, by - 0.11, by + 0.03, -0.02, 0.18, gun::furniture(), 0.012);
    bar(m, x - 0.026, x + 0.026, by + 0.03, by + 0.055, 0.02, 0.16, gun::furniture(), 0.01);
    post(m, {x, ry0 + 0.005, 0.30}, {x, RIFLE_GRIP.y - 0.065, 0.28}, 0.036, 0.05, gun::grip());
    post(m, {x, ry0 + 0.005, 0.44}, {x, ry0 - 0.11, 0.46}, 0.026, 0.05, gun::mag());
    box(m, x - 0.004, x + 0.004, ry0 - 0.03, ry0, 0.32, 0.38, gun::metal());
    port(m, e, x + 0.026, 0.06, 0.025);
    return m;
}

Mesh ump() {
    Mesh m;
    const WeaponSpec& w = weapon_row(WEAPON_UMP);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    double ry0 = by - 0.06, ry1 = by + 0.03;
    bar(m, x - 0.027, x + 0.027, ry0, ry1, 0.17, 0.60, gun::furniture(), 0.008);
    bar(m, x - 0.01, x + 0.01, ry1, ry1 + 0.012, 0.20, 0.55, gun::metal());  // rail
    tube(m, x, by, 0.58, mz.z - 0.015, 0.012, 0.012, gun::BARREL, gun::METAL_END);
    muzzle(m, mz, 0.015, 0.02);
    post(m, {x, ry0 + 0.005, 0.31}, {x, RIFLE_GRIP.y - 0.06, 0.28}, 0.034, 0.045, gun::grip());
    post(m, {x, ry0 + 0.005, 0.44}, {x, ry0 - 0.15, 0.445}, 0.028, 0.05, gun::mag());
    // Folding skeleton stock.
    bar(m, x - 0.012, x + 0.012, by - 0.03, by, 0.03, 0.18, gun::furniture());
    bar(m, x - 0.012, x + 0.012, by - 0.10, by - 0.075, 0.03, 0.14, gun::furniture());
    bar(m, x - 0.015, x + 0.015, by - 0.10, by, 0.02, 0.045, gun::furniture());
    port(m, e, x + 0.027, 0.05, 0.022);
    return m;
}

Mesh p90() {
    Mesh m;
    const WeaponSpec& w = weapon_row(WEAPON_P90);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    // One rounded body from butt to fore-end, the magazine along its top.
    bar(m, x - 0.03, x + 0.03, e.y - 0.03, by + 0.03, 0.02, 0.50, gun::furniture(), 0.018);
    bar(m, x - 0.025, x + 0.025, by + 0.03, by + 0.055, 0.14, 0.49, gun::mag(), 0.01);
    box(m, x - 0.012, x + 0.012, by + 0.055, by + 0.085, 0.30, 0.42, gun::sight());
    tube(m, x, by, 0.50, mz.z - 0.015, 0.013, 0.013, gun::BARREL, gun::METAL_END);
    muzzle(m, mz, 0.016, 0.02);
    // Thumbhole grip under the body and the fore-grip loop.
    post(m, {x, e.y - 0.02, 0.31}, {x, RIFLE_GRIP.y - 0.065, 0.30}, 0.036, 0.05, gun::grip());
    post(m, {x, e.y - 0.02, 0.47}, {x, RIFLE_GRIP.y - 0.04, 0.46}, 0.03, 0.035, gun::furniture());
    port(m, e, x + 0.03, 0.05, 0.02);
    return m;
}

Mesh m4() {
    Mesh m;
    const WeaponSpec& w = weapon_row(WEAPON_M4);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    double ry0 = by - 0.05, ry1 = by + 0.025;
    bar(m, x - 0.024, x + 0.024, ry0, ry1, 0.20, 0.50, gun::metal(), 0.008);
    // Carry handle with the rear sight.
    bar(m, x - 0.01, x + 0.01, ry1 + 0.04, ry1 + 0.055, 0.24, 0.44, gun::metal());
    box(m, x - 0.008, x + 0.008, ry1, ry1 + 0.04, 0.25, 0.27, gun::metal());
    box(m, x - 0.008, x + 0.008, ry1, ry1 + 0.04, 0.41, 0.43, gun::metal());
    tube(m, x, by - 0.01, 0.50, 0.74, 0.03, 0.03, gun::FURN_SIDE, gun::FURN_END, 8);
    tube(m, x, by, 0.74, mz.z - 0.025, 0.011, 0.011, gun::BARREL, gun::METAL_END);
    muzzle(m, mz, 0.015, 0.03);
    post(m, {x, by - 0.02, 0.72}, {x, by + 0.07, 0.735}, 0.012, 0.012, gun::sight());  // front sight
    // Collapsible stock on the buffer tube.
    tube(m, x, by - 0.005, 0.10, 0.20, 0.015, 0.015, gun::BARREL, gun::METAL_END);
    bar(m, x - 0.025, x + 0.025, by - 0.08, by + 0.015, 0.02, 0.14, gun::furniture(), 0.01);
    post(m, {x, ry0 + 0.005, 0.30}, {x, RIFLE_GRIP.y - 0.065, 0.27}, 0.032, 0.045, gun::grip());
    post(m, {x, ry0 + 0.005, 0.44}, {x, ry0 - 0.16, 0.465}, 0.026, 0.05, gun::mag());
    box(m, x - 0.004, x + 0.004, ry0 - 0.03, ry0, 0.32, 0.38, gun::metal());
    port(m, e, x + 0.024, 0.06, 0.02);
    return m;
}

Mesh ak47() {
    Mesh m;
    const WeaponSpec& w = weapon_row(WEAPON_AK47);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    double ry0 = by - 0.05, ry1 = by + 0.025;
    bar(m, x - 0.024, x + 0.024, ry0, ry1, 0.20, 0.50, gun::metal(), 0.006);
    // Wooden hand guard and gas tube, barrel with the front sight.
    bar(m, x - 0.028, x + 0.028, by - 0.035, by + 0.02, 0.49, 0.66, gun::furniture(), 0.012);
    tube(m, x, by + 0.035, 0.49, 0.70, 0.011, 0.011, gun::BARREL, gun::METAL_END);
    tube(m, x, by, 0.66, mz.z - 0.03, 0.011, 0.011, gun::BARREL, gun::METAL_END);
    muzzle(m, mz, 0.014, 0.03);
    post(m, {x, by, 0.76}, {x, by + 0.06, 0.765}, 0.012, 0.016, gun::sight());
    // Wooden stock dropping from the receiver.
    bar(m, x - 0.022, x + 0.022, by - 0.06, by + 0.01, 0.10, 0.21, gun::furniture(), 0.01);
    bar(m, x - 0.025, x + 0.025, by - 0.10, by - 0.005, -0.02, 0.10, gun::furniture(), 0.012);
    post(m, {x, ry0 + 0.005, 0.31}, {x, RIFLE_GRIP.y - 0.06, 0.28}, 0.03, 0.042, gun::grip());
    // Curved magazine: two slanted pieces.
    post(m, {x, ry0 + 0.005, 0.40}, {x, ry0 - 0.09, 0.43}, 0.026, 0.05, gun::mag());
    post(m, {x, ry0 - 0.085, 0.43}, {x, ry0 - 0.17, 0.48}, 0.026, 0.05, gun::mag());
    box(m, x - 0.004, x + 0.004, ry0 - 0.03, ry0, 0.32, 0.38, gun::metal());
    port(m, e, x + 0.024, 0.07, 0.02);
    return m;
}

Mesh aug() {
    Mesh m;
    const WeaponSpec& w = weapon_row(WEAPON_AUG);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    // Bullpup body, rounded, from the butt to past the grip; scope tube on top.
    bar(m, x - 0.032, x + 0.032, by - 0.075, by + 0.02, 0.0, 0.44, gun::furniture(), 0.02);
    tube(m, x, by + 0.06, 0.22, 0.44, 0.024, 0.024, gun::SCOPE, gun::LENS, 10);
    box(m, x - 0.012, x + 0.012, by + 0.02, by + 0.045, 0.26, 0.40, gun::furniture());
    tube(m, x, by, 0.44, mz.z - 0.03, 0.014, 0.012, gun::BARREL, gun::METAL_END);
    muzzle(m, mz, 0.016, 0.03);
    // Big trigger guard around the grip, vertical fore-grip, magazine behind the grip.
    post(m, {x, by - 0.07, 0.31}, {x, RIFLE_GRIP.y - 0.06, 0.29}, 0.034, 0.045, gun::grip());
    box(m, x - 0.02, x + 0.02, RIFLE_GRIP.y - 0.07, RIFLE_GRIP.y - 0.05, 0.27, 0.45, gun::furniture());
    post(m, {x, by - 0.01, 0.52}, {x, RIFLE_SUPPORT.y - 0.06, 0.515}, 0.028, 0.035, gun::grip());
    post(m, {x, by - 0.07, 0.17}, {x, by - 0.19, 0.20}, 0.026, 0.05, gun::mag());
    port(m, e, x + 0.032, 0.05, 0.02);
    return m;
}

Mesh m249() {
    Mesh m;
    const WeaponSpec& w = weapon_row(WEAPON_M249);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    double ry0 = by - 0.06, ry1 = by + 0.035;
    bar(m, x - 0.032, x + 0.032, ry0, ry1, 0.17, 0.58, gun::metal(), 0.008);
    bar(m, x - 0.028, x + 0.028, ry1, ry1 + 0.02, 0.30, 0.52, gun::metal(), 0.01);       // feed cover
    bar(m, x - 0.006, x + 0.006, ry1 + 0.05, ry1 + 0.06, 0.40, 0.52, gun::furniture());  // carry handle
    box(m, x - 0.006, x + 0.006, ry1, ry1 + 0.05, 0.40, 0.41, gun::furniture());
    box(m, x - 0.006, x + 0.006, ry1, ry1 + 0.05, 0.51, 0.52, gun::furniture());
    bar(m, x - 0.035, x + 0.035, by - 0.06, by + 0.005, 0.58, 0.74, gun::furniture(), 0.015);
    tube(m, x, by, 0.58, mz.z - 0.03, 0.016, 0.014, gun::BARREL, gun::METAL_END);
    muzzle(m, mz, 0.018, 0.03);
    // Folded bipod under the barrel.
    bar(m, x - 0.015, x - 0.008, by - 0.035, by - 0.025, 0.76, 0.96, gun::metal());
    bar(m, x + 0.008, x + 0.015, by - 0.035, by - 0.025, 0.76, 0.96, gun::metal());
    // Ammunition box under the left side, stock, grip.
    box(m, x - 0.075, x - 0.005, ry0 - 0.12, ry0 + 0.01, 0.40, 0.52, gun::mag(), 0.01);
    bar(m, x - 0.028, x + 0.028, by - 0.10, by + 0.02, 0.0, 0.18, gun::furniture(), 0.012);
    post(m, {x, ry0 + 0.005, 0.31}, {x, RIFLE_GRIP.y - 0.065, 0.28}, 0.034, 0.045, gun::grip());
    box(m, x - 0.004, x + 0.004, ry0 - 0.03, ry0, 0.32, 0.38, gun::metal());
    port(m, e, x + 0.032, 0.07, 0.025);
    return m;
}

// ---- pistols (both hands on the grip at PISTOL_GRIP) ----

struct PistolShape {
    double slide_h, slide_w, slide_back, frame_front, grip_w, grip_d;
    bool open_slide;
};

Mesh pistol(int weapon, const PistolShape& s) {
    Mesh m;
    const WeaponSpec& w = weapon_row(weapon);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    double sy0 = by - s.slide_h * 0.45, sy1 = by + s.slide_h * 0.55;
    double slide_front = mz.z - (s.open_slide ? 0.04 : 0.005);
    bar(m, x - s.slide_w / 2, x + s.slide_w / 2, sy0, sy1, s.slide_back, slide_front, gun::metal(), 0.006);
    if (s.open_slide)
        tube(m, x, by, slide_front - 0.01, mz.z - 0.01, 0.011, 0.011, gun::BRIGHT, gun::METAL_END);
    muzzle(m, mz, 0.009, 0.012);
    box(m, x - 0.004, x + 0.004, sy1, sy1 + 0.01, slide_front - 0.02, slide_front - 0.008, gun::sight());
    box(m, x - 0.008, x + 0.008, sy1, sy1 + 0.01, s.slide_back + 0.005, s.slide_back + 0.02, gun::sight());
    // Frame under the slide, trigger guard, grip down to below the hands.
    double fy0 = sy0 - 0.025;
    bar(m, x - s.slide_w * 0.42, x + s.slide_w * 0.42, fy0, sy0, s.slide_back + 0.01, s.frame_front,
        gun::furniture(), 0.004);
    box(m, x - 0.003, x + 0.003, fy0 - 0.03, fy0, PISTOL_GRIP.z + 0.02, PISTOL_GRIP.z + 0.07, gun::metal());
    double gz = PISTOL_GRIP.z - 0.005;
    post(m, {x, fy0 + 0.01, gz + 0.005}, {x, PISTOL_GRIP.y - 0.075, gz - 0.03}, s.grip_w, s.grip_d,
         gun::grip(), 0.007);
    // Ejection port on the slide, right side or top.
    if (e.y > by + s.slide_h * 0.4) {
        box(m, x - s.slide_w * 0.35, x + s.slide_w * 0.35, sy1, sy1 + 0.003, e.z - 0.02, e.z + 0.02,
            gun::port());
    } else {
        port(m, e, x + s.slide_w / 2, 0.035, s.slide_h * 0.6);
    }
    return m;
}

Mesh mac10() {
    Mesh m;
    const WeaponSpec& w = weapon_row(WEAPON_MAC10);
    V3 mz = muzzle_point(w), e = eject_point(w);
    double x = mz.x, by = mz.y;
    double ry0 = by - 0.05, ry1 = by + 0.03;
    bar(m, x - 0.025, x + 0.025, ry0, ry1, 0.47, 0.68, gun::metal(), 0.004);
    tube(m, x, by, 0.68, mz.z - 0.01, 0.012, 0.012, gun::BRIGHT, gun::METAL_END);
    muzzle(m, mz, 0.013, 0.012);
    box(m, x - 0.005, x + 0.005, ry1, ry1 + 0.015, 0.50, 0.515, gun::sight());
    box(m, x - 0.005, x + 0.005, ry1, ry1 + 0.015, 0.655, 0.665, gun::sight());
    // The magazine runs through the grip.
    post(m, {x, ry0 + 0.01, PISTOL_GRIP.z + 0.002}, {x, PISTOL_GRIP.y - 0.08, PISTOL_GRIP.z - 0.01}, 0.034,
         0.048, gun::grip(), 0.006);
    post(m, {x, PISTOL_GRIP.y - 0.075, PISTOL_GRIP.z - 0.01},
         {x, PISTOL_GRIP.y - 0.12, PISTOL_GRIP.z - 0.012}, 0.028, 0.04, gun::mag(), 0.004);
    box(m, x - 0.003, x + 0.003, ry0 - 0.03, ry0, PISTOL_GRIP.z + 0.03, PISTOL_GRIP.z + 0.075, gun::metal());
    // Folded wire stock along the top.
    bar(m, x - 0.02, x - 0.014, ry1, ry1 + 0.008, 0.45, 0.66, gun::metal());
    bar(m, x + 0.014, x + 0.02, ry1, ry1 + 0.008, 0.45, 0.66, gun::metal());
    box(m, x - 0.025, x + 0.025, ry1 + 0.002, e.y + 0.006, e.z - 0.02, e.z + 0.02, gun::port());
    return m;
}

Mesh grenade() {
    Mesh m;
    // Centred on its origin (the hand offset): that is also where it spins in flight.
    const WeaponSpec& w = weapon_row(WEAPON_GRENADE);
    // Just ahead of the fists, so that it shows in the hand.
    V3 c{w.hand_offset[0] * 0.01, w.hand_offset[1] * 0.01 + 0.01, w.hand_offset[2] * 0.01 + 0.06};
    add_lathe(m, TS,
              {{0.0, -0.055},
               {0.027, -0.051},
               {0.041, -0.036},
               {0.045, -0.006},
               {0.042, 0.024},
               {0.03, 0.042},
               {0.014, 0.048},
               {0.014, 0.064}},
              10, gun::FURN_SIDE, gun::FURN_END, translate(c));
    // The spoon and the pin ring.
    post(m, c + V3{0, 0.064, 0.008}, c + V3{0, -0.025, 0.05}, 0.018, 0.007, gun::metal(), 0.0);
    add_lathe(m, TS, {{0.014, -0.003}, {0.014, 0.003}}, 8, gun::BRIGHT, gun::BRIGHT,
              translate(c + V3{0.0, 0.058, -0.022}) * rot_z(PI / 2));
    return m;
}

Mesh briefcase() {
    Mesh m;
    // Built upright with the handle at the origin, then swung forward so that it hangs below the
    // hand when the arms are lowered for carrying.
    Mesh c;
    BoxSpec body;
    body.size = {0.09, 0.32, 0.44};
    body.bevel = 0.015;
    add_box(c, TS, body, part_uv(gun::FURN_SIDE, gun::FURN_END, gun::FURN_TOP, gun::FURN_BOTTOM),
            translate({0, -0.35, 0}));
    BoxSpec handle;
    handle.size = {0.025, 0.025, 0.12};
    add_box(c, TS, handle, gun::metal(), translate({0, -0.015, 0}));
    for (double z : {-0.05, 0.05}) {
        BoxSpec leg;
        leg.size = {0.02, 0.03, 0.015};
        add_box(c, TS, leg, gun::metal(), translate({0, -0.04, z}));
    }
    for (double z : {-0.15, 0.15}) {
        BoxSpec clasp;
        clasp.size = {0.096, 0.03, 0.04};
        add_box(c, TS, clasp, solid_uv(gun::BRIGHT), translate({0, -0.06, z}));
    }
    c.transform(translate(OPEN_HAND_R) * rot_x(1.2217302));
    m.append(c);
    return m;
}

}  // namespace

Mesh build_weapon_mesh(int id) {
    Mesh m;
    int weapon = WEAPON_MP5;
    switch (id) {
        case 10:
            m = psg1();
            weapon = WEAPON_PSG1;
            break;
        case 11:
            m = mp5(false);
            weapon = WEAPON_MP5;
            break;
        case 13:
            m = pistol(WEAPON_M92F, {0.036, 0.028, 0.535, 0.69, 0.03, 0.05, true});
            weapon = WEAPON_M92F;
            break;
        case 14:
            m = mac10();
            weapon = WEAPON_MAC10;
            break;
        case 15:
            m = p90();
            weapon = WEAPON_P90;
            break;
        case 16:
            m = pistol(WEAPON_GLOCK18_SEMI, {0.034, 0.027, 0.525, 0.68, 0.03, 0.05, false});
            weapon = WEAPON_GLOCK18_SEMI;
            break;
        case 21:
            m = pistol(WEAPON_DESERT_EAGLE, {0.045, 0.032, 0.53, 0.72, 0.034, 0.055, false});
            weapon = WEAPON_DESERT_EAGLE;
            break;
        case 22:
            m = aug();
            weapon = WEAPON_AUG;
            break;
        case 23:
            m = grenade();
            weapon = WEAPON_GRENADE;
            break;
        case 24:
            m = ak47();
            weapon = WEAPON_AK47;
            break;
        case 25:
            m = mp5(true);
            weapon = WEAPON_MP5SD;
            break;
        case 28:
            m = m249();
            weapon = WEAPON_M249;
            break;
        case 29:
            m = m4();
            weapon = WEAPON_M4;
            break;
        case 30:
            m = ump();
            weapon = WEAPON_UMP;
            break;
        case 32:
            m = briefcase();
            weapon = WEAPON_CASE;
            break;
        case 34:
            m = pistol(WEAPON_M1911, {0.036, 0.027, 0.545, 0.71, 0.03, 0.05, false});
            weapon = WEAPON_M1911;
            break;
        default:
            break;
    }
    weapon_to_model(m, weapon_specs[weapon]);
    return m;
}

}  // namespace korvane::datagen
