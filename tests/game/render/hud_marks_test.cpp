// The HUD's hit mark and health bar: each in the draw list when it should show and not otherwise,
// and the classic HUD's list as the game drew it before they existed.
#include "game/render/hud_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/human/human_tables.h"
#include "game/render/screens.h"
#include "tests/game/render/render_test_util.h"

namespace korvane {
namespace {

using namespace render_test;
using Trace = std::vector<std::string>;

// A fight as a new player meets it: hit this frame from the right, standing on a rifle with both
// hands full, an enemy left in an extermination.
Human& hit_player(Game& g) {
    g.game_state = STATE_MISSION;
    g.state_counter = 256;
    g.mission_index = 1;
    g.player_index = 0;
    g.first_person = 1;
    Human& h = g.humans[0];
    h.state = HUMAN_READY;
    h.type = 2;
    h.hp = 60;
    h.slot = 1;
    h.weapon[0] = WEAPON_M92F;
    h.weapon[1] = WEAPON_MP5;
    h.rounds[1] = 30;
    h.spare[1] = 60;
    h.hit_from = 90;
    g.humans[1].state = HUMAN_READY;
    g.humans[1].team = 1;
    g.humans[1].type = 2;
    g.humans[1].pos = {0, 0, 30};
    g.ground_weapons[0].weapon = WEAPON_AK47;
    g.ground_weapons[0].pos = {0.1f, 0.2f, 0.1f};
    return h;
}

// The mark's rows: filled in its red at any alpha.
struct MarkRows {
    int count = 0;
    float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
    uint32_t alpha = 0;
    float cx() const { return (x1 + x2) / 2; }
    float cy() const { return (y1 + y2) / 2; }
};
MarkRows mark_rows(const DrawList& list) {
    MarkRows m;
    for (int i = 0; i < list.count; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.op != DRAW_RECT || c.rect.kind != RECT_FILL || (c.rect.color & 0xFFFFFF) != 0xFF3020) continue;
        ++m.count;
        m.alpha = c.rect.color >> 24;
        m.x1 = std::min(m.x1, c.rect.x1);
        m.y1 = std::min(m.y1, c.rect.y1);
        m.x2 = std::max(m.x2, c.rect.x2);
        m.y2 = std::max(m.y2, c.rect.y2);
    }
    return m;
}

const Trace panel = {"area:1",
                     "tex:30",
                     "text:\xB3\xB4\xB4\xB4\xB4\xB4\xB4\xB5",
                     "area:1",
                     "tex:30",
                     "text:\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5",
                     "area:1",
                     "tex:30",
                     "text:\xB3\xB4\xB4\xB6\xB7\xB7\xB7\xB8\xB9",
                     "area:1",
                     "tex:30",
                     "text:\xC3\xC4\xC4\xC6\xC7\xC7\xC7\xC8\xC9",
                     "area:2",
                     "tex:30",
                     "text:\xB0\xB1\xB1\xB1\xB1\xB1\xB1\xB2",
                     "area:2",
                     "tex:30",
                     "text:\xC0\xC1\xC1\xC1\xC1\xC1\xC1\xC2",
                     "area:2",
                     "tex:30",
                     "text:\xD0\xD1\xD1\xD1\xD1\xD1\xD1\xD2",
                     "area:1",
                     "tex:30",
                     "text:\xBB"
                     "30 \xBA"
                     "60",
                     "tex:30",
                     "text:STATE",
                     "tex:30",
                     "text:CAUTION",
                     "area:2",
                     "tex:30",
                     "text:MP5",
                     "area:0"};
const Trace crosshair = {"text:\xBD\xBE", "tex:-1",        "line:FFFF0000", "tex:-1",       "line:FFFF0000",
                         "tex:-1",        "line:FFFF0000", "tex:-1",        "line:FFFF0000"};
const Trace weapon_view = {"area:2",  "3d",      "clear:2", "view",   "projection", "world", "tex:19",
                           "mesh:13", "clear:2", "world",   "tex:16", "mesh:11",    "area:0"};
const Trace flash = {"2d", "tex:-1", "fill:C8FF0000"};
const Trace brightness_end = {"2d", "tex:-1", "fill:00FFFFFF"};

Trace concat(std::initializer_list<Trace> parts) {
    Trace out;
    for (const Trace& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The lists below are the ones the game drew for these frames before the HUD had a hit mark, a
// health bar, a pick-up hint and its mission line on: the classic HUD must keep them, areas and all.
TEST(ClassicHud, DrawsTodaysListWhereTheNewHudAddsItsParts) {
    const Trace start = {"clear:3", "states", "fog:on", "fog:FF0F0F0F", "projection", "3d", "view", "world"};
    const Trace first_person_world = {"world", "mesh:0", "world",   "mesh:2", "world",   "mesh:27",
                                      "world", "tex:33", "mesh:24", "3d",     "fog:off", "2d"};
    const Trace third_person_world = {"world",   "mesh:0",  "world",  "mesh:2",  "world", "mesh:8",  "world",
                                      "tex:16",  "mesh:11", "world",  "mesh:0",  "world", "mesh:2",  "world",
                                      "mesh:27", "world",   "tex:33", "mesh:24", "3d",    "fog:off", "2d"};
    const Trace minimal = {"tex:-1",        "line:A0CCFF00", "tex:-1",        "line:A0CCFF00", "tex:-1",
                           "line:A0CCFF00", "tex:-1",        "line:A0CCFF00", "area:1",        "tex:-1",
                           "fill:3C0A0A0A", "tex:30",        "text:MP5",      "area:0"};
    const Trace banner = {"tex:30", "tex:30"};
    struct Case {
        const char* what;
        int hud_mode;
        int first_person;
        int frames_after_hit;
        Trace expected;
    };
    const Case cases[] = {
        {"full HUD, the frame of the hit", 0, 1, 0,
         concat({start, first_person_world, panel, banner, crosshair, weapon_view, flash, brightness_end})},
        {"minimal HUD, the frame of the hit", 1, 1, 0,
         concat({start, first_person_world, minimal, banner, crosshair, flash, brightness_end})},
        {"no HUD, the frame of the hit", 2, 1, 0,
         concat({start, first_person_world, banner, crosshair, flash, brightness_end})},
        {"full HUD, third person, ten frames after the hit", 0, 0, 10,
         concat({start, third_person_world, panel, banner, weapon_view, {"2d", "tex:-1", "fill:00FFFFFF"}})},
    };
    for (const Case& c : cases) {
        Fixture f;
        Game& g = *f.g;
        hit_player(g);
        g.hud_mode = c.hud_mode;
        g.first_person = c.first_person;
        for (int k = 0; k <= c.frames_after_hit; ++k) step_and_draw(g, *f.list);
        EXPECT_EQ(trace(*f.list, nullptr, true), c.expected) << c.what;
    }
}

// The turning weapons stay inside their box: a clip from its left line to its right, from the
// name bar's line to its bottom one, round the two models; the classic HUD draws them unclipped.
TEST(HudWeapons, BoxedByDefaultInsideTheWeaponBoxClassicUnclipped) {
    Fixture f;
    Game& g = *f.g;
    hit_player(g);
    g.ext_settings.set(EXT_HUD_WEAPONS, ext_setting_defs[EXT_HUD_WEAPONS].default_value);
    step_and_draw(g, *f.list);
    const Trace t = trace(*f.list, nullptr, true);
    const int view = index_of(t, "area:2", index_of(t, "text:MP5"));
    ASSERT_GE(view, 0);
    const Trace boxed = {"area:2",     "3d",     "clear:2", "clip:on",  "view",
                         "projection", "world",  "tex:19",  "mesh:13",  "clear:2",
                         "world",      "tex:16", "mesh:11", "clip:off", "area:0"};
    EXPECT_EQ(Trace(t.begin() + view, t.begin() + view + static_cast<int>(boxed.size())), boxed);
    std::vector<int> where;
    trace(*f.list, &where, true);
    const DrawClip& clip = f.list->commands[where[static_cast<size_t>(view) + 3]].clip;
    EXPECT_EQ(clip.x1, 391.0f);
    EXPECT_EQ(clip.y1, 410.0f);
    EXPECT_EQ(clip.x2, 634.0f);
    EXPECT_EQ(clip.y2, 473.0f);

    g.ext_settings.set(EXT_HUD_WEAPONS, 1);  // classic
    step_and_draw(g, *f.list);
    EXPECT_EQ(count_of(trace(*f.list), "clip:on"), 0);
}

TEST(HitMark, ShowsFromTheHitForAboutASecondWhereverItIsOn) {
    struct Case {
        const char* what;
        bool on;
        int hud_mode;
        int first_person;
        int frames_after_hit;  // -1: no hit at all
        bool shown;
    };
    const Case cases[] = {
        {"the frame of the hit", true, 0, 1, 0, true},
        {"a frame later", true, 0, 1, 1, true},
        {"the last frame of the second", true, 0, 1, HIT_MARK_FRAMES - 1, true},
        {"after the second", true, 0, 1, HIT_MARK_FRAMES, false},
        {"third person", true, 0, 0, 5, true},
        {"minimal HUD", true, 1, 1, 0, true},
        {"no HUD", true, 2, 1, 0, true},
        {"no hit", true, 0, 1, -1, false},
        {"turned off", false, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        Game& g = *f.g;
        Human& h = hit_player(g);
        if (c.frames_after_hit < 0) h.hit_from = HIT_FROM_NONE;
        g.hud_mode = c.hud_mode;
        g.first_person = c.first_person;
        g.ext_settings.set(EXT_HUD_HIT_MARK, c.on ? 1 : 0);
        for (int k = 0; k <= (c.frames_after_hit < 0 ? 0 : c.frames_after_hit); ++k)
            step_and_draw(g, *f.list);
        const MarkRows m = mark_rows(*f.list);
        EXPECT_EQ(m.count > 0, c.shown) << c.what;
        if (c.shown) {
            EXPECT_EQ(m.alpha, static_cast<uint32_t>(hit_mark_alpha(c.frames_after_hit))) << c.what;
        }
    }
    EXPECT_EQ(hit_mark_alpha(0), 230);
    EXPECT_GT(hit_mark_alpha(HIT_MARK_FRAMES - 1), 0);
    EXPECT_LT(hit_mark_alpha(HIT_MARK_FRAMES - 1), hit_mark_alpha(1)) << "it fades";
    EXPECT_EQ(hit_mark_alpha(-1), 0);
}

// The mark turns with the view: it points where the source is from where the camera looks.
TEST(HitMark, PointsToTheSourceFromTheView) {
    struct Case {
        int bearing;    // degrees, from the player toward the source
        float cam_yaw;  // degrees
        int side;       // -1 left, 0 middle, 1 right
        int height;     // -1 above the crosshair, 0 level, 1 below
    };
    const Case cases[] = {
        {0, 0, 0, -1},   {90, 0, 1, 0},  {180, 0, 0, 1}, {-90, 0, -1, 0},
        {90, 90, 0, -1}, {0, 90, -1, 0}, {45, 0, 1, -1}, {-135, 0, -1, 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        Game& g = *f.g;
        Human& h = hit_player(g);
        h.hit_from = static_cast<int16_t>(c.bearing);
        g.ext_settings.set(EXT_HUD_HIT_MARK, 1);
        screen_step(g);
        g.cam_yaw = c.cam_yaw * DEG_TO_RAD;
        build_frame(g, *f.list);
        const MarkRows m = mark_rows(*f.list);
        ASSERT_GT(m.count, 0);
        auto sign = [](float d) { return d > 40 ? 1 : d < -40 ? -1 : 0; };
        EXPECT_EQ(sign(m.cx() - 320), c.side) << c.bearing << " seen from " << c.cam_yaw;
        EXPECT_EQ(sign(m.cy() - 240), c.height) << c.bearing << " seen from " << c.cam_yaw;
        // Near the edge of the view, inside the layout, over the HUD's bottom boxes.
        EXPECT_GT(m.x1, 20.0f);
        EXPECT_LT(m.x2, 620.0f);
        EXPECT_GT(m.y1, 20.0f);
        EXPECT_LT(m.y2, 375.0f);
        const float ex = (m.cx() - 320) / 262, ey = (m.cy() - 240) / (m.cy() < 240 ? 182 : 108);
        EXPECT_NEAR(std::sqrt(ex * ex + ey * ey), 1.0f, 0.12f)
            << "on the ring near the edge, not at the crosshair";
    }
}

// The flash forgets a hit the frame it shows it; the mark keeps its direction. A killing hit
// (which never flashes) is noted once and then ages like any other.
TEST(HitMark, TheScreenStepNotesEachHitOnce) {
    Fixture f;
    Game& g = *f.g;
    Human& h = hit_player(g);
    screen_step(g);
    EXPECT_EQ(h.hit_from, HIT_FROM_NONE) << "the flash took it, as always";
    EXPECT_EQ(g.hit_mark.bearing, 90);
    EXPECT_EQ(g.hit_mark.age, 0);
    for (int k = 0; k < 3; ++k) screen_step(g);
    EXPECT_EQ(g.hit_mark.age, 3);
    h.hit_from = -30;
    h.hp = -5;  // a killing hit: hit_from stays for the fall
    screen_step(g);
    EXPECT_EQ(g.hit_mark.bearing, -30);
    EXPECT_EQ(g.hit_mark.age, 0);
    EXPECT_EQ(h.hit_from, -30);
    for (int k = 0; k < 4; ++k) screen_step(g);
    EXPECT_EQ(g.hit_mark.age, 4) << "the same killing hit is not noted again";
    h.hp = -25;  // another hit on the fallen player
    h.hit_from = 10;
    screen_step(g);
    EXPECT_EQ(g.hit_mark.age, 0);
    for (int k = 0; k < HIT_MARK_FRAMES; ++k) screen_step(g);
    EXPECT_EQ(g.hit_mark.age, -1);
}

// The bar under the health word: as long as the hit points left of the kind's most, in the word's
// colour, only in the full HUD.
TEST(HealthBar, UnderTheWordInItsColourInTheFullHud) {
    struct Case {
        bool on;
        int hud_mode;
        int hp;
        bool shown;
        float fraction;
    };
    const int most = human_types[2].max_hp;
    const Case cases[] = {
        {true, 0, most, true, 1.0f},       {true, 0, 55, true, 55.0f / most},
        {true, 0, 20, true, 20.0f / most}, {true, 0, most + 40, true, 1.0f},
        {true, 0, 0, false, 0.0f},         {true, 1, 60, false, 0.0f},
        {true, 2, 60, false, 0.0f},        {false, 0, 60, false, 0.0f},
    };
    for (const Case& c : cases) {
        Fixture f;
        Game& g = *f.g;
        Human& h = hit_player(g);
        h.hit_from = HIT_FROM_NONE;
        h.hp = static_cast<int16_t>(c.hp);
        g.hud_mode = c.hud_mode;
        g.ext_settings.set(EXT_HUD_HEALTH_BAR, c.on ? 1 : 0);
        step_and_draw(g, *f.list);
        const uint32_t colour = health_colour(c.hp, 255);
        const DrawRect* bar = nullptr;
        int track = 0;
        for (int i = 0; i < f.list->count; ++i) {
            const DrawCommand& d = f.list->commands[i];
            if (d.op != DRAW_RECT || d.rect.kind != RECT_FILL) continue;
            if (d.rect.color == colour && d.rect.y1 > 455) bar = &d.rect;
            if (d.rect.color == 0x96000000 && d.rect.y1 > 455) ++track;
        }
        EXPECT_EQ(bar != nullptr, c.shown) << c.hp << " in mode " << c.hud_mode;
        EXPECT_EQ(track, c.on && c.hud_mode == 0 ? 1 : 0) << "the bar's dark track";
        if (bar == nullptr) continue;
        EXPECT_FLOAT_EQ(bar->x1, 136.0f);
        EXPECT_NEAR((bar->x2 - bar->x1) / 154.0f, c.fraction, 1e-5f) << c.hp;
        // Beside the word: under its glyphs' ink, above its box's lower edge.
        EXPECT_GE(bar->y1, 456.0f);
        EXPECT_LE(bar->y2, 463.0f);
        // In the word's area, the left box.
        int area = AREA_WORLD;
        for (int i = 0; i < f.list->count && &f.list->commands[i].rect != bar; ++i)
            if (f.list->commands[i].op == DRAW_SET_AREA) area = f.list->commands[i].area;
        EXPECT_EQ(area, AREA_HUD_LEFT);
    }
}

}  // namespace
}  // namespace korvane
