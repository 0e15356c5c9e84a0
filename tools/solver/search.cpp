/*
 * Searches for a winning run by playing short segments forward from saved copies of the game and
 * keeping the good ones on a stack. solve_mission takes the top copy, lets the pilot play it
 * several times in random styles, has the Scorer rate the endings and pushes the best survivor as
 * the new top. When every try dies or progress stalls, it goes back down the stack and plays on
 * from there. The record list runs beside the stack: a copy's length says how many records lead to
 * it. replay_result plays a list of records from the mission's start.
 */
#include "tools/solver/search.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "game/human/human_tables.h"
#include "game/shell/game.h"
#include "tools/pilot/nav_grid.h"
#include "tools/solver/pilot.h"
#include "tools/solver/session.h"

namespace korvane {

namespace {

constexpr int SEGMENT_FRAMES = 20;
constexpr int TRIES_PER_SEGMENT = 5;
constexpr int STALL_FRAMES = 1500;  // no progress for 50 s: go back
constexpr size_t MAX_SAVED = 500;   // copies kept; older ones are given up

// One rung of the search stack. The pilot's state is saved with the world because held keys, press
// times and burst counts must match the frame play resumes from.
struct Saved {
    std::unique_ptr<Game> game;
    PilotState pilot;
    size_t length = 0;  // records up to here
    int fails = 0;
    double best_progress = -1e18;
    long best_frame = 0;
};

// How far the chains have come from their first steps.
int chain_steps(const Game& g, const int first[OBJECTIVE_CHAIN_COUNT]) {
    int steps = 0;
    for (int c = 0; c < OBJECTIVE_CHAIN_COUNT; ++c) {
        int at = first[c];
        // Follows param2 from the chain's first point to its current one: first 5, then 9, now at
        // 9 counts 1 step. The cap of 30 hops ends the walk if the links form a loop.
        for (int hop = 0; hop < 30 && at != g.objective_chains[c] && point_index_valid(g, at); ++hop) {
            at = g.points[at].param2;
            steps += 1;
        }
    }
    return steps;
}

// Rates the better of the two carried weapons by damage over fire interval, or 0 with nothing
// usable. A weapon with no rounds loaded or spare is skipped.
float best_weapon(const Human& h) {
    float best = 0;
    for (int k = 0; k < 2; ++k) {
        const int w = h.weapon[k];
        if (w == WEAPON_NONE || w == WEAPON_GRENADE || w == WEAPON_CASE || w >= WEAPON_COUNT) continue;
        if (h.rounds[k] + h.spare[k] == 0) continue;
        const WeaponSpec& s = weapon_specs[static_cast<size_t>(w)];
        // A semi-automatic needs a new press per shot, so its interval counts as at least 8, the
        // pilot's MIN_PRESS_GAP: damage 40 at interval 4 rates 5, not 10.
        const float r = static_cast<float>(s.damage) /
                        static_cast<float>(s.fire_interval < 8 && s.semi_auto ? 8 : s.fire_interval);
        if (r > best) best = r;
    }
    return best;
}

// Measures a world against the mission's start, so it must be built before any frame is stepped.
struct Scorer {
    int first_chain[OBJECTIVE_CHAIN_COUNT];
    int16_t start_hp[MAX_HUMANS];
    int8_t start_object_hp[MAX_SMALL_OBJECTS];

    explicit Scorer(const Game& g) {
        for (int c = 0; c < OBJECTIVE_CHAIN_COUNT; ++c) first_chain[c] = g.objective_chains[c];
        for (int i = 0; i < MAX_HUMANS; ++i) start_hp[i] = g.humans[i].hp;
        for (int i = 0; i < MAX_SMALL_OBJECTS; ++i) start_object_hp[i] = g.small_objects[i].hp;
    }

    // Kills, damage dealt, objectives passed and ground covered toward the goal.
    double progress(const Game& g, NavGrid& nav) const {
        const Human& p = g.humans[g.player_index];
        double v = 0;
        for (int i = 0; i < MAX_HUMANS; ++i) {
            const Human& h = g.humans[i];
            if (h.state == HUMAN_FREE || h.team == p.team) continue;
            // A dead or dying human counts as 0 whatever hp is left. Starting from 100, one hurt
            // to 40 gives 180 points and a dead one 300 + 600 = 900.
            const int hp = h.hp > 0 && h.state != HUMAN_DEAD && h.state != HUMAN_DYING ? h.hp : 0;
            v += static_cast<double>(start_hp[i] - hp) * 3.0;
            if (hp == 0) v += 600;
        }
        for (int i = 0; i < MAX_SMALL_OBJECTS; ++i) {
            const int hp = g.small_objects[i].hp > 0 ? g.small_objects[i].hp : 0;
            v += static_cast<double>(start_object_hp[i] - hp) * 5.0;
        }
        v += 800.0 * chain_steps(g, first_chain);
        v += 20.0 * static_cast<double>(best_weapon(p));
        const MissionAims aims = read_aims(g);
        Vec3 goal;
        if (pilot_goal(g, nav, aims, goal))
            v -= 8.0 * static_cast<double>(walking_distance(g, nav, p.pos, goal));
        return v;
    }

    // Progress plus health, used to choose between tries. Health stays out of progress so that
    // being hurt or healed doesn't affect the stall check. Ten points of the player's health weigh
    // 120, as much as 40 points of damage dealt.
    double score(const Game& g, NavGrid& nav) const {
        const Human& p = g.humans[g.player_index];
        double v = progress(g, nav) + 12.0 * (p.hp > 0 ? p.hp : 0);
        const MissionAims aims = read_aims(g);
        for (int i = 0; i < MAX_HUMANS; ++i) {
            if (aims.protect[i]) v += 8.0 * (g.humans[i].hp > 0 ? g.humans[i].hp : 0);
        }
        return v;
    }
};

// What the pilot faces, for --verbose.
void describe(const Game& g, NavGrid& nav) {
    const Human& p = g.humans[g.player_index];
    const MissionAims aims = read_aims(g);
    Vec3 goal{};
    const bool has = pilot_goal(g, nav, aims, goal);
    std::fprintf(stderr,
                 "  player at %.1f %.1f %.1f hp %d weapon %d/%d rounds %d+%d node %d; goal %s %.1f %.1f %.1f "
                 "node %d walk %.1f\n",
                 static_cast<double>(p.pos.x), static_cast<double>(p.pos.y), static_cast<double>(p.pos.z),
                 p.hp, p.weapon[0], p.weapon[1], p.rounds[p.slot & 1], p.spare[p.slot & 1],
                 nav.node_at(p.pos), has ? "" : "none", static_cast<double>(goal.x),
                 static_cast<double>(goal.y), static_cast<double>(goal.z), nav.node_at(goal),
                 static_cast<double>(walking_distance(g, nav, p.pos, goal)));
    bool jump = false;
    const Vec3 w = way_point(g, nav, p.pos, goal, jump);
    std::fprintf(stderr, "  way %.2f %.2f %.2f%s\n", static_cast<double>(w.x), static_cast<double>(w.y),
                 static_cast<double>(w.z), jump ? " jump" : "");
    for (int i = 0; i < MAX_HUMANS; ++i) {
        if (!aims.enemy[i]) continue;
        const Human& h = g.humans[i];
        std::fprintf(stderr, "  enemy %d at %.1f %.1f %.1f hp %d\n", i, static_cast<double>(h.pos.x),
                     static_cast<double>(h.pos.y), static_cast<double>(h.pos.z), h.hp);
    }
}

bool lost(const Game& g) {
    return g.mission_result == RESULT_FAILURE || !human_alive(g.humans[g.player_index]);
}

}  // namespace

// Returns false only when the session does not start, and then leaves result and frame untouched.
bool replay_result(const std::string& dir, int mission, uint32_t seed,
                   const std::vector<InputRecord>& records, int& result, long& frame, std::string& error) {
    Session s;
    if (!s.start(dir, mission, seed, error)) return false;
    result = 0;
    frame = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        s.step(records[i]);
        const int r = s.game().mission_result;
        if (r == RESULT_SUCCESS || r == RESULT_FAILURE) {
            result = r;
            frame = static_cast<long>(i + 1);
            return true;
        }
    }
    result = s.game().mission_result;
    return true;
}

SolveResult solve_mission(const SolveOptions& o) {
    SolveResult out;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    Session session;
    if (!session.start(o.dir, o.mission, o.seed, out.error)) return out;
    NavGrid nav;
    nav.build(session.game(), session.game().humans[session.game().player_index].pos);
    const Scorer scorer(session.game());
    // The multiplier is odd, so different search seeds give different products in 32 bits. The
    // search seed drives only styles and pilot choices; the mission's own randomness comes from
    // o.seed.
    uint32_t rng = o.search_seed * 2654435761u + 12345u;
    if (rng == 0) rng = 1;

    std::vector<Saved> stack;
    stack.emplace_back();
    stack.back().game = std::make_unique<Game>(session.game());
    std::vector<InputRecord> records;
    auto candidate = std::make_unique<Game>();
    std::vector<InputRecord> seg, best_seg;
    seg.reserve(SEGMENT_FRAMES);

    long furthest = 0;  // the furthest frame reached
    int pressure = 0;   // failures since the search last got further
    // The clock is read only between rounds of tries, so the search can overrun its budget by one
    // round, up to 5 x 20 = 100 simulated frames.
    while (elapsed() < o.seconds) {
        // This reference dies when the stack grows or shrinks, so nothing may use top after the
        // push or the pops below.
        Saved& top = stack.back();
        // Drops records left from stretches that have been given up, so the list again ends
        // exactly where this copy stands.
        records.resize(top.length);
        const long frame = static_cast<long>(top.length);
        double best_score = -1e18;
        bool have_best = false;
        PilotState best_pilot;
        std::unique_ptr<Game> best_game;
        for (int t = 0; t < TRIES_PER_SEGMENT; ++t) {
            session.restore(*top.game);
            PilotState ps = top.pilot;
            const PilotStyle style = random_style(rng);
            seg.clear();
            bool won = false;
            bool dead = false;
            for (int f = 0; f < SEGMENT_FRAMES; ++f) {
                const InputRecord r = pilot_input(session.game(), nav, ps, style, rng);
                seg.push_back(r);
                session.step(r);
                out.frames_simulated += 1;
                // Success is tested before loss, so a frame that brings both counts as a win. The
                // segment then ends on the winning frame, and the first win found is returned
                // without looking for a shorter one.
                if (session.game().mission_result == RESULT_SUCCESS) {
                    won = true;
                    break;
                }
                if (lost(session.game())) {
                    dead = true;
                    break;
                }
            }
            if (won) {
                records.insert(records.end(), seg.begin(), seg.end());
                out.won = true;
                out.records = records;
                out.seconds = elapsed();
                return out;
            }
            if (dead) continue;
            // Adds 0 to 4.95 points at random, so near-equal tries don't always rank the same way.
            const double sc =
                scorer.score(session.game(), nav) + static_cast<double>(next_random(rng) % 100) * 0.05;
            if (sc > best_score) {
                best_score = sc;
                have_best = true;
                best_seg = seg;
                best_pilot = ps;
                if (!best_game) best_game = std::make_unique<Game>();
                *best_game = session.game();
            }
        }
        bool stalled = false;
        if (have_best) {
            const double progress = scorer.progress(*best_game, nav);
            const long next_frame = frame + SEGMENT_FRAMES;
            Saved next;
            next.game = std::move(best_game);
            next.game->platform = top.game->platform;
            next.pilot = best_pilot;
            next.length = top.length + best_seg.size();
            // The best progress and its frame are handed from copy to copy, so a stall is measured
            // along the whole path. With the last gain at frame 3000, frame 4500 is still accepted
            // and 4520 is a stall.
            next.best_progress = top.best_progress;
            next.best_frame = top.best_frame;
            if (progress > top.best_progress + 1.0) {
                next.best_progress = progress;
                next.best_frame = next_frame;
            }
            stalled = next_frame - next.best_frame > STALL_FRAMES || next_frame >= o.max_frames;
            if (!stalled) {
                // Only new ground resets the pressure. Replaying frames already reached once does
                // not, so repeated failures at one obstacle keep sending the search further back.
                if (next_frame > furthest) {
                    furthest = next_frame;
                    pressure = 0;
                }
                records.insert(records.end(), best_seg.begin(), best_seg.end());
                stack.push_back(std::move(next));
                // At one copy per 20 frames, 500 copies span about 10000 frames. Dropping the
                // oldest limits how far back the search can go, but its records stay in the list,
                // so a win is still complete from the start.
                if (stack.size() > MAX_SAVED) stack.erase(stack.begin());
                if (o.verbose && stack.size() % 25 == 0) {
                    std::fprintf(stderr, "frame %ld depth %zu progress %.0f score %.0f\n", next_frame,
                                 stack.size(), progress, best_score);
                }
                continue;
            }
        }
        // Every try died or nothing moves on: go back, further the more often this spot failed.
        out.backtracks += 1;
        // A stall adds 3, which passes the limit of 2 at once, so the copy is popped if another
        // lies below it. A copy whose tries all died can be tried again.
        stack.back().fails += stalled ? 3 : 1;
        // The longer the search stays stuck, the further back it goes.
        pressure += 1;
        // At pressure 1 this is 0, a retry on the spot; at pressure 6 it is 2 plus 0 to 3. A stall
        // adds 10 to 49 more, since the wrong turn may lie well before the place where progress
        // stopped.
        int back =
            pressure / 3 + static_cast<int>(next_random(rng) % static_cast<uint32_t>(1 + pressure / 2));
        if (stalled) back += 10 + static_cast<int>(next_random(rng) % 40);
        // Each pop also counts as a failure for the copy beneath, so one that keeps leading
        // nowhere is popped too, even once back is used up.
        while (stack.size() > 1 && (back > 0 || stack.back().fails > 2)) {
            stack.pop_back();
            stack.back().fails += 1;
            back -= 1;
        }
        // The bottom copy is never popped, so its count starts afresh instead.
        if (stack.size() == 1 && stack.back().fails > 2) stack.back().fails = 0;
        if (o.verbose) {
            std::fprintf(stderr, "back to frame %zu (depth %zu)%s\n", stack.back().length, stack.size(),
                         stalled ? " after a stall" : "");
            // The session still holds the end of the last try played, not the copy gone back to.
            if (stalled) describe(session.game(), nav);
        }
    }
    out.seconds = elapsed();
    out.error = "no winning run found in the time given";
    return out;
}

}  // namespace korvane
