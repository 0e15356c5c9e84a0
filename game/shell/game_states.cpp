/*
 * Moves the game on by one frame in the opening, the menu, the briefing or a mission.
 * step_game_state runs the current state's step, which may itself switch state, and global_checks
 * then acts on the state that results. state_counter changes meaning with the state: the opening's
 * frame number, the menu's scroll offset, the count that ends a mission after its result. Opening
 * and menu play a mission as their backdrop, so they call start_mission first and override its
 * set-up afterwards.
 */
#include "game/shell/game_states.h"

#include <cstring>

#include "common/virtual_keys.h"
#include "game/ai/ai.h"
#include "game/human/held_weapon.h"
#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/mission/briefing.h"
#include "game/mission/message_table.h"
#include "game/mission/mission_setup.h"
#include "game/mission/mission_tables.h"
#include "game/mission/objectives.h"
#include "game/render/camera.h"
#include "game/render/resources.h"
#include "game/shell/game.h"
#include "game/shell/menu_keys.h"
#include "game/shell/player_step.h"
#include "game/world/bullets.h"
#include "game/world/effects.h"
#include "game/world/grenades.h"
#include "game/world/ground_weapons.h"
#include "game/world/mission_tally.h"
#include "game/world/small_objects.h"

namespace korvane {

namespace {

// Null while player_index is -1, as the opening and the menu leave it, so callers have to test the
// result.
Human* player_human(Game& g) {
    if (g.player_index < 0 || g.player_index >= MAX_HUMANS) return nullptr;
    return &g.humans[g.player_index];
}

void step_opening(Game& g) {
    update_ai(g);
    update_effects(g);
    update_humans(g);
    update_bullets(g);
    update_ground_weapons(g);
    const int n = g.state_counter;
    // n is the count before this step's increment, so the turn takes the 79 steps from 101 to 179:
    // about -1.24 radians of yaw and -0.83 of pitch.
    if (n > 100 && n < 180) {
        g.cam_yaw = g.cam_yaw - 0.01570796f;
        g.cam_pitch = g.cam_pitch - 0.010471974f;
    }
    if (n > 140) {
        g.cam_pos.y = g.cam_pos.y - 0.005f;
        g.cam_pos.z = g.cam_pos.z + 0.008f;
    }
    g.state_counter += 1;
    if (g.state_counter >= OPENING_LENGTH) return_to_menu(g);
    if (key_pressed(g, VK_LBUTTON) || key_pressed(g, VK_RETURN)) return_to_menu(g);
}

void step_menu(Game& g) {
    update_ai(g);
    update_humans(g);
    g.cam_yaw = 0.785398f;
    g.cam_pitch = -0.43633223f;
    g.cam_roll = 0;
    // A demo without a player point leaves no human to follow; the camera then stays put.
    if (g.menu_human >= 0 && g.menu_human < MAX_HUMANS) {
        const Vec3& p = g.humans[g.menu_human].pos;
        g.cam_pos = {p.x + -0.4f, p.y + 2.2f, p.z + -1.2f};
    }
    g.mission_index = menu_hit_test(g.state_counter, g.cursor_x, g.cursor_y);
    // True means a briefing has already started; going on would let a click in the same frame act
    // on the menu as well.
    if (menu_keys_step(g)) return;
    if (!key_pressed(g, VK_LBUTTON)) return;
    if (g.mission_index >= 0) {
        start_briefing(g);
    } else if (g.mission_index == MENU_UP) {
        if (g.state_counter > 0) g.state_counter -= 1;
    } else if (g.mission_index == MENU_DOWN) {
        if (g.state_counter < MENU_SCROLL_MAX) g.state_counter += 1;
    }
}

void step_briefing(Game& g) {
    if (key_pressed(g, VK_LBUTTON) || briefing_enter(g)) start_mission(g);
}

void step_mission(Game& g) {
    if (!g.autoplay) player_control(g);
    update_ai(g);
    update_effects(g);
    update_humans(g);
    update_grenades(g);
    update_bullets(g);
    update_ground_weapons(g);
    update_small_objects(g);
    camera_step(g);
    if (Human* p = player_human(g)) {
        if (held_weapon_spec(*p).arms_mesh == MESH_EMPTY_HANDS &&
            (p->state == HUMAN_READY || p->state == HUMAN_CHANGING)) {
            // Kick and pitch then add up to -1.2217302 (-70 degrees) whatever the pitch: at pitch
            // 0.3 the kick becomes -1.5217302.
            p->weapon_kick = -1.2217302f - p->pitch;
        }
    }
    tally_frame(g);
    if (g.mission_result == RESULT_RUNNING) check_objectives(g);
    if (results_enter(g)) return;
    if ((g.mission_result == RESULT_SUCCESS || g.mission_result == RESULT_FAILURE) &&
        g.state_counter > MISSION_END_COUNTER) {
        results_to_menu(g);
    }
}

}  // namespace

void step_game_state(Game& g) {
    switch (g.game_state) {
        case STATE_OPENING:
            step_opening(g);
            break;
        case STATE_MENU:
            step_menu(g);
            break;
        case STATE_BRIEFING:
            step_briefing(g);
            break;
        case STATE_MISSION:
            step_mission(g);
            break;
        default:
            break;
    }
}

void global_checks(Game& g) {
    g.frame_count += 1;
    // Outside a mission there is no player human, and zoom means nothing there.
    if (const Human* p = player_human(g)) {
        if (held_weapon_spec(*p).scope == 0) g.zoomed = 0;
        if (p->state == HUMAN_RELOADING) g.zoomed = 0;
    }
    // Comes after the zoom resets, so a frame that drops the zoom has the full scale at once:
    // sensitivity 10 gives 0.1, or 0.06 zoomed.
    g.mouse_scale = static_cast<float>(g.settings.sensitivity) * (g.zoomed == 1 ? 0.006f : 0.01f);
    if (key_pressed(g, VK_ESCAPE)) {
        if (g.game_state == STATE_MENU) {
            g.running = 0;
        } else {
            return_to_menu(g);
        }
    }
}

void return_to_menu(Game& g) {
    // With demos 33 to 37 this is 37 minus a remainder of 0 to 4: a draw of 7 gives 35.
    g.mission_index = FIRST_DEMO_MISSION + DEMO_MISSION_COUNT - 1 - g.rng.rand() % DEMO_MISSION_COUNT;
    g.demo_mission = g.mission_index;
    g.sky_number = 0;
    start_mission(g);
    // Has to be taken before player_index is cleared, since the menu's camera follows this human.
    g.menu_human = g.player_index;
    g.player_index = -1;
    g.game_state = STATE_MENU;
    // menu_fade kept the scroll offset while state_counter served another state; it is handed back
    // here, then zeroed.
    g.state_counter = g.menu_fade;
    g.menu_fade = 0;
    clear_messages(g);
}

int menu_hit_test(int scroll, int x, int y) {
    int hit = MENU_NOTHING;
    for (int i = 0; i < MENU_ROWS; ++i) {
        const int top = menu_row_top(i);
        const int m = scroll + i;
        // Near the list's end a page can reach past the table; this keeps missions[m] in range.
        if (m < 0 || m >= MISSION_COUNT) continue;
        const int width = MENU_GLYPH_W * static_cast<int>(std::strlen(missions[m].menu_name));
        if (x > MENU_LEFT && x < MENU_LEFT + width && top < y && y < top + MENU_ROW_H) hit = m;
    }
    // Tested after the rows, so an arrow wins where both match. Arrows have no right edge: any x
    // past MENU_LEFT counts.
    if (x > MENU_LEFT) {
        if (y > MENU_UP_TOP && y < MENU_UP_TOP + MENU_ARROW_GLYPH) hit = MENU_UP;
        if (y > MENU_DOWN_TOP && y < MENU_DOWN_TOP + MENU_ARROW_GLYPH) hit = MENU_DOWN;
    }
    return hit;
}

void start_opening(Game& g, uint32_t seed) {
    // Seeding comes before start_mission so that anything the set-up draws from g.rng follows from
    // the seed.
    g.rng.seed(seed);
    clear_messages(g);
    g.mission_index = OPENING_MISSION;
    g.demo_mission = OPENING_MISSION;
    g.sky_number = 1;
    start_mission(g);
    g.player_index = -1;
    g.game_state = STATE_OPENING;
    g.state_counter = 0;
    g.menu_fade = 0;
    g.cam_pos = {-0.5f, 5.8f, 2.9f};
    g.cam_yaw = -2.0245814f;
    g.cam_pitch = 0.20943947f;
    g.cam_roll = 0;
}

}  // namespace korvane
