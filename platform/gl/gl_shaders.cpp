#include "platform/gl/gl_shaders.h"

namespace korvane {

// The programs: world vertices through world x view x projection, with or without linear vertex
// fog, or screen vertices in the 640 x 480 layout; each with or without a texture. They are one
// source compiled six ways, so that a draw runs only what its states need. Direct3D's matrices are
// row-major for row vectors; handed to GLSL as they are, GLSL reads each as its transpose, which
// is exactly the matrix for column vectors, so `m * v` here is Direct3D's `v * M`.
const char* const WORLD_VERTEX_SHADER = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_world_view;
uniform mat4 u_projection;
uniform vec2 u_fog_range;
uniform vec4 u_screen;
out vec4 v_color;
out vec2 v_uv;
#if FOG
out float v_fog;
#endif
void main() {
#if COLOR_BGRA
    v_color = a_color.bgra;
#else
    v_color = a_color;
#endif
    v_uv = a_uv;
#if SCREEN
    // u_screen: the layout position of the viewport's top-left corner and half the viewport's
    // size in layout units ((0, 0, 320, 240) when the viewport is the 4:3 picture itself).
    gl_Position = vec4((a_pos.x - u_screen.x) / u_screen.z - 1.0, 1.0 - (a_pos.y - u_screen.y) / u_screen.w,
                       2.0 * a_pos.z - 1.0, 1.0);
#else
    vec4 view = u_world_view * vec4(a_pos, 1.0);
    vec4 clip = u_projection * view;
    // Direct3D's depth runs 0..1 after the divide; OpenGL's clip space wants -1..1.
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
#if FOG
    v_fog = clamp((u_fog_range.y - view.z) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
#endif
#endif
}
)";

const char* const WORLD_FRAGMENT_SHADER = R"(
in vec4 v_color;
in vec2 v_uv;
#if FOG
in float v_fog;
#endif
uniform sampler2D u_texture;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
#if TEXTURED
    vec4 c = texture(u_texture, v_uv) * v_color;
#else
    vec4 c = v_color;  // an empty slot: the vertex colour alone
#endif
#if FOG
    c.rgb = mix(u_fog_color, c.rgb, v_fog);
#endif
    o_color = c;
}
)";

}  // namespace korvane
