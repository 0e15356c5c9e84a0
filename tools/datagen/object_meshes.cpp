// The bullet, the sky dome and the small objects. Objects are modelled in world units around the
// point the game lifts them to (the floor is `size` hundredths below it) and face +z, the
// direction of their point's angle.
#include <cmath>

#include "tools/datagen/layout.h"
#include "tools/datagen/meshes.h"

namespace korvane::datagen {

namespace {

const double PI = 3.14159265358979323846;

void box(Mesh& m, const TexSpace& ts, double x0, double x1, double y0, double y1, double z0, double z1,
         const BoxUV& uv, double bevel = 0, double top_w = -1, double top_d = -1, double top_dz = 0) {
    BoxSpec s;
    s.size = {x1 - x0, y1 - y0, z1 - z0};
    s.bevel = bevel;
    s.top_w = top_w;
    s.top_d = top_d;
    s.top_shift = {0, 0, top_dz};
    add_box(m, ts, s, uv, translate({(x0 + x1) / 2, y0, (z0 + z1) / 2}));
}

// ---- the small objects' pictures: 256 x 256 layouts ----
const TexSpace OBJ{256, 256};

// pc.bmp (and pc_sw.bmp): dark casing, beige casing, screens, keyboard, vents.
namespace pc {
inline constexpr Rect DARK_SIDE{0, 0, 64, 64}, DARK_FRONT{64, 0, 128, 64}, DARK_TOP{128, 0, 192, 64};
inline constexpr Rect PALE_SIDE{0, 64, 64, 128}, PALE_FRONT{64, 64, 128, 128}, PALE_TOP{128, 64, 192, 128};
inline constexpr Rect SCREEN{0, 128, 96, 200}, TOWER_DARK{96, 128, 144, 224}, TOWER_PALE{144, 128, 192, 224};
inline constexpr Rect KEYS{0, 200, 96, 232}, FLAT_SCREEN{192, 0, 256, 48};
inline constexpr Rect BACK_DARK{192, 64, 256, 128}, BACK_PALE{192, 128, 256, 192};
}  // namespace pc

BoxUV casing(bool pale) {
    BoxUV uv;
    Rect side = pale ? pc::PALE_SIDE : pc::DARK_SIDE, front = pale ? pc::PALE_FRONT : pc::DARK_FRONT;
    Rect top = pale ? pc::PALE_TOP : pc::DARK_TOP, back = pale ? pc::BACK_PALE : pc::BACK_DARK;
    uv.side = {front, side, back, side};
    uv.top = top;
    uv.bottom = side;
    return uv;
}

// A cathode-ray monitor on a foot: 0.58 tall from the floor (size 29).
Mesh monitor(bool pale) {
    Mesh m;
    const double floor = -0.29;
    BoxUV c = casing(pale);
    box(m, OBJ, -0.10, 0.10, floor, floor + 0.04, -0.12, 0.08, c, 0.02);
    box(m, OBJ, -0.04, 0.04, floor + 0.04, floor + 0.09, -0.06, 0.02, c);
    // Tube housing tapering to the back, then the bezel.
    box(m, OBJ, -0.16, 0.16, floor + 0.12, floor + 0.50, -0.20, 0.06, c, 0.02);
    box(m, OBJ, -0.21, 0.21, floor + 0.09, floor + 0.58, 0.04, 0.14, c, 0.015);
    add_quad(m, OBJ, {-0.175, floor + 0.545, 0.141}, {0.175, floor + 0.545, 0.141},
             {0.175, floor + 0.125, 0.141}, {-0.175, floor + 0.125, 0.141}, pc::SCREEN, {0, 0, 1});
    return m;
}

// A tower case standing on the floor.
Mesh tower(bool pale) {
    Mesh m;
    const double floor = -0.29;
    BoxUV c = casing(pale);
    c.side[0] = pale ? pc::TOWER_PALE : pc::TOWER_DARK;
    box(m, OBJ, -0.10, 0.10, floor, floor + 0.58, -0.23, 0.23, c, 0.01);
    return m;
}

// A flat screen on a stand with a keyboard in front.
Mesh terminal(bool pale) {
    Mesh m;
    const double floor = -0.29;
    BoxUV c = casing(pale);
    box(m, OBJ, -0.12, 0.12, floor, floor + 0.02, -0.10, 0.06, c);
    box(m, OBJ, -0.03, 0.03, floor + 0.02, floor + 0.24, -0.06, -0.02, c);
    box(m, OBJ, -0.26, 0.26, floor + 0.20, floor + 0.58, -0.05, 0.0, c, 0.01);
    add_quad(m, OBJ, {-0.24, floor + 0.56, 0.001}, {0.24, floor + 0.56, 0.001}, {0.24, floor + 0.22, 0.001},
             {-0.24, floor + 0.22, 0.001}, pc::FLAT_SCREEN, {0, 0, 1});
    BoxUV k = c;
    k.top = pc::KEYS;
    box(m, OBJ, -0.23, 0.23, floor, floor + 0.03, 0.10, 0.26, k, 0.0, 0.46, 0.15, -0.005);
    return m;
}

Mesh can() {
    Mesh m;
    // 0.20 tall around the lift point (size 10): body, shoulder and rim.
    add_lathe(m, OBJ, {{0.036, -0.10}, {0.045, -0.09}, {0.045, 0.075}, {0.036, 0.095}, {0.033, 0.10}}, 12,
              Rect{0, 0, 256, 192}, Rect{0, 192, 64, 256}, translate({0, 0, 0}));
    return m;
}

Mesh chair() {
    Mesh m;
    // An office chair, 1.12 tall (size 56): five-spoke base on castors, column, seat, back.
    const double floor = -0.56;
    const Rect metal{0, 192, 64, 256}, cloth{0, 0, 128, 128}, cloth_dark{128, 0, 256, 128},
        plastic{64, 192, 128, 256};
    for (int k = 0; k < 5; ++k) {
        double a = 2 * PI * k / 5;
        Mesh spoke;
        box(spoke, OBJ, -0.02, 0.02, floor + 0.05, floor + 0.08, 0.0, 0.30, solid_uv(plastic));
        box(spoke, OBJ, -0.025, 0.025, floor, floor + 0.05, 0.26, 0.31, solid_uv(metal));
        spoke.transform(rot_y(a));
        m.append(spoke);
    }
    add_lathe(m, OBJ, {{0.03, floor + 0.05}, {0.03, floor + 0.50}}, 8, metal, metal, translate({0, 0, 0}));
    BoxUV seat = solid_uv(cloth);
    seat.side = {cloth_dark, cloth_dark, cloth_dark, cloth_dark};
    box(m, OBJ, -0.26, 0.26, floor + 0.48, floor + 0.58, -0.24, 0.26, seat, 0.05);
    // Back rest, leaning back a little, on its bar.
    box(m, OBJ, -0.025, 0.025, floor + 0.50, floor + 0.70, -0.30, -0.26, solid_uv(plastic));
    Mesh back;
    box(back, OBJ, -0.23, 0.23, 0.0, 0.48, -0.04, 0.04, seat, 0.05, 0.40, 0.07);
    back.transform(translate({0, floor + 0.64, -0.29}) * rot_x(0.12));
    m.append(back);
    return m;
}

Mesh carton() {
    Mesh m;
    // A cardboard box 0.56 tall (size 28) with its flaps taped shut.
    BoxUV uv = strip_uv(0, 0, {64, 64, 64, 64}, 128, Rect{0, 128, 128, 256}, Rect{128, 128, 256, 256});
    box(m, OBJ, -0.30, 0.30, -0.28, 0.28, -0.24, 0.24, uv, 0.0);
    return m;
}

}  // namespace

Mesh build_small_object(int id) {
    Mesh m;
    switch (id) {
        case 37:
            m = can();
            break;
        case 39:
            m = monitor(false);
            break;
        case 40:
            m = tower(false);
            break;
        case 41:
            m = terminal(false);
            break;
        case 42:
            m = monitor(true);
            break;
        case 43:
            m = tower(true);
            break;
        case 44:
            m = terminal(true);
            break;
        case 45:
            m = chair();
            break;
        default:
            m = carton();
            break;
    }
    m.scale(1 / OBJECT_SCALE);
    return m;
}

Mesh build_bullet() {
    // A tracer streak behind the bullet's point, nose towards -z in model space (the game adds
    // half a turn to the bullet's yaw): 0.5 long, 0.03 across at scale 0.1.
    Mesh m;
    const TexSpace ts{64, 64};
    add_lathe(m, ts, {{0.0, -0.5}, {0.012, -0.42}, {0.015, -0.05}, {0.0, 0.0}}, 6, Rect{0, 0, 64, 64},
              Rect{0, 0, 64, 64}, rot_x(PI / 2));
    m.scale(1 / BULLET_SCALE);
    return m;
}

Mesh build_sky_dome() {
    // A sphere seen from inside, 70 units across at the game's scale of 20: the picture's top
    // three quarters run from the zenith to the horizon, the last quarter below it.
    Mesh m;
    const TexSpace ts{256, 256};
    std::vector<std::array<double, 2>> profile;
    const double r = 3.5;
    const int rings = 12;  // 8 above the horizon, 4 below
    for (int i = 0; i <= rings; ++i) {
        // From the nadir (i = 0) to the zenith (i = rings).
        double elev = i < 4 ? -PI / 2 + (PI / 2) * i / 4.0 : (PI / 2) * (i - 4) / 8.0;
        profile.push_back({r * std::cos(elev), r * std::sin(elev)});
    }
    // add_lathe paints v from the bottom of the rectangle (first profile point) to its top: the
    // lower quarter below the horizon is rows 192..256, the sky rows 0..192.
    std::vector<std::array<double, 2>> below(profile.begin(), profile.begin() + 5);
    std::vector<std::array<double, 2>> above(profile.begin() + 4, profile.end());
    add_lathe(m, ts, below, 16, Rect{0, 192, 256, 256}, Rect{0, 0, 0, 0}, Xform{}, true);
    add_lathe(m, ts, above, 16, Rect{0, 0, 256, 192}, Rect{0, 0, 0, 0}, Xform{}, true);
    return m;
}

}  // namespace korvane::datagen
