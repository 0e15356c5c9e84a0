// The Game record: every table and global of the running game. Each subsystem owns one base
// record in its own folder; inheriting them all keeps the game's own flat names (g.humans,
// g.blocks, g.cam_yaw) while each header stays with its subsystem. It is created once at start
// and nothing in it allocates afterwards.
#pragma once

#include <type_traits>

#include "common/ext_settings.h"
#include "common/settings.h"
#include "game/ai/ai_state.h"
#include "game/human/human_state.h"
#include "game/map/map_state.h"
#include "game/math/random.h"
#include "game/mission/mission_state.h"
#include "game/render/render_state.h"
#include "game/shell/comfort_state.h"
#include "game/shell/platform.h"
#include "game/shell/shell_state.h"
#include "game/world/world_state.h"

namespace korvane {

// The AI's tables are indexed like the humans.
static_assert(AI_TABLE_SIZE == MAX_HUMANS, "one AI record per human");

struct Game : ShellState,
              InputState,
              MapState,
              MissionState,
              HumanState,
              AiState,
              WorldState,
              RenderState,
              ComfortState {
    Platform* platform = nullptr;
    Settings settings = {};
    // korvane.cfg: the player's comfort and display choices. They change how the game is shown
    // and heard, never a rule; korvane-sim plays with the defaults.
    ExtSettings ext_settings = [] {
        ExtSettings e;
        set_default_ext_settings(e);
        return e;
    }();
    Random rng;
    // Folder holding data/ and config.dat; paths of the data files ("./data/...") are relative
    // to it. Empty means the working directory.
    char game_dir[256] = {};
    // A player's own folder looked up first, file by file: it may hold a whole data set or only
    // the files it replaces. Empty for none.
    char player_dir[256] = {};
};

// Plain memory all through: smooth motion copies the whole game for each picture in one
// assignment, which must neither allocate nor leave anything behind. Whatever needs more (the
// kept lines of korvane.cfg) is held by the platform.
static_assert(std::is_trivially_copyable_v<Game>, "the Game record copies as one block of memory");

// Where the game puts the cursor. The frame reads the cursor from its InputRecord into the Game;
// from where the game puts it, the rest of the frame reads it there, and the platform moves the
// pointer so that the next record starts from it too.
inline void put_cursor(Game& g, int x, int y) {
    g.cursor_x = x;
    g.cursor_y = y;
    g.platform->set_cursor(x, y);
}

}  // namespace korvane
