// One whole frame (frame_step: keyboard, the mission's world updates, objectives, global checks
// and the draw list) with 20 humans running and turning about a walled floor. Their skill level
// is one the AI does not drive, so each keeps the command bits it was given: forward with a
// turn, so it runs in circles and into the walls and the others. (ai_fight_bench measures a
// fight steered by the AI.)
#include <benchmark/benchmark.h>

#include <memory>

#include "game/map/blocks.h"
#include "game/mission/mission_setup.h"
#include "game/render/draw_list.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"

namespace korvane {
namespace {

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

void set_up(Game& g) {
    g.settings.sensitivity = 25;
    g.settings.sound = 1;
    g.settings.blood = 1;
    g.rng.seed(3);
    add_box(g, 0, {-15, -1, -15}, {15, 0, 15});  // floor
    add_box(g, 1, {-15, 0, -16}, {15, 4, -15});  // walls
    add_box(g, 2, {-15, 0, 15}, {15, 4, 16});
    add_box(g, 3, {-16, 0, -15}, {-15, 4, 15});
    add_box(g, 4, {15, 0, -15}, {16, 4, 15});
    add_box(g, 5, {-3, 0, -1}, {3, 1.2f, 1});  // cover in the middle
    prepare_blocks(g);
    g.game_state = STATE_MISSION;
    g.mission_index = 1;
    g.mission_result = RESULT_RUNNING;
    g.state_counter = 300;  // past the fade-in
    g.player_index = -1;    // nobody at the keys: every human keeps its bits
    for (int i = 0; i < MAX_HUMANS; ++i) {
        const float x = -12.0f + 1.2f * static_cast<float>(i);
        const int h = add_human(g, x, 0.0f, i % 2 == 0 ? -8.0f : 8.0f, 0.3f * static_cast<float>(i), 2,
                                1 + i % 2, -1, -1, AI_POINT_NONE);
        uint16_t in = IN_MOVE_FORWARD | (i % 2 == 0 ? IN_TURN_LEFT : IN_TURN_RIGHT);
        if (i % 5 == 0) in = IN_WALK | IN_TURN_RIGHT;
        if (i % 7 == 0) in |= IN_MOVE_LEFT | IN_JUMP;
        g.humans[h].input = in;
        g.humans[h].ai_level = 5;
    }
}

void BM_MissionFrame(benchmark::State& state) {
    auto game = std::make_unique<Game>();
    auto list = std::make_unique<DrawList>();
    NullPlatform platform;
    Game& g = *game;
    g.platform = &platform;
    set_up(g);
    for (int i = 0; i < 30; ++i) frame_step(g, InputRecord{}, *list);  // settle on the floor
    for (auto _ : state) {
        frame_step(g, InputRecord{}, *list);
        benchmark::DoNotOptimize(g.humans[0].pos);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    int living = 0;
    for (const Human& h : g.humans) living += human_alive(h) ? 1 : 0;
    state.counters["humans_living"] = living;
    state.counters["draw_commands"] = list->count;
}
BENCHMARK(BM_MissionFrame);

}  // namespace
}  // namespace korvane
