// Sounds made in the world, attenuated by the distance to the camera.
#pragma once

namespace korvane {

struct Game;

constexpr int SOUND_COUNT = 13;

void play_sound_at(Game& g, float x, float y, float z, int sound_id, int volume);

}  // namespace korvane
