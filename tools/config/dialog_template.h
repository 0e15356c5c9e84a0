// The settings dialog's template: every control with its id, text and place in dialog units,
// and the one factor that turns dialog units into pixels.
#pragma once

#include <array>

#include "common/settings.h"

namespace korvane {

// Control ids.
constexpr int ID_KEY_FIRST = 1001;  // key button of action slot s is 1001 + s
constexpr int ID_KEY_LAST = 1018;
constexpr int ID_SAVE = 1019;
constexpr int ID_SENSITIVITY_DOWN = 1020;
constexpr int ID_SENSITIVITY_UP = 1021;
constexpr int ID_FULL_SCREEN = 1022;
constexpr int ID_WINDOW = 1023;
constexpr int ID_SOUND = 1024;
constexpr int ID_BLOOD = 1025;
constexpr int ID_CANCEL = 1026;
constexpr int ID_DEFAULT = 1027;
constexpr int ID_SENSITIVITY_VALUE = 1028;
constexpr int ID_BRIGHTNESS_DOWN = 1029;
constexpr int ID_BRIGHTNESS_UP = 1030;
constexpr int ID_BRIGHTNESS_VALUE = 1031;
constexpr int ID_INVERT_MOUSE = 1032;
constexpr int ID_NAME = 1033;
constexpr int ID_NONE = -1;  // labels

enum class ControlKind {
    LABEL_RIGHT,     // static text, right-aligned
    LABEL,           // static text, left-aligned
    FLAT_BUTTON,     // the key buttons
    BUTTON,          // push button
    DEFAULT_BUTTON,  // push button drawn with the default frame
    SUNKEN_VALUE,    // sunken, centred static text
    RADIO,           // automatic radio button
    CHECK,           // automatic check box
    EDIT,            // bordered, scrolling edit box
};

struct TemplateControl {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, w, h;  // dialog units
};

constexpr const char* DIALOG_TITLE = "KORVANE CONFIG";
constexpr int DIALOG_WIDTH = 195;  // dialog units
constexpr int DIALOG_HEIGHT = 274;
constexpr int DIALOG_CONTROL_COUNT = 2 * ACTION_COUNT + 18;

// In template order: for each action slot its label and key button, then the right column.
extern const std::array<TemplateControl, DIALOG_CONTROL_COUNT> dialog_template;

// The control of an id, or nullptr.
const TemplateControl* find_control(int id);

// Pixels per dialog unit at a desktop scale of 1 (a 96 dpi screen); the font is 7 dialog units.
constexpr double PIXELS_PER_DIALOG_UNIT = 2.0;
constexpr int FONT_DIALOG_UNITS = 7;

struct PixelRect {
    int x, y, w, h;
};

// A rectangle in dialog units as pixels at `pixels_per_unit`; neighbouring edges meet exactly.
PixelRect to_pixels(int x, int y, int w, int h, double pixels_per_unit);

// The desktop scale: KORVANE_CONFIG_SCALE when it is a number from 0.5 to 8, else GDK_SCALE
// (a whole number), else Xft.dpi / 96 from the X resources, else 1.
double desktop_scale(const char* config_scale_env, const char* gdk_scale_env, const char* x_resources);

}  // namespace korvane
