// The pick-up hint: it shows exactly where pressing the key it names makes the pick-up rule take
// the weapon it names, and not otherwise.
#include "game/render/pickup_hint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/settings_file.h"
#include "game/human/humans.h"
#include "game/human/player_control.h"
#include "game/world/ground_weapons.h"
#include "tests/game/render/render_test_util.h"

namespace korvane {
namespace {

using namespace render_test;

// Stands in the bindings of the key test below, where the hint must fall back to another key or
// disappear.
constexpr uint8_t NO_KEY = 255;  // a binding that names no key

// Puts a ready player with two weapon slots beside a resting rifle. The default settings come
// first because the expected hints name their keys (1, 2, G and Z); a test that wants another
// binding changes it after this call. dx and dy are the rifle's world position, and the cases read
// them as its offset from the player, whose own position is left as the fixture has it.
Human& player_on_a_rifle(Game& g, int slot, int weapon0, int weapon1, float dx = 0.1f, float dy = 0.2f) {
    set_default_settings(g.settings);
    g.game_state = STATE_MISSION;
    g.state_counter = 256;
    g.mission_index = 1;
    g.player_index = 0;
    g.first_person = 1;
    Human& h = g.humans[0];
    h.state = HUMAN_READY;
    h.type = 2;
    h.hp = 100;
    h.team = 0;
    h.slot = static_cast<uint8_t>(slot);
    h.weapon[0] = static_cast<uint8_t>(weapon0);
    h.weapon[1] = static_cast<uint8_t>(weapon1);
    // Both slots get rounds, even one given WEAPON_NONE, so a slot counts as empty here by its
    // weapon alone.
    for (int s = 0; s < 2; ++s) {
        h.rounds[s] = 10;
        h.spare[s] = 20;
    }
    // Entry 4 leaves lower entries free for a weapon that comes earlier in the table;
    // press_and_take looks for the rifle in this same entry.
    GroundWeapon& w = g.ground_weapons[4];
    w.weapon = WEAPON_AK47;
    w.rounds = 30;
    w.spare = 30;
    w.falling = 0;  // resting: no blocks needed
    w.pos = {dx, dy, 0.0f};
    return h;
}

// Also checks that the return value and the text agree: with no hint the buffer must still be
// written, as an empty string. The longest hint tested has 64 characters, so 96 bytes hold it with
// room to spare.
std::string hint_of(const Game& g) {
    char line[96];
    const bool any = pickup_hint(g, line, sizeof line);
    EXPECT_EQ(any, line[0] != '\0');
    return line;
}

// Presses the key of an action once and runs the weapon steps and the pick-up, in the step's
// order, until the change it starts is over; true when the player then holds the rifle.
bool press_and_take(Game& g, int action) {
    const uint8_t code = bound_key_code(g.settings, action);
    for (int frame = 0; frame < 15; ++frame) {
        // Last frame's keys are saved before the new ones are set, so the press is seen as a
        // change: in frame 0 the key is up before and down now, in frame 1 down before and up now,
        // and from frame 2 up in both.
        std::memcpy(g.key_before, g.key_now, sizeof g.key_now);
        g.key_now[code] = frame == 0 ? 0x80 : 0;
        player_keys(g);
        update_human_weapons(g, 0);
        // The human's full step does not run here, so the loop moves the state's clock on by hand;
        // without it a weapon change would have no time passing.
        g.humans[0].state_time = static_cast<uint8_t>(g.humans[0].state_time + 1);
        update_ground_weapons(g);
    }
    // Both halves matter: the rifle must be in the hand and its ground entry empty, so a weapon
    // copied rather than moved fails, and so does a dropped weapon left in entry 4.
    return held_weapon(g.humans[0]) == WEAPON_AK47 && g.ground_weapons[4].weapon == 0;
}

TEST(PickupHint, WhereTheRuleWouldLetThePlayerTakeTheWeapon) {
    struct Case {
        const char* what;
        int slot, weapon0, weapon1;
        float dx, dy;
        int state, type;
        const char* hint;
        int action;  // the key the hint names
    };
    // The positions bracket the reach: sideways 0.37 is in and 0.39 out, upward 1.9 in and 2.0
    // out, downward 0.05 in and 0.1 out. A change to the pick-up rule's limits must keep between
    // these pairs or move them.
    const Case cases[] = {
        {"the first slot empty", 1, WEAPON_NONE, WEAPON_MP5, 0.1f, 0.2f, HUMAN_READY, 2,
         "PRESS 1 TO TAKE THE AK47", ACTION_WEAPON_1},
        {"the second slot empty", 0, WEAPON_M92F, WEAPON_NONE, 0.1f, 0.2f, HUMAN_READY, 2,
         "PRESS 2 TO TAKE THE AK47", ACTION_WEAPON_2},
        {"both hands full", 1, WEAPON_M92F, WEAPON_MP5, 0.1f, 0.2f, HUMAN_READY, 2,
         "PRESS G TO DROP THE MP5 AND TAKE THE AK47", ACTION_DROP_WEAPON},
        {"at the edge of the reach", 1, WEAPON_M92F, WEAPON_MP5, 0.37f, 0.0f, HUMAN_READY, 2,
         "PRESS G TO DROP THE MP5 AND TAKE THE AK47", ACTION_DROP_WEAPON},
        {"on a table", 1, WEAPON_M92F, WEAPON_MP5, 0.0f, 1.9f, HUMAN_READY, 2,
         "PRESS G TO DROP THE MP5 AND TAKE THE AK47", ACTION_DROP_WEAPON},
        {"a little below the feet", 1, WEAPON_M92F, WEAPON_MP5, 0.0f, -0.05f, HUMAN_READY, 2,
         "PRESS G TO DROP THE MP5 AND TAKE THE AK47", ACTION_DROP_WEAPON},
        {"just out of reach", 1, WEAPON_M92F, WEAPON_MP5, 0.39f, 0.0f, HUMAN_READY, 2, "", -1},
        {"too high", 1, WEAPON_M92F, WEAPON_MP5, 0.0f, 2.0f, HUMAN_READY, 2, "", -1},
        {"too low", 1, WEAPON_M92F, WEAPON_MP5, 0.0f, -0.1f, HUMAN_READY, 2, "", -1},
        {"reloading", 1, WEAPON_M92F, WEAPON_MP5, 0.1f, 0.2f, HUMAN_RELOADING, 2, "", -1},
        {"changing", 1, WEAPON_M92F, WEAPON_MP5, 0.1f, 0.2f, HUMAN_CHANGING, 2, "", -1},
        {"dying", 1, WEAPON_M92F, WEAPON_MP5, 0.1f, 0.2f, HUMAN_DYING, 2, "", -1},
        {"the empty slot held: the rule takes it unasked", 0, WEAPON_NONE, WEAPON_MP5, 0.1f, 0.2f,
         HUMAN_READY, 2, "", -1},
        {"a zombie", 1, WEAPON_M92F, WEAPON_MP5, 0.1f, 0.2f, HUMAN_READY, 29, "", -1},
    };
    for (const Case& c : cases) {
        Fixture f;
        Game& g = *f.g;
        Human& h = player_on_a_rifle(g, c.slot, c.weapon0, c.weapon1, c.dx, c.dy);
        // Set after the helper, which makes every player ready and of type 2.
        h.state = static_cast<uint8_t>(c.state);
        h.type = static_cast<uint8_t>(c.type);
        // The hint is read before the key is pressed, since the press changes the slots and the
        // ground table it depends on.
        EXPECT_EQ(hint_of(g), c.hint) << c.what;
        if (c.action >= 0) {
            EXPECT_TRUE(press_and_take(g, c.action)) << c.what << ": the named key takes it";
        }
    }
    // Out of reach, the drop key throws the held weapon away and takes nothing.
    Fixture f;
    // The counterpart to the cases above: the same press with the rifle at 0.39 must return false,
    // which shows that press_and_take depends on the reach and not just on the key.
    player_on_a_rifle(*f.g, 1, WEAPON_M92F, WEAPON_MP5, 0.39f, 0.0f);
    EXPECT_FALSE(press_and_take(*f.g, ACTION_DROP_WEAPON));
}

TEST(PickupHint, NamesThePlayersKeys) {
    struct Case {
        const char* what;
        int weapon0;  // slot 1 holds an MP5
        int action;
        uint8_t key;  // an index of key_codes, or NO_KEY
        int action_2;
        uint8_t key_2;
        const char* hint;
    };
    const Case cases[] = {
        {"WEAPON 1 on F", WEAPON_NONE, ACTION_WEAPON_1, 37, -1, 0, "PRESS F TO TAKE THE AK47"},
        {"no WEAPON 1: SWITCH WEAPON", WEAPON_NONE, ACTION_WEAPON_1, NO_KEY, -1, 0,
         "PRESS Z TO TAKE THE AK47"},
        {"neither", WEAPON_NONE, ACTION_WEAPON_1, NO_KEY, ACTION_SWITCH_WEAPON, NO_KEY, ""},
        {"DROP WEAPON on MOUSE R", WEAPON_M92F, ACTION_DROP_WEAPON, 19, -1, 0,
         "PRESS MOUSE R TO DROP THE MP5 AND TAKE THE AK47"},
        {"no DROP WEAPON", WEAPON_M92F, ACTION_DROP_WEAPON, NO_KEY, -1, 0, ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        Game& g = *f.g;
        player_on_a_rifle(g, 1, c.weapon0, WEAPON_MP5);
        g.settings.keys[c.action] = c.key;
        // Only the case with both bindings removed uses the second pair; -1 marks it unused and
        // must not reach the array as an index.
        if (c.action_2 >= 0) g.settings.keys[c.action_2] = c.key_2;
        EXPECT_EQ(hint_of(g), c.hint) << c.what;
    }
    // The cases give keys as bare table indices, so these two lines tie 37 and 19 to the names the
    // hints expect.
    EXPECT_STREQ(key_names[37], "F");
    EXPECT_STREQ(key_names[19], "MOUSE R");
}

// Of two weapons in reach the rule takes the first in its table; the hint names that one.
TEST(PickupHint, NamesTheWeaponTheRuleTakesFirst) {
    Fixture f;
    Game& g = *f.g;
    player_on_a_rifle(g, 1, WEAPON_NONE, WEAPON_MP5);
    // The copy shares the rifle's position, so only the order in the table can decide between the
    // two.
    g.ground_weapons[2] = g.ground_weapons[4];
    g.ground_weapons[2].weapon = WEAPON_M4;
    EXPECT_EQ(hint_of(g), "PRESS 1 TO TAKE THE M4");
    // 0.5 is beyond the sideways reach, so entry 2 drops out and the hint must go on to entry 4
    // rather than stop at the first weapon it finds.
    g.ground_weapons[2].pos.x = 0.5f;
    EXPECT_EQ(hint_of(g), "PRESS 1 TO TAKE THE AK47");
}

TEST(PickupHint, InTheDrawListUnderTheCrosshairWhileItApplies) {
    struct Case {
        const char* what;
        bool on;
        int hud_mode;
        float dx;
        bool shown;
    };
    const Case cases[] = {
        {"on a weapon", true, 0, 0.1f, true},  {"minimal HUD", true, 1, 0.1f, true},
        {"no HUD", true, 2, 0.1f, true},       {"out of reach", true, 0, 0.6f, false},
        {"turned off", false, 0, 0.1f, false},
    };
    const std::string text = "PRESS G TO DROP THE DESERT EAGLE AND TAKE THE AK47";
    for (const Case& c : cases) {
        Fixture f;
        Game& g = *f.g;
        player_on_a_rifle(g, 1, WEAPON_M92F, WEAPON_DESERT_EAGLE, c.dx);
        g.hud_mode = c.hud_mode;
        // Set in each case, so the result does not hang on the setting's default.
        g.ext_settings.set(EXT_HUD_PICKUP_HINT, c.on ? 1 : 0);
        step_and_draw(g, *f.list);
        const auto runs = text_runs(*f.list);
        const TextRun* run = find_text(runs, text);
        EXPECT_EQ(run != nullptr, c.shown) << c.what;
        if (run == nullptr) continue;
        EXPECT_GT(run->y, 257.0f) << "under the crosshair's brackets";
        EXPECT_LT(run->y + run->h, 300.0f) << "over the banner's place";
        EXPECT_GE(run->x, 20.0f);
        // w is the width of one character, so this is the line's right end; with the check before
        // it, the text keeps 20 units clear on both sides of a 640-wide layout.
        EXPECT_LE(run->x + run->w * static_cast<float>(text.size()), 620.0f);
    }
    // The longest line there can be still fits the layout.
    Fixture f;
    Game& g = *f.g;
    player_on_a_rifle(g, 1, WEAPON_M92F, WEAPON_DESERT_EAGLE);
    g.ground_weapons[4].weapon = WEAPON_GLOCK18_SEMI;
    g.settings.keys[ACTION_DROP_WEAPON] = 19;  // MOUSE R
    g.ext_settings.set(EXT_HUD_PICKUP_HINT, 1);
    step_and_draw(g, *f.list);
    const std::string longest = "PRESS MOUSE R TO DROP THE DESERT EAGLE AND TAKE THE GLOCK18 SEMI";
    const auto runs = text_runs(*f.list);
    const TextRun* run = find_text(runs, longest);
    ASSERT_NE(run, nullptr);
    EXPECT_GE(run->x, 20.0f);
    // With 64 characters between 20 and 620, a character may be at most 600 / 64 = 9.375 wide. A
    // longer weapon or key name needs this case updated.
    EXPECT_LE(run->x + run->w * static_cast<float>(longest.size()), 620.0f);
}

}  // namespace
}  // namespace korvane
