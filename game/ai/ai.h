// The behaviour of the computer-controlled humans, expressed only through their command bits.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

struct AiState;
struct Game;

// How well a human of an ai_level aims, how often it pulls the trigger and how often a glance
// at a possible enemy goes on to the sighting tests (1 in notice).
struct AiSkill {
    int8_t aim;
    int8_t fire;
    int8_t notice;
};

constexpr int AI_SKILL_COUNT = 5;

// Indexed by ai_level; row 0 is never used (ai_level 0 is not driven by the AI).
constexpr std::array<AiSkill, AI_SKILL_COUNT> ai_skills = {{
    {1, 25, 5},
    {1, 20, 2},
    {2, 18, 2},
    {3, 16, 1},
    {4, 14, 1},
}};
static_assert(ai_skills.size() == AI_SKILL_COUNT, "one skill row per ai_level 0..4");

// Every human back to patrolling its path, none walking home (a mission's set-up).
void reset_ai(AiState& ai);
// One AI frame: each computer-driven human's command bits for this frame.
void update_ai(Game& g);

}  // namespace korvane
