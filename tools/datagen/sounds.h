// The 13 sounds, synthesised: PCM 16-bit mono 22050 Hz, short and dry.
#pragma once

#include <string>
#include <vector>

namespace korvane::datagen {

struct NamedSound {
    std::string path;  // below data/
    std::vector<float> samples;
};

// In the game's sound id order: bang1..bang4, hit1..hit3, bang, hyu, ka, can, cco, dan.
std::vector<NamedSound> make_sounds();

}  // namespace korvane::datagen
