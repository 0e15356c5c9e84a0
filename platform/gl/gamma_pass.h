// Brightness as gamma: the finished picture raised to a power below 1, so the dark tones lift
// while black stays black and white stays white. A pass of its own after the frame: where the
// driver can read the framebuffer in a shader the curve is drawn over the picture in place,
// elsewhere the picture is copied to a texture and drawn back through the curve.
#pragma once

#include <cstdint>

namespace korvane {

class GammaPass {
   public:
    // On the current context; false when the shader does not build (the picture then stays as
    // it is). `in_place` false keeps to the copy even where the driver could read in place.
    bool init(bool in_place = true);
    // Whether the curve is drawn over the picture in place (else through a copy).
    bool in_place() const { return in_place_; }
    void shutdown();
    // The rectangle x, y, w, h of the current framebuffer (OpenGL's window coordinates, from
    // the bottom) becomes colour^exponent, each channel 0..1. An exponent of 1 does nothing.
    // Leaves the viewport, program, blending, depth test, scissor and the texture of unit 0
    // changed: the renderer sets them again at the start of each frame.
    void apply(int x, int y, int w, int h, float exponent);
    bool ready() const { return program_ != 0; }

   private:
    void copy_picture(int x, int y, int w, int h);

    uint32_t program_ = 0;
    bool in_place_ = false;  // the program reads the pixel under it
    int u_curve_ = -1;
    float curve_exponent_ = 0;  // the exponent the program's table holds
    int u_origin_ = -1;
    uint32_t texture_ = 0;
    uint32_t vao_ = 0;
    int texture_w_ = 0;
    int texture_h_ = 0;
};

}  // namespace korvane
