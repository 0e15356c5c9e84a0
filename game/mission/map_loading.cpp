// Loading a mission's map through the platform: its block file, the block textures the file
// names, and releasing what the previous map left on the platform.
#include "game/mission/map_loading.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "game/map/blocks.h"
#include "game/mission/game_files.h"
#include "game/shell/game.h"

namespace korvane {

void load_block_file(Game& g, const char* directory, const char* file_name) {
    for (Block& b : g.blocks) b.in_use = 0;
    char relative[512];
    std::snprintf(relative, sizeof relative, "%s%s", directory, file_name);
    std::FILE* file = open_required_game_file(g, relative, BLOCK_FILE, "block data open failed");
    if (file == nullptr) return;
    // Nothing past the 120th record is ever read, so the file is taken in one bounded read.
    std::array<uint8_t, block_file_size(MAX_BLOCKS)> bytes;
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    read_block_bytes(g, bytes.data(), size);
    load_block_textures(g, directory);
    prepare_blocks(g);
}

void load_block_textures(Game& g, const char* directory) {
    TextureParams params;
    params.mip_levels = 4;
    params.linear_filter = true;
    params.has_alpha = true;
    params.color_key = 0;
    for (int i = 0; i < BLOCK_TEXTURE_COUNT; ++i) {
        // A name fills its 31 bytes at most, terminated or not.
        char name[BLOCK_TEXTURE_NAME_SIZE + 1];
        std::memcpy(name, g.block_texture_names[i], BLOCK_TEXTURE_NAME_SIZE);
        name[BLOCK_TEXTURE_NAME_SIZE] = '\0';
        char relative[512];
        std::snprintf(relative, sizeof relative, "%s%s", directory, name);
        char path[768];
        // A name that leaves the game folder is refused as a missing file is: no texture.
        const char* why = nullptr;
        if (!resolve_data_file(g, relative, path, sizeof path, &why)) {
            if (g.platform != nullptr) g.platform->release_texture(i);  // as a failed load leaves it
            g.block_textures[i] = false;
            continue;
        }
        g.block_textures[i] = g.platform != nullptr && g.platform->load_texture(i, path, params);
    }
}

void release_block_resources(Game& g) {
    for (int i = 0; i < BLOCK_TEXTURE_COUNT; ++i) {
        if (g.block_textures[i]) {
            if (g.platform != nullptr) g.platform->release_texture(i);
            g.block_textures[i] = false;
        }
    }
    // The per-texture vertex data goes with the buffers the renderer made of it.
    for (int s = 0; s < BLOCK_TEXTURE_COUNT; ++s) {
        g.texture_face_counts[s] = 0;
        g.block_vertex_start[s] = 0;
    }
    ++g.map_generation;
    if (g.platform != nullptr) g.platform->release_block_buffers();
}

}  // namespace korvane
