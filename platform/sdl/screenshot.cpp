/*
 * Copies the back buffer into memory, encodes it as PNG and writes it under a dated name. save
 * needs the GL context current and must run after the frame is drawn but before the buffers are
 * swapped, as a swap leaves the back buffer undefined. Whichever way save ends, it leaves its
 * outcome in message_, which add_message draws until message_until_ms_. Until configure has given
 * a key, wanted stays false.
 */
#include "platform/sdl/screenshot.h"

#include <stb_image_write.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/mission/mission_tables.h"
#include "game/render/draw_list.h"
#include "game/shell/game.h"
#include "platform/files/write_file.h"
#include "platform/gl/gl_api.h"
#include "platform/system/system_paths.h"

namespace korvane {

namespace {

constexpr int64_t MESSAGE_MS = 4000;

// "BUILDING_EXT" as "building-ext": lower case, anything but letters and digits a dash.
std::string label_of(const char* name) {
    std::string out;
    for (const char* p = name; p != nullptr && *p != '\0'; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain) {
            out.push_back(c);
        } else if (!out.empty() && out.back() != '-') {
            // A run of other characters gives one dash and a leading run none: "A - B" becomes
            // "a-b".
            out.push_back('-');
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

}  // namespace

std::string screenshot_file_name(const std::tm& when, int game_state, int mission, const char* menu_name,
                                 int serial) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string name = stamp;
    char row[32];
    std::snprintf(row, sizeof row, "%02d", mission);
    const std::string label = label_of(menu_name);
    switch (game_state) {
        case STATE_OPENING:
            name += "_opening";
            break;
        case STATE_MENU:
            name += "_menu";
            break;
        case STATE_BRIEFING:
            name += std::string("_briefing-") + row + (label.empty() ? "" : "_" + label);
            break;
        default:
            name += std::string("_mission-") + row + (label.empty() ? "" : "_" + label);
            break;
    }
    // The first shot of a second keeps the plain name; the next one ends in "_2".
    if (serial > 1) name += "_" + std::to_string(serial);
    return name + ".png";
}

void Screenshots::configure(const std::string& folder, int key) {
    folder_ = folder;
    key_ = key;
    // The line has 640 pixels: the home folder is written as "~".
    shown_folder_ = folder;
    const char* home = std::getenv("HOME");
    const size_t n = home != nullptr ? std::strlen(home) : 0;
    // The match must end at a folder boundary: with HOME "/home/a", "/home/ab/shots" stays whole.
    // A HOME that is unset, empty or just "/" shortens nothing.
    if (n > 1 && folder.compare(0, n, home) == 0 && (folder.size() == n || folder[n] == '/'))
        shown_folder_ = "~" + folder.substr(n);
}

bool Screenshots::wanted(const Game& g) const {
    return key_ > 0 && key_pressed(g, key_);
}

void Screenshots::save(const Game& g, int width, int height, int64_t now_ms) {
    // Set before the checks, so a refusal is shown for as long as a success.
    message_until_ms_ = now_ms + MESSAGE_MS;
    std::string error;
    if (folder_.empty()) {
        message_ = "screenshot not saved: no pictures folder (HOME is not set)";
        return;
    }
    if (width <= 0 || height <= 0) {
        message_ = "screenshot not saved: the window has no size";
        return;
    }
    if (!make_folders(folder_, &error)) {
        message_ = "screenshot not saved: " + error;
        return;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // Both are put back after the read, so the caller's framebuffer binding and pack alignment
    // survive the shot.
    GLint read_fbo = 0, pack_alignment = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fbo);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack_alignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must be packed tightly to fit `pixels`: at width 641 a row is 1923 bytes, but an
    // alignment of 4 would pad it to 1924 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, pack_alignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_fbo));

    const int mission = g.mission_index;
    // An index outside the table gives an empty name, and the file name then carries the mission
    // number without a label.
    const char* menu_name = mission >= 0 && mission < MISSION_COUNT ? missions[mission].menu_name : "";
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    std::string path, name;
    for (int serial = 1; serial < 100; ++serial) {
        name = screenshot_file_name(when, g.game_state, mission, menu_name, serial);
        path = folder_ + "/" + name;
        if (!path_exists(path)) break;
    }
    // GL's rows run from the bottom up.
    stbi_flip_vertically_on_write(1);
    std::vector<uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    const int encoded = stbi_write_png_to_func(append, &png, width, height, 3, pixels.data(), width * 3);
    // The flip is a global switch of stb_image_write, so it is turned off again for other writers.
    stbi_flip_vertically_on_write(0);
    std::string why = "cannot encode the picture";
    // When encoding fails nothing is written, and `why` keeps the text set above.
    const bool ok = encoded != 0 && write_whole_file(path, png.data(), png.size(), &why);
    message_ = ok ? "screenshot saved: " + shown_folder_ + "/" + name
                  : "screenshot not saved: cannot write " + shown_folder_ + "/" + name;
    if (!ok) std::fprintf(stderr, "korvane: cannot write %s: %s\n", path.c_str(), why.c_str());
}

void Screenshots::add_message(DrawList& list, int64_t now_ms) const {
    // now_ms must come from the same clock as the one given to save: a shot at 1000 shows its line
    // up to 4999.
    if (message_.empty() || now_ms >= message_until_ms_) return;
    // A dark copy one pixel down and right keeps it legible on any scene.
    list.draw_font_text(message_.c_str(), 9, 9, 0xFF000000u, 0);
    list.draw_font_text(message_.c_str(), 8, 8, 0xFFFFFF80u, 0);
}

}  // namespace korvane
