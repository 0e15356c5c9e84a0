// build_frame for a busy mission frame: every table full, the sky, the full HUD with its weapon
// view, five messages and the player seen from behind.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/human/human_tables.h"
#include "game/mission/message_table.h"
#include "game/render/build_frame.h"
#include "game/render/draw_list.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"

namespace korvane {
namespace {

// Writes the tables directly and runs no world update, so the scene is the same on each run. Human
// 0 is the player and must stay alive here.
void fill_busy_mission(Game& g) {
    g.game_state = STATE_MISSION;
    g.mission_index = 20;  // a night mission: the tint too
    g.state_counter = 256;
    g.sky_number = 1;
    g.first_person = 0;
    g.hud_mode = 0;
    g.frame_count = 1234;
    g.settings.brightness = 4;
    g.player_index = 0;
    // Each texture has 60 faces in a span of 360 vertices, six to a face, so the spans lie end to
    // end: texture 2 starts at vertex 720.
    for (int s = 0; s < BLOCK_TEXTURE_COUNT; s++) {
        g.texture_face_counts[s] = 60;
        g.block_vertex_start[s] = s * 360;
    }
    for (int i = 0; i < MAX_HUMANS; i++) {
        Human& h = g.humans[i];
        // Humans 6, 13 and so on lie dead, tilted by 1.5 radians, so both poses are drawn.
        h.state = i % 7 == 6 ? HUMAN_DEAD : HUMAN_READY;
        h.type = static_cast<uint8_t>(i % HUMAN_TYPE_COUNT);
        h.pos = {static_cast<float>(i % 5) * 2.0f, 0.0f, static_cast<float>(i / 5) * 2.0f};
        h.yaw = 0.3f * static_cast<float>(i);
        h.body_yaw = h.yaw;
        h.tilt = h.state == HUMAN_DEAD ? 1.5f : 0.0f;
        h.pitch = -0.2f;
        h.anim_frame = static_cast<int8_t>(i % 6);
        h.slot = 1;
        h.weapon[0] = WEAPON_M92F;
        // The ids run from 1 to 12, and human 12 starts at 1 again.
        h.weapon[1] = static_cast<uint8_t>(1 + i % 12);
        h.hp = 100;
    }
    for (int i = 0; i < MAX_BULLETS; i++) {
        g.bullets[i].life = 20;
        g.bullets[i].team = 1;
        g.bullets[i].pos = {static_cast<float>(i) * 0.3f, 1.9f, 4.0f};
    }
    for (Grenade& n : g.grenades) n.active = 1;
    for (int i = 0; i < MAX_GROUND_WEAPONS; i++)
        g.ground_weapons[i].weapon = static_cast<uint8_t>(1 + i % 18);
    for (int i = 0; i < MAX_SMALL_OBJECTS; i++) {
        g.small_objects[i].hp = 10;
        g.small_objects[i].type = static_cast<int8_t>(i % SMALL_OBJECT_TYPE_COUNT);
    }
    for (int i = 0; i < MAX_EFFECTS; i++) {
        Effect& e = g.effects[i];
        e.lifetime = 30;
        // Effects stand ten to a row at three heights: effect 23 is at x -2, y 3, z 2.
        e.pos = {static_cast<float>(i % 10) - 5.0f, 1.0f + static_cast<float>(i % 3),
                 static_cast<float>(i / 10)};
        e.size = 0.3f;
        e.texture = static_cast<uint8_t>(12 + i % 4);
        e.opacity = 200;
    }
    // The messages sit 30 apart so that they don't overlap: y is 20, 50, 80 and so on.
    for (int i = 0; i < MAX_MESSAGES; i++)
        add_message(g, 20, 20 + 30 * i, 16, 16, "objective complete", 255, 255, 255);
    g.cam_pos = {0.0f, 3.0f, -3.0f};
    g.cam_yaw = 0.2f;
    g.cam_pitch = -0.3f;
}

// The scene is filled once before the loop, so the time is that of build_frame plus the small
// reset of the message ages.
void BM_BuildFrameBusyMission(benchmark::State& state) {
    auto g = std::make_unique<Game>();
    auto list = std::make_unique<DrawList>();
    NullPlatform platform;
    g->platform = &platform;
    fill_busy_mission(*g);
    for (auto _ : state) {
        // Keep the messages on screen: they would free themselves after 127 frames.
        for (ScreenMessage& m : g->screen_messages) m.age = 40;
        build_frame(*g, *list);
        benchmark::DoNotOptimize(list->count);
    }
    // Both counters are read once after the loop, so they are not averages over the iterations.
    state.counters["commands"] = static_cast<double>(list->count);
    state.counters["dropped"] = static_cast<double>(list->dropped_commands);
}
BENCHMARK(BM_BuildFrameBusyMission);

}  // namespace
}  // namespace korvane
