/*
 * Lays out the dialog's controls in dialog units and works out how those units become pixels. The
 * table is built once at start-up; find_control searches it by id, and to_pixels scales its
 * rectangles. desktop_scale chooses the factor from two environment values and the X resource
 * text. Nothing here touches a display or reads the environment, since the caller passes those
 * strings in.
 */
#include "tools/config/dialog_template.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace korvane {
namespace {

std::array<TemplateControl, DIALOG_CONTROL_COUNT> make_dialog_template() {
    std::array<TemplateControl, DIALOG_CONTROL_COUNT> t{};
    int n = 0;
    for (int s = 0; s < ACTION_COUNT; ++s) {
        // Rows are 15 units apart and 10 high, so action 3 sits at 5 + 15 * 3 = 50. Each label is
        // followed by its key button, whose id is ID_KEY_FIRST plus the action's index.
        t[n++] = {ID_NONE, ControlKind::LABEL_RIGHT, action_labels[s], 5, 5 + 15 * s, 55, 10};
        t[n++] = {ID_KEY_FIRST + s, ControlKind::FLAT_BUTTON, "NONE", 65, 5 + 15 * s, 55, 10};
    }
    t[n++] = {ID_NONE, ControlKind::LABEL, "SENSITIVITY", 130, 5, 60, 10};
    t[n++] = {ID_SENSITIVITY_DOWN, ControlKind::BUTTON, "<", 130, 15, 15, 10};
    // A placeholder, replaced when fill_controls sets the number.
    t[n++] = {ID_SENSITIVITY_VALUE, ControlKind::SUNKEN_VALUE, "XXX", 150, 15, 20, 10};
    t[n++] = {ID_SENSITIVITY_UP, ControlKind::BUTTON, ">", 175, 15, 15, 10};
    t[n++] = {ID_NONE, ControlKind::LABEL, "BRIGHTNESS", 130, 30, 60, 10};
    t[n++] = {ID_BRIGHTNESS_DOWN, ControlKind::BUTTON, "<", 130, 40, 15, 10};
    t[n++] = {ID_BRIGHTNESS_VALUE, ControlKind::SUNKEN_VALUE, "XXX", 150, 40, 20, 10};
    t[n++] = {ID_BRIGHTNESS_UP, ControlKind::BUTTON, ">", 175, 40, 15, 10};
    t[n++] = {ID_FULL_SCREEN, ControlKind::RADIO, "FULL SCREEN", 130, 60, 60, 10};
    t[n++] = {ID_WINDOW, ControlKind::RADIO, "WINDOW", 130, 75, 60, 10};
    t[n++] = {ID_SOUND, ControlKind::CHECK, "ENABLE SOUND", 130, 95, 60, 10};
    t[n++] = {ID_BLOOD, ControlKind::CHECK, "ENABLE BLOOD", 130, 110, 60, 10};
    t[n++] = {ID_INVERT_MOUSE, ControlKind::CHECK, "INVERT MOUSE", 130, 125, 60, 10};
    t[n++] = {ID_NONE, ControlKind::LABEL, "NAME", 130, 140, 60, 10};
    t[n++] = {ID_NAME, ControlKind::EDIT, "", 130, 150, 60, 10};
    t[n++] = {ID_DEFAULT, ControlKind::DEFAULT_BUTTON, "DEFAULT", 130, 215, 60, 15};
    t[n++] = {ID_SAVE, ControlKind::DEFAULT_BUTTON, "SAVE", 130, 235, 60, 15};
    t[n++] = {ID_CANCEL, ControlKind::BUTTON, "CANCEL", 130, 255, 60, 15};
    // Every entry filled: a slot left over would be a control with id 0.
    if (n != DIALOG_CONTROL_COUNT) std::abort();
    return t;
}

}  // namespace

// Filled during static initialisation, so the initialisers of other source files cannot count on
// it being ready.
const std::array<TemplateControl, DIALOG_CONTROL_COUNT> dialog_template = make_dialog_template();

const TemplateControl* find_control(int id) {
    // Many labels share ID_NONE, so a search for it would return an arbitrary one.
    if (id == ID_NONE) return nullptr;
    for (const TemplateControl& c : dialog_template) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

PixelRect to_pixels(int x, int y, int w, int h, double pixels_per_unit) {
    const auto px = [pixels_per_unit](int units) {
        return static_cast<int>(std::lround(units * pixels_per_unit));
    };
    // Sizes come from rounded edges, so controls that touch in units also touch in pixels. At 1.5
    // pixels per unit, x 5 and w 5 give edges 8 and 15, a width of 7; rounding the width alone
    // would give 8 and overlap a neighbour starting at 15.
    return {px(x), px(y), px(x + w) - px(x), px(y + h) - px(y)};
}

namespace {

// A number and nothing else; false for anything else.
bool parse_number(const char* text, double& out) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    out = std::strtod(text, &end);
    while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
    // Trailing blanks are accepted but "1.5x" is not, and "inf" or "nan" fail the finite test.
    // `out` may be overwritten even on failure, so callers test the result first.
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

// The value of "Xft.dpi:" in an X resource string, or 0.
double xft_dpi(const char* resources) {
    if (resources == nullptr) return 0;
    const char* line = resources;
    while (*line != '\0') {
        const char* end = std::strchr(line, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        constexpr const char key[] = "Xft.dpi:";
        // The key is 8 characters long and the line must be longer, so a bare "Xft.dpi:" is passed
        // over.
        if (length > sizeof key - 1 && std::strncmp(line, key, sizeof key - 1) == 0) {
            char value[32] = {};
            size_t n = length - (sizeof key - 1);
            // At most 31 bytes are copied, which leaves the last zero of the array as terminator.
            if (n >= sizeof value) n = sizeof value - 1;
            std::memcpy(value, line + sizeof key - 1, n);
            const char* v = value;
            while (*v == ' ' || *v == '\t') ++v;
            double dpi = 0;
            if (parse_number(v, dpi) && dpi >= 24 && dpi <= 960) return dpi;
            // The first line with a value decides: an unusable one gives 0 without looking at
            // later lines.
            return 0;
        }
        if (end == nullptr) break;
        line = end + 1;
    }
    return 0;
}

}  // namespace

// The sources are tried in order, and a rejected value falls through to the next. The first may be
// fractional, from 0.5 to 8; the second must be a whole number from 1 to 8, so 1.5 there is
// ignored.
double desktop_scale(const char* config_scale_env, const char* gdk_scale_env, const char* x_resources) {
    double value = 0;
    if (parse_number(config_scale_env, value) && value >= 0.5 && value <= 8) return value;
    if (parse_number(gdk_scale_env, value) && value >= 1 && value <= 8 && value == std::floor(value)) {
        return value;
    }
    const double dpi = xft_dpi(x_resources);
    if (dpi > 0) {
        const double scale = dpi / 96.0;
        // 144 dpi gives 1.5. The lowest accepted value, 24, gives 0.25 and is raised to 0.5, while
        // 960 gives 10, above the limit of 8 that holds for the environment values.
        return scale < 0.5 ? 0.5 : scale;
    }
    return 1.0;
}

}  // namespace korvane
