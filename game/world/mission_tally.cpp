/*
 * Counts the player's mission in g.tally and prints it as one line. A shot by the player marks the
 * slot of its bullet, and a later hit counts only if its slot is marked. Slots are reused, so
 * tally_new_bullet has to run before tally_shot for the same bullet, or it would wipe the fresh
 * mark.
 */
#include "game/world/mission_tally.h"

#include <cstdio>

#include "game/shell/game.h"

namespace korvane {

namespace {

constexpr int FRAME_MS = 30;

bool is_player(const Game& g, int index) {
    return index >= 0 && index < MAX_HUMANS && index == g.player_index;
}

// The slot comes from the address of b, which therefore has to be the element of g.bullets itself,
// not a copy.
int bullet_slot(const Game& g, const Bullet& b) {
    const auto slot = &b - g.bullets;
    return slot >= 0 && slot < MAX_BULLETS ? static_cast<int>(slot) : -1;
}

}  // namespace

void tally_start(Game& g) {
    g.tally = {};
}

void tally_frame(Game& g) {
    if (g.mission_result == RESULT_RUNNING) g.tally.frames += 1;
}

void tally_new_bullet(Game& g, int bullet) {
    if (bullet >= 0 && bullet < MAX_BULLETS) g.tally.player_bullet[bullet] = false;
}

void tally_shot(Game& g, int index, int bullet) {
    if (!is_player(g, index)) return;
    g.tally.shots += 1;
    if (bullet >= 0 && bullet < MAX_BULLETS) g.tally.player_bullet[bullet] = true;
}

void tally_hit(Game& g, const Bullet& b, int hp_before, int hp_after) {
    const int slot = bullet_slot(g, b);
    if (slot < 0 || !g.tally.player_bullet[slot]) return;
    g.tally.hits += 1;
    // Only the hit that crosses from 1 or more to below 1 is a kill; striking a body adds a hit
    // alone.
    if (hp_before >= 1 && hp_after < 1) g.tally.kills += 1;
}

void tally_text(const Game& g, char* out, int out_size) {
    if (out_size <= 0) return;
    const MissionTally& t = g.tally;
    // 4167 frames make 125010 ms, so 125 seconds, shown as 2:05.
    const long ms = static_cast<long>(t.frames) * FRAME_MS;
    const long seconds = ms / 1000;
    std::snprintf(out, static_cast<size_t>(out_size), "TIME %ld:%02ld  SHOTS %d  HITS %d  KILLS %d",
                  seconds / 60, seconds % 60, t.shots, t.hits, t.kills);
}

}  // namespace korvane
