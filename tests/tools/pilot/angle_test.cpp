// The pilot's and the solver's angle wrap: the exact floats of whole-turn steps near the range,
// and an end for every input, the huge, the infinite and NaN included.
#include "tools/pilot/angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvane {
namespace {

// The steps as the pilot took them before the helper was shared.
float stepped(float a) {
    while (a > PI_F) a -= TWO_PI_F;
    while (a < -PI_F) a += TWO_PI_F;
    return a;
}

TEST(PilotAngle, NearTheRangeItIsTheWholeTurnSteps) {
    for (float a = -300.0f; a <= 300.0f; a += 0.0137f) {
        const float w = wrapped(a);
        EXPECT_EQ(w, stepped(a)) << a;
        EXPECT_GE(w, -PI_F) << a;
        EXPECT_LE(w, PI_F) << a;
    }
    EXPECT_EQ(wrapped(PI_F), PI_F);
    EXPECT_EQ(wrapped(-PI_F), -PI_F);
    EXPECT_EQ(wrapped(0.0f), 0.0f);
}

TEST(PilotAngle, AFarAngleEndsInTheRange) {
    const float far[] = {1000.0f,
                         -1000.0f,
                         123456.7f,
                         -9.0e6f,
                         3.0e7f,
                         -1.0e20f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest()};
    for (float a : far) {
        const float w = wrapped(a);
        EXPECT_GE(w, -PI_F) << a;
        EXPECT_LE(w, PI_F) << a;
        // The same direction: a whole number of turns away (to the float's precision).
        if (std::fabs(a) <= 1000.0f) {
            EXPECT_NEAR(std::remainder(a - w, TWO_PI_F), 0.0f, 5e-3f) << a;  // the steps round a little each
        }
    }
}

TEST(PilotAngle, InfinitiesAndNaNEndAsNaN) {
    EXPECT_TRUE(std::isnan(wrapped(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(wrapped(-std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(wrapped(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace korvane
