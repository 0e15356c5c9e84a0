/*
 * Judges input records against a careful person's limits, with a percept and memory of its own.
 * Each call of frame() looks at the game, then checks the record's turn, fire and movement keys.
 * It needs the game as it stood when the record was made, and one call per frame without gaps,
 * since reaction times and key holds are counted in calls.
 */
#include "tools/pilot/run_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/settings.h"
#include "game/shell/game.h"
#include "tools/pilot/limits.h"

namespace korvane {

namespace {

constexpr int MOVES[4] = {ACTION_MOVE_FORWARD, ACTION_MOVE_BACK, ACTION_MOVE_LEFT, ACTION_MOVE_RIGHT};
// Indexes into MOVES, so the two tables must change together: 0, forward, pairs with 1, back.
constexpr int OPPOSITE[4] = {1, 0, 3, 2};
// How near the cross a foe must be for a shot to be at it: this angle, or its body's width.
constexpr float NEAR_CROSS_DEGREES = 8.0f;
constexpr float BODY_HALF_WIDTH = 0.6f;

int clamp_step(int v) {
    return v < -127 ? -127 : v > 127 ? 127 : v;
}

}  // namespace

bool RunCheckReport::passed() const {
    return first_fault < 0;
}

std::string RunCheckReport::describe() const {
    char line[512];
    std::snprintf(line, sizeof line,
                  "frames %ld turn %.2f degrees (cap %.2f) fire %ld frames, %ld with no foe in sight at the "
                  "cross, %ld too soon; least reaction %ld frames (limit %d); taps %ld reversals %ld",
                  frames, static_cast<double>(worst_turn),
                  static_cast<double>(PILOT_LIMITS.max_turn_degrees_per_frame()), fire_frames, fire_unseen,
                  fire_too_soon, least_reaction, PILOT_LIMITS.first_shot_frames, taps, reversals);
    std::string out = line;
    if (first_fault >= 0) {
        std::snprintf(line, sizeof line, "; first fault at frame %ld: %s", first_fault,
                      first_fault_text.c_str());
        out += line;
    }
    return out;
}

RunCheck::RunCheck() : percept_(std::make_unique<Percept>()) {
    for (long& s : sighting_fired_) s = -1;
}

// Keeps only the first fault; later ones still show in the report's counters.
void RunCheck::fault(const char* what) {
    if (report_.first_fault >= 0) return;
    report_.first_fault = frame_;
    report_.first_fault_text = what;
}

void RunCheck::frame(const Game& g, const InputRecord& rec) {
    PerceptQuery q;
    memory_.query(q);
    perceive(g, q, *percept_);
    percept_->frame = frame_;
    remember(memory_, *percept_);
    const Percept& p = *percept_;
    const bool playing = p.in_mission && !p.mission_over && p.self.alive;
    report_.frames = frame_ + 1;

    if (playing) {
        // The turn the cursor makes, as the game reads it.
        const float dx = static_cast<float>(clamp_step(rec.cursor_x - 320));
        const float dy = static_cast<float>(clamp_step(rec.cursor_y - 240));
        // The cursor rests at 320, 240. At 332, 245 the steps are 12 and 5, so 13 in all, and a
        // mouse scale of 0.25 makes that 3.25 degrees.
        const float turn = std::sqrt(dx * dx + dy * dy) * p.self.mouse_scale;
        if (turn > report_.worst_turn) report_.worst_turn = turn;
        if (turn > PILOT_LIMITS.max_turn_degrees_per_frame() + 1e-3f) fault("a turn faster than the cap");

        const uint8_t fire = bound_key_code(g.settings, ACTION_FIRE);
        // Key code 0 counts as unbound; the high bit of a key's byte means it is down.
        if (fire != 0 && (rec.keys[fire] & 0x80) != 0) {
            report_.fire_frames += 1;
            // The foe nearest the cross, among those in sight (one falling counts: the finger
            // that fired at it comes off a moment after).
            const float fy = float_cos(p.self.pitch) * float_sin(p.self.yaw), fu = float_sin(p.self.pitch);
            const float fz = float_cos(p.self.pitch) * float_cos(p.self.yaw);
            int at = -1;
            float best = 1e9f;
            for (int i = 0; i < MAX_HUMANS; ++i) {
                const Contact& c = memory_.contacts[i];
                if (!c.in_sight || !c.foe) continue;
                const Vec3 d = {c.pos.x - p.self.eye.x, c.pos.y + 1.4f - p.self.eye.y,
                                c.pos.z - p.self.eye.z};
                const float len = vec3_length(d);
                if (len < 1e-3f) continue;
                // The angle between the view and the foe, from its cosine and sine.
                const float along = d.x * fy + d.y * fu + d.z * fz;
                // The cross product's length and the dot product are the sine and cosine of the
                // angle, both scaled by len, so angle_of needs no division. A foe 10 m ahead and 1
                // m aside is about 5.7 degrees off.
                const Vec3 across = {d.y * fz - d.z * fu, d.z * fy - d.x * fz, d.x * fu - d.y * fy};
                const float angle = angle_of(vec3_length(across), along) * RAD_TO_DEG;
                // The body's width takes over close up: at 2 m it spans about 16.7 degrees to a
                // side, at 10 m only 3.4, where the fixed 8 holds.
                const float allowed =
                    std::fmax(NEAR_CROSS_DEGREES, angle_of(BODY_HALF_WIDTH, len) * RAD_TO_DEG);
                if (angle <= allowed && angle < best) {
                    best = angle;
                    at = i;
                }
            }
            // While the object to destroy is in sight, fire away from any foe is allowed, wherever
            // the cross points.
            if (at < 0 && !p.object_seen) {
                report_.fire_unseen += 1;
                fault("fire with no foe in sight at the cross");
            } else if (at >= 0) {
                const Contact& c = memory_.contacts[at];
                const long since = frame_ - c.sighted_since;
                // sighted_since names the sighting, so only its first frame of fire is timed. A
                // foe sighted at frame 100 and fired at from 118 gives 18, and frame 119 adds
                // nothing; may_shoot is still asked on every frame of fire.
                if (sighting_fired_[at] != c.sighted_since) {
                    sighting_fired_[at] = c.sighted_since;
                    if (report_.least_reaction < 0 || since < report_.least_reaction)
                        report_.least_reaction = since;
                }
                if (!memory_.may_shoot(at)) {
                    report_.fire_too_soon += 1;
                    fault("fire at a foe sooner than the reaction time after it came into sight");
                }
            }
        }
    }

    // Movement keys, whether or not the player is alive: the hands are the same.
    bool down[4];
    for (int k = 0; k < 4; ++k) {
        const uint8_t code = bound_key_code(g.settings, MOVES[k]);
        down[k] = code != 0 && (rec.keys[code] & 0x80) != 0;
    }
    for (int k = 0; k < 4; ++k) {
        // held_ and was_down_ still describe the previous frame here, so the update must stay
        // after this loop.
        if (!down[k] && held_[k] > 0 && held_[k] < PILOT_LIMITS.min_key_frames && playing) {
            report_.taps += 1;
            fault("a movement key tapped for less than the least hold");
        }
        // Letting go of one key and pressing its opposite needs at least one frame between with
        // neither down; an overlap of both does not count as a reversal.
        if (down[k] && !was_down_[k] && was_down_[OPPOSITE[k]] && !down[OPPOSITE[k]] && playing) {
            report_.reversals += 1;
            fault("a movement key pressed in the frame its opposite was let go");
        }
    }
    // Runs outside play as well, so a key already down when play begins has its full hold counted.
    for (int k = 0; k < 4; ++k) {
        held_[k] = down[k] ? held_[k] + 1 : 0;
        was_down_[k] = down[k];
    }
    frame_ += 1;
}

}  // namespace korvane
