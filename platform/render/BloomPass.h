#pragma once
// The bloom post-process over the picture already drawn in the window's framebuffer. Blits
// shrink the picture to a quarter of its size; its bright parts are kept and blurred at an
// eighth; the glow is added back only over the parts of the screen it reaches. On a software
// rasteriser every pixel of a full-size pass costs, so there is just the one, and only where it
// changes something.
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/SpriteBatch.h"

namespace zen::render {

class BloomPass {
public:
    BloomPass();
    ~BloomPass();
    BloomPass(const BloomPass&) = delete;
    BloomPass& operator=(const BloomPass&) = delete;

    /// Adds the glow of what is brighter than `threshold` (0..1), `intensity` times, to the
    /// window's framebuffer of this size, drawing it with `sprites`; throws RenderError when the
    /// driver cannot draw into the small targets.
    void Apply(int width, int height, float threshold, float intensity, SpriteBatch& sprites);

private:
    struct Target {
        unsigned int framebuffer = 0;
        unsigned int texture = 0;
        int width = 0;
        int height = 0;
    };
    static void Make(Target& target, int width, int height);
    static void Release(Target& target);
    /// Quads over the screen cells that the glow reaches, read back from the small target.
    void GlowQuads(int width, int height, float intensity);

    GlProgram bright_;
    GlProgram blur_;
    int brightStep_;
    int brightThreshold_;
    int blurStep_;
    unsigned int emptyArray_ = 0;  // full-screen triangles take their corners from gl_VertexID
    Target half_;
    Target quarter_;
    Target glow_;
    Target spare_;
    std::vector<std::uint8_t> readBack_;
    std::vector<SpriteVertex> quads_;
};

}  // namespace zen::render
