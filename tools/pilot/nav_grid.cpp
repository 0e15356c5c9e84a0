/*
 * Turns the map's blocks into a grid of floors a standing body fits on, and finds ways over them.
 * build comes first: it samples the blocks at each cell centre, stores up to NAV_LEVELS heights
 * per cell, then floods from the start to mark what can be reached. Every later query works on
 * those node numbers, with step as the one rule for passing between neighbouring floors. field_to
 * spreads walking costs outward from a goal, and descend follows such a field downhill to give the
 * path. Fields and vantage points are cached until the next build.
 */
#include "tools/pilot/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "game/map/collision.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

constexpr float BODY_HEIGHT = 2.05f;  // free room a standing human needs above its feet
constexpr float CLEARANCE = 0.22f;    // free room around the body at chest height
constexpr float STEP_UP = 0.34f;      // the most a walking human climbs without a jump
constexpr float JUMP_UP = 1.0f;
constexpr float DROP_DOWN = 3.5f;

struct Interval {
    float lo, hi;
};

// Footprint of a block along the axes. For a turned block it is larger than the block itself, so
// it serves as a quick rejection before the faces are tested.
struct Box2 {
    float x0, z0, x1, z1;
};

// The blocks in use, with boxes[k] belonging to block used[k]. It holds a reference to the game,
// so it must not outlive it; build keeps one just for its own run.
struct Solid {
    const Game& g;
    std::vector<int> used;
    std::vector<Box2> boxes;

    explicit Solid(const Game& game) : g(game) {
        for (int i = 0; i < MAX_BLOCKS; ++i) {
            const Block& b = g.blocks[i];
            if (b.in_use == 0) continue;
            Box2 box{1e9f, 1e9f, -1e9f, -1e9f};
            for (int k = 0; k < 8; ++k) {
                box.x0 = std::min(box.x0, b.corner_x[k] * 0.1f);
                box.x1 = std::max(box.x1, b.corner_x[k] * 0.1f);
                box.z0 = std::min(box.z0, b.corner_z[k] * 0.1f);
                box.z1 = std::max(box.z1, b.corner_z[k] * 0.1f);
            }
            used.push_back(i);
            boxes.push_back(box);
        }
    }

    // The heights of every block at (x, z), merged into solid spans, lowest first.
    void spans(float x, float z, std::vector<Interval>& out) const {
        out.clear();
        for (size_t k = 0; k < used.size(); ++k) {
            const Box2& box = boxes[k];
            if (x < box.x0 || x > box.x1 || z < box.z0 || z > box.z1) continue;
            const int i = used[k];
            float lo = -1e9f, hi = 1e9f;
            bool empty = false;
            for (int f = 0; f < 6 && !empty; ++f) {
                const Vec3& n = g.face_normals[i][f];
                const Vec3& c = g.face_centres[i][f];
                // Inside: (c - p) . n > 0, that is n.y * y < r.
                const float r = n.x * (c.x - x) + n.y * c.y + n.z * (c.z - z);
                // The normals point outwards, so a face looking up bounds the block from above and
                // one looking down from below. A flat top at height 3 has n.y = 1 and r = 3,
                // giving hi = 3; a flat underside at 1 has n.y = -1 and r = -1, giving lo = 1.
                if (n.y > 1e-4f) {
                    hi = std::min(hi, r / n.y);
                } else if (n.y < -1e-4f) {
                    lo = std::max(lo, r / n.y);
                } else if (r < -0.002f) {
                    // A point on a wall's plane counts as inside: floors meeting at a seam
                    // then both reach it.
                    empty = true;
                }
            }
            if (!empty && lo < hi) out.push_back({lo, hi});
        }
        std::sort(out.begin(), out.end(), [](const Interval& a, const Interval& b) { return a.lo < b.lo; });
        // Merges in place: m counts the finished spans and never passes k, so no unread span is
        // overwritten. This relies on the sort above.
        size_t m = 0;
        for (size_t k = 0; k < out.size(); ++k) {
            if (m > 0 && out[k].lo <= out[m - 1].hi + 0.01f) {
                // The larger top is kept because a span may lie wholly inside the one before: 0 to
                // 3 followed by 1 to 2 stays 0 to 3.
                out[m - 1].hi = std::max(out[m - 1].hi, out[k].hi);
            } else {
                out[m++] = out[k];
            }
        }
        out.resize(m);
    }

    // Whether no solid reaches between y0 and y1 here; a span that merely touches either height
    // does not count. tmp is scratch space and is overwritten, so it must not be the list the
    // caller is walking through.
    bool band_free(float x, float z, float y0, float y1, std::vector<Interval>& tmp) const {
        spans(x, z, tmp);
        for (const Interval& s : tmp) {
            if (s.hi > y0 && s.lo < y1) return false;
        }
        return true;
    }
};

}  // namespace

void NavGrid::build(const Game& g, const Vec3& start) {
    // Both caches are keyed to the old map's floors, and node numbers change meaning with the
    // grid's size.
    fields_.clear();
    vantages_.clear();
    const Solid solid(g);
    float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
    for (const Box2& b : solid.boxes) {
        x0 = std::min(x0, b.x0);
        z0 = std::min(z0, b.z0);
        x1 = std::max(x1, b.x1);
        z1 = std::max(z1, b.z1);
    }
    // Without blocks the bounds are still at their inverted extremes; zeroes give a grid of one
    // cell with no floor.
    if (solid.boxes.empty()) x0 = z0 = x1 = z1 = 0;
    // Off the round coordinates the maps are drawn on, so cell centres seldom sit on a seam.
    x0_ = x0 - 0.0137f;
    z0_ = z0 - 0.0137f;
    // The extra one covers the last partial cell: a width of 2.5 cells gives 3 columns.
    nx_ = std::max(1, static_cast<int>((x1 - x0) / NAV_CELL) + 1);
    nz_ = std::max(1, static_cast<int>((z1 - z0) / NAV_CELL) + 1);
    floors_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(nz_) * NAV_LEVELS, NAV_FAR);
    std::vector<Interval> here, tmp;
    // Brings the diagonal probes onto the same circle as the straight ones: 0.22 * 0.7071 is about
    // 0.156 along each axis.
    const float d = CLEARANCE * 0.7071f;
    const float offsets[8][2] = {{CLEARANCE, 0}, {-CLEARANCE, 0}, {0, CLEARANCE}, {0, -CLEARANCE},
                                 {d, d},         {d, -d},         {-d, d},        {-d, -d}};
    for (int cz = 0; cz < nz_; ++cz) {
        for (int cx = 0; cx < nx_; ++cx) {
            const float x = x0_ + (static_cast<float>(cx) + 0.5f) * NAV_CELL;
            const float z = z0_ + (static_cast<float>(cz) + 0.5f) * NAV_CELL;
            solid.spans(x, z, here);
            int level = 0;
            // Spans come lowest first, so where a cell has more usable floors than NAV_LEVELS, the
            // highest are left out.
            for (size_t k = 0; k < here.size() && level < NAV_LEVELS; ++k) {
                const float top = here[k].hi;
                // Headroom is measured at the cell centre: above a top at 0, a span starting at
                // 2.0 rules the floor out and one starting at 2.1 does not. The topmost span has
                // nothing over it.
                if (k + 1 < here.size() && here[k + 1].lo < top + BODY_HEIGHT) continue;
                bool clear = true;
                for (const auto& a : offsets) {
                    // The band starts 0.8 above the feet, so a step or low ledge beside the centre
                    // does not spoil the cell, while a wall does.
                    if (!solid.band_free(x + a[0], z + a[1], top + 0.8f, top + 1.95f, tmp)) {
                        clear = false;
                        break;
                    }
                }
                if (!clear) continue;
                const size_t node =
                    (static_cast<size_t>(cz) * static_cast<size_t>(nx_) + static_cast<size_t>(cx)) *
                        NAV_LEVELS +
                    static_cast<size_t>(level);
                floors_[node] = top;
                // Advances for accepted floors alone, so a cell's floors fill its slots from 0
                // without gaps.
                ++level;
            }
        }
    }
    reached_.assign(floors_.size(), false);
    const int first = node_at(start);
    // With no floor near the start, nothing is marked and reachable answers false everywhere.
    if (first < 0) return;
    std::vector<int> open{first};
    // Marked when pushed, not when popped, so a node enters the list once.
    reached_[static_cast<size_t>(first)] = true;
    int around[8 * NAV_LEVELS];
    while (!open.empty()) {
        const int u = open.back();
        open.pop_back();
        const int n = neighbours(u, around);
        for (int k = 0; k < n; ++k) {
            const int v = around[k];
            // The direction matters: a drop of 3 can be taken but not climbed back, so the marked
            // floors include places with no way back to the start.
            if (reached_[static_cast<size_t>(v)] || step(u, v) == NavStep::none) continue;
            reached_[static_cast<size_t>(v)] = true;
            open.push_back(v);
        }
    }
}

// Judges the floor that node_at picks for p, which may lie up to three cells away.
bool NavGrid::reachable(const Vec3& p) const {
    const int n = node_at(p);
    return n >= 0 && reached_[static_cast<size_t>(n)];
}

Vec3 NavGrid::vantage(const Game& g, const Vec3& p) {
    // Whole metres are close enough: those who stand where nobody walks seldom move far.
    const long key = (std::lround(p.x) + 5000) * 100000000L + (std::lround(p.y) + 5000) * 10000L +
                     (std::lround(p.z) + 5000);
    const auto found = vantages_.find(key);
    if (found != vantages_.end()) return found->second;
    Vec3 best = p;
    float best_d = 1e9f;
    const Vec3 body = {p.x, p.y + 1.4f, p.z};
    for (int n = 0; n < static_cast<int>(floors_.size()); ++n) {
        if (!floor_exists(n) || !reached_[static_cast<size_t>(n)]) continue;
        const Vec3 q = node_pos(n);
        const float dx = q.x - p.x, dz = q.z - p.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        // Distance is tested before the line of sight, so the costly block test runs just for
        // floors that would beat the best so far.
        if (d < 4.0f || d > 45.0f || d >= best_d) continue;
        if (segment_hits_blocks(g, {q.x, q.y + 1.9f, q.z}, body, nullptr) != -1) continue;
        best_d = d;
        best = q;
    }
    vantages_[key] = best;
    return best;
}

// Undoes the numbering used in build: cell times NAV_LEVELS plus level, with cells counted row by
// row along x. The height means something just where the node has a floor.
Vec3 NavGrid::node_pos(int node) const {
    const int cell = node / NAV_LEVELS;
    const int cx = cell % nx_, cz = cell / nx_;
    return {x0_ + (static_cast<float>(cx) + 0.5f) * NAV_CELL, floors_[static_cast<size_t>(node)],
            z0_ + (static_cast<float>(cz) + 0.5f) * NAV_CELL};
}

// Searches square rings of cells outward from p and stops at the first ring holding a usable
// floor; returns -1 if there is none within three cells.
int NavGrid::node_at(const Vec3& p) const {
    const int cx = static_cast<int>(std::floor((p.x - x0_) / NAV_CELL));
    const int cz = static_cast<int>(std::floor((p.z - z0_) / NAV_CELL));
    int best = -1;
    float best_cost = 1e9f;
    for (int r = 0; r <= 3 && best < 0; ++r) {
        for (int dz = -r; dz <= r; ++dz) {
            for (int dx = -r; dx <= r; ++dx) {
                // Keeps to the rim of the square, since the inner cells were tried in earlier
                // rounds.
                if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
                const int x = cx + dx, z = cz + dz;
                if (x < 0 || z < 0 || x >= nx_ || z >= nz_) continue;
                for (int l = 0; l < NAV_LEVELS; ++l) {
                    const int node = (z * nx_ + x) * NAV_LEVELS + l;
                    if (!floor_exists(node)) continue;
                    const float fy = floors_[static_cast<size_t>(node)];
                    // Keeps a figure under a balcony from being placed on top of it. Floors below
                    // are still accepted, with each metre of height costing as much as two
                    // sideways.
                    if (fy > p.y + 0.5f) continue;
                    const Vec3 q = node_pos(node);
                    const float cost =
                        std::fabs(q.x - p.x) + std::fabs(q.z - p.z) + 2.0f * std::fabs(fy - p.y);
                    if (cost < best_cost) {
                        best_cost = cost;
                        best = node;
                    }
                }
            }
        }
    }
    return best;
}

// How a body gets from one floor to a floor in an adjoining cell. It is not symmetric: a rise of
// 0.5 is a jump, the same way down is a walk, and a rise of 1.2 is refused though a fall of 1.2 is
// not.
NavStep NavGrid::step(int from, int to) const {
    if (!floor_exists(from) || !floor_exists(to)) return NavStep::none;
    const int ca = from / NAV_LEVELS, cb = to / NAV_LEVELS;
    const int ax = ca % nx_, az = ca / nx_, bx = cb % nx_, bz = cb / nx_;
    const int dx = bx - ax, dz = bz - az;
    if (std::abs(dx) > 1 || std::abs(dz) > 1 || (dx == 0 && dz == 0)) return NavStep::none;
    const float ya = floors_[static_cast<size_t>(from)], yb = floors_[static_cast<size_t>(to)];
    const float rise = yb - ya;
    if (rise > JUMP_UP || rise < -DROP_DOWN) return NavStep::none;
    // Diagonal steps only where both straight cells have a floor near either end: no corners cut.
    if (dx != 0 && dz != 0) {
        for (int k = 0; k < 2; ++k) {
            // Each of these cells shares one coordinate with either end, so both lie inside the
            // grid without a bounds check.
            const int x = k == 0 ? ax + dx : ax, z = k == 0 ? az : az + dz;
            bool ok = false;
            for (int l = 0; l < NAV_LEVELS; ++l) {
                const int node = (z * nx_ + x) * NAV_LEVELS + l;
                if (!floor_exists(node)) continue;
                const float fy = floors_[static_cast<size_t>(node)];
                if (std::fabs(fy - ya) < 0.4f || std::fabs(fy - yb) < 0.4f) ok = true;
            }
            if (!ok) return NavStep::none;
        }
    }
    return rise > STEP_UP ? NavStep::jump : NavStep::walk;
}

// Lists the floors in the eight cells around, whether or not they can be stepped to; callers must
// still ask step. Other levels of the node's own cell are left out.
int NavGrid::neighbours(int node, int out[8 * NAV_LEVELS]) const {
    int n = 0;
    const int cell = node / NAV_LEVELS;
    const int cx = cell % nx_, cz = cell / nx_;
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dz == 0) continue;
            const int x = cx + dx, z = cz + dz;
            if (x < 0 || z < 0 || x >= nx_ || z >= nz_) continue;
            for (int l = 0; l < NAV_LEVELS; ++l) {
                const int other = (z * nx_ + x) * NAV_LEVELS + l;
                if (floor_exists(other)) out[n++] = other;
            }
        }
    }
    return n;
}

// Writes the nodes after start into chain, which needs room for most of them, and returns how
// many. jump tells about the first step alone and is left untouched when there is no step.
int NavGrid::descend(const std::vector<float>& field, int start, int end, int chain[], int most,
                     bool& jump) const {
    int n = 0;
    int cur = start;
    int around[8 * NAV_LEVELS];
    while (n < most) {
        const int count = neighbours(cur, around);
        int best = -1;
        float best_d = field[static_cast<size_t>(cur)];
        for (int k = 0; k < count; ++k) {
            const int v = around[k];
            // Each step must lower the cost strictly, so the path cannot circle.
            if (field[static_cast<size_t>(v)] < best_d && step(cur, v) != NavStep::none) {
                best_d = field[static_cast<size_t>(v)];
                best = v;
            }
        }
        // Nothing lower can be stepped to: either this is the goal, at cost 0, or no way leads on
        // from here.
        if (best < 0) break;
        if (n == 0) jump = step(cur, best) == NavStep::jump;
        chain[n++] = best;
        cur = best;
        if (cur == end) break;
    }
    return n;
}

// Dijkstra's search run backwards from the goal, so one field gives the cost from every floor and
// serves any start. The reference returned is good until the cache is next cleared, here or in
// build.
const std::vector<float>& NavGrid::field_to(int goal) {
    auto found = fields_.find(goal);
    if (found != fields_.end()) return found->second;
    // Each field holds a number for every floor slot of the map, so the cache is emptied as a
    // whole once it has grown past 400.
    if (fields_.size() > 400) fields_.clear();
    std::vector<float>& dist = fields_[goal];
    dist.assign(floors_.size(), NAV_FAR);
    if (!floor_exists(goal)) return dist;
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[static_cast<size_t>(goal)] = 0;
    open.push({0.0f, goal});
    int around[8 * NAV_LEVELS];
    while (!open.empty()) {
        const auto [d, u] = open.top();
        open.pop();
        // A node is pushed again whenever its cost drops; the dearer entries left in the queue are
        // skipped here.
        if (d > dist[static_cast<size_t>(u)]) continue;
        const int n = neighbours(u, around);
        const Vec3 pu = node_pos(u);
        for (int k = 0; k < n; ++k) {
            const int v = around[k];
            const NavStep s = step(v, u);  // walking from v to u
            if (s == NavStep::none) continue;
            const Vec3 pv = node_pos(v);
            const float dx = pu.x - pv.x, dz = pu.z - pv.z;
            float cost = std::sqrt(dx * dx + dz * dz);
            // A jump weighs as much as 1.5 more of level walking, so a ramp is preferred if its
            // detour is shorter than that. Falls of more than 1.2 are discouraged in the same way.
            if (s == NavStep::jump) cost += 1.5f;
            if (pv.y - pu.y > 1.2f) cost += 1.0f;
            const float nd = d + cost;
            if (nd < dist[static_cast<size_t>(v)]) {
                dist[static_cast<size_t>(v)] = nd;
                open.push({nd, v});
            }
        }
    }
    return dist;
}

}  // namespace korvane
