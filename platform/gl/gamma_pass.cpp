#include "platform/gl/gamma_pass.h"

#include <cmath>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"

namespace korvane {

namespace {

// One triangle that covers the viewport, its corners made from the vertex number.
constexpr const char* VERTEX = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The curve is a table of the 256 levels a channel has: a look-up a pixel, where three powers a
// pixel are most of the pass's time on a software rasteriser.
constexpr const char* FRAGMENT = R"(
uniform sampler2D u_picture;
uniform float u_curve[256];
uniform ivec2 u_origin;
out vec4 o_color;
void main() {
    ivec3 c = ivec3(texelFetch(u_picture, ivec2(gl_FragCoord.xy) - u_origin, 0).rgb * 255.0 + 0.5);
    o_color = vec4(u_curve[c.r], u_curve[c.g], u_curve[c.b], 1.0);
}
)";

// Where the driver lets a pixel read what is under it, the curve is drawn straight over the
// picture: no copy, and on a software rasteriser no wait for the picture to be finished first.
constexpr const char* FRAGMENT_IN_PLACE = R"(
#extension GL_EXT_shader_framebuffer_fetch : require
uniform float u_curve[256];
inout vec4 o_color;
void main() {
    ivec3 c = ivec3(o_color.rgb * 255.0 + 0.5);
    o_color = vec4(u_curve[c.r], u_curve[c.g], u_curve[c.b], 1.0);
}
)";

}  // namespace

bool GammaPass::init(bool in_place) {
    if (program_ != 0) return true;
    GLuint p = 0;
    if (in_place && gl_has_extension("GL_EXT_shader_framebuffer_fetch"))
        p = link_program(VERTEX, FRAGMENT_IN_PLACE, "");
    in_place_ = p != 0;
    if (p == 0) p = link_program(VERTEX, FRAGMENT, "");
    if (p == 0) return false;
    program_ = p;
    u_curve_ = glGetUniformLocation(p, "u_curve");
    curve_exponent_ = 0;
    u_origin_ = glGetUniformLocation(p, "u_origin");  // -1 in place: nothing is copied
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "u_picture"), 1);
    glGenVertexArrays(1, &vao_);
    glGenTextures(1, &texture_);
    return true;
}

void GammaPass::shutdown() {
    if (program_ == 0) return;
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &texture_);
    program_ = 0;
    vao_ = 0;
    texture_ = 0;
    texture_w_ = texture_h_ = 0;
}

void GammaPass::apply(int x, int y, int w, int h, float exponent) {
    if (program_ == 0 || exponent == 1.0f || w <= 0 || h <= 0) return;
    if (!in_place_) copy_picture(x, y, w, h);
    glViewport(x, y, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    if (exponent != curve_exponent_) {
        // The levels as the power of each, in the picture's own 8-bit steps.
        float curve[256];
        for (int i = 0; i < 256; ++i)
            curve[i] = std::round(std::pow(static_cast<float>(i) / 255.0f, exponent) * 255.0f) / 255.0f;
        glUniform1fv(u_curve_, 256, curve);
        curve_exponent_ = exponent;
    }
    glUniform2i(u_origin_, x, y);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GammaPass::copy_picture(int x, int y, int w, int h) {
    // Unit 1, so the renderer's texture and sampler on unit 0 stay as they are.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindSampler(1, 0);
    if (w != texture_w_ || h != texture_h_) {
        // ES copies only into a format with no channel the framebuffer lacks, and a page's
        // framebuffer may have no alpha: the pass reads colour alone.
        if (GL_IS_ES)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        texture_w_ = w;
        texture_h_ = h;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace korvane
