// The one angle helper the pilot and the solver share.
#pragma once

#include <cmath>

#include "game/math/vec3.h"

namespace korvane {

// The angle `a` in radians brought into [-PI_F, PI_F]. An angle within 64 turns of the range
// is stepped by whole turns, as the pilot always has (its play depends on the exact float this
// gives); one further out is reduced by the remainder of a turn, so that no input keeps the
// steps going: a huge angle (where a turn no longer changes the float), an infinity (which
// gives NaN) and a NaN (which stays NaN) all end at once.
inline float wrapped(float a) {
    constexpr int STEPS = 64;
    for (int i = 0; i < STEPS && a > PI_F; ++i) a -= TWO_PI_F;
    for (int i = 0; i < STEPS && a < -PI_F; ++i) a += TWO_PI_F;
    if (a > PI_F || a < -PI_F) {
        a = std::remainder(a, TWO_PI_F);
        // The remainder's half turn is TWO_PI_F / 2, which may round past PI_F.
        if (a > PI_F) a = PI_F;
        if (a < -PI_F) a = -PI_F;
    }
    return a;
}

}  // namespace korvane
