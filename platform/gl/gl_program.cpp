/*
 * Turns two GLSL sources into a linked program: each stage is compiled on its own, and zero stands
 * for failure throughout, so one check before linking covers both stages.
 */
#include "platform/gl/gl_program.h"

namespace korvane {

namespace {

GLuint compile(GLenum type, const char* source, const char* defines) {
    const GLuint sh = glCreateShader(type);
    // The defines go before the source so that its conditionals see them.
    const char* parts[3] = {GLSL_PREAMBLE, defines, source};
    glShaderSource(sh, 3, parts, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

}  // namespace

GLuint link_program(const char* vertex_source, const char* fragment_source, const char* defines) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, defines);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, defines);
    GLuint p = 0;
    GLint linked = 0;
    if (vs != 0 && fs != 0) {
        p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        glGetProgramiv(p, GL_LINK_STATUS, &linked);
    }
    // Deleting an attached shader only marks it; GL keeps it until the program goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!linked) {
        if (p) glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace korvane
