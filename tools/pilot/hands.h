// The pilot's hands: what the decisions want (a direction to look, a way to move, fire, the
// weapon keys) made into the frame's key snapshot and mouse steps the way a person's hands make
// them. The view turns no faster than the limits allow and settles on a new target through a
// shrinking error; fire comes in irregular presses and bursts; a movement key, once down, stays
// down a few frames, and a key is never let go in the frame its opposite goes down.
#pragma once

#include <cstdint>

#include "common/settings.h"
#include "game/shell/input_record.h"

namespace korvane {

// What the decisions ask of the hands for one frame.
struct Intent {
    bool look = false;  // turn towards yaw and pitch (world angles, radians)
    float yaw = 0;
    float pitch = 0;
    int aim_id = -1;    // what is aimed at (a new one starts a new settling); -1 nothing
    bool fire = false;  // fire at it: only ever asked while it is in sight
    bool semi = false;  // the held weapon fires once per press
    bool move = false;  // move along move_yaw (world)
    float move_yaw = 0;
    bool jump = false;
    bool reload = false;
    bool switch_weapon = false;
    bool drop = false;
    bool zoom = false;  // press the scope's key once
};

// The view as the hands know it: where it looks, and how far a cursor step turns it.
struct HandView {
    float yaw = 0;
    float pitch = 0;
    float mouse_scale = 0.25f;
    bool invert_mouse = false;
};

class Hands {
   public:
    explicit Hands(uint32_t seed);
    void bind(const Settings& settings);  // the player's own key bindings
    InputRecord act(const Intent& want, const HandView& view);
    // The aim error left now, in degrees, yaw and pitch.
    float error_yaw() const { return err_yaw_; }
    float error_pitch() const { return err_pitch_; }
    uint32_t random();

   private:
    uint8_t codes_[ACTION_COUNT] = {};
    int held_[ACTION_COUNT] = {};      // frames the action's key has been down; 0 up
    int released_[ACTION_COUNT] = {};  // frames since it went up
    uint32_t rng_;
    int aim_id_ = -1;
    float err_yaw_ = 0, err_pitch_ = 0;
    int fire_hold_ = 0;  // frames the fire key still stays down
    int fire_gap_ = 0;   // frames before fire may go down again

    float uniform();  // [0, 1)
    void press_once(bool wanted, int action, bool keys[ACTION_COUNT]);
};

}  // namespace korvane
