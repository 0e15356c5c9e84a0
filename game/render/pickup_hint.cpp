#include "game/render/pickup_hint.h"

#include <cstdio>
#include <cstring>

#include "common/settings.h"
#include "game/human/human_tables.h"
#include "game/render/draw_2d.h"
#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "game/shell/game.h"
#include "game/world/ground_weapons.h"

namespace korvane {

namespace {

constexpr float HINT_Y = 270;
constexpr float HINT_H = 16;
constexpr float HINT_MAX_W = 12;
constexpr float HINT_WIDTH = 600;  // a long line narrows its glyphs to stay inside this
constexpr uint32_t HINT_COLOUR = 0xF0FFE68C;

// The name of the key config.dat binds to an action; nullptr when the binding names no key (then
// nothing, not even a mouse button or the pad, can press it).
const char* key_name(const Game& g, int action) {
    const uint8_t index = g.settings.keys[action];
    return index < KEY_CODE_COUNT ? key_names[index] : nullptr;
}

// The first ground weapon the pick-up rule would let the player reach, in the table order the
// rule takes them in; -1 for none.
int weapon_in_reach(const Game& g, const Human& h) {
    for (int i = 0; i < MAX_GROUND_WEAPONS; ++i) {
        const GroundWeapon& w = g.ground_weapons[i];
        if (w.weapon != WEAPON_NONE && w.weapon < WEAPON_COUNT && within_pick_up_reach(h, w)) return i;
    }
    return -1;
}

}  // namespace

bool pickup_hint(const Game& g, char* out, int out_size) {
    if (out_size <= 0) return false;
    out[0] = '\0';
    if (g.game_state != STATE_MISSION || g.player_index < 0 || g.player_index >= MAX_HUMANS) return false;
    const Human& h = g.humans[g.player_index];
    // Changing slot and throwing away both wait for a ready human; an empty selected slot takes
    // the weapon by itself.
    if (h.state != HUMAN_READY) return false;
    const int held = held_weapon(h);
    if (held == WEAPON_NONE) return false;
    const int w = weapon_in_reach(g, h);
    if (w < 0) return false;
    const char* ground = weapon_names[g.ground_weapons[w].weapon];
    const size_t size = static_cast<size_t>(out_size);
    if (reserve_weapon(h) == WEAPON_NONE) {
        // WEAPON 1 or 2 chooses the empty slot; SWITCH WEAPON does as well.
        const char* key = key_name(g, h.slot == 0 ? ACTION_WEAPON_2 : ACTION_WEAPON_1);
        if (key == nullptr) key = key_name(g, ACTION_SWITCH_WEAPON);
        if (key == nullptr) return false;
        std::snprintf(out, size, "PRESS %s TO TAKE THE %s", key, ground);
    } else {
        const char* key = key_name(g, ACTION_DROP_WEAPON);
        if (key == nullptr) return false;
        std::snprintf(out, size, "PRESS %s TO DROP THE %s AND TAKE THE %s", key, weapon_names[held], ground);
    }
    return true;
}

void draw_pickup_hint(DrawList& list, const char* line) {
    const float n = static_cast<float>(std::strlen(line));
    const float w = n * HINT_MAX_W > HINT_WIDTH ? HINT_WIDTH / n : HINT_MAX_W;
    draw_text_centred(list, line, TEX_GLYPHS, 0, 640, HINT_Y, w, HINT_H, HINT_COLOUR);
}

}  // namespace korvane
