// How the world's loose things fly: what a step takes from a thrown grenade's, a dropped
// weapon's or a destroyed small object's speed, and what a face gives back. grenades.cpp,
// ground_weapons.cpp and small_objects.cpp apply them.
#pragma once

namespace korvane {

// A grenade, once a step: it falls by GRAVITY, then every part of its speed keeps DRAG. Off a
// face it is mirrored and keeps BOUNCE of its speed; faster than CLATTER_SPEED it is heard.
constexpr float GRENADE_GRAVITY = 0.017f;
constexpr float GRENADE_DRAG = 0.98f;
constexpr float GRENADE_BOUNCE = 0.5f;
constexpr float GRENADE_CLATTER_SPEED = 0.4f;

// A dropped weapon, in two half-steps a step: it moves by half its speed, falls by GRAVITY to
// at most FALL_LIMIT and keeps DRAG of its sideways speed each half-step; it lies still once
// something is REST_DEPTH below it.
constexpr float GROUND_WEAPON_HALF_STEP = 0.5f;
constexpr float GROUND_WEAPON_GRAVITY = 0.015f;
constexpr float GROUND_WEAPON_FALL_LIMIT = 0.18f;
constexpr float GROUND_WEAPON_DRAG = 0.98f;
constexpr float GROUND_WEAPON_REST_DEPTH = 0.08f;

// A small object that is destroyed flies in hundredths: its speeds (and its size, which lifts it
// off the floor it stands on) count in SMALL_OBJECT_UNIT, and each step it falls by
// SMALL_OBJECT_GRAVITY of them.
constexpr float SMALL_OBJECT_UNIT = 0.01f;
constexpr int SMALL_OBJECT_GRAVITY = 1;

}  // namespace korvane
