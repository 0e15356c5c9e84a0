// Per-human AI memory of the computer-controlled humans: five tables of 20, indexed like the
// humans, kept apart from the Human record.
#pragma once

#include <cstdint>

namespace korvane {

constexpr int AI_TABLE_SIZE = 20;

enum AiMode : uint8_t {
    AI_PATROL = 0,
    AI_ALERT = 1,
    AI_CLOSE_COMBAT = 2,
    AI_FAR_COMBAT = 3,
};

// Where a human stood when it left AI_PATROL (x and z only).
struct AiHome {
    float x = 0;
    float z = 0;
};

struct AiState {
    uint8_t ai_mode[AI_TABLE_SIZE] = {};
    // The enemy being fought; meaningful in the two combat modes.
    int8_t ai_target[AI_TABLE_SIZE] = {};
    // 1: walk back to ai_home before following the path again.
    uint8_t ai_returning[AI_TABLE_SIZE] = {};
    AiHome ai_home[AI_TABLE_SIZE] = {};
};

}  // namespace korvane
