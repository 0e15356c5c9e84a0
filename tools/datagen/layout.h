// The numbers the game draws the meshes with, and the texture layouts shared by the skins and
// by the weapon pictures. Meshes are modelled in world units in the frame a human sees them in
// (x right, y up, z forward, relative to the feet or the shoulder point) and turned into model
// space by the inverse of the game's drawing transform.
#pragma once

#include "game/human/human_tables.h"
#include "tools/datagen/mesh.h"

namespace korvane::datagen {

constexpr double HUMAN_SCALE = 0.9;   // bodies, legs and arms
constexpr double BODY_DROP = 0.02;    // the upper body is drawn this much below the feet point
constexpr double SHOULDER_Y = 1.6;    // shoulder point above the feet
constexpr double OBJECT_SCALE = 0.5;  // small objects
constexpr double BULLET_SCALE = 0.1;
constexpr double SKY_SCALE = 20.0;

// Where the hands of the three arm poses are, relative to the shoulder point. Every weapon puts
// its grip there, whatever its hand offset, so one arm mesh fits every weapon it holds.
constexpr V3 RIFLE_GRIP{0.08, 0.055, 0.32};     // right hand on the pistol grip
constexpr V3 RIFLE_SUPPORT{0.075, 0.07, 0.52};  // left hand under the fore-end
constexpr V3 PISTOL_GRIP{-0.02, 0.075, 0.565};  // both hands on the pistol's grip
constexpr V3 OPEN_HAND_R{0.17, -0.05, 0.60};    // empty hands held forward
constexpr V3 OPEN_HAND_L{-0.17, -0.05, 0.60};
constexpr V3 SHOULDER_R{0.21, -0.035, 0.0};  // shoulder joints
constexpr V3 SHOULDER_L{-0.21, -0.035, 0.0};

// Model space is the human frame turned half a turn (the game adds 3.141592 to the yaw).
inline void body_to_model(Mesh& m) {
    m.transform(translate({0, BODY_DROP, 0}));
    m.flip_x_and_z();
    m.scale(1 / HUMAN_SCALE);
}
inline void legs_to_model(Mesh& m) {
    m.flip_x_and_z();
    m.scale(1 / HUMAN_SCALE);
}
inline void arms_to_model(Mesh& m) {
    legs_to_model(m);
}
inline void weapon_to_model(Mesh& m, const WeaponSpec& w) {
    m.transform(translate({-w.hand_offset[0] * 0.01, -w.hand_offset[1] * 0.01, -w.hand_offset[2] * 0.01}));
    m.flip_x_and_z();
    m.scale(100.0 / w.weapon_scale);
}
inline V3 muzzle_point(const WeaponSpec& w) {
    return {w.muzzle_offset[0] * 0.01, w.muzzle_offset[1] * 0.01, w.muzzle_offset[2] * 0.01};
}
inline V3 eject_point(const WeaponSpec& w) {
    return {w.eject_offset[0] * 0.01, w.eject_offset[1] * 0.01, w.eject_offset[2] * 0.01};
}

// ---- the skin layout (256 x 256), shared by every body, leg and arm mesh ----
namespace skin {
constexpr double W = 256, H = 256;
inline const TexSpace SPACE{W, H};
// Strips: four columns front, right, back, left.
inline BoxUV head() {
    return strip_uv(0, 0, {40, 40, 40, 40}, 48, {160, 0, 200, 40}, {240, 0, 256, 16});
}
inline BoxUV gear() {
    return strip_uv(0, 48, {40, 40, 40, 40}, 24, {200, 0, 240, 40}, {240, 16, 256, 32});
}
inline BoxUV hand() {
    return strip_uv(160, 48, {12, 12, 12, 12}, 24, {208, 48, 224, 64}, {208, 48, 224, 64});
}
inline BoxUV torso() {
    return strip_uv(0, 72, {64, 40, 64, 40}, 80, {208, 72, 256, 112}, {208, 112, 256, 152});
}
inline BoxUV vest() {
    return strip_uv(0, 152, {64, 40, 64, 40}, 48, {208, 152, 256, 200}, {208, 152, 256, 200});
}
inline BoxUV upper_arm() {
    return strip_uv(0, 200, {16, 16, 16, 16}, 40, {240, 240, 256, 256}, {240, 240, 256, 256});
}
inline BoxUV forearm() {
    return strip_uv(64, 200, {16, 16, 16, 16}, 40, {240, 240, 256, 256}, {208, 48, 224, 64});
}
inline BoxUV thigh() {
    return strip_uv(128, 200, {16, 16, 16, 16}, 40, {208, 240, 240, 256}, {208, 240, 240, 256});
}
inline BoxUV shin() {
    return strip_uv(192, 200, {16, 16, 16, 16}, 40, {208, 240, 240, 256}, {192, 240, 208, 256});
}
inline BoxUV pelvis() {
    return strip_uv(0, 240, {40, 24, 40, 24}, 16, {208, 240, 240, 256}, {208, 240, 240, 256});
}
inline BoxUV boot() {
    return strip_uv(128, 240, {16, 16, 16, 16}, 16, {192, 240, 208, 256}, {192, 240, 208, 256});
}
// Single patches.
inline constexpr Rect FLESH{240, 0, 256, 16};
inline constexpr Rect DARK{240, 16, 256, 32};
inline constexpr Rect VISOR{240, 32, 256, 48};
inline constexpr Rect SOLE{192, 240, 208, 256};
inline constexpr Rect BOOT_SPARE{224, 48, 256, 72};  // unused, painted like the boots
}  // namespace skin

// ---- the weapon layout (256 x 128), shared by every weapon picture ----
namespace gun {
constexpr double W = 256, H = 128;
inline const TexSpace SPACE{W, H};
inline constexpr Rect METAL_SIDE{0, 0, 128, 32};
inline constexpr Rect METAL_TOP{128, 0, 192, 32};
inline constexpr Rect METAL_BOTTOM{192, 0, 256, 32};
inline constexpr Rect BARREL{0, 32, 64, 48};
inline constexpr Rect MUZZLE{64, 32, 80, 48};
inline constexpr Rect BRIGHT{80, 32, 128, 48};
inline constexpr Rect METAL_END{128, 32, 160, 48};
inline constexpr Rect FURN_END{160, 32, 192, 48};
inline constexpr Rect LENS{192, 32, 224, 48};
inline constexpr Rect PORT{224, 32, 256, 48};
inline constexpr Rect FURN_SIDE{0, 48, 128, 80};
inline constexpr Rect FURN_TOP{128, 48, 192, 80};
inline constexpr Rect FURN_BOTTOM{192, 48, 256, 80};
inline constexpr Rect GRIP{0, 80, 64, 112};
inline constexpr Rect MAG{64, 80, 128, 112};
inline constexpr Rect SIGHT{128, 80, 160, 96};
inline constexpr Rect SCOPE{160, 80, 256, 112};
inline constexpr Rect LABEL{0, 112, 256, 128};
inline BoxUV metal() {
    return part_uv(METAL_SIDE, METAL_END, METAL_TOP, METAL_BOTTOM);
}
inline BoxUV furniture() {
    return part_uv(FURN_SIDE, FURN_END, FURN_TOP, FURN_BOTTOM);
}
inline BoxUV grip() {
    return part_uv(GRIP, GRIP, GRIP, GRIP);
}
inline BoxUV mag() {
    return part_uv(MAG, MAG, MAG, MAG);
}
inline BoxUV sight() {
    return solid_uv(SIGHT);
}
inline BoxUV port() {
    return solid_uv(PORT);
}
}  // namespace gun

}  // namespace korvane::datagen
