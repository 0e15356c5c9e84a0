// Building a GLSL program from a vertex and a fragment shader source.
#pragma once

#include "platform/gl/gl_api.h"

namespace korvane {

// Compiles both sources behind the GL's GLSL_PREAMBLE (gl_api.h) and `defines` (lines of #define, or ""),
// links them and returns the program, or 0 when either stage does not compile or the link fails. The shaders
// are deleted either way; nothing is left behind on failure.
GLuint link_program(const char* vertex_source, const char* fragment_source, const char* defines);

}  // namespace korvane
