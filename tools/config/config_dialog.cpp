/*
 * Builds the settings window from dialog_template with FLTK and runs its event loop until the tool
 * stops running. Clicks arrive in on_command with a control id and go to dialog_command, which
 * answers through FltkView, the bridge from ids to widgets and from CP932 text to UTF-8. While a
 * key capture runs, the loop also polls the keys and hands their state to idle_step. The callbacks
 * find their state through the_dialog, so it is set before the window exists and cleared after the
 * window is deleted. With the trace on, changes are printed to stdout as well.
 */
#include "tools/config/config_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/ext_settings.h"
#include "platform/files/posix_settings_files.h"
#include "tools/config/config_logic.h"
#include "tools/config/dialog_template.h"
#include "tools/config/ext_page_dialog.h"
#include "tools/config/name_text.h"
#include "tools/config/x11_keys.h"

namespace korvane {
namespace {

// One place per id from ID_KEY_FIRST to ID_NAME, both included: 1033 - 1001 + 1 = 33.
constexpr int ID_COUNT = ID_NAME - ID_KEY_FIRST + 1;
constexpr Fl_Boxtype DEFAULT_UP_BOX = FL_FREE_BOXTYPE;
constexpr Fl_Boxtype DEFAULT_DOWN_BOX = static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE + 1);

// A default push button: the ordinary raised button inside a one-pixel black frame.
void draw_default_up(int x, int y, int w, int h, Fl_Color c) {
    fl_color(FL_BLACK);
    fl_rect(x, y, w, h);
    // The raised box gives up one pixel on each side to the frame: a button 50 wide gets an inner
    // box 48 wide, starting at x + 1.
    fl_draw_box(FL_UP_BOX, x + 1, y + 1, w - 2, h - 2, c);
}
void draw_default_down(int x, int y, int w, int h, Fl_Color c) {
    fl_color(FL_BLACK);
    fl_rect(x, y, w, h);
    fl_draw_box(FL_DOWN_BOX, x + 1, y + 1, w - 2, h - 2, c);
}

// The family of a Japanese-capable monospace face: IPAGothic when fontconfig has it, else what
// fontconfig offers for monospace Japanese text, else "" (FLTK's own Courier).
std::string japanese_monospace_family() {
    // An empty family is a valid answer: the caller then stays with FL_COURIER.
    if (!FcInit()) return "";
    std::string found;
    const auto family_matching = [](const char* pattern_text) {
        std::string family;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
        if (pattern == nullptr) return family;
        // fontconfig wants both substitutions applied to the pattern before FcFontMatch, or the
        // user's configuration and the default properties take no part in the match.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            FcChar8* name = nullptr;
            FcCharSet* charset = nullptr;
            // Only a face that really holds kana will do.
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
                FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                FcCharSetHasChar(charset, 0x3042)) {
                // The name belongs to `match`, so it is copied into `family` before the pattern is
                // destroyed.
                family = reinterpret_cast<const char*>(name);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        return family;
    };
    found = family_matching("IPAGothic");
    // fontconfig answers with its closest font even when the wanted one is missing, so the
    // returned name has to be compared. A substitute, or an IPAGothic without kana, leads to the
    // general Japanese request.
    if (found != "IPAGothic") found = family_matching("monospace:lang=ja");
    return found;
}

// Unset, empty and exactly "0" mean off; any other value, "00" or "no" included, turns the trace
// on.
bool trace_on() {
    const char* v = std::getenv("KORVANE_CONFIG_TRACE");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

class ConfigWindow;

// The controls of the window, as the dialog procedure sees them.
class FltkView : public DialogView {
   public:
    // Indexed by id - ID_KEY_FIRST, so ID_SAVE (1019) is at 18. An id that got no control stays
    // null.
    std::array<Fl_Widget*, ID_COUNT> widgets{};
    bool trace = false;

    // Null for an id outside the range, ID_NONE included, and for one without a control; the
    // callers below test for it before they cast.
    Fl_Widget* widget(int id) const {
        if (id < ID_KEY_FIRST || id > ID_NAME) return nullptr;
        return widgets[static_cast<size_t>(id - ID_KEY_FIRST)];
    }

    void set_text(int id, const char* text) override {
        Fl_Widget* w = widget(id);
        if (w == nullptr) return;
        const std::string shown = cp932_to_utf8(text, std::strlen(text));
        if (id == ID_NAME) {
            static_cast<Fl_Input*>(w)->value(shown.c_str());
        } else {
            // `shown` ends with this call, so the label has to be a copy that the widget owns.
            w->copy_label(shown.c_str());
            w->redraw();
        }
        if (trace) std::printf("text %d %s\n", id, shown.c_str());
    }
    void set_number(int id, unsigned value) override {
        // Sixteen bytes hold the ten digits of the largest 32-bit value and the terminating zero.
        char text[16];
        std::snprintf(text, sizeof text, "%u", value);
        set_text(id, text);
    }
    void check_radio(int first, int last, int checked) override {
        // Setting a button's value from code does not clear its neighbours as a click does, so
        // each id in the range is set in turn. A `checked` outside the range clears them all.
        for (int id = first; id <= last; ++id) set_checked(id, id == checked);
    }
    void set_checked(int id, bool checked) override {
        Fl_Widget* w = widget(id);
        if (w == nullptr) return;
        // The cast is unchecked: `id` must belong to a button, not to a label, a value box or the
        // name box.
        static_cast<Fl_Button*>(w)->value(checked ? 1 : 0);
        if (trace) std::printf("check %d %d\n", id, checked ? 1 : 0);
    }
    bool is_checked(int id) override {
        Fl_Widget* w = widget(id);
        return w != nullptr && static_cast<Fl_Button*>(w)->value() != 0;
    }
    // The way back from set_text: the box holds UTF-8, the caller gets CP932 bytes. Ids other than
    // the name box give an empty string.
    std::string get_text(int id) override {
        Fl_Widget* w = widget(id);
        if (w == nullptr || id != ID_NAME) return "";
        std::string bytes;
        utf8_to_cp932(static_cast<Fl_Input*>(w)->value(), bytes);
        return bytes;
    }
    void show_message(const char* text) override {
        if (trace) {
            std::string line = text;
            for (char& c : line) {
                // Keeps a message of several lines on one trace line.
                if (c == '\n') c = ' ';
            }
            std::printf("message %s\n", line.c_str());
            // Flushed now because fl_alert does not return until the notice is dismissed, and a
            // reader of the trace would wait that long for the line.
            std::fflush(stdout);
        }
        fl_message_title("error");
        // Passed through "%s" so that a percent sign in the text, from a file name for instance,
        // is shown and not read as a format.
        fl_alert("%s", text);
    }
};

// The dialog window. The template's dialog has no keyboard navigation: Tab, Enter, the arrows
// (outside the name box) and Escape neither move the focus, press a button nor close it.
class ConfigWindow : public Fl_Double_Window {
   public:
    ConfigWindow(int w, int h, const char* title) : Fl_Double_Window(w, h, title) {}
    int handle(int event) override {
        if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
            switch (Fl::event_key()) {
                case FL_Tab:
                case FL_Enter:
                case FL_KP_Enter:
                case FL_Escape:
                case FL_Up:
                case FL_Down:
                case FL_Left:
                case FL_Right:
                    // Returning 1 marks the key as used, so FLTK neither moves the focus nor
                    // treats Escape as a request to close. The name box has the focus first, so
                    // keys it uses itself do not get here.
                    return 1;
                default:
                    break;
            }
        }
        return Fl_Double_Window::handle(event);
    }
};

void on_command(Fl_Widget*, void* data);

// The state of one run, living on run_config_dialog's stack. The traced_ fields hold the capture
// last printed, so that trace_capture can tell a change.
struct Dialog {
    FltkView view;
    ConfigTool tool;
    ConfigWindow* window = nullptr;
    int traced_slot = CAPTURE_IDLE;
    int traced_state = 0;

    // With the trace on, every change of the capture: "capture SLOT STATE".
    void trace_capture() {
        if (!view.trace) return;
        if (tool.capture_slot != traced_slot || tool.capture_state != traced_state) {
            traced_slot = tool.capture_slot;
            traced_state = tool.capture_state;
            std::printf("capture %d %d\n", traced_slot, traced_state);
        }
        // Flushed even when the capture did not change: the text and check lines the view printed
        // for the same command may still be in the buffer.
        std::fflush(stdout);
    }
};

// The callbacks' data pointer already carries a control id or a MorePage, so the dialog itself is
// reached through here. Null outside run_config_dialog.
Dialog* the_dialog = nullptr;

// The strip below the classic page, in dialog units, with the button that opens the second page.
constexpr int MORE_STRIP_HEIGHT = 22;
constexpr int MORE_BUTTON_HEIGHT = 14;

// What on_more needs. The button keeps only a pointer to it, so it must outlive the window.
struct MorePage {
    std::string path;
    ExtPageLook look;
};

void on_more(Fl_Widget*, void* data) {
    const MorePage& more = *static_cast<MorePage*>(data);
    run_ext_settings_page(more.path, more.look);
    // Its window_mode decides how the game opens, which the first page shows.
    show_window_mode(the_dialog->tool, the_dialog->view);
}

void on_command(Fl_Widget*, void* data) {
    // The id travels inside the pointer value itself; the data is never dereferenced.
    const int id = static_cast<int>(reinterpret_cast<intptr_t>(data));
    dialog_command(the_dialog->tool, the_dialog->view, id);
    the_dialog->trace_capture();
}

void on_close(Fl_Widget*, void*) {
    // Escape never closes the dialog; the close box does.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    // Clears `running` and no more: setting a callback replaces FLTK's default of hiding the
    // window, so the loop's owner hides and deletes it. Nothing is saved.
    dialog_close(the_dialog->tool);
}

}  // namespace

int run_config_dialog(const char* path) {
    Dialog dialog;
    the_dialog = &dialog;
    dialog.view.trace = trace_on();
    PosixSettingsFiles files;
    // Only the pointer is kept, so `path` must stay valid until the dialog ends.
    dialog.tool.file_path = path;
    dialog.tool.files = &files;

    // Needed before fl_display is used below for the X resources and the key poller; it does
    // nothing when the display is already open.
    fl_open_display();
    const double scale = desktop_scale(std::getenv("KORVANE_CONFIG_SCALE"), std::getenv("GDK_SCALE"),
                                       XResourceManagerString(fl_display));
    const double unit = PIXELS_PER_DIALOG_UNIT * scale;
    // With a scale of 1.25 a unit is 2.5 pixels, and 7 units come to 17.5, rounded to an 18-pixel
    // font.
    const int font_size = static_cast<int>(std::lround(FONT_DIALOG_UNITS * unit));

    static std::string font_name;  // FLTK keeps the pointer
    const std::string family = japanese_monospace_family();
    Fl_Font font = FL_COURIER;
    if (!family.empty()) {
        font_name = " " + family;  // the leading space asks for the regular face
        Fl::set_font(FL_FREE_FONT, font_name.c_str());
        font = FL_FREE_FONT;
    }
    fl_message_font(font, font_size);
    // The last four numbers are the insets: 2 pixels from the left and top, 4 less in width and
    // height, so the label keeps clear of frame and bevel on every side.
    Fl::set_boxtype(DEFAULT_UP_BOX, draw_default_up, 2, 2, 4, 4);
    Fl::set_boxtype(DEFAULT_DOWN_BOX, draw_default_down, 2, 2, 4, 4);
    if (dialog.view.trace) {
        std::printf("font %s\nscale %g\n", family.empty() ? "courier" : family.c_str(), scale);
    }

    // At scale 1 this is 195 * 2 = 390 pixels wide and (274 + 22) * 2 = 592 high.
    const PixelRect size = to_pixels(0, 0, DIALOG_WIDTH, DIALOG_HEIGHT + MORE_STRIP_HEIGHT, unit);
    // The constructor opens the window as FLTK's current group, so every widget created before
    // end() becomes its child and is deleted with it.
    auto* window = new ConfigWindow(size.w, size.h, DIALOG_TITLE);
    dialog.window = window;
    window->xclass("korvane-config");
    window->callback(on_close);
    for (const TemplateControl& c : dialog_template) {
        const PixelRect r = to_pixels(c.x, c.y, c.w, c.h, unit);
        Fl_Widget* w = nullptr;
        switch (c.kind) {
            case ControlKind::LABEL_RIGHT:
            case ControlKind::LABEL: {
                auto* box = new Fl_Box(r.x, r.y, r.w, r.h);
                box->copy_label(c.text);
                box->align((c.kind == ControlKind::LABEL_RIGHT ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT) |
                           FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
                w = box;
                break;
            }
            case ControlKind::SUNKEN_VALUE: {
                auto* box = new Fl_Box(FL_THIN_DOWN_BOX, r.x, r.y, r.w, r.h, nullptr);
                box->copy_label(c.text);
                box->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
                w = box;
                break;
            }
            case ControlKind::FLAT_BUTTON:
            case ControlKind::BUTTON:
            case ControlKind::DEFAULT_BUTTON: {
                auto* button = new Fl_Button(r.x, r.y, r.w, r.h);
                button->copy_label(c.text);
                if (c.kind == ControlKind::FLAT_BUTTON) {
                    button->box(FL_BORDER_BOX);
                    button->down_box(FL_BORDER_BOX);
                    // The box is the same up and down, so the darker colour is the one sign that a
                    // key button is pressed.
                    button->selection_color(fl_darker(FL_BACKGROUND_COLOR));
                } else if (c.kind == ControlKind::DEFAULT_BUTTON) {
                    button->box(DEFAULT_UP_BOX);
                    button->down_box(DEFAULT_DOWN_BOX);
                }
                button->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
                w = button;
                break;
            }
            case ControlKind::RADIO: {
                auto* button = new Fl_Round_Button(r.x, r.y, r.w, r.h);
                button->copy_label(c.text);
                // A click on a radio button clears the others in the same parent, and here the
                // parent is the window: all radio controls of the template form one set.
                button->type(FL_RADIO_BUTTON);
                w = button;
                break;
            }
            // FLTK toggles the box by itself. Its command changes nothing in dialog_command; SAVE
            // reads the state.
            case ControlKind::CHECK: {
                auto* button = new Fl_Check_Button(r.x, r.y, r.w, r.h);
                button->copy_label(c.text);
                w = button;
                break;
            }
            case ControlKind::EDIT: {
                auto* input = new Fl_Input(r.x, r.y, r.w, r.h);
                input->box(FL_BORDER_BOX);
                input->textfont(font);
                input->textsize(font_size);
                // No callback while typing: the name is read once, when SAVE asks for it.
                input->when(FL_WHEN_NEVER);
                w = input;
                break;
            }
        }
        if (w == nullptr) continue;
        w->labelfont(font);
        w->labelsize(font_size);
        if (c.id != ID_NONE) {
            // The index is not checked, so a template id must be ID_NONE or lie between
            // ID_KEY_FIRST and ID_NAME.
            dialog.view.widgets[static_cast<size_t>(c.id - ID_KEY_FIRST)] = w;
            if (c.kind != ControlKind::EDIT) {
                w->callback(on_command, reinterpret_cast<void*>(static_cast<intptr_t>(c.id)));
            }
        }
    }
    // korvane.cfg's settings: the classic page above stays as it always was.
    MorePage more{ext_settings_path_beside(path), ExtPageLook{font, font_size, unit, dialog.view.trace}};
    // The top is 274 + (22 - 14) / 2 - 3 = 275 units, one below the classic page; 7 units stay
    // free at the left and right.
    const PixelRect more_rect = to_pixels(7, DIALOG_HEIGHT + (MORE_STRIP_HEIGHT - MORE_BUTTON_HEIGHT) / 2 - 3,
                                          DIALOG_WIDTH - 14, MORE_BUTTON_HEIGHT, unit);
    auto* more_button = new Fl_Button(more_rect.x, more_rect.y, more_rect.w, more_rect.h, "MORE SETTINGS...");
    more_button->labelfont(font);
    more_button->labelsize(font_size);
    more_button->tooltip("display, controls, sound and files: the settings of korvane.cfg");
    more_button->callback(on_more, &more);
    window->end();
    // Equal minimum and maximum fix the size; the controls are placed once and do not follow a
    // resize.
    window->size_range(size.w, size.h, size.w, size.h);

    // The dialog shows itself first, then reads config.dat and fills its controls.
    window->show();
    start_config_tool(dialog.tool, dialog.view);
    // Takes the starting state as already traced, so the first capture line stands for a real
    // change.
    dialog.traced_state = dialog.tool.capture_state;
    // Draws the filled controls before "ready" is printed.
    Fl::flush();
    if (dialog.view.trace) {
        std::printf("control more %d %d\n", more_rect.x + more_rect.w / 2, more_rect.y + more_rect.h / 2);
        std::printf("ready\n");
        std::fflush(stdout);
    }

    X11KeyPoller poller(fl_display);
    // While a capture runs the keys are polled between events, as often as every few
    // milliseconds; otherwise the loop sleeps until something happens.
    while (dialog.tool.running) {
        Fl::wait(dialog.tool.capture_slot != CAPTURE_IDLE ? 0.004 : 0.5);
        // Tested again after the wait, since a click handled inside it may have started a capture;
        // the first poll then follows in the same pass.
        if (dialog.tool.capture_slot != CAPTURE_IDLE) {
            bool down[KEY_CODE_COUNT];
            poller.poll(down);
            idle_step(dialog.tool, dialog.view, down);
            dialog.trace_capture();
        }
    }
    window->hide();
    Fl::flush();
    // Deletes the child widgets too, so the pointers in view.widgets are dead from here on.
    delete window;
    the_dialog = nullptr;
    if (dialog.view.trace) {
        std::printf("closed\n");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace korvane
