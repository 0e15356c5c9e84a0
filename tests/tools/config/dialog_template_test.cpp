/*
 * Pins the settings dialog's layout in dialog units, control by control, then checks the
 * arithmetic that turns those units into pixels and the choice of the desktop scale. The layout
 * tests read dialog_template both by position and through find_control, so they also fix the order
 * of the label and button pairs at its start. The scaling tests pass literal inputs to to_pixels
 * and desktop_scale; no test opens a window.
 */
#include "tools/config/dialog_template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace korvane {
namespace {

TEST(DialogTemplate, EveryActionHasItsLabelAndKeyButtonInARow) {
    for (int s = 0; s < ACTION_COUNT; ++s) {
        // Labels carry ID_NONE, for which find_control returns null, so a label is reached by its
        // position: action 3 has its label at index 6.
        const TemplateControl& label = dialog_template[static_cast<size_t>(2 * s)];
        EXPECT_EQ(label.kind, ControlKind::LABEL_RIGHT);
        EXPECT_STREQ(label.text, action_labels[s]);
        EXPECT_EQ(label.x, 5);
        // Rows start at 5 and are 15 apart, so action 2 sits at y 35; with a height of 10 that
        // leaves 5 units between rows.
        EXPECT_EQ(label.y, 5 + 15 * s);
        EXPECT_EQ(label.w, 55);
        EXPECT_EQ(label.h, 10);
        // Key button ids run on from ID_KEY_FIRST in the order of the actions, so an id and an
        // action convert by plain addition.
        const TemplateControl* button = find_control(ID_KEY_FIRST + s);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->kind, ControlKind::FLAT_BUTTON);
        EXPECT_STREQ(button->text, "NONE");
        EXPECT_EQ(button->x, 65);
        EXPECT_EQ(button->y, 5 + 15 * s);
        EXPECT_EQ(button->w, 55);
        EXPECT_EQ(button->h, 10);
    }
    // The loop would still pass if the table and action_labels were reordered together; this ties
    // one action to its fixed text.
    EXPECT_STREQ(dialog_template[2 * ACTION_FIRE].text, "FIRE");
    // 260 is 5 + 15 * 17, the eighteenth row.
    EXPECT_EQ(find_control(ID_KEY_LAST)->y, 260);
}

TEST(DialogTemplate, TheRightColumn) {
    struct Case {
        int id;
        ControlKind kind;
        const char* text;
        int x, y, w, h;
    };
    // The three-part rows share their outer edges with the wide controls: 130 + 15, a gap of 5,
    // 150 + 20, another gap of 5, then 175 + 15 ends at 190, the same as 130 + 60.
    const Case cases[] = {
        {ID_SENSITIVITY_DOWN, ControlKind::BUTTON, "<", 130, 15, 15, 10},
        {ID_SENSITIVITY_VALUE, ControlKind::SUNKEN_VALUE, "XXX", 150, 15, 20, 10},
        {ID_SENSITIVITY_UP, ControlKind::BUTTON, ">", 175, 15, 15, 10},
        {ID_BRIGHTNESS_DOWN, ControlKind::BUTTON, "<", 130, 40, 15, 10},
        {ID_BRIGHTNESS_VALUE, ControlKind::SUNKEN_VALUE, "XXX", 150, 40, 20, 10},
        {ID_BRIGHTNESS_UP, ControlKind::BUTTON, ">", 175, 40, 15, 10},
        {ID_FULL_SCREEN, ControlKind::RADIO, "FULL SCREEN", 130, 60, 60, 10},
        {ID_WINDOW, ControlKind::RADIO, "WINDOW", 130, 75, 60, 10},
        {ID_SOUND, ControlKind::CHECK, "ENABLE SOUND", 130, 95, 60, 10},
        {ID_BLOOD, ControlKind::CHECK, "ENABLE BLOOD", 130, 110, 60, 10},
        {ID_INVERT_MOUSE, ControlKind::CHECK, "INVERT MOUSE", 130, 125, 60, 10},
        {ID_NAME, ControlKind::EDIT, "", 130, 150, 60, 10},
        {ID_DEFAULT, ControlKind::DEFAULT_BUTTON, "DEFAULT", 130, 215, 60, 15},
        {ID_SAVE, ControlKind::DEFAULT_BUTTON, "SAVE", 130, 235, 60, 15},
        {ID_CANCEL, ControlKind::BUTTON, "CANCEL", 130, 255, 60, 15},
    };
    for (const Case& c : cases) {
        const TemplateControl* t = find_control(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->kind, c.kind) << c.id;
        EXPECT_STREQ(t->text, c.text);
        EXPECT_EQ(t->x, c.x) << c.id;
        EXPECT_EQ(t->y, c.y) << c.id;
        EXPECT_EQ(t->w, c.w) << c.id;
        EXPECT_EQ(t->h, c.h) << c.id;
    }
    // A set folds equal texts together, so a doubled label would pass here; the label count in the
    // next test catches it.
    std::set<std::string> labels;
    for (const TemplateControl& c : dialog_template) {
        if (c.kind == ControlKind::LABEL) labels.insert(c.text);
    }
    EXPECT_EQ(labels, (std::set<std::string>{"SENSITIVITY", "BRIGHTNESS", "NAME"}));
}

TEST(DialogTemplate, IdsAreUniqueAndEverythingFitsTheDialog) {
    std::set<int> ids;
    int labels = 0;
    for (const TemplateControl& c : dialog_template) {
        if (c.id == ID_NONE) {
            ++labels;
        } else {
            // insert reports false in second when the id was already there, which is how a
            // duplicate shows.
            EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        }
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        // A control may touch the edge but not cross it: the right column ends at 190 of 195
        // units.
        EXPECT_LE(c.x + c.w, DIALOG_WIDTH) << c.text;
        EXPECT_LE(c.y + c.h, DIALOG_HEIGHT) << c.text;
    }
    // One label for each action, plus the three headings of the right column.
    EXPECT_EQ(labels, ACTION_COUNT + 3);
    // 33 different ids between 1001 and 1033 leave no gap, since 1033 - 1001 + 1 is 33; that makes
    // 1034, looked up below, the first id out of range.
    EXPECT_EQ(ids.size(), 33u);
    EXPECT_EQ(*ids.begin(), 1001);
    EXPECT_EQ(*ids.rbegin(), 1033);
    EXPECT_EQ(find_control(ID_NONE), nullptr);
    EXPECT_EQ(find_control(1034), nullptr);
    EXPECT_STREQ(DIALOG_TITLE, "KORVANE CONFIG");
}

TEST(DialogTemplate, OneFactorTurnsUnitsIntoPixels) {
    const PixelRect save = to_pixels(130, 235, 60, 15, 2.0);
    EXPECT_EQ(save.x, 260);
    EXPECT_EQ(save.y, 470);
    EXPECT_EQ(save.w, 120);
    EXPECT_EQ(save.h, 30);
    const PixelRect dialog = to_pixels(0, 0, DIALOG_WIDTH, DIALOG_HEIGHT, 2.0);
    EXPECT_EQ(dialog.w, 390);
    EXPECT_EQ(dialog.h, 548);
    // At an odd factor, controls that meet in dialog units still meet in pixels.
    for (double f : {1.5, 2.5, 2.75, 3.3}) {
        // The two rectangles meet at the corner (60, 15). Rounding position and size apart would
        // break this: at 1.5, x 7.5 and w 82.5 round up to 8 + 83 = 91, while the neighbour starts
        // at 60 * 1.5 = 90.
        const PixelRect left = to_pixels(5, 5, 55, 10, f);
        const PixelRect right = to_pixels(60, 15, 5, 10, f);
        EXPECT_EQ(left.x + left.w, right.x) << f;
        EXPECT_EQ(left.y + left.h, right.y) << f;
    }
}

// The sources count in the order config, gdk, resources, and one that is null, malformed or out of
// range passes the choice to the next, down to 1.0. A dpi is divided by 96, so 144 gives 1.5,
// while 10000 would give about 104 and is refused.
TEST(DialogTemplate, DesktopScale) {
    struct Case {
        const char* config;
        const char* gdk;
        const char* resources;
        double scale;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1.0},
        {"2", nullptr, nullptr, 2.0},
        {"1.5", "3", "Xft.dpi:\t192\n", 1.5},
        {"0.1", "2", nullptr, 2.0},         // out of range: the next source counts
        {"big", nullptr, "Xft.dpi: 144", 1.5},
        {nullptr, "1.5", "Xft.dpi:\t192\n", 2.0},  // GDK_SCALE is a whole number
        {nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2.0},
        {nullptr, nullptr, "Xft.dpi:\t96\n", 1.0},
        {nullptr, nullptr, "Xft.dpi:\tabc\n", 1.0},
        {nullptr, nullptr, "Xft.dpi:\t10000\n", 1.0},
        {nullptr, nullptr, "Xft.dpix:\t192\n", 1.0},
        {"", "", "", 1.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Null prints as "-", so a failure message tells a source that is absent from one that is
        // empty.
        EXPECT_DOUBLE_EQ(desktop_scale(c.config, c.gdk, c.resources), c.scale)
            << (c.config ? c.config : "-") << " " << (c.gdk ? c.gdk : "-") << " "
            << (c.resources ? c.resources : "-");
    }
}

}  // namespace
}  // namespace korvane
