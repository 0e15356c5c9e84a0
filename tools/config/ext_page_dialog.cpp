/*
 * Shows a modal FLTK window with one line per row from ext_page_rows, loads the values from the
 * settings file and writes them back on SAVE. run_ext_settings_page keeps a Page on its stack and
 * hands its address to the callbacks, which run inside Fl::wait and end the loop by clearing
 * Page::open. Rows, controls and menus share one index, so save can pair each control with its
 * row. Edits stay in the controls until SAVE copies them out.
 */
#include "tools/config/ext_page_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Scroll.H>
#include <FL/fl_ask.H>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/files/ext_settings_file.h"
#include "tools/config/ext_page.h"

namespace korvane {

namespace {

// Layout in dialog units, the first page's measure.
constexpr int PAGE_WIDTH = 250;
constexpr int ROW_HEIGHT = 14;
constexpr int LABEL_WIDTH = 110;
constexpr int CONTROL_WIDTH = 120;
constexpr int MARGIN = 7;
constexpr int BUTTON_WIDTH = 50;
constexpr int BUTTON_HEIGHT = 14;
// Beyond 20 rows the window stops growing and the rest is reached by scrolling.
constexpr int MAX_VISIBLE_ROWS = 20;

// Must outlive the window, because callbacks hold its address. The rows must stay unchanged once
// the menus are built: the menu items point into their option strings.
struct Page {
    std::vector<ExtPageRow> rows;
    std::vector<Fl_Widget*> controls;              // one per row; nullptr for headings
    std::vector<std::vector<Fl_Menu_Item>> menus;  // a LIST row's items, kept alive
    ExtSettingsFile settings;
    std::string path;
    bool trace = false;
    bool open = true;
    Fl_Double_Window* window = nullptr;
};

// Rounds to whole pixels, halves away from zero: 7 units at 1.5 pixels give 10.5, so 11. Callers
// sum units first and convert once, which keeps rounding errors from piling up row by row.
int px(double units, double unit) {
    return static_cast<int>(std::lround(units * unit));
}

// Copies the controls into page.settings, then writes the file. A refused number or a failed write
// returns with `open` still true, so the user can correct it; the next SAVE copies every control
// afresh.
void save(Fl_Widget*, void* data) {
    Page& page = *static_cast<Page*>(data);
    for (size_t r = 0; r < page.rows.size(); ++r) {
        const ExtPageRow& row = page.rows[r];
        Fl_Widget* w = page.controls[r];
        if (w == nullptr) continue;
        switch (row.kind) {
            case ExtRowKind::NUMBER: {
                int value = 0;
                if (!ext_row_number(row, static_cast<Fl_Int_Input*>(w)->value(), value)) {
                    fl_message_title("error");
                    fl_alert("%s takes a whole number from %d to %d.", row.label.c_str(), row.min_value,
                             row.max_value);
                    if (page.trace) std::printf("ext refused %s\n", ext_setting_defs[row.id].name);
                    // Standard output to a pipe is buffered in blocks, so without the flush a
                    // program reading the trace would wait for this line.
                    std::fflush(stdout);
                    return;
                }
                page.settings.set(row.id, value);
                break;
            }
            case ExtRowKind::CHECK:
                page.settings.set(row.id, static_cast<Fl_Check_Button*>(w)->value() != 0);
                break;
            case ExtRowKind::LIST:
                // The choice gives a position in the menu, not the setting's value. This is the
                // way back from ext_row_option_index, used when the menu was filled.
                page.settings.set(row.id, ext_row_option_value(row, static_cast<Fl_Choice*>(w)->value()));
                break;
            case ExtRowKind::HEADING:
                break;
        }
    }
    char reason[512];
    if (!save_ext_settings_file(page.path.c_str(), page.settings, reason, sizeof reason)) {
        fl_message_title("error");
        fl_alert("%s was not written: %s", page.path.c_str(), reason);
        if (page.trace) std::printf("ext not saved %s\n", reason);
        std::fflush(stdout);
        return;
    }
    if (page.trace) std::printf("ext saved %s\n", page.path.c_str());
    std::fflush(stdout);
    page.open = false;
}

// Also serves the window's close box, in place of FLTK's default callback. The file is left as it
// was.
void cancel(Fl_Widget*, void* data) {
    static_cast<Page*>(data)->open = false;
}

}  // namespace

void run_ext_settings_page(const std::string& path, const ExtPageLook& look) {
    Page page;
    page.path = path;
    page.trace = look.trace;
    page.rows = ext_page_rows();
    std::vector<std::string> warnings;
    read_ext_settings_file(path.c_str(), page.settings, &warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "korvane-config: %s\n", w.c_str());

    const double u = look.unit;
    const int rows = static_cast<int>(page.rows.size());
    const int visible = rows < MAX_VISIBLE_ROWS ? rows : MAX_VISIBLE_ROWS;
    const int width = px(PAGE_WIDTH, u);
    const int list_height = px(visible * ROW_HEIGHT + 2, u);
    const int height = px(MARGIN, u) + list_height + px(MARGIN + BUTTON_HEIGHT + MARGIN, u);

    // A new FLTK group becomes the current one, so widgets made before end() become its children
    // and are deleted with it. The window is declared after `page` and so is destroyed first,
    // while the menu arrays still exist.
    auto window = std::make_unique<Fl_Double_Window>(width, height, "KORVANE SETTINGS");
    page.window = window.get();
    window->xclass("korvane-config");
    window->callback(cancel, &page);
    auto* scroll = new Fl_Scroll(px(MARGIN, u) / 2, px(MARGIN, u), width - px(MARGIN, u), list_height);
    scroll->type(Fl_Scroll::VERTICAL);
    page.controls.assign(page.rows.size(), nullptr);
    page.menus.resize(page.rows.size());
    const int x0 = px(MARGIN, u);
    for (int r = 0; r < rows; ++r) {
        const ExtPageRow& row = page.rows[static_cast<size_t>(r)];
        const int y = px(MARGIN + r * ROW_HEIGHT, u);
        const int h = px(ROW_HEIGHT - 2, u);
        auto* label = new Fl_Box(
            x0, y, px(row.kind == ExtRowKind::HEADING ? PAGE_WIDTH - 2 * MARGIN : LABEL_WIDTH, u), h);
        label->copy_label(row.label.c_str());
        label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        // The dialog's face may be a loaded font with no bold of its own: headings stand out by colour.
        label->labelfont(look.font);
        label->labelsize(look.font_size);
        if (row.kind == ExtRowKind::HEADING) {
            label->labelcolor(FL_DARK_BLUE);
            // A heading gets no control: its entry stays nullptr, which save tests before using
            // it.
            continue;
        }

        const ExtSettingDef& def = ext_setting_defs[row.id];
        label->tooltip(def.help);
        const int cx = x0 + px(LABEL_WIDTH, u);
        const int cw = px(CONTROL_WIDTH, u);
        const int value = page.settings.get(row.id);
        Fl_Widget* control = nullptr;
        switch (row.kind) {
            case ExtRowKind::NUMBER: {
                auto* input = new Fl_Int_Input(cx, y, cw, h);
                input->value(std::to_string(value).c_str());
                input->textfont(look.font);
                input->textsize(look.font_size);
                control = input;
                break;
            }
            case ExtRowKind::CHECK: {
                auto* check = new Fl_Check_Button(cx, y, cw, h);
                check->value(value != 0 ? 1 : 0);
                control = check;
                break;
            }
            case ExtRowKind::LIST: {
                // Items made by hand: a menu built with add() would read '/' and '&' in names
                // such as "NUM/" as submenus and shortcuts.
                std::vector<Fl_Menu_Item>& items = page.menus[static_cast<size_t>(r)];
                for (const std::string& option : row.options) {
                    Fl_Menu_Item item{};
                    item.text = option.c_str();
                    item.labelfont_ = static_cast<Fl_Font>(look.font);
                    item.labelsize_ = static_cast<Fl_Fontsize>(look.font_size);
                    items.push_back(item);
                }
                // An item without text marks the end of an FLTK menu. It has to be added before
                // items.data() is taken, as push_back may move the array and the choice keeps the
                // pointer.
                items.push_back(Fl_Menu_Item{});
                auto* choice = new Fl_Choice(cx, y, cw, h);
                choice->menu(items.data());
                choice->value(ext_row_option_index(row, value));
                choice->textfont(look.font);
                choice->textsize(look.font_size);
                control = choice;
                break;
            }
            case ExtRowKind::HEADING:
                break;
        }
        control->tooltip(def.help);
        page.controls[static_cast<size_t>(r)] = control;
        if (look.trace) {
            // Prints the centre of the control, then its size. At 2 pixels per unit a control at x
            // 234 that is 240 wide reports 354.
            std::printf("ext control %s %d %d %d %d\n", def.name, control->x() + control->w() / 2,
                        control->y() + control->h() / 2, control->w(), control->h());
        }
    }
    // Closes the scroll so that the buttons below belong to the window and stay put while the rows
    // move.
    scroll->end();

    const int by = height - px(MARGIN + BUTTON_HEIGHT, u);
    // The buttons are placed from the right edge. At 2 pixels per unit the window is 500 wide,
    // SAVE covers 272 to 372 and CANCEL starts at 386, one margin apart.
    auto* save_button = new Fl_Button(width - px(2 * (BUTTON_WIDTH + MARGIN), u), by, px(BUTTON_WIDTH, u),
                                      px(BUTTON_HEIGHT, u), "SAVE");
    auto* cancel_button = new Fl_Button(width - px(BUTTON_WIDTH + MARGIN, u), by, px(BUTTON_WIDTH, u),
                                        px(BUTTON_HEIGHT, u), "CANCEL");
    for (Fl_Button* b : {save_button, cancel_button}) {
        b->labelfont(look.font);
        b->labelsize(look.font_size);
    }
    save_button->callback(save, &page);
    cancel_button->callback(cancel, &page);
    if (look.trace) {
        std::printf("ext control SAVE %d %d\next control CANCEL %d %d\n",
                    save_button->x() + save_button->w() / 2, save_button->y() + save_button->h() / 2,
                    cancel_button->x() + cancel_button->w() / 2, cancel_button->y() + cancel_button->h() / 2);
    }
    window->end();
    // FLTK needs the modal state set before show().
    window->set_modal();
    window->show();
    // Draws the window before "ext ready" is printed, so a reader of the trace does not act too
    // early.
    Fl::flush();
    if (look.trace) std::printf("ext ready\n");
    std::fflush(stdout);
    while (page.open && window->shown()) Fl::wait(0.5);
    window->hide();
    Fl::flush();
    if (look.trace) std::printf("ext closed\n");
    std::fflush(stdout);
}

}  // namespace korvane
