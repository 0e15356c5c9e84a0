/*
 * Runs one mission without a screen for the solver. start sets up the game and must succeed before
 * step is called; step then advances one frame per input record, and restore swaps in a saved
 * world to play on from.
 */
#include "tools/solver/session.h"

#include <cstdio>

#include "common/settings_file.h"
#include "game/mission/mission_tables.h"
#include "game/shell/chosen_mission.h"
#include "game/shell/frame.h"
#include "platform/files/read_file.h"

namespace korvane {

std::FILE* SessionPlatform::open_data_file(const char* path, const FileKind& kind, const char** why) {
    return open_for_reading(path, kind, why);
}

// The game points at this session's own platform, so a Session must not be moved, and must outlive
// the use of copies of its game.
Session::Session() : game_(std::make_unique<Game>()) {
    game_->platform = &platform_;
}

bool Session::start(const std::string& dir, int mission, uint32_t seed, std::string& error,
                    const RunHeader* header) {
    Game& g = *game_;
    if (mission < 0 || mission >= MISSION_COUNT) {
        error = "no such mission";
        return false;
    }
    if (dir.size() >= sizeof g.game_dir) {
        error = "the game directory's name is too long";
        return false;
    }
    std::snprintf(g.game_dir, sizeof g.game_dir, "%s", dir.c_str());
    set_default_settings(g.settings);
    read_settings_file((dir + "/config.dat").c_str(), g.settings, open_settings_for_reading);
    // Applied after the defaults and the file, so the run's settings win.
    if (header != nullptr) apply_run_settings(*header, g.settings);
    // Seeded before the mission starts, so set-up draws from the seeded source too.
    g.rng.seed(seed);
    start_chosen_mission(g, mission);
    g.autoplay = 0;
    g.running = 1;
    if (platform_.error_count > 0 || g.player_index < 0 || g.player_index >= MAX_HUMANS) {
        error = platform_.error_count > 0 ? "a data file did not open" : "the mission has no player";
        return false;
    }
    return true;
}

void Session::step(const InputRecord& input) {
    // As korvane-sim plays records: the pointer where the record put it.
    platform_.cursor_x = input.cursor_x;
    platform_.cursor_y = input.cursor_y;
    // Drawing changes nothing in the game, and nobody looks: the frame without its draw list.
    game_step(*game_, input);
}

void Session::restore(const Game& saved) {
    *game_ = saved;
    // The copy overwrote this pointer with the saved world's, so it is set again.
    game_->platform = &platform_;
}

}  // namespace korvane
