/*
 * Asks the current context what it offers, so one must be current before either function is
 * called.
 */
#include "platform/gl/gl_api.h"

#include <cstring>

namespace korvane {

bool gl_version_enough() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    // Epoxy gives the version as major * 10 + minor, so 3.3 reads as 33.
    return epoxy_gl_version() >= 33;
#endif
}

bool gl_has_extension(const char* name) {
#if defined(__EMSCRIPTEN__)
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e != nullptr && std::strcmp(e, name) == 0) return true;
    }
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

}  // namespace korvane
