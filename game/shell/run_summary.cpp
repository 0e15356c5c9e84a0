/*
 * Follows a run and prints how it ended as lines of text. after_frame must be called once for each
 * frame, since its own count dates the first result. format_run_summary then joins what was
 * gathered with the Game as it stands at that moment.
 */
#include "game/shell/run_summary.h"

#include <cstdio>
#include <map>
#include <utility>

#include "game/shell/game.h"
#include "game/shell/world_checksum.h"

namespace korvane {

void RunSummary::after_frame(const Game& g) {
    ++frames;
    running = g.running;
    const bool ended = g.game_state == STATE_MISSION &&
                       (g.mission_result == RESULT_SUCCESS || g.mission_result == RESULT_FAILURE);
    // Only the first result is kept, so a later mission in the same run cannot replace it; 0 means
    // none yet.
    if (first_result == 0 && ended) {
        first_result = g.mission_result;
        result_frame = frames;
        result_mission = g.mission_index;
    }
}

std::string format_run_summary(const Game& g, const RunSummary& s, const std::string& before_checksum) {
    std::string out;
    char line[128];
    // Every line fits the buffer; snprintf cuts one that would not.
    auto add = [&](int) { out += line; };
    // The argument is evaluated before the call, so line is already filled when add appends it.
    add(std::snprintf(line, sizeof line, "frames %ld\n", s.frames));
    add(std::snprintf(line, sizeof line, "running %d\n", s.running));
    add(std::snprintf(line, sizeof line, "state %d\n", g.game_state));
    add(std::snprintf(line, sizeof line, "mission %d\n", world_mission(g)));
    if (s.first_result != 0) {
        add(std::snprintf(line, sizeof line, "result %d mission %d frame %ld\n", s.first_result,
                          s.result_mission, s.result_frame));
    } else {
        add(std::snprintf(line, sizeof line, "result %d\n", g.mission_result));
    }
    // The map sorts by team number, which keeps the order of the lines steady. Three humans
    // present with one dead print as alive 2 of 3.
    std::map<int, std::pair<int, int>> teams;  // team: alive, present
    for (const Human& h : g.humans) {
        if (h.state == HUMAN_FREE) continue;
        auto& t = teams[h.team];
        t.second += 1;
        if (human_alive(h)) t.first += 1;
    }
    for (const auto& [team, count] : teams)
        add(std::snprintf(line, sizeof line, "team %d alive %d of %d\n", team, count.first, count.second));
    // Added as given, so the caller supplies its line breaks.
    out += before_checksum;
    add(std::snprintf(line, sizeof line, "checksum %016llx\n",
                      static_cast<unsigned long long>(world_checksum(g))));
    return out;
}

}  // namespace korvane
