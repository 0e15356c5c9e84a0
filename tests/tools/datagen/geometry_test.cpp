// The meshes of the pack, read back and placed the way the game draws them, measured in world
// units: how tall a human stands, where its shoulders and head are, whether the arms reach the
// weapon, where each muzzle and ejection port is, and whether small objects stand on the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/human/human_tables.h"
#include "mesh_distance.h"
#include "pack_fixture.h"
#include "tools/datagen/layout.h"
#include "tools/datagen/sheets.h"

namespace korvane::datagen {
namespace {

const double PI = 3.141592;

double signed_volume(const Mesh& m) {
    double v = 0;
    for (const Tri& t : m.tris) v += dot(t.v[0].p, cross(t.v[1].p, t.v[2].p)) / 6;
    return v;
}

// A human at (x, 0, z) with the given facing and aim, drawn as the game draws one.
struct Human {
    V3 pos{1.5, 0.0, -2.0};
    double yaw = 0.7, pitch = 0.0;
    Mesh body(int mesh) const { return placed(pack_mesh(mesh), pos + V3{0, -0.02, 0}, 0, yaw + PI, 0, 0.9); }
    Mesh legs(int mesh) const { return placed(pack_mesh(mesh), pos, 0, yaw + PI, 0, 0.9); }
    Mesh arms(int mesh) const {
        return placed(pack_mesh(mesh), pos + V3{0, 1.6, 0}, pitch, yaw + PI, 0, 0.9);
    }
    Mesh weapon(int w) const {
        const WeaponSpec& s = weapon_specs[w];
        V3 h = rotate_pitch_yaw({s.hand_offset[0] * 0.01, s.hand_offset[1] * 0.01, s.hand_offset[2] * 0.01},
                                pitch, 0);
        h.y += 1.6;
        h = rotate_pitch_yaw(h, 0, yaw);
        return placed(pack_mesh(s.weapon_mesh), pos + h, pitch, yaw + PI, 0, s.weapon_scale * 0.01);
    }
    // The muzzle or ejection point as the weapon handling computes it.
    V3 offset_point(const int16_t* o) const {
        V3 v = rotate_pitch_yaw({o[0] * 0.01, o[1] * 0.01, o[2] * 0.01}, pitch, 0);
        v.y += 1.6;
        return pos + rotate_pitch_yaw(v, 0, yaw);
    }
    V3 forward() const { return rotate_pitch_yaw({0, 0, 1}, pitch, yaw); }
    V3 local(V3 p) const {
        return pos + rotate_pitch_yaw(rotate_pitch_yaw(p, pitch, 0) + V3{0, 1.6, 0}, 0, yaw);
    }
};

const int BODIES[] = {0, 31, 33, 35, 36, 38};

TEST(HumanGeometry, StandsTwoUnitsTallWithTheHeadInTheHeadZone) {
    Human h;
    for (int body : BODIES) {
        Mesh b = h.body(body);
        double top = b.max().y - h.pos.y;
        EXPECT_GE(top, 1.96) << body;
        EXPECT_LE(top, 2.04) << body;  // above 2.04 a bullet would fly through the head
        // Everything in the head zone is head, neck or headgear: within 0.16 of the body's axis.
        double lowest_head = 1e9;
        for (const Tri& t : b.tris)
            for (const Vert& v : t.v) {
                double y = v.p.y - h.pos.y;
                if (y <= 1.76) continue;
                double r = std::hypot(v.p.x - h.pos.x, v.p.z - h.pos.z);
                EXPECT_LE(r, 0.21) << body << " at height " << y;
                lowest_head = std::min(lowest_head, y);
            }
        EXPECT_LT(lowest_head, 1.80) << body;
    }
}

TEST(HumanGeometry, ShouldersAtTheShoulderPoint) {
    Human h;
    for (int body : BODIES) {
        Mesh b = h.body(body);
        // The top of the torso away from the neck: the shoulders.
        double shoulder = -1;
        for (const Tri& t : b.tris)
            for (const Vert& v : t.v) {
                V3 d = v.p - h.pos;
                double side = std::abs(d.x * std::cos(h.yaw) - d.z * std::sin(h.yaw));
                if (side > 0.15 && d.y < 1.75 && body != 35) shoulder = std::max(shoulder, d.y);
                if (side > 0.15 && d.y < 1.75 && body == 35 && d.y < 1.7) shoulder = std::max(shoulder, d.y);
            }
        EXPECT_NEAR(shoulder, 1.6, 0.07) << body;
    }
    // The arms hang from the shoulder point: near the body their top is at the shoulder line.
    for (int arms : {8, 9, 27}) {
        Mesh a = h.arms(arms);
        double top = -1;
        for (const Tri& t : a.tris)
            for (const Vert& v : t.v) {
                V3 d = v.p - h.pos;
                double ahead = d.x * std::sin(h.yaw) + d.z * std::cos(h.yaw);
                if (ahead < 0.08) top = std::max(top, d.y);
            }
        EXPECT_NEAR(top, 1.62, 0.05) << arms;
    }
}

TEST(HumanGeometry, LegsStandOnTheFloorAndMeetTheBody) {
    Human h;
    double body_bottom = 1e9;
    for (int body : BODIES) body_bottom = std::min(body_bottom, h.body(body).min().y - h.pos.y);
    Mesh standing = h.legs(1);
    EXPECT_NEAR(standing.min().y - h.pos.y, 0.0, 0.005);
    for (int legs : {1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20}) {
        Mesh l = h.legs(legs);
        double low = l.min().y - h.pos.y, top = l.max().y - h.pos.y;
        EXPECT_GE(low, -0.01) << legs << ": a foot under the floor";
        EXPECT_LE(low, 0.07) << legs << ": both feet in the air";
        EXPECT_GT(top, body_bottom + 0.02) << legs << ": a gap between legs and body";
        EXPECT_LT(top, 1.10) << legs;
    }
    // The running and walking frames differ from one another: they make a cycle.
    for (int a : {2, 3, 4, 5, 6, 7, 17, 18, 19})
        EXPECT_GT(std::abs(h.legs(a).max().z - h.legs(a + 1 == 8 ? 2 : a + 1).max().z) +
                      std::abs(h.legs(a).min().z - h.legs(a + 1 == 8 ? 2 : a + 1).min().z),
                  0.02)
            << a;
}

TEST(WeaponGeometry, MuzzleAtTheMuzzleOffset) {
    for (double pitch : {0.0, 0.45, -0.6}) {
        Human h;
        h.pitch = pitch;
        for (int w = 1; w < WEAPON_COUNT; ++w) {
            if (w == WEAPON_GRENADE || w == WEAPON_CASE) continue;
            const WeaponSpec& s = weapon_specs[w];
            Mesh m = h.weapon(w);
            V3 muzzle = h.offset_point(s.muzzle_offset);
            // The muzzle is on the weapon's surface and nothing sticks out ahead of it.
            EXPECT_LT(distance_to(m, muzzle), 0.004) << weapon_names[w] << " pitch " << pitch;
            double ahead = -1e9;
            for (const Tri& t : m.tris)
                for (const Vert& v : t.v) ahead = std::max(ahead, dot(v.p - muzzle, h.forward()));
            EXPECT_NEAR(ahead, 0.0, 0.004) << weapon_names[w] << " pitch " << pitch;
        }
    }
}

TEST(WeaponGeometry, EjectionPortAtTheEjectOffset) {
    Human h;
    h.pitch = 0.3;
    for (int w = 1; w < WEAPON_COUNT; ++w) {
        if (w == WEAPON_GRENADE || w == WEAPON_CASE) continue;
        const WeaponSpec& s = weapon_specs[w];
        Mesh m = h.weapon(w);
        V3 e = h.offset_point(s.eject_offset);
        EXPECT_LT(distance_to(m, e), 0.035) << weapon_names[w];
    }
}

TEST(WeaponGeometry, ArmsReachTheWeaponInTheirHands) {
    for (double pitch : {0.0, 0.5, -0.4}) {
        Human h;
        h.pitch = pitch;
        for (int w = 1; w < WEAPON_COUNT; ++w) {
            const WeaponSpec& s = weapon_specs[w];
            Mesh arms = h.arms(s.arms_mesh), weapon = h.weapon(w);
            V3 grip = s.arms_mesh == 8 ? RIFLE_GRIP : (s.arms_mesh == 9 ? PISTOL_GRIP : OPEN_HAND_R);
            V3 g = h.local(grip);
            // The hand closes round the grip point, and the weapon is held there.
            EXPECT_LT(distance_to(arms, g), 0.06) << weapon_names[w] << " pitch " << pitch;
            double held = w == WEAPON_GRENADE ? 0.05 : 0.03;
            EXPECT_LT(distance_to(weapon, g), held) << weapon_names[w] << " pitch " << pitch;
            if (s.arms_mesh == 8) {
                EXPECT_LT(distance_to(arms, h.local(RIFLE_SUPPORT)), 0.06) << weapon_names[w];
                EXPECT_LT(distance_to(weapon, h.local(RIFLE_SUPPORT)), 0.05)
                    << weapon_names[w] << " fore-end";
            }
        }
    }
}

TEST(ObjectGeometry, SmallObjectsStandOnTheFloorWhenLiftedByTheirSize) {
    struct Row {
        int mesh, size;
    };
    const Row rows[] = {{37, 10}, {39, 29}, {40, 29}, {41, 29}, {42, 29},
                        {43, 29}, {44, 29}, {45, 56}, {46, 28}};
    for (const Row& r : rows) {
        for (double angle : {0.0, 1.1, -2.5}) {
            V3 pos{0.4, 3.0 + r.size * 0.01, -1.0};  // a floor at y = 3
            Mesh m = placed(pack_mesh(r.mesh), pos, 0, angle, 0, 0.5);
            EXPECT_NEAR(m.min().y, 3.0, 0.003) << r.mesh;
            // And the bullet test radius around the point reaches the object.
            EXPECT_LT(distance_to(m, pos), r.size * 0.013) << r.mesh;
        }
    }
}

TEST(MeshGeometry, FacesPointOutAndTheSkyInward) {
    for (int id = 0; id < MESH_COUNT; ++id) {
        Mesh m = pack_mesh(id);
        ASSERT_FALSE(m.tris.empty()) << id;
        double v = signed_volume(m);
        if (id == 26) {
            EXPECT_LT(v, 0) << "the sky dome is seen from inside";
            // It stays inside the far plane at 80 when drawn at scale 20.
            V3 hi = m.max(), lo = m.min();
            EXPECT_LT(std::max({hi.x, hi.y, hi.z, -lo.x, -lo.y, -lo.z}) * 20, 79.0);
            EXPECT_GT(std::min({hi.x, hi.y, hi.z, -lo.x, -lo.y, -lo.z}) * 20, 60.0);
        } else {
            EXPECT_GT(v, 0) << id << " " << mesh_files[id] << " is inside out";
        }
        for (const Tri& t : m.tris)
            for (const Vert& p : t.v) {
                EXPECT_GE(p.u, 0.0) << id;
                EXPECT_LE(p.u, 1.0) << id;
                EXPECT_GE(p.v, 0.0) << id;
                EXPECT_LE(p.v, 1.0) << id;
            }
    }
}

// A rifle's spent case is drawn the size of a real rifle case. The game draws the case picture
// as a camera-facing square 2 x 0.0006 x the weapon's damage across (the size the weapon
// handling gives the casing effect); measured on the picture as read back from the pack, the
// case is 39 to 52 mm long (7.62 x 39, 5.56 x 45, 7.62 x 51) and 8 to 13 mm thick.
TEST(EffectGeometry, ARiflesSpentCaseIsTheSizeOfARifleCase) {
    ASSERT_TRUE(pack().ok);
    Bytes b;
    ASSERT_TRUE(read_file(pack().file("yakkyou.dds"), b));
    Rgba8 img;
    ASSERT_TRUE(decode_dds(b, img));
    auto solid = [&](int x, int y) { return img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3] >= 128; };
    int x_lo = img.w, x_hi = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (solid(x, y)) {
                x_lo = std::min(x_lo, x);
                x_hi = std::max(x_hi, x);
            }
    ASSERT_GE(x_hi, x_lo);
    int thick = 0;  // across the middle of the body
    for (int y = 0; y < img.h; ++y) thick += solid((x_lo + x_hi) / 2, y) ? 1 : 0;
    for (int w : {WEAPON_M4, WEAPON_AK47, WEAPON_AUG, WEAPON_M249}) {
        const double across_mm = 2.0 * 0.0006 * weapon_specs[w].damage * 1000.0;
        const double length = (x_hi - x_lo + 1) * across_mm / img.w, thickness = thick * across_mm / img.h;
        EXPECT_GE(length, 39.0) << weapon_names[w];
        EXPECT_LE(length, 52.0) << weapon_names[w];
        EXPECT_GE(thickness, 8.0) << weapon_names[w];
        EXPECT_LE(thickness, 13.0) << weapon_names[w];
        std::printf("%s: the spent case %.1f mm long, %.1f mm thick\n", weapon_names[w], length, thickness);
    }
}

TEST(MeshGeometry, BulletTrailsBehindItsPoint) {
    // Drawn at the bullet's position with its pitch and yaw plus half a turn at scale 0.1.
    const double yaw = 0.9, pitch = 0.2;
    V3 pos{2, 1, 3};
    Mesh m = placed(pack_mesh(12), pos, pitch, yaw + PI, 0, 0.1);
    V3 fwd = rotate_pitch_yaw({0, 0, 1}, pitch, yaw);
    double ahead = -1e9, behind = 1e9;
    for (const Tri& t : m.tris)
        for (const Vert& v : t.v) {
            ahead = std::max(ahead, dot(v.p - pos, fwd));
            behind = std::min(behind, dot(v.p - pos, fwd));
        }
    EXPECT_NEAR(ahead, 0.0, 0.002);
    EXPECT_LT(behind, -0.3);
}

}  // namespace
}  // namespace korvane::datagen
