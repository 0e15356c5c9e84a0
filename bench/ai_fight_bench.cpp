// A fight steered by the AI at full tables: two squads of ten armed humans facing each other
// across low cover, each choosing its target, aiming and firing by itself. Their hit points and
// spare rounds are topped up after every frame so the fight never ends and the bullet and
// effect tables stay full. Measures the whole mission frame (keyboard, AI, every world update,
// camera, objectives, build_frame) and, on the same fight, the AI alone; reports the mean, the
// worst single frame (and for the whole frame the 99.9th percentile) and how full the tables
// were.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "game/ai/ai.h"
#include "game/human/human_tables.h"
#include "game/map/blocks.h"
#include "game/render/draw_list.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"

namespace korvane {
namespace {

// A box in world units, stored in map units as a block file would hold it.
void add_box(MapState& map, int slot, Vec3 lo, Vec3 hi) {
    const Vec3 c[8] = {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
                       {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}};
    Block& b = map.blocks[slot];
    b = Block{};
    for (int k = 0; k < 8; ++k) {
        b.corner_x[k] = c[k].x * 10.0f;
        b.corner_y[k] = c[k].y * 10.0f;
        b.corner_z[k] = c[k].z * 10.0f;
    }
    b.in_use = 1;
}

// Nobody dies, nobody runs dry, and a machine gun thrown away comes back into the hand.
void top_up(Game& g) {
    for (Human& h : g.humans) {
        h.hp = 30000;
        h.spare[0] = 30;
        h.spare[1] = 200;
        if (h.weapon[1] == WEAPON_NONE) {
            h.weapon[1] = WEAPON_M249;
            h.rounds[1] = 100;
        }
        if (h.weapon[0] == WEAPON_NONE) h.weapon[0] = WEAPON_M92F;
    }
}

struct Fight {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    NullPlatform platform;
    Game& g = *game;

    Fight() {
        g.platform = &platform;
        g.settings.sound = 1;
        g.settings.blood = 1;
        g.settings.sensitivity = 25;
        g.rng.seed(11);
        add_box(g, 0, {-30.0f, -1.0f, -30.0f}, {30.0f, 0.0f, 30.0f});  // floor
        add_box(g, 1, {-30.0f, 0.0f, 29.0f}, {30.0f, 6.0f, 30.0f});    // a yard walled all round
        add_box(g, 2, {-30.0f, 0.0f, -30.0f}, {30.0f, 6.0f, -29.0f});
        add_box(g, 3, {-30.0f, 0.0f, -29.0f}, {-29.0f, 6.0f, 29.0f});
        add_box(g, 4, {29.0f, 0.0f, -29.0f}, {30.0f, 6.0f, 29.0f});
        add_box(g, 5, {-8.0f, 0.0f, -0.5f}, {-4.0f, 1.0f, 0.5f});  // low cover between them
        add_box(g, 6, {4.0f, 0.0f, -0.5f}, {8.0f, 1.0f, 0.5f});
        prepare_blocks(g);
        for (int i = 0; i < MAX_HUMANS; ++i) {
            Human& h = g.humans[i];
            h = Human{};
            const int team = i % 2;
            h.pos = {static_cast<float>(i / 2) * 1.6f - 7.2f, 0.0f, team == 0 ? -10.0f : 10.0f};
            h.yaw = team == 0 ? 0.0f : 3.141592f;
            h.body_yaw = h.yaw;
            h.pitch = -0.5235987f;
            h.state = HUMAN_READY;
            h.team = static_cast<uint8_t>(team + 1);
            h.type = 3;  // a rifleman at level 3, given a machine gun
            h.ai_level = 3;
            h.slot = 1;
            h.weapon[0] = WEAPON_M92F;
            h.rounds[0] = 15;
            h.weapon[1] = WEAPON_M249;
            h.rounds[1] = 100;
            h.ai_point = AI_POINT_NONE;
            h.hit_from = HIT_FROM_NONE;
        }
        top_up(g);
        reset_ai(g);
        g.player_index = -1;
        g.game_state = STATE_MISSION;
        g.mission_index = 1;
        g.mission_result = RESULT_ENDLESS;
        g.state_counter = 256;  // faded in
        // Into the thick of it before measuring.
        for (int f = 0; f < 200; ++f) {
            frame_step(g, InputRecord{}, *list);
            top_up(g);
        }
    }

    void count(long long& bullets, long long& effects) const {
        for (const Bullet& b : g.bullets) bullets += b.life != 0 ? 1 : 0;
        for (const Effect& e : g.effects) effects += e.lifetime != 0 ? 1 : 0;
    }
};

void report(benchmark::State& state, double worst, long long bullets, long long effects, long long fighting) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["worst_frame_us"] = worst * 1e6;
    state.counters["bullets_in_flight"] = static_cast<double>(bullets) / frames;
    state.counters["effects_active"] = static_cast<double>(effects) / frames;
    state.counters["humans_fighting"] = static_cast<double>(fighting) / frames;
}

long long fighting(const Game& g) {
    long long n = 0;
    for (int i = 0; i < MAX_HUMANS; ++i)
        n += g.ai_mode[i] == AI_CLOSE_COMBAT || g.ai_mode[i] == AI_FAR_COMBAT;
    return n;
}

// Manual time: only the measured call counts, not the topping up between frames.
void BM_AiFightFrame(benchmark::State& state) {
    Fight fight;
    Game& g = fight.g;
    long long bullets = 0, effects = 0, fighters = 0;
    double worst = 0;
    std::vector<double> times;
    times.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame_step(g, InputRecord{}, *fight.list);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(t);
        if (t > worst) worst = t;
        if (times.size() < times.capacity()) times.push_back(t);
        top_up(g);
        fight.count(bullets, effects);
        fighters += fighting(g);
        benchmark::DoNotOptimize(g.humans[0].input);
    }
    report(state, worst, bullets, effects, fighters);
    // A single slow frame on a shared machine is mostly the scheduler; the 99.9th percentile
    // says how slow the frames themselves get.
    if (!times.empty()) {
        const size_t k = times.size() - 1 - times.size() / 1000;
        std::nth_element(times.begin(), times.begin() + static_cast<long>(k), times.end());
        state.counters["p999_frame_us"] = times[k] * 1e6;
    }
}
BENCHMARK(BM_AiFightFrame)->UseManualTime();

// The AI's share: after each frame of the fight, one AI frame timed on its own (it hears the
// frame's noises, so the AI inside the next frame has none left to hear).
void BM_AiFightAiOnly(benchmark::State& state) {
    Fight fight;
    Game& g = fight.g;
    long long bullets = 0, effects = 0, fighters = 0;
    double worst = 0;
    for (auto _ : state) {
        frame_step(g, InputRecord{}, *fight.list);
        top_up(g);
        const auto start = std::chrono::steady_clock::now();
        update_ai(g);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(t);
        if (t > worst) worst = t;
        fight.count(bullets, effects);
        fighters += fighting(g);
    }
    report(state, worst, bullets, effects, fighters);
}
BENCHMARK(BM_AiFightAiOnly)->UseManualTime();

}  // namespace
}  // namespace korvane
