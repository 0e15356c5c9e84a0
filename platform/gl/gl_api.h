// The GL the renderer speaks: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL2) in a web page. The shaders are one source for both; this says what differs.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// ES takes depths as floats and reads no BGRA attribute (the shader swaps; see COLOR_BGRA below).
inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<float>(depth));
}
inline void glDepthRange(double near_depth, double far_depth) {
    glDepthRangef(static_cast<float>(near_depth), static_cast<float>(far_depth));
}
#define GL_BGRA 4
#else
#include <epoxy/gl.h>
#endif

namespace korvane {

#if defined(__EMSCRIPTEN__)
constexpr bool GL_IS_ES = true;
// ES wants its precisions said; a colour attribute cannot be read as BGRA, so the shader swaps it.
constexpr const char* GLSL_PREAMBLE =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n#define COLOR_BGRA 1\n";
#else
constexpr bool GL_IS_ES = false;
constexpr const char* GLSL_PREAMBLE = "#version 330 core\n#define COLOR_BGRA 0\n";
#endif

// The GL is new enough for the renderer (3.3 on the desktop; a WebGL2 context is always ES 3.0).
bool gl_version_enough();
// The context offers the named extension.
bool gl_has_extension(const char* name);

}  // namespace korvane
