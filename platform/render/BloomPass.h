#pragma once
// The bloom post-process over the picture already drawn in the window's framebuffer. Blits
// shrink the picture to a quarter of its size; its bright parts are kept and blurred at an
// eighth; one additive full-screen pass adds the glow back. On a software rasteriser every pixel
// of a full-size pass costs, so there is just the one, and nothing is read back to the CPU.
#include "platform/render/GlProgram.h"

namespace zen::render {

class BloomPass {
public:
    BloomPass();
    ~BloomPass();
    BloomPass(const BloomPass&) = delete;
    BloomPass& operator=(const BloomPass&) = delete;

    /// Adds the glow of what is brighter than `threshold` (0..1), `intensity` times, to the
    /// window's framebuffer of this size; throws RenderError when the driver cannot draw into the
    /// small targets.
    void Apply(int width, int height, float threshold, float intensity);

private:
    struct Target {
        unsigned int framebuffer = 0;
        unsigned int texture = 0;
        int width = 0;
        int height = 0;
    };
    static void Make(Target& target, int width, int height);
    static void Release(Target& target);

    GlProgram bright_;
    GlProgram blur_;
    GlProgram glow_;
    int brightStep_;
    int brightThreshold_;
    int blurStep_;
    int glowIntensity_;
    unsigned int emptyArray_ = 0;  // full-screen triangles take their corners from gl_VertexID
    Target half_;
    Target quarter_;
    Target blurred_;
    Target spare_;
};

}  // namespace zen::render
