// The world's moving tables: bullets, grenades, weapons on the ground, small objects, visual
// effects and sound events. Each kind of record has its own header in this folder.
#pragma once

namespace korvane {

struct WorldState {
};

}  // namespace korvane
