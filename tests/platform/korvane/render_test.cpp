// The renderer on Mesa's software rasteriser, read back and checked for what a player would see:
// the menu, the briefing and the HUD at their pixels, walls the right way round, fog, the 4:3
// picture in windows of other shapes. Failing frames are saved as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "game/map/blocks.h"
#include "game/math/matrix.h"
#include "game/mission/briefing.h"
#include "game/mission/mission_setup.h"
#include "game/render/draw_2d.h"
#include "game/render/resources.h"
#include "game/shell/game_states.h"
#include "platform/assets/image.h"
#include "platform/gl/gamma_pass.h"
#include "tests/platform/korvane/fixture_game.h"
#include "tests/platform/korvane/render_support.h"

namespace korvane::test {
namespace {

constexpr DrawStates GAME_STATES = {1, 1, CULL_CCW, 0, 1, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, 1};

Image image_of(const Picture& p) {
    Image img;
    img.levels.resize(1);
    img.levels[0].width = p.w;
    img.levels[0].height = p.h;
    img.levels[0].rgba = p.rgba;
    TextureParams params;
    params.mip_levels = 0;
    apply_texture_params(img, params);
    return img;
}

bool close_to(Pixel c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}
bool is_red(Pixel c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}
bool is_green(Pixel c) {
    return c.g > 150 && c.r < 90 && c.b < 90;
}
bool is_blue(Pixel c) {
    return c.b > 150 && c.r < 90 && c.g < 90;
}
bool is_black(Pixel c) {
    return c.r < 8 && c.g < 8 && c.b < 8;
}

std::string describe(Pixel c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class Render : public ::testing::Test {
   protected:
    static RenderContext* ctx;

    static void SetUpTestSuite() {
        ctx = new RenderContext();
        if (!ctx->open()) {
            std::fprintf(stderr, "no rendering: %s\n", ctx->why().c_str());
            delete ctx;
            ctx = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete ctx;
        ctx = nullptr;
    }
    void SetUp() override {
        if (ctx == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    }
    void TearDown() override {
        if (HasFailure() && last.w > 0)
            std::fprintf(
                stderr, "the frame: %s\n",
                save_failed_frame(::testing::UnitTest::GetInstance()->current_test_info()->name(), last)
                    .c_str());
    }

    // A list with the game's fixed states, fog off, a camera at the origin looking along +z.
    static void begin_scene(DrawList& list, float far_z = 80.0f) {
        list.begin();
        list.clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f);
        list.set_states(GAME_STATES);
        list.set_fog_enable(false);
        list.set_fog(0xFF0F0F0F, 5.0f, 70.0f);
        list.set_projection(to_draw(matrix_perspective_fov_lh(1.134464f, 1.3333334f, 0.1f, far_z)));
        list.set_view(to_draw(matrix_look_at_lh({0, 0, 0}, {0, 0, 1}, {0, 1, 0})));
        list.set_world(to_draw(matrix_identity()));
        list.set_vertex_format(VERTEX_3D);
    }

    Frame last;
};
RenderContext* Render::ctx = nullptr;

// ---- the game's own screens in the fixture's folder

class GameScreens : public Render {
   protected:
    std::unique_ptr<GameBench> bench;
    void SetUp() override {
        Render::SetUp();
        if (IsSkipped()) return;
        ctx->renderer().set_display({});  // the 4:3 picture unless a test asks for more
        bench = std::make_unique<GameBench>(*ctx);
        std::string why;
        ASSERT_TRUE(bench->start(why)) << why;
    }
    Game& g() { return *bench->game; }

    void to_menu_with_cursor(int x, int y) {
        return_to_menu(g());
        bench->platform.cursor_x = x;
        bench->platform.cursor_y = y;
        bench->frames(70);  // past the menu's fade-in
    }
    // The same picture without the demo's humans, whose moves belong to the AI: what is left is
    // the map, the camera and the 2D layer, the renderer's own work, as the reference keeps it.
    void to_still_menu_with_cursor(int x, int y) {
        return_to_menu(g());
        for (Human& h : g().humans) h.state = HUMAN_FREE;
        bench->platform.cursor_x = x;
        bench->platform.cursor_y = y;
        g().menu_fade = 252;  // the fade-in done
        bench->frames(2);
    }
};

TEST_F(GameScreens, MenuRowsCursorAndTitle) {
    to_menu_with_cursor(300, 190);
    last = bench->draw(640, 480);
    EXPECT_EQ(g().mission_index, 0) << "the pointer is over the first row";
    // Each row's glyphs are boxes 20 wide from x 280, the rows 30 apart from y 170.
    for (int k = 0; k < 8; ++k) {
        const Pixel hovered = logical_pixel(last, 280 + 20 * k + 10, 177);
        EXPECT_TRUE(is_red(hovered)) << "glyph " << k << " of the hovered row: " << describe(hovered);
        const Pixel other = logical_pixel(last, 280 + 20 * k + 10, 207);
        EXPECT_TRUE(other.r > 200 && other.b > 200 && other.g < 60)
            << "glyph " << k << " of row 2: " << describe(other);
    }
    // A space between the words of "SNOW BASE_EXT" (row 3) shows the panel behind.
    const Pixel space = logical_pixel(last, 280 + 20 * 4 + 10, 267);
    EXPECT_LT(space.r, 150) << describe(space);
    // The cursor: one red line across the screen at its height and one down at its column.
    EXPECT_TRUE(is_red(logical_pixel(last, 100, 190))) << describe(logical_pixel(last, 100, 190));
    EXPECT_TRUE(is_red(logical_pixel(last, 300, 400))) << describe(logical_pixel(last, 300, 400));
    EXPECT_FALSE(is_red(logical_pixel(last, 100, 196)));
    // The title, the right way round: yellow on the left, cyan on the right.
    const Pixel left = logical_pixel(last, 100, 60), right = logical_pixel(last, 420, 60);
    EXPECT_TRUE(close_to(left, TITLE_LEFT.r, TITLE_LEFT.g, TITLE_LEFT.b, 12)) << describe(left);
    EXPECT_TRUE(close_to(right, TITLE_RIGHT.r, TITLE_RIGHT.g, TITLE_RIGHT.b, 12)) << describe(right);
}

TEST_F(GameScreens, MenuMatchesItsReference) {
    to_still_menu_with_cursor(300, 190);
    last = bench->draw(640, 480);
    std::string why;
    EXPECT_TRUE(matches_reference("menu", last, why)) << why;
}

TEST_F(GameScreens, MenuScaledToADoubleSizeWindow) {
    to_menu_with_cursor(300, 190);
    const Frame small = bench->draw(640, 480);
    last = bench->draw(1280, 960);
    // The 2D layer is scaled: every logical pixel is a 2 x 2 block of the same colour as at
    // 640 x 480, and the glyph boxes keep their places.
    int compared = 0, same = 0;
    for (int ly = 150; ly < 440; ly += 5)
        for (int lx = 280; lx < 640; lx += 5) {
            const Pixel a = logical_pixel(small, lx, ly), b = logical_pixel(last, lx, ly);
            ++compared;
            same += close_to(a, b.r, b.g, b.b, 40);
        }
    EXPECT_GT(same * 100, compared * 90) << same << " of " << compared;
    // The line of the cursor is two real pixels thick, as one logical pixel.
    EXPECT_TRUE(is_red(pixel(last, 200, 380)));
    EXPECT_TRUE(is_red(pixel(last, 200, 381)));
}

TEST_F(GameScreens, WideWindowHasBlackBarsBesideThePicture) {
    to_menu_with_cursor(300, 190);
    last = bench->draw(1920, 1080);
    // The picture is 1440 x 1080 in the middle.
    for (int y = 0; y < 1080; y += 40) {
        EXPECT_TRUE(is_black(pixel(last, 10, y))) << y;
        EXPECT_TRUE(is_black(pixel(last, 239, y))) << y;
        EXPECT_TRUE(is_black(pixel(last, 1680, y))) << y;
        EXPECT_TRUE(is_black(pixel(last, 1910, y))) << y;
    }
    // The cursor's line stops at the picture's edges; the title is in its place, scaled.
    EXPECT_TRUE(is_red(logical_pixel(last, 0, 190)));
    EXPECT_TRUE(is_red(logical_pixel(last, 639, 190)));
    const Pixel title = pixel(last, 240 + 100 * 1440 / 640, 60 * 1080 / 480);
    EXPECT_TRUE(close_to(title, TITLE_LEFT.r, TITLE_LEFT.g, TITLE_LEFT.b, 12)) << describe(title);
}

// The wide display: the scene fills a 16:9 drawable with the same vertical field of view, so the
// middle 4:3 part is the 4:3 picture's scene, and the menu stays in its place in the middle.
TEST_F(GameScreens, WideDisplayFillsAWideWindowWithTheScene) {
    to_still_menu_with_cursor(300, 190);
    const Frame narrow = bench->draw(1920, 1080);
    ctx->renderer().set_display({true, false});
    last = bench->draw(1920, 1080);
    const ViewRect world = ctx->renderer().world_view();
    EXPECT_EQ(world.x, 0);
    EXPECT_EQ(world.w, 1920);
    EXPECT_EQ(ctx->renderer().view().w, 1440) << "the layout's rectangle is still 4:3";
    int lit_sides = 0;
    for (int y = 300; y < 1000; y += 20)
        lit_sides += !is_black(pixel(last, 60, y)) + !is_black(pixel(last, 1860, y));
    EXPECT_GT(lit_sides, 50) << "the scene goes on beside the 4:3 part";
    // The left part of the scene, under the title and left of the menu's panel: the same pixels.
    int compared = 0, same = 0;
    for (int ly = 150; ly < 430; ly += 7)
        for (int lx = 20; lx < 260; lx += 7) {
            const Pixel a = logical_pixel(narrow, lx, ly), b = logical_pixel(last, lx, ly);
            ++compared;
            same += close_to(a, b.r, b.g, b.b, 24);
        }
    EXPECT_GT(same * 100, compared * 95) << same << " of " << compared << ": the same vertical view";
    const Pixel title = logical_pixel(last, 100, 60);
    EXPECT_TRUE(close_to(title, TITLE_LEFT.r, TITLE_LEFT.g, TITLE_LEFT.b, 12)) << describe(title);
    EXPECT_TRUE(is_red(logical_pixel(last, 290, 177))) << "the hovered row in its place";
}

// With the HUD anchored its boxes sit at the edges of the wide picture; the crosshair stays in
// the middle. A fade over the whole layout darkens the whole width.
TEST_F(GameScreens, AnchoredHudSitsAtTheEdgesOfAWidePicture) {
    return_to_menu(g());
    g().mission_index = 0;
    start_briefing(g());
    start_mission(g());
    g().state_counter = 252;
    bench->frames(2);
    ctx->renderer().set_display({true, true});
    last = bench->draw(1920, 1080);
    const float s = 1080.0f / 480.0f;
    auto at = [&](float lx, float ly, int shift) {
        return pixel(last, static_cast<int>(lx * s) + shift, static_cast<int>(ly * s));
    };
    auto panel = [](const Pixel& c) {
        return c.r > 140 && c.g > 140 && c.b > 140 && std::abs(c.r - c.b) < 20;
    };
    // The left box from the left edge, the right box to the right edge (240 pixels of bar each side).
    EXPECT_TRUE(panel(at(15 + 16, 375 + 4, 0))) << describe(at(15 + 16, 375 + 4, 0));
    EXPECT_TRUE(panel(at(385 + 16, 446 + 16, 480))) << describe(at(385 + 16, 446 + 16, 480));
    const Pixel state = at(23 + 9, 435 + 12, 0);
    EXPECT_TRUE(state.g > 200 && state.r < 60 && state.b < 60) << describe(state);
    EXPECT_TRUE(is_red(at(310, 240, 240))) << "the crosshair in the middle";
    // Not anchored: the boxes where the 4:3 picture has them.
    ctx->renderer().set_display({true, false});
    last = bench->draw(1920, 1080);
    EXPECT_TRUE(panel(at(15 + 16, 375 + 4, 240))) << describe(at(15 + 16, 375 + 4, 240));
    EXPECT_TRUE(panel(at(385 + 16, 446 + 16, 240))) << describe(at(385 + 16, 446 + 16, 240));
    // The mission's fade-in over the whole width.
    g().state_counter = 0;
    bench->frames(1);
    last = bench->draw(1920, 1080);
    for (int x : {20, 960, 1900}) EXPECT_TRUE(is_black(pixel(last, x, 300))) << x;
}

TEST_F(GameScreens, TallWindowHasBarsAboveAndBelow) {
    to_menu_with_cursor(300, 190);
    last = bench->draw(800, 1000);
    for (int x = 0; x < 800; x += 40) {
        EXPECT_TRUE(is_black(pixel(last, x, 5))) << x;
        EXPECT_TRUE(is_black(pixel(last, x, 199))) << x;
        EXPECT_TRUE(is_black(pixel(last, x, 800))) << x;
        EXPECT_TRUE(is_black(pixel(last, x, 995))) << x;
    }
    EXPECT_TRUE(is_red(logical_pixel(last, 290, 177)));
}

TEST_F(GameScreens, BriefingLayout) {
    return_to_menu(g());
    g().mission_index = 0;
    start_briefing(g());
    // The heading pulses every 25 frames: draw it at its brightest.
    do bench->frames(1);
    while (g().frame_count % 25 != 0);
    last = bench->draw(640, 480);
    ASSERT_EQ(g().game_state, STATE_BRIEFING);
    // "BRIEFING": 8 boxes of 60 x 40 centred, from x 80 at y 30.
    for (int k = 0; k < 8; ++k) {
        const Pixel c = logical_pixel(last, 80 + 60 * k + 30, 50);
        EXPECT_TRUE(close_to(c, 240, 220, 20, 30)) << "heading glyph " << k << ": " << describe(c);
    }
    EXPECT_FALSE(close_to(logical_pixel(last, 70, 50), 240, 220, 20, 60)) << "nothing left of the heading";
    // The title "DUEL training" (13 letters of 18 x 24) centred at y 90, in orange.
    const Pixel title = logical_pixel(last, 320 - 13 * 9 + 9, 102);
    EXPECT_TRUE(close_to(title, 255, 100, 20, 30)) << describe(title);
    // "LEFT CLICK TO BEGIN" from (250, 420): the L, and the space after "LEFT".
    EXPECT_TRUE(close_to(logical_pixel(last, 259, 432), 250, 250, 250, 20));
    EXPECT_LT(logical_pixel(last, 250 + 4 * 18 + 9, 432).r, 100);
    // One picture, 150 x 150 at (50, 180): its checker's corners.
    EXPECT_TRUE(close_to(logical_pixel(last, 55, 185), 250, 250, 250, 25))
        << describe(logical_pixel(last, 55, 185));
    EXPECT_TRUE(close_to(logical_pixel(last, 195 - 30, 185), 250, 120, 0, 40));
    // The briefing's text through the font: white strokes right of x 240 from y 180, none left
    // of it, three lines of 18.
    int white_in = 0, white_left = 0, rows_with_ink = 0;
    for (int y = 180; y < 240; ++y) {
        bool ink = false;
        for (int x = 200; x < 420; ++x) {
            const Pixel c = logical_pixel(last, x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                (x >= 240 ? white_in : white_left)++;
                ink = true;
            }
        }
        rows_with_ink += ink;
    }
    EXPECT_GT(white_in, 150);
    EXPECT_EQ(white_left, 0);
    EXPECT_GT(rows_with_ink, 30) << "three lines of text";
    std::string why;
    EXPECT_TRUE(matches_reference("briefing", last, why)) << why;
}

TEST_F(GameScreens, MissionHudAndCrosshair) {
    return_to_menu(g());
    g().mission_index = 0;  // the training: the player alone, nothing to disturb the picture
    start_briefing(g());
    start_mission(g());
    g().state_counter = 252;  // the fade-in done
    bench->frames(2);
    last = bench->draw(640, 480);
    ASSERT_EQ(g().game_state, STATE_MISSION);
    ASSERT_GE(g().player_index, 0);
    // The panel: glyph boxes of 32 in white at alpha 150, from (15, 375) and (385, 382).
    for (const auto& at : {std::pair{15 + 16, 375 + 4}, std::pair{15 + 7 * 32 + 16, 375 + 4},
                           std::pair{385 + 16, 446 + 16}, std::pair{385 + 7 * 32 + 16, 414 + 16}}) {
        const Pixel c = logical_pixel(last, at.first, at.second);
        EXPECT_TRUE(c.r > 140 && c.g > 140 && c.b > 140 && std::abs(c.r - c.b) < 20)
            << at.first << "," << at.second << ": " << describe(c);
    }
    // "STATE" in green for full health at (23, 435).
    const Pixel state = logical_pixel(last, 23 + 9, 435 + 12);
    EXPECT_TRUE(state.g > 200 && state.r < 60 && state.b < 60) << describe(state);
    // The red crosshair's four lines, and the clear centre.
    for (const auto& at :
         {std::pair{310, 240}, std::pair{330, 240}, std::pair{320, 230}, std::pair{320, 250}})
        EXPECT_TRUE(is_red(logical_pixel(last, at.first, at.second))) << at.first << "," << at.second;
    EXPECT_FALSE(is_red(logical_pixel(last, 320, 240)));
    EXPECT_FALSE(is_red(logical_pixel(last, 303, 240))) << "the left line stops at 307";
    std::string why;
    EXPECT_TRUE(matches_reference("mission", last, why)) << why;
}

// The hit mark and the health bar in pixels, at the HUD's scale on a 4:3 window and on a wide
// full-HD one: the mark's red near the right edge for a hit from the right, the bar as long as
// the hit points left, and neither in the classic HUD.
TEST_F(GameScreens, HitMarkAndHealthBarScaleWithTheHud) {
    return_to_menu(g());
    g().mission_index = 0;
    start_briefing(g());
    start_mission(g());
    g().state_counter = 252;
    bench->frames(2);
    ASSERT_EQ(g().game_state, STATE_MISSION);
    Human& h = g().humans[g().player_index];
    // From the right of the view: the mark's dart reaches from x 572 to 606 on the line y 240.
    int bearing = static_cast<int>(std::lround(g().cam_yaw / DEG_TO_RAD)) + 90;
    while (bearing > 180) bearing -= 360;
    while (bearing <= -180) bearing += 360;
    h.hit_from = static_cast<int16_t>(bearing);
    h.hp = 30;
    bench->frames(3);  // past the flash
    auto red_mark = [](const Pixel& c) { return c.r > 180 && c.g < 110 && c.b < 100 && c.r - c.g > 100; };
    for (auto [w, ht, wide] : {std::tuple{640, 480, false}, std::tuple{1920, 1080, true}}) {
        ctx->renderer().set_display({wide, false});
        last = bench->draw(w, ht);
        const Pixel mark = logical_pixel(last, 592, 240);
        EXPECT_TRUE(red_mark(mark)) << w << ": " << describe(mark);
        EXPECT_FALSE(red_mark(logical_pixel(last, 48, 240))) << w << ": nothing on the left";
        // 30 of 110 hit points: the bar in DANGER's red for its first quarter, its track after.
        const Pixel bar = logical_pixel(last, 150, 459);
        EXPECT_TRUE(bar.r > 200 && bar.g < 200 && bar.b < 60) << w << ": " << describe(bar);
        const Pixel track = logical_pixel(last, 280, 459);
        EXPECT_TRUE(track.r < 120 && track.g < 120) << w << ": " << describe(track);
    }
    // The classic HUD: no mark, no bar.
    for (ExtSettingId id : {EXT_HUD_HIT_MARK, EXT_HUD_HEALTH_BAR}) g().ext_settings.set(id, 0);
    h.hit_from = static_cast<int16_t>(bearing);
    bench->frames(3);
    ctx->renderer().set_display({});
    last = bench->draw(640, 480);
    EXPECT_FALSE(red_mark(logical_pixel(last, 592, 240))) << describe(logical_pixel(last, 592, 240));
    const Pixel no_bar = logical_pixel(last, 150, 459);
    EXPECT_FALSE(no_bar.r > 200 && no_bar.b < 60 && no_bar.g < 200) << describe(no_bar);
}

// ---- the renderer's own rules, with lists made by hand

TEST_F(Render, WallTextureTheRightWayRound) {
    ASSERT_TRUE(ctx->renderer().set_texture(0, image_of(wall_picture(64)), true));
    auto map = std::make_unique<MapState>();
    map->map_generation = 7;
    // A square 2 wide at depth 3 facing the camera: its corners as Direct3D lists them,
    // clockwise on the screen, (u, v) = (0, 0) at the top-left.
    const uint32_t white = 0xFFFFFFFF;
    const BlockVertex tl{-1, 1, 3, white, 0, 0}, tr{1, 1, 3, white, 1, 0}, br{1, -1, 3, white, 1, 1},
        bl{-1, -1, 3, white, 0, 1};
    const BlockVertex quad[6] = {tl, tr, br, tl, br, bl};
    std::memcpy(map->block_vertices, quad, sizeof quad);
    auto list = std::make_unique<DrawList>();
    begin_scene(*list);
    list->set_texture(0);
    list->draw_map_slot(0, *map, 0, 6);
    last = ctx->draw(*list, 640, 480);
    // The square spans about x 192..448, y 112..368 at this field of view.
    const Pixel left = logical_pixel(last, 250, 280), right = logical_pixel(last, 390, 280),
                top = logical_pixel(last, 320, 130);
    EXPECT_TRUE(is_red(left)) << "the texture's left half on the left: " << describe(left);
    EXPECT_TRUE(is_blue(right)) << "its right half on the right: " << describe(right);
    EXPECT_TRUE(is_green(top)) << "its top band at the top: " << describe(top);
    EXPECT_TRUE(is_black(logical_pixel(last, 320, 20))) << "nothing outside the square";

    // The same square wound the other way is a back face: culled.
    const BlockVertex back[6] = {tl, br, tr, tl, bl, br};
    std::memcpy(map->block_vertices, back, sizeof back);
    map->map_generation = 8;  // a new map: uploaded again
    begin_scene(*list);
    list->set_texture(0);
    list->draw_map_slot(0, *map, 0, 6);
    last = ctx->draw(*list, 640, 480);
    EXPECT_TRUE(is_black(logical_pixel(last, 250, 280))) << "a counter-clockwise face is culled";
    ctx->renderer().release_texture(0);
}

// A wall made by the map's own preparation, looked at by the game's camera: each visible
// triangle shows, at its centre, the texel its texture coordinates name there.
TEST_F(Render, MapWallsShowTheTexelsTheirCoordinatesName) {
    ASSERT_TRUE(ctx->renderer().set_texture(0, image_of(wall_picture(64)), true));
    auto map = std::make_unique<MapState>();
    clear_map(*map);
    add_box_block(*map, {-3, 0, 4}, {3, 4, 5}, 0);
    finish_map(*map);
    map->map_generation = 21;
    const int first = map->block_vertex_start[0], count = map->texture_face_counts[0] * 6;
    ASSERT_GT(count, 0);

    const Vec3 eye{0.4f, 1.3f, 0.0f};
    const Matrix view = matrix_look_at_lh(eye, {0.9f, 2.0f, 4.0f}, {0, 1, 0});
    const Matrix proj = matrix_perspective_fov_lh(1.134464f, 1.3333334f, 0.1f, 80.0f);
    const Matrix world = matrix_scaling(0.1f, 0.1f, 0.1f);
    auto list = std::make_unique<DrawList>();
    begin_scene(*list);
    list->set_view(to_draw(view));
    list->set_world(to_draw(world));
    list->set_texture(0);
    list->draw_map_slot(0, *map, first, count);
    last = ctx->draw(*list, 640, 480);

    const Matrix wvp = matrix_multiply(matrix_multiply(world, view), proj);
    const Picture wall = wall_picture(64);
    int checked = 0;
    for (int t = 0; t < count; t += 3) {
        const BlockVertex* v = &map->block_vertices[first + t];
        float sx[3], sy[3], w[3];
        bool in_front = true;
        for (int k = 0; k < 3; ++k) {
            const Matrix& m = wvp;
            const float x = v[k].x, y = v[k].y, z = v[k].z;
            const float cx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
            const float cy = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
            const float cw = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
            if (cw <= 0.2f) in_front = false;
            w[k] = cw;
            sx[k] = (cx / cw + 1) * 320;
            sy[k] = (1 - cy / cw) * 240;
        }
        if (!in_front) continue;
        const float cross = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
        if (cross <= 0) continue;  // counter-clockwise on the screen: a back face
        const float px = (sx[0] + sx[1] + sx[2]) / 3, py = (sy[0] + sy[1] + sy[2]) / 3;
        if (px < 5 || py < 5 || px > 635 || py > 475) continue;
        // The texture coordinates at that pixel, perspective-correct.
        float iw = 0, u = 0, tv = 0;
        for (int k = 0; k < 3; ++k) {
            iw += 1 / w[k];
            u += v[k].u / w[k];
            tv += v[k].v / w[k];
        }
        u /= iw;
        tv /= iw;
        const float fu = u - std::floor(u), fv = tv - std::floor(tv);
        // Away from the texture's colour edges, so filtering does not blur the answer.
        auto near_edge = [](float f, float edge) { return std::fabs(f - edge) < 0.08f; };
        if (near_edge(fu, 0) || near_edge(fu, 0.5f) || near_edge(fu, 1) || near_edge(fv, 0) ||
            near_edge(fv, 0.25f) || near_edge(fv, 1))
            continue;
        const int tx = static_cast<int>(fu * 64), ty = static_cast<int>(fv * 64);
        const uint8_t* want = &wall.rgba[static_cast<size_t>((ty * 64 + tx) * 4)];
        const Pixel got = pixel(last, static_cast<int>(px), static_cast<int>(py));
        // The map's vertex colours shade each face, so the colour, not its brightness, counts.
        auto strongest = [](int r, int g, int b) { return r > g && r > b ? 0 : (g > b ? 1 : 2); };
        const int want_channel = strongest(want[0], want[1], want[2]);
        const int got_max = std::max({got.r, got.g, got.b});
        const int got_min = std::min({got.r, got.g, got.b});
        EXPECT_TRUE(strongest(got.r, got.g, got.b) == want_channel && got_max > 2 * got_min + 40)
            << "triangle " << t / 3 << " at " << px << "," << py << " (u " << fu << ", v " << fv << ") shows "
            << describe(got) << ", its texel is (" << int(want[0]) << ", " << int(want[1]) << ", "
            << int(want[2]) << ")";
        ++checked;
    }
    EXPECT_GE(checked, 2) << "some triangles were in view";
    ctx->renderer().release_texture(0);
}

TEST_F(Render, FogDarkensFarWallsLinearlyFrom5To70) {
    auto map = std::make_unique<MapState>();
    auto list = std::make_unique<DrawList>();
    struct Case {
        float depth;
        int grey;  // f x 255 + (1 - f) x 15, f = (70 - depth) / 65 clamped
    } cases[] = {{3, 255}, {5, 255}, {20, 200}, {37.5f, 135}, {60, 52}, {70, 15}, {90, 15}};
    for (const Case& c : cases) {
        const float s = c.depth;
        const uint32_t white = 0xFFFFFFFF;
        const BlockVertex tl{-s, s, s, white, 0, 0}, tr{s, s, s, white, 1, 0}, br{s, -s, s, white, 1, 1},
            bl{-s, -s, s, white, 0, 1};
        const BlockVertex quad[6] = {tl, tr, br, tl, br, bl};
        std::memcpy(map->block_vertices, quad, sizeof quad);
        map->map_generation++;
        begin_scene(*list, 200.0f);
        list->set_fog_enable(true);
        list->set_texture(TEXTURE_NONE);  // no texture: the vertex colour alone
        list->draw_map_slot(1, *map, 0, 6);
        // The 2D layer after it is never fogged.
        list->set_fog_enable(false);
        list->set_vertex_format(VERTEX_2D);
        list->draw_rect({0, 0, 20, 20, 0, 0, 1, 1, 0xFFFFFFFF, RECT_FILL, 0});
        last = ctx->draw(*list, 640, 480);
        const Pixel centre = logical_pixel(last, 320, 240);
        EXPECT_TRUE(close_to(centre, c.grey, c.grey, c.grey, 3))
            << "depth " << c.depth << ": " << describe(centre);
        EXPECT_TRUE(close_to(logical_pixel(last, 10, 10), 255, 255, 255, 1)) << "2D at depth " << c.depth;
    }
    // With the fog switched off the far wall keeps its colour.
    begin_scene(*list, 200.0f);
    list->set_texture(TEXTURE_NONE);
    list->draw_map_slot(1, *map, 0, 6);
    last = ctx->draw(*list, 640, 480);
    EXPECT_TRUE(close_to(logical_pixel(last, 320, 240), 255, 255, 255, 1));
}

TEST_F(Render, LinesLightThePixelsDirect3DLights) {
    auto list = std::make_unique<DrawList>();
    begin_scene(*list);
    list->set_vertex_format(VERTEX_2D);
    list->set_texture(TEXTURE_NONE);
    list->draw_line(0, 100, 640, 100, 0xFFFFFFFF);    // row 100, the whole width
    list->draw_line(316, 240, 270, 240, 0xFFFFFFFF);  // right to left: 271..316
    list->draw_line(320, 237, 320, 226, 0xFFFFFFFF);  // upwards: rows 227..237
    last = ctx->draw(*list, 640, 480);
    auto lit = [&](int x, int y) { return logical_pixel(last, x, y).r > 128; };
    EXPECT_TRUE(lit(0, 100) && lit(639, 100));
    EXPECT_FALSE(lit(300, 99) || lit(300, 101));
    EXPECT_TRUE(lit(271, 240) && lit(316, 240));
    EXPECT_FALSE(lit(270, 240) || lit(317, 240)) << "the last pixel is not lit";
    EXPECT_TRUE(lit(320, 227) && lit(320, 237));
    EXPECT_FALSE(lit(320, 226) || lit(320, 238) || lit(319, 230) || lit(321, 230));
}

// A clip holds the draws that follow to its rectangle of the current area's layout, at any size
// and in a HUD area at the edge of a wide picture; clears still reach everything, and a clip
// that is off lets the draws everywhere again.
TEST_F(Render, AClipHoldsTheDrawsToItsRectangleOfTheArea) {
    struct Case {
        int w, h;
        bool anchored;
        int x0;  // where the HUD area's layout starts on the drawable
    };
    for (const Case& c : {Case{640, 480, false, 0}, Case{1280, 960, false, 0}, Case{1920, 1080, true, 480}}) {
        SCOPED_TRACE(c.w);
        ctx->renderer().set_display({c.anchored, c.anchored});
        auto list = std::make_unique<DrawList>();
        begin_scene(*list);
        list->set_vertex_format(VERTEX_2D);
        list->set_texture(TEXTURE_NONE);
        list->set_area(AREA_HUD_RIGHT);
        list->set_clip(400, 410, 600, 470);
        fill_rect(*list, 0, 0, 640, 480, 255, 0, 0, 255);  // red, clipped
        list->clear_clip();
        fill_rect(*list, 0, 0, 640, 20, 0, 0, 255, 255);  // blue along the top, not clipped
        list->set_area(AREA_WORLD);
        last = ctx->draw(*list, c.w, c.h);
        auto at = [&](float lx, float ly) {
            const float k = static_cast<float>(c.h) / 480.0f;
            return pixel(last, c.x0 + static_cast<int>(lx * k), static_cast<int>(ly * k));
        };
        EXPECT_GT(at(500, 440).r, 200) << "inside the clip";
        for (const auto& p : {std::pair{395.0f, 440.0f},
                              {605.0f, 440.0f},
                              {500.0f, 405.0f},
                              {500.0f, 475.0f},
                              {100.0f, 100.0f}})
            EXPECT_LT(at(p.first, p.second).r, 60) << p.first << ", " << p.second << ": outside the clip";
        EXPECT_GT(at(100, 10).b, 200) << "after the clip is off, everywhere";
    }
    ctx->renderer().set_display({});
}

// Brightness as gamma: each channel c of the finished picture becomes c^exponent; black and
// white stay, the tones between lift; the bars beside the picture stay black.
TEST_F(Render, GammaLiftsTheDarkTonesAndKeepsBlackAndWhite) {
    auto list = std::make_unique<DrawList>();
    const int greys[] = {0, 20, 64, 128, 200, 255};
    for (const float exponent : {1.0f, 1.0f / 1.3f, 1.0f / 1.8f}) {
        begin_scene(*list);
        list->set_vertex_format(VERTEX_2D);
        list->set_texture(TEXTURE_NONE);
        for (int i = 0; i < 6; ++i)
            fill_rect(*list, 100.0f * i, 0, 100.0f * i + 100, 480, greys[i], greys[5 - i], 0, 255);
        list->gamma_exponent = exponent;
        for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
            last = ctx->draw(*list, w, h);
            for (int i = 0; i < 6; ++i) {
                const Pixel p = logical_pixel(last, 100 * i + 50, 240);
                auto expected = [&](int v) {
                    return static_cast<int>(std::lround(255.0 * std::pow(v / 255.0, exponent)));
                };
                EXPECT_NEAR(p.r, expected(greys[i]), 2) << greys[i] << " at " << exponent << ", " << w;
                EXPECT_NEAR(p.g, expected(greys[5 - i]), 2) << greys[5 - i] << " at " << exponent;
                EXPECT_EQ(p.b, 0) << "black stays black";
            }
            if (w == 1920) {
                EXPECT_EQ(pixel(last, 100, 540).r, 0) << "the bar stays black";
                EXPECT_EQ(pixel(last, 1819, 540).g, 0);
            }
        }
    }
    // The next list draws as it is again.
    list->begin();
    list->clear(CLEAR_TARGET, 0xFF404040, 1.0f);
    last = ctx->draw(*list, 640, 480);
    EXPECT_EQ(logical_pixel(last, 320, 240).r, 0x40);
}

// The curve drawn over the picture in place (where the driver can read the framebuffer in a
// shader, as this one can) and through a copy of the picture give the same pixels, inside the
// rectangle only.
TEST_F(Render, GammaInPlaceAndThroughACopyAgree) {
    GammaPass copy;
    ASSERT_TRUE(copy.init(false));
    ASSERT_FALSE(copy.in_place());
    GammaPass in_place;
    ASSERT_TRUE(in_place.init());
    EXPECT_TRUE(in_place.in_place()) << "this rasteriser reads the framebuffer in a shader";
    auto list = std::make_unique<DrawList>();
    begin_scene(*list);
    list->set_vertex_format(VERTEX_2D);
    list->set_texture(TEXTURE_NONE);
    for (int i = 0; i < 64; ++i)
        fill_rect(*list, 10.0f * i, 0, 10.0f * i + 10, 480, (i * 4) & 255, (255 - i * 4) & 255,
                  (i * 37) & 255, 255);
    const Frame plain = ctx->draw(*list, 640, 480);
    Frame through[2];
    GammaPass* passes[2] = {&copy, &in_place};
    for (int k = 0; k < 2; ++k) {
        ctx->draw_only(*list, 640, 480);
        passes[k]->apply(0, 40, 640, 400, 1.0f / 1.5f);
        through[k].w = 640;
        through[k].h = 480;
        ctx->renderer().read_pixels(640, 480, through[k].rgba);
    }
    copy.shutdown();
    in_place.shutdown();
    EXPECT_EQ(through[0].rgba, through[1].rgba);
    // Window coordinates run from the bottom: the top 40 rows are outside the rectangle.
    EXPECT_EQ(pixel(through[1], 300, 20).r, pixel(plain, 300, 20).r) << "outside the rectangle it stays";
    const Pixel before = pixel(plain, 45, 240), after = pixel(through[1], 45, 240);
    EXPECT_NEAR(after.r, std::lround(255.0 * std::pow(before.r / 255.0, 1.0 / 1.5)), 1);
    EXPECT_GT(after.r, before.r) << "the dark tones lift";
}

TEST_F(Render, EmptySlotDrawsTheVertexColourAndABadFileIsAMissingOne) {
    TempGameDir dir;
    ASSERT_TRUE(dir.write("bad.bmp", {'B', 'M', 1, 2, 3}));
    EXPECT_FALSE(ctx->renderer().load_texture(5, dir.file("bad.bmp").c_str(), TextureParams{}));
    EXPECT_FALSE(ctx->renderer().has_texture(5));
    EXPECT_FALSE(ctx->renderer().load_texture(5, dir.file("absent.bmp").c_str(), TextureParams{}));
    auto list = std::make_unique<DrawList>();
    begin_scene(*list);
    list->set_vertex_format(VERTEX_2D);
    list->set_texture(5);
    list->draw_rect({100, 100, 200, 200, 0, 0, 1, 1, 0xFF2080F0, RECT_PICTURE, 0});
    // Half-transparent over it: blended with source alpha.
    list->set_texture(TEXTURE_NONE);
    list->draw_rect({150, 100, 250, 200, 0, 0, 1, 1, 0x80FFFFFF, RECT_FILL, 0});
    last = ctx->draw(*list, 640, 480);
    EXPECT_TRUE(close_to(logical_pixel(last, 120, 150), 0x20, 0x80, 0xF0, 1));
    EXPECT_TRUE(close_to(logical_pixel(last, 175, 150), 0x8F, 0xBF, 0xF7, 2))
        << describe(logical_pixel(last, 175, 150));
    EXPECT_TRUE(close_to(logical_pixel(last, 225, 150), 0x80, 0x80, 0x80, 2));
}

// A 2D picture (a glyph, a briefing picture, a HUD picture) scaled to the window: at a whole
// scale each of its texels is a block of whole pixels of the texel's own colour, as the 640 x 480
// picture enlarged; between whole scales it is filtered, so its texels do not come out of uneven
// widths. The picture: a 16 x 16 checkerboard of single black and white texels, drawn one texel a
// logical pixel.
TEST_F(Render, PicturesInTheLayoutAreSharpAtWholeScalesAndFilteredBetween) {
    Picture checker;
    checker.w = checker.h = 16;
    checker.rgba.assign(16 * 16 * 4, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) checker.set(x, y, (x + y) % 2 == 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
    ASSERT_TRUE(ctx->renderer().set_texture(3, image_of(checker), true));
    auto list = std::make_unique<DrawList>();
    begin_scene(*list);
    list->set_vertex_format(VERTEX_2D);
    list->set_texture(3);
    list->draw_rect({100, 100, 116, 116, 0, 0, 1, 1, 0xFFFFFFFF, RECT_PICTURE, 0});
    struct Case {
        int w, h;
        bool sharp;
    };
    for (const Case& c : {Case{640, 480, true}, Case{1280, 960, true}, Case{1920, 1440, true},
                          Case{960, 720, false}, Case{1600, 1200, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        last = ctx->draw(*list, c.w, c.h);
        const int scale_x1000 = c.w * 1000 / 640;
        int between = 0, wrong = 0, counted = 0;
        // Every pixel inside the picture (away from its rim).
        for (int y = 101 * scale_x1000 / 1000; y < 115 * scale_x1000 / 1000; ++y)
            for (int x = 101 * scale_x1000 / 1000; x < 115 * scale_x1000 / 1000; ++x) {
                const Pixel p = pixel(last, x, y);
                ++counted;
                if (p.r > 12 && p.r < 243) {
                    ++between;
                    continue;
                }
                // A pure pixel has its texel's colour.
                const int tx = x * 1000 / scale_x1000 - 100, ty = y * 1000 / scale_x1000 - 100;
                const bool white = (tx + ty) % 2 == 0;
                if (white != (p.r >= 243)) ++wrong;
            }
        ASSERT_GT(counted, 100);
        if (c.sharp) {
            EXPECT_EQ(between, 0) << "of " << counted << " pixels";
            EXPECT_EQ(wrong, 0) << "of " << counted << " pixels";
        } else {
            EXPECT_GT(between * 4, counted) << "filtered: many pixels mix two texels";
        }
    }
    ctx->renderer().release_texture(3);
}

TEST_F(Render, FontTextIsClippedAtThePictureEdge) {
    ASSERT_TRUE(ctx->renderer().create_font(0, 18)) << "no font face found";
    auto list = std::make_unique<DrawList>();
    begin_scene(*list);
    list->set_vertex_format(VERTEX_2D);
    list->draw_font_text("WWWWWWWWWWWWWWWWWWWW", 560, 200, 0xFFFFFFFF, 0);
    last = ctx->draw(*list, 1920, 1080);  // the picture ends at x 1680
    int inside = 0, beyond = 0;
    for (int y = 1080 * 200 / 480; y < 1080 * 230 / 480; ++y)
        for (int x = 1500; x < 1920; ++x) {
            const Pixel c = pixel(last, x, y);
            if (c.r > 100) (x < 1680 ? inside : beyond)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(beyond, 0) << "nothing drawn in the bar";
    ctx->renderer().release_font(0);
}

}  // namespace
}  // namespace korvane::test
