// The effects of a shot as the frame draws them: the muzzle flash in exactly one drawn frame,
// the smoke in 15 and the casing in 25.
#include <gtest/gtest.h>

#include <memory>

#include "game/human/humans.h"
#include "game/render/draw_list.h"
#include "game/render/world_draw.h"
#include "game/world/effects.h"
#include "tests/support/combat_game.h"

namespace korvane {
namespace {

// Effect squares drawn with each texture slot in one list.
void count_quads(const DrawList& list, int counts[64]) {
    int texture = list.initial_texture;
    for (int i = 0; i < list.count; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.op == DRAW_SET_TEXTURE) texture = c.texture;
        if (c.op == DRAW_EFFECT_QUAD && texture >= 0 && texture < 64) ++counts[texture];
    }
}

TEST(EffectsDrawn, AShotsFlashSmokeAndCasing) {
    test::CombatGame f;
    f.g.cam_pos = {0, 1.6f, -3.0f};
    Human& h = f.place(0, 0, 0, 0, 0, WEAPON_MP5);
    auto list = std::make_unique<DrawList>();
    int frames_drawn[64] = {};
    for (int frame = 0; frame < 40; ++frame) {
        // The frame's order: effects first, then the humans make new ones, then the drawing.
        update_effects(f.g);
        h.input = frame == 0 ? IN_FIRE : 0;
        update_human_weapons(f.g, 0);
        list->begin();
        draw_effects(f.g, *list);
        int counts[64] = {};
        count_quads(*list, counts);
        for (int t = 0; t < 64; ++t) frames_drawn[t] += counts[t] != 0 ? 1 : 0;
    }
    EXPECT_EQ(frames_drawn[EFFECT_TEXTURE_MFLASH], 1);
    EXPECT_EQ(frames_drawn[EFFECT_TEXTURE_SMOKE], 15);
    EXPECT_EQ(frames_drawn[EFFECT_TEXTURE_CASING], 25);
}

}  // namespace
}  // namespace korvane
