/*
 * Checks how add_sound_event fills the fixed table g.sound_events: the first free slot is taken,
 * and a noise is dropped when none is left. A slot's team_tag doubles as its in-use flag, with 0
 * meaning free. A noise added with tag 0 therefore occupies nothing, and the next one overwrites
 * it.
 */
#include "game/world/sound_events.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/shell/game.h"

namespace korvane {
namespace {

// The comparison adds 1 for a used slot and 0 for a free one.
int used_events(const Game& g) {
    int n = 0;
    for (const SoundEvent& e : g.sound_events) n += e.team_tag != 0;
    return n;
}

TEST(SoundEvents, FillsTheFirstFreeSlotWithWhatWasGiven) {
    auto g = std::make_unique<Game>();
    add_sound_event(*g, 1.5f, 2.0f, -3.0f, 12.0f, 4);
    const SoundEvent& e = g->sound_events[0];
    EXPECT_FLOAT_EQ(e.pos.x, 1.5f);
    EXPECT_FLOAT_EQ(e.pos.y, 2.0f);
    EXPECT_FLOAT_EQ(e.pos.z, -3.0f);
    EXPECT_FLOAT_EQ(e.radius, 12.0f);
    EXPECT_EQ(e.team_tag, 4);

    // A slot freed in the middle is the next one used.
    add_sound_event(*g, 0, 0, 0, 3.0f, 255);
    add_sound_event(*g, 0, 0, 0, 3.5f, 2);
    // Clearing the tag alone frees the slot; the old position and radius may stay.
    g->sound_events[1].team_tag = 0;
    add_sound_event(*g, 9, 9, 9, 8.0f, 255);
    EXPECT_FLOAT_EQ(g->sound_events[1].radius, 8.0f);
    EXPECT_EQ(g->sound_events[1].team_tag, 255);
    EXPECT_FLOAT_EQ(g->sound_events[2].radius, 3.5f);
}

TEST(SoundEvents, AFullTableDropsTheLaterNoises) {
    auto g = std::make_unique<Game>();
    for (int i = 0; i < MAX_SOUND_EVENTS; ++i) add_sound_event(*g, static_cast<float>(i), 0, 0, 4.0f, 1);
    ASSERT_EQ(used_events(*g), MAX_SOUND_EVENTS);
    // These values differ from those of the stored noises, so overwriting a slot would show in the
    // position or tag checks below.
    add_sound_event(*g, 100.0f, 0, 0, 99.0f, 7);
    EXPECT_EQ(used_events(*g), MAX_SOUND_EVENTS);
    for (int i = 0; i < MAX_SOUND_EVENTS; ++i) {
        EXPECT_FLOAT_EQ(g->sound_events[i].pos.x, static_cast<float>(i));
        EXPECT_EQ(g->sound_events[i].team_tag, 1);
    }
}

TEST(SoundEvents, TeamTagZeroStaysAFreeSlot) {
    auto g = std::make_unique<Game>();
    // A maker of team 255: team + 1 wraps to 0.
    add_sound_event(*g, 1, 1, 1, 4.0f, 255 + 1);
    EXPECT_EQ(used_events(*g), 0);
    EXPECT_EQ(g->sound_events[0].team_tag, 0);
    // The next noise takes the same slot.
    add_sound_event(*g, 2, 2, 2, 3.0f, 5);
    EXPECT_FLOAT_EQ(g->sound_events[0].pos.x, 2.0f);
    EXPECT_EQ(g->sound_events[0].team_tag, 5);
    EXPECT_EQ(used_events(*g), 1);
}

}  // namespace
}  // namespace korvane
