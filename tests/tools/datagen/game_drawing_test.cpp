// The pack drawn by the game's own drawing code: the world matrices that draw_humans,
// draw_small_objects, draw_bullets and draw_ground_weapons record are applied to the meshes of
// the pack, and the result is measured against the game's own numbers (the shoulder point, the
// muzzle and ejection points of the weapon handling, the lift of small objects).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/math/vec3.h"
#include "game/render/draw_list.h"
#include "game/render/world_draw.h"
#include "game/shell/game.h"
#include "mesh_distance.h"
#include "pack_fixture.h"
#include "tools/datagen/layout.h"

namespace korvane::datagen {
namespace {

V3 v3(Vec3 v) {
    return {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
}

// One drawn mesh: its id in the pack and its triangles already in world space, so tests can
// measure it directly.
struct Drawn {
    int mesh;
    Mesh world;
};

// Every mesh the list draws, placed by the world matrix in force (row vectors: v' = v * M).
std::vector<Drawn> drawn(const DrawList& list) {
    std::vector<Drawn> out;
    // The matrix carries over from command to command: a mesh uses the last one set before it, and
    // several meshes may share one. Until the first is set it is all zeros, which would collapse a
    // mesh to the origin.
    DrawMatrix world{};
    for (int i = 0; i < list.count; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.op == DRAW_SET_WORLD) world = c.matrix;
        if (c.op != DRAW_MESH) continue;
        Mesh m = pack_mesh(c.mesh.mesh);
        double w[16];
        for (int k = 0; k < 16; ++k) w[k] = static_cast<double>(world.m[k]);
        for (Tri& t : m.tris)
            for (Vert& v : t.v) {
                V3 p = v.p;
                // Elements 12 to 14 are the translation, the last row of the matrix. The position
                // is copied to p first because all three results need the old coordinates.
                v.p = {p.x * w[0] + p.y * w[4] + p.z * w[8] + w[12],
                       p.x * w[1] + p.y * w[5] + p.z * w[9] + w[13],
                       p.x * w[2] + p.y * w[6] + p.z * w[10] + w[14]};
            }
        out.push_back({c.mesh.mesh, m});
    }
    return out;
}

// A point given relative to the shoulder point of a human, the way the weapon handling turns
// its muzzle and ejection offsets into the world.
V3 shoulder_point(const Human& h, V3 local, float pitch) {
    Vec3 v{static_cast<float>(local.x), static_cast<float>(local.y), static_cast<float>(local.z)};
    // The order matters: pitch turns the point about the shoulder, the lift of 1.6 then measures
    // it from the feet, and tilt and yaw turn the whole body about the feet. Lifting first would
    // swing the shoulder itself with the aim.
    rotate_roll_pitch_yaw(v, 0.0f, pitch, 0.0f);
    v.y += 1.6f;
    rotate_roll_pitch_yaw(v, 0.0f, h.tilt, h.yaw);
    return v3(h.pos + v);
}

// Each Scene owns a fresh Game and DrawList, so nothing set up for one case reaches the next. A
// player_index of -1 matches no entry of humans, so the human in slot 0 is not the player's.
struct Scene {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    Scene() {
        g->first_person = 0;
        g->player_index = -1;
    }
};

// Resets humans[0] and fills it in; the reference returned points into the scene's Game and is
// good only while the Scene lives. Any tilt other than 0 also makes the human dead. The position
// is off the origin and the yaw is no simple fraction of a turn, so a lost translation or rotation
// moves the meshes visibly.
Human& one_human(Scene& s, int type, int weapon, float pitch, float tilt, int anim) {
    Human& h = s.g->humans[0];
    h = Human{};
    h.state = tilt != 0 ? HUMAN_DEAD : HUMAN_READY;
    h.type = static_cast<uint8_t>(type);
    h.pos = {3.0f, 1.25f, -4.0f};
    h.yaw = 2.3f;
    h.body_yaw = 2.3f;
    h.pitch = pitch;
    h.tilt = tilt;
    h.anim_frame = static_cast<int8_t>(anim);
    // The weapon goes into the slot selected here, so both must name the same index.
    h.slot = 1;
    h.weapon[1] = static_cast<uint8_t>(weapon);
    return h;
}

TEST(GameDrawing, HumansStandTallWithArmsOnTheWeaponAndTheMuzzleAtItsPoint) {
    // One human type for each upper body.
    const int types[] = {2, 11, 14, 18, 26, 0};
    for (int type : types) {
        for (int w = 1; w < WEAPON_COUNT; ++w) {
            // Level, and aimed one way and the other; -0.5235987 is 30 degrees.
            for (float pitch : {0.0f, 0.6f, -0.5235987f}) {
                Scene s;
                Human& h = one_human(s, type, w, pitch, 0.0f, -1);
                s.list->begin();
                draw_humans(*s.g, *s.list);
                std::vector<Drawn> d = drawn(*s.list);
                // The checks below rely on the drawing order: body, legs, arms, weapon.
                ASSERT_EQ(d.size(), 4u);
                const WeaponSpec& ws = weapon_specs[w];
                EXPECT_EQ(d[0].mesh, human_types[type].body_mesh);
                EXPECT_EQ(d[2].mesh, ws.arms_mesh);
                EXPECT_EQ(d[3].mesh, ws.weapon_mesh);
                // Heights are taken from the feet: with pos.y at 1.25, the top must lie between
                // 3.21 and 3.29 in the world.
                double top = d[0].world.max().y - static_cast<double>(h.pos.y);
                EXPECT_GT(top, 1.96) << type;
                EXPECT_LE(top, 2.04) << type;
                EXPECT_NEAR(d[1].world.min().y - static_cast<double>(h.pos.y), 0.0, 0.005)
                    << "standing legs on the floor";
                // The arms mesh decides where the hand is: 8 holds a rifle, 9 a pistol, and any
                // other is taken as the open hand.
                V3 grip = ws.arms_mesh == 8 ? RIFLE_GRIP : (ws.arms_mesh == 9 ? PISTOL_GRIP : OPEN_HAND_R);
                V3 g = shoulder_point(h, grip, pitch);
                EXPECT_LT(distance_to(d[2].world, g), 0.06) << weapon_names[w] << " hand";
                EXPECT_LT(distance_to(d[3].world, g), w == WEAPON_GRENADE ? 0.05 : 0.03) << weapon_names[w];
                // These two are checked for the grip only, not for a muzzle or ejection point.
                if (w == WEAPON_GRENADE || w == WEAPON_CASE) continue;
                V3 muzzle = shoulder_point(h, muzzle_point(ws), pitch);
                EXPECT_LT(distance_to(d[3].world, muzzle), 0.005) << weapon_names[w] << " muzzle";
                V3 eject = shoulder_point(h, eject_point(ws), pitch);
                EXPECT_LT(distance_to(d[3].world, eject), 0.035) << weapon_names[w] << " ejection";
            }
        }
    }
}

TEST(GameDrawing, AFallenHumanKeepsTheWeaponInItsHands) {
    // Part of the way down and a full quarter turn, where the shoulder is level with the feet. The
    // grip and muzzle are expected to turn with the body, within the limits used for a standing
    // human.
    for (float tilt : {0.8f, 1.570796f}) {
        for (int w : {WEAPON_AK47, WEAPON_M92F, WEAPON_PSG1}) {
            Scene s;
            Human& h = one_human(s, 2, w, -0.3f, tilt, -1);
            s.list->begin();
            draw_humans(*s.g, *s.list);
            std::vector<Drawn> d = drawn(*s.list);
            ASSERT_EQ(d.size(), 4u);
            const WeaponSpec& ws = weapon_specs[w];
            V3 g = shoulder_point(h, ws.arms_mesh == 8 ? RIFLE_GRIP : PISTOL_GRIP, -0.3f);
            EXPECT_LT(distance_to(d[2].world, g), 0.06) << weapon_names[w];
            EXPECT_LT(distance_to(d[3].world, g), 0.03) << weapon_names[w];
            EXPECT_LT(distance_to(d[3].world, shoulder_point(h, muzzle_point(ws), -0.3f)), 0.005);
        }
    }
}

TEST(GameDrawing, EveryLegFrameTouchesTheFloor) {
    // Frame -1 is the standing pose. The gap from 6 to 14 would give meshes 8 to 16, which include
    // the arms 8 and 9.
    for (int anim : {-1, 0, 1, 2, 3, 4, 5, 15, 16, 17, 18}) {
        Scene s;
        Human& h = one_human(s, 2, 0, 0.0f, 0.0f, anim);
        s.list->begin();
        draw_humans(*s.g, *s.list);
        std::vector<Drawn> d = drawn(*s.list);
        // Weapon 0 adds no mesh of its own, so only body, legs and arms are drawn.
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[1].mesh, anim + 2);
        double low = d[1].world.min().y - static_cast<double>(h.pos.y);
        // The lowest point may dip 0.01 into the floor or hang 0.07 above it, which leaves room
        // for a moving stride but not for a floating human.
        EXPECT_GE(low, -0.01) << anim;
        EXPECT_LE(low, 0.07) << anim;
        EXPECT_GT(d[1].world.max().y, d[0].world.min().y + 0.02) << anim << ": legs meet the body";
    }
}

TEST(GameDrawing, SmallObjectsStandOnTheFloorAndBulletsTrailBehind) {
    Scene s;
    const float floor = 2.5f;
    for (int t = 0; t < SMALL_OBJECT_TYPE_COUNT; ++t) {
        SmallObject& o = s.g->small_objects[t];
        o = SmallObject{};
        // An object's point sits above the floor by its size in hundredths: a size of 29 puts it
        // at 2.5 + 0.29 = 2.79. The mesh must then reach down to exactly 2.5. Steps of 1.5 along x
        // keep the types apart.
        o.pos = {t * 1.5f, floor + small_object_types[t].size * 0.01f, 1.0f};
        o.rot_y = 0.4f * t;
        o.hp = 5;
        o.type = static_cast<int8_t>(t);
    }
    s.list->begin();
    draw_small_objects(*s.g, *s.list);
    std::vector<Drawn> d = drawn(*s.list);
    ASSERT_EQ(d.size(), static_cast<size_t>(SMALL_OBJECT_TYPE_COUNT));
    for (int t = 0; t < SMALL_OBJECT_TYPE_COUNT; ++t) {
        EXPECT_NEAR(d[t].world.min().y, floor, 0.003) << "type " << t;
        // The surface must come within 0.013 times the size of the point: 0.377 for a size of 29.
        EXPECT_LT(distance_to(d[t].world, v3(s.g->small_objects[t].pos)), small_object_types[t].size * 0.013)
            << "type " << t;
    }
    Bullet& b = s.g->bullets[0];
    b = Bullet{};
    b.pos = {1, 2, 3};
    b.yaw = -0.8f;
    b.pitch = 0.25f;
    b.life = 10;
    b.team = 1;
    // The list still holds the small objects; it is begun again so that the bullet is the one mesh
    // in it.
    s.list->begin();
    draw_bullets(*s.g, *s.list);
    d = drawn(*s.list);
    ASSERT_EQ(d.size(), 1u);
    Vec3 f{0, 0, 1};
    rotate_roll_pitch_yaw(f, 0.0f, b.pitch, b.yaw);
    double ahead = -1e9, behind = 1e9;
    for (const Tri& t : d[0].world.tris)
        for (const Vert& v : t.v) {
            // Projecting each corner on the flight direction gives its distance ahead of the
            // bullet's point, negative when behind. The foremost corner must lie at the point, and
            // the tail more than 0.3 behind it.
            ahead = std::max(ahead, dot(v.p - v3(b.pos), v3(f)));
            behind = std::min(behind, dot(v.p - v3(b.pos), v3(f)));
        }
    EXPECT_NEAR(ahead, 0.0, 0.002);
    EXPECT_LT(behind, -0.3);
}

TEST(GameDrawing, WeaponsOnTheGroundLieAboveTheFloorTheyRestOn) {
    // A resting weapon has the floor less than 0.08 below its point; lying on its side, no part
    // of it reaches further down than that.
    for (int w = 1; w < WEAPON_COUNT; ++w) {
        Scene s;
        GroundWeapon& gw = s.g->ground_weapons[0];
        gw = GroundWeapon{};
        gw.pos = {0.5f, 1.0f, 0.5f};
        gw.draw_yaw = 1.3f;
        gw.weapon = static_cast<uint8_t>(w);
        s.list->begin();
        draw_ground_weapons(*s.g, *s.list);
        std::vector<Drawn> d = drawn(*s.list);
        ASSERT_EQ(d.size(), 1u);
        // The weapon's point is at y = 1, so its lowest corner must stay above 0.92.
        EXPECT_GT(d[0].world.min().y, 1.0 - 0.08) << weapon_names[w];
    }
}

}  // namespace
}  // namespace korvane::datagen
