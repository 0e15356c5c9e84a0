// The pilot's hands: however the decisions flip, a movement key stays down a few frames once
// pressed and never goes down in the frame its opposite is let go; the view turns no faster than
// the cap; fire goes down only when asked, in presses whose gaps differ.
#include "tools/pilot/hands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "common/settings_file.h"
#include "game/math/vec3.h"
#include "tools/pilot/limits.h"

namespace korvane {
namespace {

// The two lists run in step: records[k] is what the hands did with intents[k], so a test can hold
// a key state against the request of the same frame.
struct HandRun {
    std::vector<InputRecord> records;
    std::vector<Intent> intents;
};

// `frames` frames of intents from `make`, the view held where it is.
template <class Make>
HandRun drive(uint32_t seed, int frames, Make make) {
    Settings settings;
    set_default_settings(settings);
    // One Hands serves the whole run, since the rules under test span frames: how long a key has
    // been down, and when the last press came.
    Hands hands(seed);
    hands.bind(settings);
    HandRun run;
    HandView view;
    for (int k = 0; k < frames; ++k) {
        run.intents.push_back(make(k));
        run.records.push_back(hands.act(run.intents.back(), view));
    }
    return run;
}

// Looks the action up in the default bindings, the same ones drive() binds. Were drive() to bind
// other settings, this would read the wrong key. The high bit, 0x80, marks a key as down.
bool down(const InputRecord& r, int action) {
    Settings settings;
    set_default_settings(settings);
    return (r.keys[bound_key_code(settings, action)] & 0x80) != 0;
}

TEST(PilotHands, MovementKeysAreNeverTappedForOneFrameNorReversedInTheSameFrame) {
    struct Case {
        const char* what;
        // A heading in radians for the frame; 50 or more stands for no movement, as with the
        // 100.0f below.
        float (*way)(int frame);
    };
    const Case cases[] = {
        {"forward and back every frame", [](int k) { return k % 2 == 0 ? 0.0f : PI_F; }},
        {"left and right every other frame", [](int k) { return (k / 2) % 2 == 0 ? HALF_PI_F : -HALF_PI_F; }},
        {"round the compass a sector a frame",
         [](int k) { return static_cast<float>(k % 8) * (PI_F / 4.0f); }},
        {"now moving, now not", [](int k) { return k % 3 == 0 ? 0.0f : 100.0f; }},
    };
    constexpr int MOVES[4] = {ACTION_MOVE_FORWARD, ACTION_MOVE_BACK, ACTION_MOVE_LEFT, ACTION_MOVE_RIGHT};
    // Paired with MOVES by index: OPPOSITE[m] undoes MOVES[m].
    constexpr int OPPOSITE[4] = {ACTION_MOVE_BACK, ACTION_MOVE_FORWARD, ACTION_MOVE_RIGHT, ACTION_MOVE_LEFT};
    for (const Case& c : cases) {
        const HandRun run = drive(3, 200, [&](int k) {
            Intent in;
            const float way = c.way(k);
            in.move = way < 50.0f;
            in.move_yaw = way;
            return in;
        });
        int presses = 0;
        for (int m = 0; m < 4; ++m) {
            // Frames the key has been down before frame k. Down in frames 4, 5 and 6 and up in 7,
            // it reads 3 at frame 7, so it must be updated last in the loop. A press still down
            // when the run ends is not measured.
            int held = 0;
            for (size_t k = 0; k < run.records.size(); ++k) {
                const bool now = down(run.records[k], MOVES[m]);
                if (now && held == 0) ++presses;
                if (!now && held > 0) {
                    EXPECT_GE(held, PILOT_LIMITS.min_key_frames) << c.what << ": a tap at frame " << k;
                }
                // held == 0 picks out the frame of the press itself; the opposite key must already
                // have been up in the frame before.
                if (now && k > 0) {
                    const bool opposite_was = down(run.records[k - 1], OPPOSITE[m]);
                    EXPECT_FALSE(opposite_was && held == 0) << c.what << ": reversed at frame " << k;
                }
                held = now ? held + 1 : 0;
            }
        }
        // Hands that pressed nothing would pass both checks above.
        EXPECT_GT(presses, 10) << c.what << ": the hands must still move";
    }
}

TEST(PilotHands, TheViewTurnsNoFasterThanTheCapAndSettlesOnATarget) {
    // Asked to look half a turn away: the sweep takes frames, each within the cap.
    Settings settings;
    set_default_settings(settings);
    Hands hands(9);
    hands.bind(settings);
    HandView view;
    Intent in;
    in.look = true;
    in.yaw = 3.0f;
    in.aim_id = 4;
    std::vector<float> errors;
    int frames = 0;
    for (; frames < 100; ++frames) {
        const InputRecord r = hands.act(in, view);
        // The cursor's offset from (320, 240) times mouse_scale is the turn in degrees. Screen y
        // grows downward, so the subtraction is swapped to make a cursor above the centre pitch
        // up.
        const float dx = static_cast<float>(r.cursor_x - 320) * view.mouse_scale;
        const float dy = static_cast<float>(240 - r.cursor_y) * view.mouse_scale;
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), PILOT_LIMITS.max_turn_degrees_per_frame() + 1e-4f);
        // Feeding the turn back closes the loop: the next act() starts from the view this one
        // left.
        view.yaw += dx * DEG_TO_RAD;
        view.pitch += dy * DEG_TO_RAD;
        errors.push_back(std::fabs(hands.error_yaw()) + std::fabs(hands.error_pitch()));
        if (std::fabs(view.yaw - 3.0f) < 0.002f && frames > 20) break;
    }
    // 3 radians are about 171.9 degrees, so a cap of 10 degrees, say, would need at least 17
    // frames. Fewer means the cap was broken.
    EXPECT_GE(frames, static_cast<int>(3.0f * RAD_TO_DEG / PILOT_LIMITS.max_turn_degrees_per_frame()));
    EXPECT_LT(frames, 100) << "the view never settled";
    // The error starts as a few degrees and shrinks: no snap onto the target.
    EXPECT_GT(errors.front(), 1.0f);
    EXPECT_LT(errors.back(), 1.0f);
}

TEST(PilotHands, FireGoesDownOnlyWhenAskedAndInUnevenRhythm) {
    for (const bool semi : {true, false}) {
        const HandRun run = drive(11, 600, [&](int k) {
            Intent in;
            in.fire = (k / 100) % 2 == 0;  // asked in stretches of 100 frames
            in.semi = semi;
            in.aim_id = 1;
            return in;
        });
        std::set<int> gaps;
        int last_press = -1;
        for (size_t k = 0; k < run.records.size(); ++k) {
            const bool now = down(run.records[k], ACTION_FIRE);
            EXPECT_FALSE(now && !run.intents[k].fire) << "fire down at frame " << k << " unasked";
            const bool before = k > 0 && down(run.records[k - 1], ACTION_FIRE);
            if (now && !before) {
                // Asking stops for 100 frames between stretches, so a gap across the pause is at
                // least 101 (frame 99 to 200) and is left out; it would count as variety the
                // rhythm does not have.
                if (last_press >= 0 && static_cast<int>(k) - last_press < 100)
                    gaps.insert(static_cast<int>(k) - last_press);
                last_press = static_cast<int>(k);
            }
        }
        // The set keeps distinct gaps, so a perfectly even rhythm would leave just one.
        EXPECT_GE(gaps.size(), 4u) << (semi ? "semi" : "automatic") << ": the presses come like a metronome";
    }
}

}  // namespace
}  // namespace korvane
