/*
 * Checks how DrawList records commands and how the 2D helpers turn rectangles, pictures and text
 * into them. Each test calls begin, issues draws and reads the commands back by index. The
 * rectangle and glyph helpers put a texture command first, so their rectangles start at index 1.
 * begin empties the list but carries the texture over, and what does not fit is counted instead of
 * stored.
 */
#include "game/render/draw_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/render/draw_2d.h"

namespace korvane {
namespace {

TEST(DrawList, DropsAndCountsWhatDoesNotFit) {
    auto list = std::make_unique<DrawList>();
    list->begin();
    for (int i = 0; i < DRAW_LIST_CAPACITY + 10; i++) list->draw_mesh(i % 47);
    EXPECT_EQ(list->count, DRAW_LIST_CAPACITY);
    EXPECT_EQ(list->dropped_commands, 10);
    // The mesh number follows i, so the last slot shows that the ten extra calls did not overwrite
    // it.
    EXPECT_EQ(list->commands[DRAW_LIST_CAPACITY - 1].mesh.mesh, (DRAW_LIST_CAPACITY - 1) % 47);
    list->begin();
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->dropped_commands, 0);
}

TEST(DrawList, FontTextIsCopiedAndTooLongTextDropped) {
    auto list = std::make_unique<DrawList>();
    list->begin();
    char text[] = "briefing\r\nline two";
    draw_font_text(*list, text, 240, 180, 0xFFFFFFFF, 0);
    text[0] = 'X';  // the list holds its own copy
    ASSERT_EQ(list->count, 1);
    const DrawFontText& t = list->commands[0].text;
    EXPECT_EQ(std::string(list->text + t.offset, t.length), "briefing\r\nline two");
    EXPECT_EQ(t.font, 0);
    EXPECT_EQ(t.x, 240.0f);
    EXPECT_EQ(t.y, 180.0f);

    // Exactly the capacity, but 18 characters are already stored, so it cannot fit. The text is
    // dropped whole, and its command with it.
    std::string big(DRAW_TEXT_CAPACITY, 'a');
    draw_font_text(*list, big.c_str(), 0, 0, 0, 1);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(list->dropped_text, 1);
    EXPECT_EQ(list->dropped_commands, 1);
}

// begin makes the texture last set the next list's starting state; a fresh list starts from
// TEXTURE_NONE.
TEST(DrawList, TextureStateCarriesIntoTheNextList) {
    auto list = std::make_unique<DrawList>();
    list->begin();
    EXPECT_EQ(list->initial_texture, TEXTURE_NONE);
    list->set_texture(21);
    list->begin();
    EXPECT_EQ(list->initial_texture, 21);
    EXPECT_EQ(list->texture, 21);
}

TEST(Draw2D, RectanglesKeepTheLowEightBitsAndTheirFanOrder) {
    auto list = std::make_unique<DrawList>();
    list->begin();
    fill_rect(*list, 10, 20, 30, 40, 0x101, 0x102, 0x103, 256);
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->commands[0].texture, TEXTURE_NONE);
    const DrawRect& r = list->commands[1].rect;
    EXPECT_EQ(r.color, 0x00010203u);  // alpha 256 is fully transparent
    ScreenVertex v[4];
    // The fan's triangles are 0-1-2 and 0-2-3, so the corners run clockwise on a screen where y
    // grows downwards.
    rect_vertices(r, v);
    EXPECT_EQ(v[0].x, 30.0f);  // top-right
    EXPECT_EQ(v[0].y, 20.0f);
    EXPECT_EQ(v[1].x, 30.0f);  // bottom-right
    EXPECT_EQ(v[1].y, 40.0f);
    EXPECT_EQ(v[2].x, 10.0f);  // bottom-left
    EXPECT_EQ(v[2].y, 40.0f);
    EXPECT_EQ(v[3].x, 10.0f);  // top-left
    EXPECT_EQ(v[3].y, 20.0f);
    EXPECT_EQ(v[3].u, 0.0f);
    EXPECT_EQ(v[1].v, 1.0f);
    EXPECT_EQ(v[0].rhw, 1.0f);
}

TEST(Draw2D, PictureSlotIsASignedByte) {
    auto list = std::make_unique<DrawList>();
    list->begin();
    draw_picture(*list, 0, 0, 1, 1, 0x1FF, 255);
    // 0x1FF keeps its low byte, 0xFF, which is -1 as a signed byte.
    EXPECT_EQ(list->commands[0].texture, -1);
    EXPECT_EQ(list->commands[1].rect.color, 0xFFFFFFFFu);
}

TEST(Draw2D, GlyphCellInsetAndUpperHalfCodes) {
    auto list = std::make_unique<DrawList>();
    list->begin();
    draw_text(*list, "A\xBD", 30, 100, 50, 10, 12, 0xFFFFFFFF);
    ASSERT_EQ(list->count, 3);
    const DrawRect& a = list->commands[1].rect;  // 'A' = 0x41: column 1, row 4
    EXPECT_FLOAT_EQ(a.u1, 1.0f / 16 + 0.001f);
    EXPECT_FLOAT_EQ(a.u2, 2.0f / 16 - 0.001f);
    EXPECT_FLOAT_EQ(a.v1, 4.0f / 16 + 0.001f);
    EXPECT_FLOAT_EQ(a.v2, 5.0f / 16 - 0.001f);
    EXPECT_EQ(a.x1, 100.0f);
    EXPECT_EQ(a.x2, 110.0f);
    EXPECT_EQ(a.y2, 62.0f);
    // The code has to be taken as unsigned: as a signed char 0xBD is -67, which names no cell.
    const DrawRect& b = list->commands[2].rect;  // 0xBD: column 13, row 11
    EXPECT_EQ(b.glyph, 0xBD);
    EXPECT_FLOAT_EQ(b.u1, 13.0f / 16 + 0.001f);
    EXPECT_FLOAT_EQ(b.v1, 11.0f / 16 + 0.001f);
    EXPECT_EQ(b.x1, 110.0f);
}

TEST(Draw2D, CentredTextAndEmptyText) {
    auto list = std::make_unique<DrawList>();
    list->begin();
    draw_text_centred(*list, "ABCD", 30, 0, 640, 300, 32, 32, 0xFFFFFFFF);
    // Four glyphs of 32 are 128 wide, so the text starts 64 left of the middle of 640.
    EXPECT_EQ(list->commands[1].rect.x1, 320.0f - 64.0f);
    list->begin();
    draw_text_centred(*list, "", 30, 0, 640, 300, 32, 32, 0xFFFFFFFF);
    ASSERT_EQ(list->count, 1);  // only the texture: nothing drawn
    EXPECT_EQ(list->commands[0].op, DRAW_SET_TEXTURE);
}

}  // namespace
}  // namespace korvane
