// Helpers for tests that read a draw list: a readable trace of its commands and the texts its
// glyph runs spell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/render/build_frame.h"
#include "game/render/draw_list.h"
#include "game/render/screens.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "game/shell/screen_step.h"

namespace korvane::render_test {

// The end of a frame as frame_step runs it: the screens' step, then the drawing.
inline void step_and_draw(Game& g, DrawList& list) {
    screen_step(g);
    build_frame(g, list);
}

struct Fixture {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    NullPlatform platform;
    // The frames as the game has always drawn them: brightness as the white veil, no results
    // line after a result, the classic HUD.
    Fixture() {
        g->platform = &platform;
        g->ext_settings.set(EXT_BRIGHTNESS_MODE, BRIGHTNESS_CLASSIC);
        g->ext_settings.set(EXT_RESULTS, 1);
        set_classic_hud(*g);
    }
    static void set_classic_hud(Game& game) {
        for (ExtSettingId id :
             {EXT_HUD_MISSION_LINE, EXT_HUD_HIT_MARK, EXT_HUD_HEALTH_BAR, EXT_HUD_PICKUP_HINT})
            game.ext_settings.set(id, 0);
        game.ext_settings.set(EXT_HUD_WEAPONS, 1);  // classic: the weapons unclipped
    }
};

// One glyph run: the consecutive glyphs drawn after one texture setting.
struct TextRun {
    std::string text;
    float x = 0, y = 0, w = 0, h = 0;
    uint32_t color = 0;
    int first = 0;  // index of its first glyph command
};

inline std::vector<TextRun> text_runs(const DrawList& list) {
    std::vector<TextRun> runs;
    bool open = false;
    for (int i = 0; i < list.count; i++) {
        const DrawCommand& c = list.commands[i];
        if (c.op == DRAW_RECT && c.rect.kind == RECT_GLYPH) {
            if (!open || c.rect.color != runs.back().color || c.rect.y1 != runs.back().y) {
                runs.push_back({"", c.rect.x1, c.rect.y1, c.rect.x2 - c.rect.x1, c.rect.y2 - c.rect.y1,
                                c.rect.color, i});
                open = true;
            }
            runs.back().text.push_back(static_cast<char>(c.rect.glyph));
        } else {
            open = false;
        }
    }
    return runs;
}

inline const TextRun* find_text(const std::vector<TextRun>& runs, const std::string& text) {
    for (const TextRun& r : runs)
        if (r.text == text) return &r;
    return nullptr;
}

inline std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof(b), "%08X", v);
    return b;
}

// A short word per command: "clear:3", "tex:30", "mesh:26", "rect:fill:FF000000", "glyph:A", ...
// Glyph runs are folded into one "text:..." word.
// where[k] receives the index of the first command of word k. The area changes (where a wide
// picture puts what follows) are no device calls: they show only with `areas`.
inline std::vector<std::string> trace(const DrawList& list, std::vector<int>* where = nullptr,
                                      bool areas = false) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count; i++) {
        const DrawCommand& c = list.commands[i];
        if (c.op == DRAW_SET_AREA && !areas) continue;
        if (where != nullptr) where->push_back(i);
        switch (c.op) {
            case DRAW_CLEAR:
                out.push_back("clear:" + std::to_string(c.clear.flags));
                break;
            case DRAW_SET_STATES:
                out.push_back("states");
                break;
            case DRAW_SET_FOG_ENABLE:
                out.push_back(c.enable ? "fog:on" : "fog:off");
                break;
            case DRAW_SET_FOG:
                out.push_back("fog:" + hex(c.fog.color));
                break;
            case DRAW_SET_PROJECTION:
                out.push_back("projection");
                break;
            case DRAW_SET_VIEW:
                out.push_back("view");
                break;
            case DRAW_SET_WORLD:
                out.push_back("world");
                break;
            case DRAW_SET_TEXTURE:
                out.push_back("tex:" + std::to_string(c.texture));
                break;
            case DRAW_SET_VERTEX_FORMAT:
                out.push_back(c.format == VERTEX_3D ? "3d" : "2d");
                break;
            case DRAW_MESH:
                out.push_back("mesh:" + std::to_string(c.mesh.mesh));
                break;
            case DRAW_MAP_SLOT:
                out.push_back("map:" + std::to_string(c.map.slot));
                break;
            case DRAW_EFFECT_QUAD:
                out.push_back("effect");
                break;
            case DRAW_RECT:
                if (c.rect.kind == RECT_GLYPH) {
                    // One word per run of glyphs of the same colour on the same line.
                    std::string t;
                    const DrawRect first = c.rect;
                    while (i < list.count && list.commands[i].op == DRAW_RECT &&
                           list.commands[i].rect.kind == RECT_GLYPH &&
                           list.commands[i].rect.color == first.color && list.commands[i].rect.y1 == first.y1)
                        t.push_back(static_cast<char>(list.commands[i++].rect.glyph));
                    i--;
                    out.push_back("text:" + t);
                } else {
                    out.push_back(std::string(c.rect.kind == RECT_FILL ? "fill:" : "picture:") +
                                  hex(c.rect.color));
                }
                break;
            case DRAW_LINE:
                out.push_back("line:" + hex(c.line.color));
                break;
            case DRAW_FONT_TEXT:
                out.push_back("font:" + std::string(list.text + c.text.offset, c.text.length));
                break;
            case DRAW_SET_AREA:
                out.push_back("area:" + std::to_string(c.area));
                break;
            case DRAW_SET_CLIP:
                out.push_back(c.clip.on != 0 ? "clip:on" : "clip:off");
                break;
            default:
                out.push_back("?");
                break;
        }
    }
    return out;
}

inline int count_of(const std::vector<std::string>& t, const std::string& word) {
    int n = 0;
    for (const std::string& s : t) n += s == word ? 1 : 0;
    return n;
}

// The command index of the first command of the first word equal to `word`.
inline int command_of(const DrawList& list, const std::string& word) {
    std::vector<int> where;
    const std::vector<std::string> t = trace(list, &where);
    for (size_t i = 0; i < t.size(); i++)
        if (t[i] == word) return where[i];
    return -1;
}

inline int index_of(const std::vector<std::string>& t, const std::string& word, int from = 0) {
    for (int i = from; i < static_cast<int>(t.size()); i++)
        if (t[i] == word) return i;
    return -1;
}

}  // namespace korvane::render_test
