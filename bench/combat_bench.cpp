// A fight at full tables: 20 humans with machine guns facing each other across an open floor,
// firing every frame they can, with the bullet and effect tables kept full. Measures one frame
// of the world updates the mission runs around the weapon steps.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/map/blocks.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "game/world/bullets.h"
#include "game/world/effects.h"
#include "game/world/grenades.h"
#include "game/world/ground_weapons.h"
#include "game/world/small_objects.h"
#include "game/world/sound_events.h"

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

void arm(Human& h) {
    h.hp = 30000;
    h.rounds[1] = 100;
    h.spare[1] = 200;
    h.state = HUMAN_READY;
}

void set_up(Game& g) {
    g.settings.sound = 1;
    g.settings.blood = 1;
    g.rng.seed(7);
    add_box(g, 0, {-30.0f, -1.0f, -30.0f}, {30.0f, 0.0f, 30.0f});  // floor
    add_box(g, 1, {-30.0f, 0.0f, 12.0f}, {30.0f, 6.0f, 13.0f});    // walls the misses strike
    add_box(g, 2, {-30.0f, 0.0f, -13.0f}, {30.0f, 6.0f, -12.0f});
    prepare_blocks(g);
    for (int i = 0; i < MAX_HUMANS; ++i) {
        Human& h = g.humans[i];
        h = Human{};
        const int team = i % 2;
        h.pos = {static_cast<float>(i / 2) * 1.5f - 7.0f, 0.0f, team == 0 ? -4.0f : 4.0f};
        h.yaw = team == 0 ? 0.0f : 3.141592f;
        h.body_yaw = h.yaw;
        h.team = static_cast<uint8_t>(team);
        h.type = 2;
        h.slot = 1;
        h.weapon[1] = WEAPON_M249;
        arm(h);
    }
    for (int i = 0; i < 10; ++i) add_small_object(g, static_cast<float>(i) - 5.0f, 1.0f, 0.0f, 0, i, 0);
    g.cam_pos = {0, 1.6f, -4.0f};
    g.player_index = -1;
}

void BM_FightFrame(benchmark::State& state) {
    auto g = std::make_unique<Game>();
    NullPlatform platform;
    g->platform = &platform;
    set_up(*g);
    long long bullets = 0, effects = 0;
    for (auto _ : state) {
        for (Human& h : g->humans) {
            h.input = IN_FIRE | IN_TURN_LEFT;
            arm(h);
        }
        update_effects(*g);
        update_humans(*g);
        update_grenades(*g);
        update_bullets(*g);
        update_ground_weapons(*g);
        update_small_objects(*g);
        for (SoundEvent& e : g->sound_events) e.team_tag = 0;  // as the AI does each frame
        for (const Bullet& b : g->bullets) bullets += b.life != 0 ? 1 : 0;
        for (const Effect& e : g->effects) effects += e.lifetime != 0 ? 1 : 0;
        benchmark::DoNotOptimize(g->humans[0].hp);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["bullets_in_flight"] = static_cast<double>(bullets) / frames;
    state.counters["effects_active"] = static_cast<double>(effects) / frames;
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FightFrame);

}  // namespace
}  // namespace korvane
