// The renderer's GLSL sources. The world programs are one source compiled six ways (see
// GlRenderer::State::PROGRAM_*): the defines SCREEN, TEXTURED and FOG pick what a draw needs.
#pragma once

namespace korvane {

// link_program puts the GL's GLSL_PREAMBLE (gl_api.h: OpenGL 3.3 core or ES 3.0) and the defines
// before them.
extern const char* const WORLD_VERTEX_SHADER;
extern const char* const WORLD_FRAGMENT_SHADER;

}  // namespace korvane
