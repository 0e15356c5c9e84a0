// The screens' own step, run after the global checks and before build_frame: it advances what
// the screens count frame by frame and notes in the screen overlay what this frame shows.
//   opening  the credits appear at their counts
//   menu     menu_fade runs from black up to 255
//   mission  state_counter fades the mission in up to 255 and, once there is a result, counts on
//            (step_mission returns to the menu past MISSION_END_COUNTER); a hit on the player
//            flashes for one frame and is then forgotten (hit_from, which the AI also reads);
//            its direction is kept for the hit mark, which ages a frame a step
//   all four messages age by a frame
#pragma once

namespace korvane {

struct Game;

void screen_step(Game& g);

}  // namespace korvane
