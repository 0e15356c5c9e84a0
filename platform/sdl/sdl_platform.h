// The Platform of the real game: message boxes, the cursor in the 640 x 480 layout, and the
// texture slots and sounds handed on to the renderer and the mixer. It also samples each frame's
// input (the key snapshot and the cursor) for the shell, which hands it to the game as a record.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "game/shell/input_record.h"
#include "game/shell/platform.h"
#include "platform/files/read_file.h"
#include "platform/sdl/input_pipeline.h"
#include "platform/sdl/key_edges.h"

namespace korvane {

class GlRenderer;
class MixerSound;

class SdlPlatform : public Platform {
   public:
    SdlPlatform(GlRenderer& renderer, MixerSound& sound) : renderer_(renderer), sound_(sound) {}

    void set_window(SDL_Window* window) { window_ = window; }
    // Takes the key and button events out of the event queue as they arrive, keeping only when
    // each key went down and up (KeyEdges), so no press is lost between two snapshots.
    void install_event_filter();
    // True once for each Alt+Enter since the last call: the player asks to switch between full
    // screen and a window. The Enter of it never reaches the game's key snapshot.
    bool take_full_screen_toggle();
    // Whether the cursor is hidden while the game runs (shown again for a message box).
    void set_cursor_hidden(bool hidden);
    // In a mission the mouse is relative: the pointer is held by the window, its movement moves
    // a virtual cursor that the game re-centres every frame, so turning never stops at an edge.
    void set_relative_mouse(bool on);

    // What the devices did since the last call: the key snapshot (every press kept), the wheel,
    // and in a mission the mouse's counts, elsewhere the cursor.
    void sample_devices(RawInput& raw);
    // The cursor as the game last set it or the last record left it: a mission's steps start here.
    int cursor_x() const { return cursor_x_; }
    int cursor_y() const { return cursor_y_; }
    // The record a frame runs on: its cursor is where the next one starts.
    void use_record(const InputRecord& record);
    // In a mission: the mouse's counts since the last sample_devices, which the next one takes
    // (so between two steps the view can turn by them already).
    void mouse_since_sample(int& dx, int& dy);

    void show_error(const char* caption, const char* text) override;
    void set_cursor(int x, int y) override;
    bool load_texture(int slot, const char* path, const TextureParams& params) override;
    void release_texture(int slot) override;
    void release_block_buffers() override;
    void play_sound(int id, int volume, int pan) override;
    // Only a regular file within its kind's size opens, and opening never waits (a FIFO in a
    // data file's place).
    std::FILE* open_data_file(const char* path, const FileKind& kind, const char** why) override {
        return open_for_reading(path, kind, why);
    }

   private:
    static int SDLCALL filter_event(void* self, SDL_Event* event);
    bool has_focus() const;
    void window_geometry(int& ww, int& wh, int& dw, int& dh) const;

    GlRenderer& renderer_;
    MixerSound& sound_;
    SDL_Window* window_ = nullptr;
    bool relative_ = false;
    bool cursor_hidden_ = false;
    // What the key and button events said since the last snapshot.
    KeyEdges<SDL_NUM_SCANCODES> key_edges_;
    int full_screen_toggles_ = 0;
    uint8_t held_for_toggle_[SDL_NUM_SCANCODES] = {};  // an Enter held down since its Alt+Enter
    KeyEdges<32> button_edges_;
    int wheel_ = 0;  // notches since the last sample, positive away from the player
    // The cursor as last sampled or set, logical pixels.
    int cursor_x_ = 320;
    int cursor_y_ = 240;
    // Counts read by mouse_since_sample and not yet taken by sample_devices.
    int pending_dx_ = 0;
    int pending_dy_ = 0;
};

}  // namespace korvane
