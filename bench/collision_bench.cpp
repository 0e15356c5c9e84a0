// The collision queries on a full 120-block map, and one worst-case frame of them: 20 humans x 7
// body probes sliding, 30 bullets' segment tests and 80 lines of sight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/map/blocks.h"
#include "game/map/collision.h"
#include "game/math/random.h"

namespace korvane {
namespace {

void set_box(Block& b, Vec3 lo, Vec3 hi) {
    const float xs[8] = {lo.x, hi.x, hi.x, lo.x, lo.x, hi.x, hi.x, lo.x};
    const float ys[8] = {hi.y, hi.y, hi.y, hi.y, lo.y, lo.y, lo.y, lo.y};
    const float zs[8] = {lo.z, lo.z, hi.z, hi.z, lo.z, lo.z, hi.z, hi.z};
    for (int k = 0; k < 8; ++k) {
        b.corner_x[k] = xs[k] * 10.0f;
        b.corner_y[k] = ys[k] * 10.0f;
        b.corner_z[k] = zs[k] * 10.0f;
    }
    for (int f = 0; f < 6; ++f) b.face_texture[f] = f;
    b.in_use = 1;
}

float uniform(Random& r, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(r.rand()) / static_cast<float>(RANDOM_MAX);
}

// A 100 x 100 arena: floor, four outer walls and two crossing walls that straddle the axes (all
// class 4, so every query looks at them), and 113 crates and pillars spread over the quadrants.
struct Arena {
    std::unique_ptr<MapState> map = std::make_unique<MapState>();

    Arena() {
        int n = 0;
        set_box(map->blocks[n++], {-50, -1, -50}, {50, 0, 50});
        set_box(map->blocks[n++], {-51, 0, -50}, {-50, 8, 50});
        set_box(map->blocks[n++], {50, 0, -50}, {51, 8, 50});
        set_box(map->blocks[n++], {-50, 0, -51}, {50, 8, -50});
        set_box(map->blocks[n++], {-50, 0, 50}, {50, 8, 51});
        set_box(map->blocks[n++], {-30, 0, -0.5f}, {30, 4, 0.5f});
        set_box(map->blocks[n++], {-0.5f, 0, -30}, {0.5f, 4, 30});
        Random r;
        r.seed(7);
        while (n < MAX_BLOCKS) {
            const float x = uniform(r, -46, 44), z = uniform(r, -46, 44);
            const float w = uniform(r, 0.5f, 3), d = uniform(r, 0.5f, 3), h = uniform(r, 0.5f, 6);
            set_box(map->blocks[n++], {x, 0, z}, {x + w, h, z + d});
        }
        prepare_blocks(*map);
    }
};

Arena& arena() {
    static Arena a;
    return a;
}

struct SlideCase {
    Vec3 probe, old_pos;
};

// Body probes pressed into a crate or wall by a small step, with the step before it outside.
std::vector<SlideCase> slide_cases(MapState& map, int count) {
    Random r;
    r.seed(11);
    std::vector<SlideCase> cases;
    while (static_cast<int>(cases.size()) < count) {
        const Vec3 o{uniform(r, -49, 49), uniform(r, 0.2f, 2), uniform(r, -49, 49)};
        const Vec3 p{o.x + uniform(r, -0.3f, 0.3f), o.y, o.z + uniform(r, -0.3f, 0.3f)};
        if (point_in_blocks(map, o.x, o.y, o.z) == 0 && point_in_blocks(map, p.x, p.y, p.z) != 0) {
            cases.push_back({p, o});
        }
    }
    return cases;
}

std::vector<Vec3> open_points(const MapState& map, int count, uint32_t seed) {
    Random r;
    r.seed(seed);
    std::vector<Vec3> pts;
    while (static_cast<int>(pts.size()) < count) {
        const Vec3 p{uniform(r, -49, 49), uniform(r, 0.2f, 2), uniform(r, -49, 49)};
        if (point_in_blocks(map, p.x, p.y, p.z) == 0) pts.push_back(p);
    }
    return pts;
}

void BM_PointInBlocks(benchmark::State& state) {
    const MapState& map = *arena().map;
    Random r;
    r.seed(3);
    std::vector<Vec3> pts(1024);
    for (Vec3& p : pts) p = {uniform(r, -50, 50), uniform(r, 0, 3), uniform(r, -50, 50)};
    size_t i = 0;
    for (auto _ : state) {
        const Vec3& p = pts[i++ & 1023];
        benchmark::DoNotOptimize(point_in_blocks(map, p.x, p.y, p.z));
    }
}
BENCHMARK(BM_PointInBlocks);

struct Segment {
    Vec3 a, b;
};

// Segments that hit nothing, so every block they may meet is looked at in full: of about the
// given length, and with ends in different quadrants when across is set (then every block is
// looked at, whatever its class).
std::vector<Segment> clear_segments(const MapState& map, int count, uint32_t seed, float length,
                                    bool across) {
    Random r;
    r.seed(seed);
    std::vector<Segment> out;
    while (static_cast<int>(out.size()) < count) {
        const Vec3 a{uniform(r, -49, 49), uniform(r, 0.2f, 2), uniform(r, -49, 49)};
        const float yaw = uniform(r, -3.14f, 3.14f);
        const Vec3 b = a + Vec3{std::sin(yaw) * length, uniform(r, -0.2f, 0.2f), std::cos(yaw) * length};
        const bool crosses = (a.x > 0) != (b.x > 0) || (a.z > 0) != (b.z > 0);
        if (crosses != across || std::fabs(b.x) > 49 || std::fabs(b.z) > 49) continue;
        if (point_in_blocks(map, a.x, a.y, a.z) != 0) continue;
        if (segment_hits_blocks(map, a, b, nullptr) != -1) continue;
        out.push_back({a, b});
    }
    return out;
}

void run_segments(benchmark::State& state, const std::vector<Segment>& segs) {
    const MapState& map = *arena().map;
    size_t i = 0;
    Vec3 hit;
    int64_t hits = 0;
    for (auto _ : state) {
        const Segment& s = segs[i++ % segs.size()];
        const int id = segment_hits_blocks(map, s.a, s.b, &hit);
        hits += id >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(id);
    }
    state.counters["hit_rate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

// A bullet's step of a world unit within one quadrant, hitting nothing.
void BM_SegmentBulletClear(benchmark::State& state) {
    run_segments(state, clear_segments(*arena().map, 512, 5, 1.0f, false));
}
BENCHMARK(BM_SegmentBulletClear);

// A clear line of sight of 20 units across the axes: all 120 blocks looked at.
void BM_SegmentSightClear(benchmark::State& state) {
    run_segments(state, clear_segments(*arena().map, 512, 8, 20.0f, true));
}
BENCHMARK(BM_SegmentSightClear);

// Lines of sight between any two open points of the arena, most of them blocked.
void BM_SegmentSightAny(benchmark::State& state) {
    const MapState& map = *arena().map;
    const std::vector<Vec3> a = open_points(map, 512, 8), b = open_points(map, 512, 9);
    std::vector<Segment> segs;
    for (size_t k = 0; k < a.size(); ++k) segs.push_back({a[k], b[k]});
    run_segments(state, segs);
}
BENCHMARK(BM_SegmentSightAny);

void BM_SlideOutOfBlock(benchmark::State& state) {
    MapState& map = *arena().map;
    const std::vector<SlideCase> cases = slide_cases(map, 1024);
    // Let each collision slot see its old position first, as the frame before does.
    for (size_t k = 0; k < cases.size(); ++k) {
        uint8_t face;
        find_block_at(map, cases[k].old_pos.x, cases[k].old_pos.y, cases[k].old_pos.z,
                      static_cast<int>(k % 140), face);
    }
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ & 1023;
        const SlideCase& c = cases[k];
        const SlideResult slid = slide_out_of_block(map, c.probe, c.probe, c.old_pos,
                                                    static_cast<int>(k % 140), SLIDE_NEVER_RAISE);
        benchmark::DoNotOptimize(slid.inside);
        benchmark::DoNotOptimize(slid.pos.x);
    }
}
BENCHMARK(BM_SlideOutOfBlock);

// 20 humans x 7 probes, every probe inside a block (the slow path: a find, then the new
// position checked again); 30 bullet steps and 80 lines of sight, all clear, the sight lines
// across the axes, so nothing stops a scan early.
void BM_WorstCaseFrame(benchmark::State& state) {
    MapState& map = *arena().map;
    const std::vector<SlideCase> slides = slide_cases(map, 140);
    const std::vector<Segment> bullets = clear_segments(map, 30, 21, 1.0f, false);
    const std::vector<Segment> sights = clear_segments(map, 80, 22, 20.0f, true);
    Vec3 hit;
    for (auto _ : state) {
        int sum = 0;
        for (int k = 0; k < 140; ++k) {
            const SlideCase& c = slides[k];
            const SlideResult slid =
                slide_out_of_block(map, c.probe, c.probe, c.old_pos, k, SLIDE_NEVER_RAISE);
            sum += slid.inside ? 1 : 0;
            benchmark::DoNotOptimize(slid.pos.x);
        }
        for (const Segment& s : bullets) sum += segment_hits_blocks(map, s.a, s.b, &hit);
        for (const Segment& s : sights) sum += segment_hits_blocks(map, s.a, s.b, nullptr);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WorstCaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane
