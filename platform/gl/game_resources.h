// What the renderer holds for the whole run, loaded one way by the game, the measuring tool and
// the render tests: the fixed texture slots (through the game's platform), the two fonts and
// every mesh of the data pack. A file that fails to load leaves its slot or mesh empty.
#pragma once

namespace korvane {

struct Game;
class GlRenderer;

void load_game_resources(Game& g, GlRenderer& renderer);

}  // namespace korvane
