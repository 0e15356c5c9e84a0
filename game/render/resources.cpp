#include "game/render/resources.h"

#include "game/mission/game_files.h"
#include "game/shell/game.h"

namespace korvane {

void load_fixed_textures(Game& g) {
    if (g.platform == nullptr) return;
    char path[512];
    // The glyph sheet last, as the device set-up loads it after the other fixed files.
    for (int slot = 0; slot < TEXTURE_SLOT_COUNT; slot++) {
        const TextureSlot& t = texture_slots[slot];
        if (t.role != SLOT_FIXED || slot == TEX_GLYPHS) continue;
        g.platform->load_texture(slot, game_path(g, t.file, path, sizeof(path)), t.params);
    }
    const TextureSlot& glyphs = texture_slots[TEX_GLYPHS];
    g.platform->load_texture(TEX_GLYPHS, game_path(g, glyphs.file, path, sizeof(path)), glyphs.params);
}

}  // namespace korvane
