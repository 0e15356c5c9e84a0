// Per-human AI memory of the computer-controlled humans.
#pragma once

namespace korvane {

struct AiState {
};

}  // namespace korvane
