#include "platform/sdl/run_playback.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "common/settings_file.h"
#include "common/virtual_keys.h"
#include "game/mission/map_loading.h"
#include "game/mission/mission_tables.h"
#include "game/shell/chosen_mission.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "platform/files/read_file.h"
#include "platform/runs/run_file.h"

namespace korvane {

namespace {

constexpr uint8_t KEY_PLAY_RUN = 'P';

bool sampled_press(const uint8_t now[256], const uint8_t before[256], int code) {
    return (now[code] & 0x80) != 0 && (before[code] & 0x80) == 0;
}

// The mission of a file named mNN.rec, or -1.
int mission_of_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() != 7 || name[0] != 'm' || name.compare(3, 4, ".rec") != 0) return -1;
    if (name[1] < '0' || name[1] > '9' || name[2] < '0' || name[2] > '9') return -1;
    return (name[1] - '0') * 10 + (name[2] - '0');
}

// The seed of `mission` in the runs.tsv beside `path`, or 1.
uint32_t seed_from_table(const std::string& path, int mission) {
    const size_t slash = path.find_last_of('/');
    const std::string table =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "runs.tsv";
    std::string text;
    std::string why;
    if (!read_whole_file(table.c_str(), RUN_TABLE_FILE, text, &why)) {
        if (why != std::strerror(ENOENT))
            std::fprintf(stderr, "%s: %s: not read, seed 1\n", table.c_str(), why.c_str());
        return 1;
    }
    for (size_t at = 0; at < text.size();) {
        size_t end_of_line = text.find('\n', at);
        if (end_of_line == std::string::npos) end_of_line = text.size();
        const std::string line = text.substr(at, end_of_line - at);
        at = end_of_line + 1;
        char* end = nullptr;
        const long m = std::strtol(line.c_str(), &end, 10);
        if (end == line.c_str() || *end != '\t' || m != mission) continue;
        char* seed_end = nullptr;
        const unsigned long s = std::strtoul(end + 1, &seed_end, 10);
        return seed_end != end + 1 && s <= 0xFFFFFFFFul ? static_cast<uint32_t>(s) : 1;
    }
    return 1;
}

}  // namespace

bool read_recorded_run(const std::string& path, int mission, bool has_seed, uint32_t seed, RecordedRun& out,
                       std::string& error) {
    out = RecordedRun{};
    RunFile file;
    if (!read_run_file(path, file, error)) return false;
    if (file.has_header) {
        RunAsked asked;
        asked.has_mission = mission >= 0;
        asked.mission = mission;
        asked.has_seed = has_seed;
        asked.seed = seed;
        char why[160];
        if (!run_header_fits(file.header, asked, why, sizeof why)) {
            error = path + ": " + why;
            return false;
        }
        // The window shows a chosen mission as the player played it; the rest is korvane-sim's.
        if (file.header.mission < 1 || file.header.mission >= PLAYABLE_MISSION_COUNT ||
            file.header.flags != 0) {
            error = path + ": the run is not one of a mission played by hand; korvane-sim --play plays it";
            return false;
        }
        out.mission = file.header.mission;
        out.seed = file.header.seed;
        out.settings = file.header;
    } else {
        out.mission = mission >= 0 ? mission : mission_of_name(path);
        if (out.mission < 1 || out.mission >= PLAYABLE_MISSION_COUNT) {
            error = "which mission the run plays is not known: name the file mNN.rec or give --mission N";
            return false;
        }
        out.seed = has_seed ? seed : seed_from_table(path, out.mission);
        // A bare run was recorded with the default keys, mouse and blood.
        Settings defaults{};
        set_default_settings(defaults);
        take_run_settings(defaults, out.settings);
    }
    out.records = std::move(file.records);
    return true;
}

void RunPlayback::begin(Game& g, RecordedRun run, bool quit_at_end) {
    run_ = std::move(run);
    next_ = 0;
    active_ = true;
    quit_at_end_ = quit_at_end;
    told_ = false;
    ran_out_ = false;
    // The keys, mouse and blood the run was recorded with; the window's own settings (full
    // screen, sound, brightness) stay.
    saved_ = g.settings;
    Settings settings = g.settings;
    apply_run_settings(run_.settings, settings);
    // A mission set up after another keeps some of the last one's leftovers (the records of
    // the humans it does not place, for one); korvane-sim starts from a fresh game, and so does
    // the replay. Only the window's ties carry over: the platform, the folders, the settings,
    // the player's korvane.cfg choices (which change how the game is shown, never a rule) and
    // the count that tells the renderer its map buffers are stale.
    release_block_resources(g);
    auto fresh = std::make_unique<Game>();
    fresh->platform = g.platform;
    fresh->settings = settings;
    fresh->ext_settings = g.ext_settings;
    std::memcpy(fresh->game_dir, g.game_dir, sizeof g.game_dir);
    std::memcpy(fresh->player_dir, g.player_dir, sizeof g.player_dir);
    fresh->map_generation = g.map_generation;
    g = *fresh;
    g.rng.seed(run_.seed);
    start_chosen_mission(g, run_.mission);
}

void RunPlayback::frame_input(Game& g, InputRecord& input) {
    uint8_t sampled[256];
    std::memcpy(sampled, input.keys, sizeof sampled);
    const bool escape = sampled_press(sampled, sampled_before_, VK_ESCAPE);
    const bool play = sampled_press(sampled, sampled_before_, KEY_PLAY_RUN);
    std::memcpy(sampled_before_, sampled, sizeof sampled_before_);
    if (!active_) {
        if (!play || g.game_state != STATE_MENU) return;
        const int row = menu_hit_test(g.state_counter, input.cursor_x, input.cursor_y);
        if (row < 1 || row >= PLAYABLE_MISSION_COUNT) return;
        char path[600];
        std::snprintf(path, sizeof path, "%s%sruns/m%02d.rec", g.game_dir, g.game_dir[0] != '\0' ? "/" : "",
                      row);
        RecordedRun run;
        std::string error;
        if (!read_recorded_run(path, row, false, 1, run, error)) {
            // No run for this row is the usual case; one that is there but refused is said.
            if (error.find(std::strerror(ENOENT)) == std::string::npos)
                std::fprintf(stderr, "korvane: %s\n", error.c_str());
            return;
        }
        // This very frame is the run's first, as in korvane-sim.
        begin(g, std::move(run), false);
    } else if (escape) {
        stop(g);
        input = InputRecord{};
        return;
    }
    // Past the last record no key is down, as korvane-sim plays it.
    input = next_ < run_.records.size() ? run_.records[next_] : InputRecord{};
    next_ += 1;
}

void RunPlayback::frame_done(Game& g) {
    if (!active_) return;
    const bool ended = g.mission_result == RESULT_SUCCESS || g.mission_result == RESULT_FAILURE;
    if (g.game_state == STATE_MISSION && ended && !told_) {
        told_ = true;
        std::printf("played mission %d seed %u: result %d frame %zu\n", run_.mission, run_.seed,
                    g.mission_result, next_);
        std::fflush(stdout);
    }
    // The records are all played and the mission has no result: it would run on for ever with
    // no key down.
    if (g.game_state == STATE_MISSION && !ended && next_ >= run_.records.size()) {
        ran_out_ = true;
        std::printf("played mission %d seed %u: no result, the run ended after its %zu records\n",
                    run_.mission, run_.seed, run_.records.size());
        std::fflush(stdout);
        stop(g);
        return;
    }
    // The game went back to the menu by itself (the mission's end) or was left.
    if (g.game_state != STATE_MISSION && g.game_state != STATE_BRIEFING) {
        active_ = false;
        g.settings = saved_;
        if (quit_at_end_) g.running = 0;
    }
}

void RunPlayback::stop(Game& g) {
    active_ = false;
    g.settings = saved_;
    if (quit_at_end_) {
        g.running = 0;
    } else {
        return_to_menu(g);
    }
}

}  // namespace korvane
