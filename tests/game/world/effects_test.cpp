/*
 * Checks the life of effects in a game's table: adding one, updating it frame by frame, and its
 * end. add_effect puts the new record in the first free place, and update_effects then moves,
 * fades and ages it. A lifetime of 0 marks a free record, so helpers and tests read that field to
 * tell whether an effect is still there. Every test makes its own Game, and drawn_frames replays
 * the frame order to turn opacity and lifetime into a number of frames seen.
 */
#include "game/world/effects.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/shell/game.h"

namespace korvane {
namespace {

std::unique_ptr<Game> make_game() {
    return std::make_unique<Game>();
}

// Varies only the fields that decide how long an effect lasts. The ints are narrowed to the
// record's byte fields here, so callers can pass plain numbers.
void add_plain(Game& g, int opacity, int opacity_change, int lifetime) {
    add_effect(g, {.size = 1.0f,
                   .opacity = static_cast<uint8_t>(opacity),
                   .opacity_change = static_cast<int8_t>(opacity_change),
                   .lifetime = static_cast<uint8_t>(lifetime),
                   .texture = 12});
}

int active_count(const Game& g) {
    int n = 0;
    for (const Effect& e : g.effects) n += e.lifetime != 0 ? 1 : 0;
    return n;
}

TEST(Effects, AddCopiesEveryArgumentInOrder) {
    auto g = make_game();
    // No two fields get the same value, so a pair stored in each other's place would show.
    add_effect(*g, {.pos = {1.0f, 2.0f, 3.0f},
                    .rotation = 0.5f,
                    .size = 0.25f,
                    .darkness = 40,
                    .opacity = 105,
                    .vel = {0.1f, 0.2f, 0.3f},
                    .accel_y = -0.015f,
                    .spin = 0.05f,
                    .growth = 0.01f,
                    .darkness_change = 3,
                    .opacity_change = -7,
                    .lifetime = 15,
                    .texture = 12});
    const Effect& e = g->effects[0];
    EXPECT_FLOAT_EQ(e.pos.x, 1.0f);
    EXPECT_FLOAT_EQ(e.pos.y, 2.0f);
    EXPECT_FLOAT_EQ(e.pos.z, 3.0f);
    EXPECT_FLOAT_EQ(e.rotation, 0.5f);
    EXPECT_FLOAT_EQ(e.size, 0.25f);
    EXPECT_EQ(e.darkness, 40);
    EXPECT_EQ(e.opacity, 105);
    EXPECT_FLOAT_EQ(e.vel.x, 0.1f);
    EXPECT_FLOAT_EQ(e.vel.y, 0.2f);
    EXPECT_FLOAT_EQ(e.vel.z, 0.3f);
    EXPECT_FLOAT_EQ(e.spin, 0.05f);
    EXPECT_FLOAT_EQ(e.accel_y, -0.015f);
    EXPECT_FLOAT_EQ(e.growth, 0.01f);
    EXPECT_EQ(e.darkness_change, 3);
    EXPECT_EQ(e.opacity_change, -7);
    EXPECT_EQ(e.lifetime, 15);
    EXPECT_EQ(e.texture, 12);
}

TEST(Effects, TakesLowestFreeRecordAndDropsThe61st) {
    auto g = make_game();
    // The table is filled with lifetimes 10 to 14, so the 99 of the extra effect cannot be
    // mistaken for one of them.
    for (int i = 0; i < MAX_EFFECTS; ++i) add_plain(*g, 100, 0, 10 + (i % 5));
    EXPECT_EQ(active_count(*g), MAX_EFFECTS);
    add_effect(*g, {.pos = {9, 9, 9}, .size = 1, .opacity = 77, .lifetime = 99, .texture = 13});
    for (const Effect& e : g->effects) EXPECT_NE(e.lifetime, 99);

    g->effects[7].lifetime = 0;
    g->effects[30].lifetime = 0;
    add_effect(*g, {.pos = {9, 9, 9}, .size = 1, .opacity = 77, .lifetime = 99, .texture = 13});
    EXPECT_EQ(g->effects[7].lifetime, 99);
    EXPECT_EQ(g->effects[30].lifetime, 0);
}

// The frame order: effects are updated before the spawners run, and every effect in use at
// the end of the frame's updates is drawn. Counts the frames in which one effect is drawn.
int drawn_frames(int opacity, int opacity_change, int lifetime) {
    auto g = make_game();
    int drawn = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        // The update comes before the add, so a new effect keeps its whole lifetime for its first
        // drawing. With lifetime 1 it is counted in frame 0, the update of frame 1 takes it to 0,
        // and the result is 1.
        update_effects(*g);
        if (frame == 0) add_plain(*g, opacity, opacity_change, lifetime);
        if (g->effects[0].lifetime != 0)
            ++drawn;
        else if (frame > 0)
            break;
    }
    return drawn;
}

TEST(Effects, Lifetimes) {
    struct Case {
        const char* what;
        int opacity, opacity_change, lifetime, drawn;
    };
    // An effect ends by time or by fading, whichever comes first. 160 - 12k is still 4 at k = 13
    // and below 0 at k = 14, so frames 0 to 13 draw the puff, 14 in all.
    const Case cases[] = {
        {"muzzle flash", 200, 0, 1, 1},
        {"explosion flash", 200, 0, 2, 2},
        {"gun smoke", 105, -7, 15, 15},
        {"casing", 255, 0, 25, 25},
        {"fades before its time: 105 - 7k", 105, -7, 20, 15},
        {"object puff, endless until faded: 160 - 12k", 160, -12, 255, 14},
        {"blood splash, endless: 240 - 20k", 240, -20, 255, 12},
        {"opacity 5, change -12: gone in its first update", 5, -12, 255, 1},
        {"exact fade to 0 counts as faded", 24, -12, 255, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawn_frames(c.opacity, c.opacity_change, c.lifetime), c.drawn) << c.what;
    }
}

TEST(Effects, EndlessAndUnfadingStaysForever) {
    auto g = make_game();
    add_plain(*g, 100, 0, 255);
    // Lifetime 255 is not counted down: 5000 updates would have run out any byte counter.
    for (int i = 0; i < 5000; ++i) update_effects(*g);
    EXPECT_EQ(g->effects[0].lifetime, 255);
    EXPECT_EQ(g->effects[0].opacity, 100);
}

TEST(Effects, MovesThenAcceleratesGrowsSpinsAndWrapsBytes) {
    auto g = make_game();
    add_effect(*g, {.pos = {0, 1.0f, 0},
                    .size = 0.1f,
                    .darkness = 250,
                    .opacity = 200,
                    .vel = {0.5f, 0.25f, 0},
                    .accel_y = -0.125f,
                    .spin = 0.125f,
                    .growth = 0.5f,
                    .darkness_change = 10,
                    .opacity_change = 100,
                    .lifetime = 10,
                    .texture = 15});
    update_effects(*g);
    const Effect& e = g->effects[0];
    EXPECT_FLOAT_EQ(e.pos.x, 0.5f);
    EXPECT_FLOAT_EQ(e.pos.y, 1.25f);  // the fall starts in the next update
    // The speed changes after the move: 0.25 - 0.125 leaves 0.125, which the second update adds to
    // 1.25 to give 1.375.
    EXPECT_FLOAT_EQ(e.vel.y, 0.125f);
    EXPECT_FLOAT_EQ(e.rotation, 0.125f);
    EXPECT_FLOAT_EQ(e.size, 0.6f);
    EXPECT_EQ(e.darkness, 4);  // 250 + 10 wraps
    EXPECT_EQ(e.opacity, 44);  // 200 + 100 wraps; the fade test saw 300, not faded
    EXPECT_EQ(e.lifetime, 9);
    update_effects(*g);
    EXPECT_FLOAT_EQ(e.pos.y, 1.375f);
}

}  // namespace
}  // namespace korvane
