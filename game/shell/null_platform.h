// A Platform without window, GPU or sound card: it records what the game asked of it, so tests
// can check it. Input is not its business: the caller passes each frame's InputRecord.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/platform.h"

namespace korvane {

class NullPlatform : public Platform {
   public:
    struct SoundCall {
        int id;
        int volume;
        int pan;
    };

    // Where the game last put the cursor (set_cursor).
    int cursor_x = 320;
    int cursor_y = 240;

    // What the game asked for. Recording is off by default so a long headless run does not grow
    // memory; tests switch it on.
    bool record = false;
    std::vector<std::string> errors;
    std::vector<SoundCall> sounds;
    std::array<std::string, 64> texture_paths{};  // path loaded into each slot ("" = empty)
    int sound_count = 0;
    int error_count = 0;
    int texture_load_count = 0;
    int block_buffer_releases = 0;
    // Textures whose path contains this text fail to load (tests of missing files).
    std::string failing_texture;

    void show_error(const char* caption, const char* text) override;
    void set_cursor(int x, int y) override;
    bool load_texture(int slot, const char* path, const TextureParams& params) override;
    void release_texture(int slot) override;
    void release_block_buffers() override;
    void play_sound(int id, int volume, int pan) override;
};

}  // namespace korvane
