// Everything the pure game needs from outside comes through this one interface. The real game
// implements it with SDL, OpenGL and SDL_mixer; korvane-sim and the tests with a null or
// recording backend (null_platform.h).
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/file_kinds.h"

namespace korvane {

// How a texture slot's picture is turned into a texture: the load parameters the slot tables
// give for each file. They act only while the texture is made; how it is sampled when drawn is
// the frame's business (DrawStates::linear_filter sets linear sampling for every texture alike,
// the glyph sheet included, which is why glyph cells are inset).
struct TextureParams {
    int mip_levels = 1;         // 0 = a full chain
    bool linear_filter = true;  // filter for resizing and for building the mip levels; false = point
    bool has_alpha = true;      // 32-bit with alpha, or 24-bit colour
    uint32_t color_key = 0;     // ARGB made transparent; 0 = none
};

class Platform {
   public:
    virtual ~Platform() = default;

    // A modal notice with a caption and a text, acknowledged by the player.
    virtual void show_error(const char* caption, const char* text) = 0;

    // Puts the cursor at x, y of the 640 x 480 logical layout. The input comes the other way, as
    // each frame's InputRecord (input_record.h), so this is an output only: the next record's
    // cursor starts from here.
    virtual void set_cursor(int x, int y) = 0;

    // Texture slot table. A load that fails leaves the slot empty (it draws as no texture).
    virtual bool load_texture(int slot, const char* path, const TextureParams& params) = 0;
    virtual void release_texture(int slot) = 0;

    // The map's per-texture vertex data changed or went away; the renderer drops what it
    // uploaded and takes the new arrays from the map state when it next draws the map.
    virtual void release_block_buffers() = 0;

    // Plays sound id 0..12 at a volume of 0..100, placed by `pan`: -100 wholly to the left of the
    // camera, 0 straight ahead or behind, 100 wholly to the right. The pan never changes the
    // volume the game worked out; how it is heard (or ignored, for mono) is the backend's choice.
    virtual void play_sound(int id, int volume, int pan) = 0;

    // Opens one of the game's data files of a kind for binary reading; nullptr with the reason
    // in *why (when given) when it cannot. This default is plain fopen, under which a FIFO in a
    // file's place holds the game until something writes to it; the real platforms open only
    // regular files within the kind's size and never wait.
    virtual std::FILE* open_data_file(const char* path, const FileKind& kind, const char** why);
};

}  // namespace korvane
