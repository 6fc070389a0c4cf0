#pragma once
// The GPU path's bloom, in framebuffer passes that never leave the GPU: the window's picture is
// blitted down to half its size (a 2 × 2 average); the bright pass reads it as the picture at a
// quarter, each texel one more 2 × 2 average, so that every pixel counts as in the software glow,
// and blurs what is brighter than the threshold across into an eighth; a pass blurs that down, and
// the glow is added back over the whole window. Each pass on a software rasteriser waits for the
// one before, so there are as few as the picture allows. The targets
// are made once per window size. A target the driver cannot draw into is one log line, and the
// bloom stays off from then on.
#include <array>

#include "platform/render/GlProgram.h"
#include "platform/render/DrawPasses.h"

namespace zen::render {

class FramebufferBloom final : public GlowDrawer {
public:
    /// Throws RenderError when a shader does not compile.
    FramebufferBloom();
    ~FramebufferBloom() override;
    FramebufferBloom(const FramebufferBloom&) = delete;
    FramebufferBloom& operator=(const FramebufferBloom&) = delete;

    void Apply(int width, int height, float threshold, float intensity, SpriteBatch& sprites) override;

private:
    /// A texture and the framebuffer that draws into it.
    struct Target {
        unsigned int texture = 0;
        unsigned int framebuffer = 0;
        int width = 0;
        int height = 0;
    };
    enum Stage { kHalf, kAcross, kGlow, kStages };
    struct Pass {
        explicit Pass(std::string_view defines);
        GlProgram program;
        int targetSize;
        int step;
        int threshold;
    };
    /// False (after its log line) when the driver cannot draw into a target.
    bool MakeTargets(int width, int height);
    void DeleteTargets();
    void Blur(const Pass& pass, const Target& from, const Target& to, float stepX, float stepY);

    Pass brightAcross_;
    Pass down_;
    int shrunkSize_;
    unsigned int emptyArray_ = 0;  // core GL draws only with a vertex array bound
    std::array<Target, kStages> targets_{};
    int width_ = 0;
    int height_ = 0;
    bool broken_ = false;
};

}  // namespace zen::render
