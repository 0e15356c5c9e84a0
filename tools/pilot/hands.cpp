#include "tools/pilot/hands.h"

#include <cmath>

#include "game/math/vec3.h"
#include "tools/pilot/angle.h"
#include "tools/pilot/limits.h"

namespace korvane {

namespace {

constexpr int CENTRE_X = 320;
constexpr int CENTRE_Y = 240;
constexpr int PRESS_FRAMES = 2;  // a deliberate press of a button: down two frames
constexpr int REPRESS_GAP = 6;   // and up a fifth of a second before the next

}  // namespace

Hands::Hands(uint32_t seed) : rng_(seed * 2654435761u + 0x9E3779B9u) {
    if (rng_ == 0) rng_ = 1;
    for (int& r : released_) r = 1000;
}

void Hands::bind(const Settings& settings) {
    for (int a = 0; a < ACTION_COUNT; ++a) codes_[a] = bound_key_code(settings, a);
}

uint32_t Hands::random() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
}

float Hands::uniform() {
    return static_cast<float>(random() >> 8) / 16777216.0f;
}

void Hands::press_once(bool wanted, int action, bool keys[ACTION_COUNT]) {
    if (held_[action] > 0) {
        keys[action] = held_[action] < PRESS_FRAMES;
    } else {
        keys[action] = wanted && released_[action] >= REPRESS_GAP;
    }
}

InputRecord Hands::act(const Intent& want, const HandView& view) {
    const PilotLimits& L = PILOT_LIMITS;
    bool keys[ACTION_COUNT] = {};

    // The view: towards where the decisions look, plus what is left of the aim's error.
    int px = 0, py = 0;
    if (want.aim_id != aim_id_) {
        aim_id_ = want.aim_id;
        if (aim_id_ >= 0) {
            const float size = L.first_aim_error_degrees * (0.5f + 0.5f * uniform());
            const float a = TWO_PI_F * uniform();
            err_yaw_ = size * float_cos(a);
            err_pitch_ = 0.6f * size * float_sin(a);
        } else {
            err_yaw_ = err_pitch_ = 0;
        }
    } else if (aim_id_ >= 0) {
        const float steady = L.steady_aim_error_degrees;
        err_yaw_ = err_yaw_ * L.aim_error_kept_per_frame + steady * (uniform() - 0.5f);
        err_pitch_ = err_pitch_ * L.aim_error_kept_per_frame + steady * (uniform() - 0.5f);
    }
    if (want.look && !want.zoom) {
        float dyaw = wrapped(want.yaw - view.yaw) * RAD_TO_DEG + err_yaw_;
        float dpitch = (want.pitch - view.pitch) * RAD_TO_DEG + err_pitch_;
        // A long turn is a sweep that slows into the target; a short one is taken whole.
        const float size = std::sqrt(dyaw * dyaw + dpitch * dpitch);
        float step = size < 3.0f ? size : 3.0f + 0.6f * (size - 3.0f);
        const float cap = L.max_turn_degrees_per_frame();
        if (step > cap) step = cap;
        if (size > 1e-4f) {
            dyaw *= step / size;
            dpitch *= step / size;
        }
        // Whole cursor steps, never rounded up past the cap.
        const float scale = view.mouse_scale > 0.0f ? view.mouse_scale : 0.25f;
        px = static_cast<int>(dyaw / scale);
        py = static_cast<int>(dpitch / scale);
        if (px > 127) px = 127;
        if (px < -127) px = -127;
        if (py > 127) py = 127;
        if (py < -127) py = -127;
    }

    // Fire: presses of a button, or bursts of a held trigger, with uneven gaps.
    if (fire_hold_ > 0) {
        fire_hold_ -= 1;
        keys[ACTION_FIRE] = want.fire;  // let go at once when the target is gone
        if (!want.fire) fire_hold_ = 0;
        if (fire_hold_ == 0) {
            fire_gap_ = L.fire_gap_min_frames +
                        static_cast<int>(random() % static_cast<uint32_t>(L.fire_gap_max_frames -
                                                                          L.fire_gap_min_frames + 1));
        }
    } else if (fire_gap_ > 0) {
        fire_gap_ -= 1;
    } else if (want.fire) {
        fire_hold_ = want.semi
                         ? PRESS_FRAMES
                         : L.burst_min_frames +
                               static_cast<int>(random() % static_cast<uint32_t>(L.burst_max_frames -
                                                                                 L.burst_min_frames + 1));
        keys[ACTION_FIRE] = true;
        fire_hold_ -= 1;
    }

    // Movement: the way asked for as keys, each kept down a few frames once pressed, and a
    // key's opposite pressed only a frame after it is up.
    bool move_keys[ACTION_COUNT] = {};
    if (want.move) {
        const float rel = wrapped(want.move_yaw - view.yaw);
        const int sector = static_cast<int>(std::floor(rel / (PI_F / 4.0f) + 0.5f)) & 7;
        constexpr int forward = ACTION_MOVE_FORWARD, back = ACTION_MOVE_BACK;
        constexpr int left = ACTION_MOVE_LEFT, right = ACTION_MOVE_RIGHT;
        const int ways[8][2] = {{forward, -1}, {forward, right}, {right, -1}, {back, right},
                                {back, -1},    {back, left},     {left, -1},  {forward, left}};
        for (const int k : ways[sector])
            if (k >= 0) move_keys[k] = true;
    }
    constexpr int MOVES[4] = {ACTION_MOVE_FORWARD, ACTION_MOVE_BACK, ACTION_MOVE_LEFT, ACTION_MOVE_RIGHT};
    constexpr int OPPOSITE[4] = {ACTION_MOVE_BACK, ACTION_MOVE_FORWARD, ACTION_MOVE_RIGHT, ACTION_MOVE_LEFT};
    for (int k = 0; k < 4; ++k) {
        const int a = MOVES[k];
        if (held_[a] > 0 && held_[a] < L.min_key_frames) {
            keys[a] = true;  // not yet down long enough to let go
        } else if (held_[a] > 0) {
            keys[a] = move_keys[a];
        } else {
            keys[a] = move_keys[a] && held_[OPPOSITE[k]] == 0;
        }
    }
    press_once(want.jump, ACTION_JUMP, keys);
    press_once(want.reload, ACTION_RELOAD, keys);
    press_once(want.switch_weapon, ACTION_SWITCH_WEAPON, keys);
    press_once(want.drop, ACTION_DROP_WEAPON, keys);
    press_once(want.zoom, ACTION_ZOOM, keys);

    InputRecord rec;
    rec.cursor_x = static_cast<int16_t>(CENTRE_X + px);
    rec.cursor_y = static_cast<int16_t>(view.invert_mouse ? CENTRE_Y + py : CENTRE_Y - py);
    for (int a = 0; a < ACTION_COUNT; ++a) {
        if (keys[a]) {
            held_[a] += 1;
            released_[a] = 0;
            if (codes_[a] != 0) rec.keys[codes_[a]] = 0x80;
        } else {
            held_[a] = 0;
            released_[a] += 1;
        }
    }
    return rec;
}

}  // namespace korvane
