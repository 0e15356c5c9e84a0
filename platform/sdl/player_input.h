// The player's hands for the shell: each loop pass it samples the keyboard, the mouse, the wheel
// and the gamepad, runs them through the input stage, and says whether a frame runs and on what
// record. It reads the Game to know where the player is; it never writes it.
#pragma once

#include "game/shell/input_record.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/input_pipeline.h"

namespace korvane {

class SdlPlatform;
struct DrawList;
struct ExtSettings;

class PlayerInput {
   public:
    explicit PlayerInput(SdlPlatform& platform) : platform_(platform) {}
    // Takes korvane.cfg's options, and opens the gamepad support when it is wanted (after SDL_Init).
    void start(const ExtSettings& ext);
    void stop();
    // This pass's input. True when a frame runs on `record`; false while the game is paused.
    // `watching`: a recorded run plays; it never pauses, and Escape stops it at once.
    bool sample(const Game& g, InputRecord& record, bool watching = false);
    PauseMode pause_mode() const { return pipeline_.pause_mode(); }
    // Between two steps: the mouse step the next one will take, and `fraction` of what the
    // right stick gives it, for a picture `fraction` of the way through the step to turn the
    // view by it already (smooth motion).
    void look(const Game& g, float fraction, float& dx, float& dy);
    // The picture while the game stands still: `still` with the pause's words over it, and the
    // mission's map while its key is held.
    void paused_picture(const Game& g, const DrawList& still, DrawList& out) const;

   private:
    SdlPlatform& platform_;
    InputOptions options_;
    InputPipeline pipeline_;
    Gamepad gamepad_;
    RawInput raw_;
};

}  // namespace korvane
