/*
 * Moves each screen's counters on once a frame and fills g.screen_overlay with what this frame
 * shows. The overlay is cleared first, so its flags last one frame, while the counters and the hit
 * mark persist in Game. The step of the current state then runs, and messages age last, so a
 * credit added this frame also ages in it.
 */
#include "game/shell/screen_step.h"

#include "game/mission/message_table.h"
#include "game/render/messages.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

struct Credit {
    int counter;
    int x, y;
    const char* text;
    int r, g, b;
};

constexpr Credit credits[] = {
    {20, 130, 340, "team QUORIL presents", 255, 255, 255},
    {160, 60, 150, "GRAPHIC", 255, 255, 255},
    {180, 100, 180, "DRAVEK", 255, 255, 255},
    {240, 380, 300, "PROGRAM", 255, 255, 255},
    {260, 420, 330, "Elswin", 255, 255, 255},
    {410, 200, 230, "Korvane", 255, 0, 0},
};

void opening_step(Game& g) {
    // The test is for equality, so a credit appears only when state_counter stands at exactly its
    // count.
    for (const Credit& credit : credits)
        if (g.state_counter == credit.counter)
            add_message(g, credit.x, credit.y, 20, 20, credit.text, credit.r, credit.g, credit.b);
}

void menu_step(Game& g) {
    // The overlay's alpha goes 255, 251 and so on down to 3 while menu_fade climbs from 0 by
    // fours; it stops at 256.
    if (g.menu_fade < 255) {
        g.screen_overlay.fade_in = true;
        g.screen_overlay.fade_in_alpha = 255 - g.menu_fade;
        g.menu_fade += 4;
    }
}

void mission_step(Game& g) {
    ScreenOverlay& o = g.screen_overlay;
    if (g.state_counter < 255) {
        o.fade_in = true;
        o.fade_in_alpha = 255 - g.state_counter;
        g.state_counter += 4;
    }
    if (g.mission_result == RESULT_SUCCESS || g.mission_result == RESULT_FAILURE) {
        o.result_fade = true;
        o.result_fade_alpha = g.state_counter;
        g.state_counter += 2;
    }
    HitMark& mark = g.hit_mark;
    // Ageing comes before a new hit is noted, so a fresh mark is shown at age 0. An age of -1
    // means no mark.
    if (mark.age >= 0) mark.age = mark.age + 1 < HIT_MARK_FRAMES ? mark.age + 1 : -1;
    if (g.player_index >= 0 && g.player_index < MAX_HUMANS) {
        Human& h = g.humans[g.player_index];
        // A killing hit leaves hit_from set, so comparing hp with mark.hp keeps it from restarting
        // the mark every frame. A later hit that changes the dying player's hp does restart it.
        if (h.hit_from != HIT_FROM_NONE && (h.hp > 0 || h.hp != mark.hp)) {
            mark.bearing = h.hit_from;
            mark.age = 0;
            mark.hp = h.hp;
        }
        // Each hit flashes for one frame; a killing hit does not flash.
        if (h.hit_from != HIT_FROM_NONE && h.hp > 0) {
            o.hit_flash = true;
            h.hit_from = HIT_FROM_NONE;
        }
    }
}

}  // namespace

void screen_step(Game& g) {
    g.screen_overlay = {};
    switch (g.game_state) {
        case STATE_OPENING:
            opening_step(g);
            break;
        case STATE_MENU:
            menu_step(g);
            break;
        case STATE_BRIEFING:
            break;
        case STATE_MISSION:
            mission_step(g);
            break;
        default:
            return;  // an unknown state draws no screen and ages nothing
    }
    age_messages(g);
}

}  // namespace korvane
