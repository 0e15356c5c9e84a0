// The draw list: one frame's Direct3D-style call stream, recorded by build_frame into a fixed
// capacity and executed by the renderer.
#pragma once

namespace korvane {

struct DrawList {
};

}  // namespace korvane
