/*
 * Answers the game's platform calls by counting them or, while record is on, by keeping the
 * details of errors, sounds and texture slots.
 */
#include "game/shell/null_platform.h"

#include <cstring>

namespace korvane {

void NullPlatform::show_error(const char* caption, const char* text) {
    ++error_count;
    if (record) errors.push_back(std::string(caption) + ": " + text);
}

void NullPlatform::set_cursor(int x, int y) {
    cursor_x = x;
    cursor_y = y;
}

bool NullPlatform::load_texture(int slot, const char* path, const TextureParams&) {
    ++texture_load_count;
    // The empty case is tested first because strstr finds an empty string in any path, which would
    // fail every load.
    const bool ok = failing_texture.empty() || std::strstr(path, failing_texture.c_str()) == nullptr;
    // The range limits only what is recorded: a load outside it still counts and returns its
    // result.
    if (slot >= 0 && slot < static_cast<int>(texture_paths.size()) && record) {
        texture_paths[static_cast<size_t>(slot)] = ok ? path : "";
    }
    return ok;
}

void NullPlatform::release_texture(int slot) {
    if (slot >= 0 && slot < static_cast<int>(texture_paths.size()) && record) {
        texture_paths[static_cast<size_t>(slot)].clear();
    }
}

void NullPlatform::release_block_buffers() {
    ++block_buffer_releases;
}

void NullPlatform::play_sound(int id, int volume, int pan) {
    ++sound_count;
    if (record) sounds.push_back({id, volume, pan});
}

}  // namespace korvane
