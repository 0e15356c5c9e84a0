// The player's command bits from the key snapshot and the bindings, the three function keys of
// the mission, and the mouse steps measured from the centre of the screen.
#include "game/human/player_control.h"

#include "common/settings.h"
#include "common/virtual_keys.h"
#include "game/human/held_weapon.h"
#include "game/human/human_tables.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

constexpr int CURSOR_CENTRE_X = 320;
constexpr int CURSOR_CENTRE_Y = 240;

// A binding whose stored index names no key is never down (bound_key_code gives 0 for it).
bool binding_down(const Game& g, int action) {
    const uint8_t code = bound_key_code(g.settings, action);
    return code != 0 && key_down(g, code);
}

bool binding_pressed(const Game& g, int action) {
    const uint8_t code = bound_key_code(g.settings, action);
    return code != 0 && key_pressed(g, code);
}

int8_t clamp_step(int v) {
    if (v < -127) return -127;
    if (v > 127) return 127;
    return static_cast<int8_t>(v);
}

void command_bits(Game& g, Human& h) {
    uint16_t in = 0;
    if (binding_down(g, ACTION_TURN_UP)) in |= IN_TURN_UP;
    if (binding_down(g, ACTION_TURN_DOWN)) in |= IN_TURN_DOWN;
    if (binding_down(g, ACTION_TURN_LEFT)) in |= IN_TURN_LEFT;
    if (binding_down(g, ACTION_TURN_RIGHT)) in |= IN_TURN_RIGHT;
    if (binding_down(g, ACTION_MOVE_FORWARD)) in |= IN_MOVE_FORWARD;
    if (binding_down(g, ACTION_MOVE_BACK)) in |= IN_MOVE_BACK;
    if (binding_down(g, ACTION_MOVE_LEFT)) in |= IN_MOVE_LEFT;
    if (binding_down(g, ACTION_MOVE_RIGHT)) in |= IN_MOVE_RIGHT;
    if (binding_down(g, ACTION_WALK)) in |= IN_WALK;
    if (binding_pressed(g, ACTION_JUMP)) in |= IN_JUMP;
    if (binding_pressed(g, ACTION_RELOAD)) in |= IN_RELOAD;
    if (binding_pressed(g, ACTION_DROP_WEAPON)) in |= IN_DROP_WEAPON;
    // Semi-automatic weapons fire once per press, the others while the key is held.
    const bool semi = held_weapon_spec(h).semi_auto == 1;
    if (g.fire_released != 0 && (semi ? binding_pressed(g, ACTION_FIRE) : binding_down(g, ACTION_FIRE)))
        in |= IN_FIRE;
    // WEAPON 1 / WEAPON 2 only ask for a change when the other slot is selected.
    if (binding_pressed(g, ACTION_WEAPON_1) && h.slot == 1) in |= IN_SWITCH_WEAPON;
    if (binding_pressed(g, ACTION_WEAPON_2) && h.slot == 0) in |= IN_SWITCH_WEAPON;
    if (binding_pressed(g, ACTION_SWITCH_WEAPON)) in |= IN_SWITCH_WEAPON;
    if (binding_pressed(g, ACTION_FIRE_MODE)) in |= IN_FIRE_MODE;
    h.input = in;
}

}  // namespace

PlayerRequest player_keys(Game& g) {
    if (!binding_down(g, ACTION_FIRE)) g.fire_released = 1;
    if (g.player_index >= 0 && g.player_index < MAX_HUMANS) command_bits(g, g.humans[g.player_index]);
    if (binding_pressed(g, ACTION_ZOOM)) g.zoomed = 1 - g.zoomed;

    if (key_pressed(g, VK_F1)) g.first_person = 1 - g.first_person;
    if (key_pressed(g, VK_F2)) {
        g.hud_mode += 1;
        if (g.hud_mode == 3) g.hud_mode = 0;
    }
    return key_pressed(g, VK_F12) ? PLAYER_RESTART_MISSION : PLAYER_NO_REQUEST;
}

void player_mouse(Game& g) {
    const int x = g.cursor_x, y = g.cursor_y;
    g.mouse_dx = clamp_step(CURSOR_CENTRE_X - x);
    g.mouse_dy = clamp_step(g.settings.invert_mouse == 1 ? y - CURSOR_CENTRE_Y : CURSOR_CENTRE_Y - y);
    put_cursor(g, CURSOR_CENTRE_X, CURSOR_CENTRE_Y);
}

}  // namespace korvane
