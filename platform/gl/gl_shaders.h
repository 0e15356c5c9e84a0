// The renderer's GLSL sources. The world programs are one source compiled six ways (see
// GlRenderer::State::PROGRAM_*): the defines SCREEN, TEXTURED and FOG pick what a draw needs.
#pragma once

namespace korvane {

// Desktop OpenGL 3.3 core: link_program puts "#version 330 core" and the defines before them.
extern const char* const WORLD_VERTEX_SHADER;
extern const char* const WORLD_FRAGMENT_SHADER;

}  // namespace korvane
