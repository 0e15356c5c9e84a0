#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/mixer_sound.h"
#include "platform/gl/gl_renderer.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/view.h"

namespace korvane {

void SdlPlatform::show_error(const char* caption, const char* text) {
    // A player without a display (or looking at a terminal) sees it too.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    // The box needs the pointer: free it from the mission's hold while the box is up.
    const bool was_relative = relative_;
    const bool was_hidden = cursor_hidden_;
    if (was_relative) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (was_hidden) SDL_ShowCursor(SDL_ENABLE);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) != 0) {
        // No display, or an X server without the box's fonts: the line above is the notice.
        std::fprintf(stderr, "(no message box could be shown: %s)\n", SDL_GetError());
        std::fflush(stderr);
    }
    if (was_hidden) SDL_ShowCursor(SDL_DISABLE);
    if (was_relative) {
        SDL_SetRelativeMouseMode(SDL_TRUE);
        SDL_GetRelativeMouseState(nullptr, nullptr);
    }
}

void SdlPlatform::set_cursor_hidden(bool hidden) {
    cursor_hidden_ = hidden;
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

bool SdlPlatform::has_focus() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlPlatform::window_geometry(int& ww, int& wh, int& dw, int& dh) const {
    ww = wh = dw = dh = 0;
    if (window_ == nullptr) return;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
}

void SdlPlatform::set_relative_mouse(bool on) {
    if (on == relative_) return;
    relative_ = on;
    if (on) {
        SDL_SetRelativeMouseMode(SDL_TRUE);
        // What the pointer did before the hold does not turn the player.
        SDL_GetRelativeMouseState(nullptr, nullptr);
        pending_dx_ = pending_dy_ = 0;
    } else {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        // The pointer comes back where the game last put its cursor.
        set_cursor(cursor_x_, cursor_y_);
    }
}

void SdlPlatform::install_event_filter() {
    SDL_SetEventFilter(&SdlPlatform::filter_event, this);
}

bool SdlPlatform::take_full_screen_toggle() {
    if (full_screen_toggles_ == 0) return false;
    --full_screen_toggles_;
    return true;
}

int SDLCALL SdlPlatform::filter_event(void* self, SDL_Event* event) {
    auto* p = static_cast<SdlPlatform*>(self);
    switch (event->type) {
        case SDL_KEYDOWN: {
            const SDL_Scancode code = event->key.keysym.scancode;
            const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
            if (enter && (event->key.keysym.mod & KMOD_ALT) != 0 && code < SDL_NUM_SCANCODES) {
                // Alt+Enter switches the window; the game does not see this Enter at all.
                if (event->key.repeat == 0 && p->held_for_toggle_[code] == 0) p->full_screen_toggles_ += 1;
                p->held_for_toggle_[code] = 1;
                return 0;
            }
            if (event->key.repeat == 0) p->key_edges_.went_down(static_cast<size_t>(code));
            return 0;
        }
        case SDL_KEYUP:
            if (event->key.keysym.scancode < SDL_NUM_SCANCODES)
                p->held_for_toggle_[event->key.keysym.scancode] = 0;
            p->key_edges_.went_up(static_cast<size_t>(event->key.keysym.scancode));
            return 0;
        case SDL_MOUSEBUTTONDOWN:
            if (event->button.button >= 1) p->button_edges_.went_down(event->button.button - 1u);
            return 0;
        case SDL_MOUSEBUTTONUP:
            if (event->button.button >= 1) p->button_edges_.went_up(event->button.button - 1u);
            return 0;
        case SDL_MOUSEWHEEL:
            p->wheel_ += event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
            return 0;
        case SDL_MOUSEMOTION:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return 0;
        default:
            return 1;
    }
}

void SdlPlatform::sample_devices(RawInput& raw) {
    int count = 0;
    const uint8_t* state = SDL_GetKeyboardState(&count);
    uint8_t down[SDL_NUM_SCANCODES];
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        down[s] =
            key_edges_.report(static_cast<size_t>(s), s < count && state[s] != 0 && held_for_toggle_[s] == 0)
                ? 1
                : 0;
    const uint32_t now = SDL_GetMouseState(nullptr, nullptr);
    uint32_t buttons = 0;
    for (uint32_t b = 0; b < 32; ++b)
        if (button_edges_.report(b, (now >> b) & 1u)) buttons |= 1u << b;
    fill_key_snapshot(down, SDL_NUM_SCANCODES, buttons, SDL_GetKeyFromScancode, raw.keys);
    raw.wheel = wheel_;
    wheel_ = 0;

    raw.relative = relative_;
    raw.mouse_dx = raw.mouse_dy = 0;
    raw.cursor_x = cursor_x_;
    raw.cursor_y = cursor_y_;
    if (relative_) {
        // Counts of the mouse: one is one pixel of the 640 x 480 screen, as on the full screen
        // the game was made for. What a picture between two steps already read is taken too.
        SDL_GetRelativeMouseState(&raw.mouse_dx, &raw.mouse_dy);
        raw.mouse_dx += pending_dx_;
        raw.mouse_dy += pending_dy_;
        pending_dx_ = pending_dy_ = 0;
    } else if (window_ != nullptr) {
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        int ww, wh, dw, dh;
        window_geometry(ww, wh, dw, dh);
        window_to_logical(letterbox(dw, dh), ww, wh, dw, dh, wx, wy, raw.cursor_x, raw.cursor_y);
    }
}

void SdlPlatform::use_record(const InputRecord& record) {
    cursor_x_ = record.cursor_x;
    cursor_y_ = record.cursor_y;
}

void SdlPlatform::mouse_since_sample(int& dx, int& dy) {
    if (relative_) {
        int mx = 0, my = 0;
        SDL_GetRelativeMouseState(&mx, &my);
        pending_dx_ += mx;
        pending_dy_ += my;
    } else {
        pending_dx_ = pending_dy_ = 0;
    }
    dx = pending_dx_;
    dy = pending_dy_;
}

void SdlPlatform::set_cursor(int x, int y) {
    cursor_x_ = std::clamp(x, 0, LOGICAL_WIDTH - 1);
    cursor_y_ = std::clamp(y, 0, LOGICAL_HEIGHT - 1);
    // The pointer itself moves only while the game has it: never while another window has
    // the focus, and not in a mission, where the cursor is the game's own.
    if (relative_ || !has_focus()) return;
    int ww, wh, dw, dh;
    window_geometry(ww, wh, dw, dh);
    int wx = 0, wy = 0;
    logical_to_window(letterbox(dw, dh), ww, wh, dw, dh, cursor_x_, cursor_y_, wx, wy);
    SDL_WarpMouseInWindow(window_, wx, wy);
}

bool SdlPlatform::load_texture(int slot, const char* path, const TextureParams& params) {
    return renderer_.ready() && renderer_.load_texture(slot, path, params);
}

void SdlPlatform::release_texture(int slot) {
    if (renderer_.ready()) renderer_.release_texture(slot);
}

void SdlPlatform::release_block_buffers() {
    if (renderer_.ready()) renderer_.release_block_buffers();
}

void SdlPlatform::play_sound(int id, int volume, int pan) {
    sound_.play(id, volume, pan);
}

}  // namespace korvane
