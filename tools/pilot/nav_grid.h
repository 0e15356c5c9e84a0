// A coarse walking map of the blocks for the pilots: the floors a human can stand on
// in cells of 0.4 m, the steps between neighbouring cells (walk, step up, jump, drop) and the
// walking distance to a goal.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "game/math/vec3.h"

namespace korvane {

struct Game;

constexpr float NAV_CELL = 0.4f;
constexpr int NAV_LEVELS = 4;  // floors kept per cell, lowest first
constexpr float NAV_FAR = 1e9f;

enum class NavStep { none, walk, jump };

class NavGrid {
   public:
    // The walking map of the blocks; what can be reached is counted from `start`.
    void build(const Game& g, const Vec3& start);
    // Whether the floor under p can be walked to from the start.
    bool reachable(const Vec3& p) const;
    // For a human where nobody can walk (a roof without stairs): the nearest reachable floor,
    // 4 m or more away, from which a standing human sees it; p itself when there is none.
    Vec3 vantage(const Game& g, const Vec3& p);

    // The floor node a human at p stands on (or the nearest one around), -1 when none.
    int node_at(const Vec3& p) const;
    Vec3 node_pos(int node) const;
    NavStep step(int from, int to) const;
    // The nodes one step from `node` (up to 8 cells x NAV_LEVELS), written to out; their count.
    int neighbours(int node, int out[8 * NAV_LEVELS]) const;

    // Walking distance of every node to `goal` (NAV_FAR: no way), kept for later calls.
    const std::vector<float>& field_to(int goal);
    // Up to `most` nodes of the way from `start` down the walking field of `field`'s goal `end`,
    // each a step nearer, written to chain; their count. jump: the first step is a jump.
    int descend(const std::vector<float>& field, int start, int end, int chain[], int most, bool& jump) const;
    int node_count() const { return static_cast<int>(floors_.size()); }
    // Whether `node` is a floor that can be walked to from the start.
    bool node_reached(int node) const {
        return node >= 0 && node < node_count() && floor_exists(node) && reached_[static_cast<size_t>(node)];
    }

   private:
    float x0_ = 0, z0_ = 0;
    int nx_ = 0, nz_ = 0;
    std::vector<float> floors_;  // nx * nz * NAV_LEVELS heights; NAV_FAR: no floor
    std::vector<bool> reached_;
    std::unordered_map<int, std::vector<float>> fields_;
    std::unordered_map<long, Vec3> vantages_;

    bool floor_exists(int node) const { return node >= 0 && floors_[static_cast<size_t>(node)] < NAV_FAR; }
};

}  // namespace korvane
