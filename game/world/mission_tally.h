// Counting the player's mission for the results line: time, shots, hits and kills. The hooks sit
// where the world fires and strikes; they only count.
#pragma once

namespace korvane {

struct Game;
struct Bullet;

// A mission begins: everything back to zero.
void tally_start(Game& g);
// One frame of the mission; counts while it has no result yet.
void tally_frame(Game& g);
// Human `index` fired (or threw); `bullet` is the slot of the bullet it made, -1 for none.
void tally_shot(Game& g, int index, int bullet);
// A bullet slot was taken for a new bullet, by anyone.
void tally_new_bullet(Game& g, int bullet);
// Bullet `b` struck a human whose hit points went from hp_before to hp_after.
void tally_hit(Game& g, const Bullet& b, int hp_before, int hp_after);

// The results line, e.g. "TIME 2:05  SHOTS 48  HITS 17  KILLS 4", into out (always terminated).
void tally_text(const Game& g, char* out, int out_size);

}  // namespace korvane
