#include "platform/sdl/player_input.h"

#include "common/ext_settings.h"
#include "game/shell/game.h"
#include "platform/sdl/keep_libraries.h"
#include "platform/sdl/pause_overlay.h"
#include "platform/sdl/sdl_platform.h"

namespace korvane {

void PlayerInput::start(const ExtSettings& ext) {
    options_ = input_options(ext);
    // Without controller support the game plays on as it did: keys and mouse.
    if (options_.gamepad && !gamepad_.start()) options_.gamepad = false;
#if defined(__SANITIZE_ADDRESS__)
    // The device libraries the controller support loads (udev) stay, so a leak report can name them.
    if (options_.gamepad) keep_loaded_libraries();
#endif
}

void PlayerInput::stop() {
    gamepad_.stop();
}

bool PlayerInput::sample(const Game& g, InputRecord& record, bool watching) {
    platform_.sample_devices(raw_);
    if (options_.gamepad) gamepad_.poll(raw_.pad);
    const bool run =
        pipeline_.step(raw_, g, platform_.cursor_x(), platform_.cursor_y(), options_, record, watching);
    if (run) platform_.use_record(record);
    return run;
}

void PlayerInput::paused_picture(const Game& g, const DrawList& still, DrawList& out) const {
    const int map_key = g.ext_settings.get(EXT_MAP_KEY);
    const bool map = map_key > 0 && map_key < 256 && (raw_.keys[map_key] & 0x80) != 0;
    draw_paused_frame(still, pipeline_.pause_mode(), out, map ? &g : nullptr);
}

void PlayerInput::look(const Game& g, float fraction, float& dx, float& dy) {
    int mx = 0, my = 0;
    platform_.mouse_since_sample(mx, my);
    PadState pad;
    if (options_.gamepad) gamepad_.poll(pad);
    pipeline_.look_ahead(mx, my, pad, fraction, g, options_, dx, dy);
}

}  // namespace korvane
