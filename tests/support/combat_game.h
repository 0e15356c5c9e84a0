// A small game for the combat tests: a recording platform, sound and blood on, the camera far
// away unless a test moves it, and helpers to place armed humans.
#pragma once

#include <memory>

#include "game/human/human_state.h"
#include "game/human/human_tables.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"

namespace korvane::test {

struct CombatGame {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    Game& g = *game;
    NullPlatform platform;

    CombatGame() {
        platform.record = true;
        g.platform = &platform;
        g.settings.sound = 1;
        g.settings.blood = 1;
        g.rng.seed(12345);
        g.player_index = -1;
        g.cam_pos = {0.0f, 1000.0f, 0.0f};
    }

    // A ready human of `type` at (x, y, z) facing `yaw`, with `weapon` in slot 1 and a full
    // magazine and two spare, as a mission adds it.
    Human& place(int index, float x, float y, float z, int team, int weapon = 0, int type = 0,
                 float yaw = 0.0f) {
        Human& h = g.humans[index];
        h = Human{};
        h.pos = {x, y, z};
        h.yaw = yaw;
        h.body_yaw = yaw;
        h.state = HUMAN_READY;
        h.type = static_cast<uint8_t>(type);
        h.team = static_cast<uint8_t>(team);
        h.hp = 100;
        h.slot = 1;
        h.weapon[1] = static_cast<uint8_t>(weapon);
        const int magazine = weapon_specs[static_cast<size_t>(weapon)].magazine;
        h.rounds[1] = static_cast<uint8_t>(magazine);
        h.spare[1] = static_cast<uint8_t>(2 * magazine);
        return h;
    }

    int effects_with_texture(int texture) const {
        int n = 0;
        for (const auto& e : g.effects) n += (e.lifetime != 0 && e.texture == texture) ? 1 : 0;
        return n;
    }
    int active_effects() const {
        int n = 0;
        for (const auto& e : g.effects) n += e.lifetime != 0 ? 1 : 0;
        return n;
    }
    int sounds_with_id(int id) const {
        int n = 0;
        for (const auto& s : platform.sounds) n += s.id == id ? 1 : 0;
        return n;
    }
};

}  // namespace korvane::test
