/*
 * Fills the fixed textures, both fonts and the meshes in one pass that carries on past failures;
 * the renderer must be initialised first, since set_mesh refuses until it is ready.
 */
#include "platform/gl/game_resources.h"

#include "game/mission/game_files.h"
#include "game/render/resources.h"
#include "game/shell/game.h"
#include "platform/gl/gl_renderer.h"

namespace korvane {

void load_game_resources(Game& g, GlRenderer& renderer) {
    load_fixed_textures(g);
    renderer.create_font(0, fonts[0].height);
    renderer.create_font(1, fonts[1].height);
    char path[512];
    for (int id = 0; id < MESH_COUNT; ++id)
        renderer.load_mesh(id, game_path(g, mesh_files[id], path, sizeof path));
}

}  // namespace korvane
