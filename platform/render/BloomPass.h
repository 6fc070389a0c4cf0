#pragma once
// The software path's bloom over the picture already drawn in the window's framebuffer: the picture
// is read back whole; BloomGlow works out its glow at an eighth of the screen's size; textured
// quads add the glow back over the parts that glow. On a software rasteriser every pass that reads
// a picture waits for the one before and every pixel of a pass costs, so this waits once, shrinks
// on the CPU (a scaling blit out of the window costs more), and shades only where it glows.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/BloomGlow.h"
#include "platform/render/DrawPasses.h"
#include "platform/render/SpriteBatch.h"

namespace zen::render {

/// Adds `glow`, a texture over the whole window of this size, back over it through `quads` (in
/// window pixels, uv over the glow), with the brightness in their colour.
void AddGlowBack(int width, int height, unsigned int glow, std::span<const SpriteVertex> quads, SpriteBatch& sprites);

/// The software path's bloom.
class BloomPass final : public GlowDrawer {
public:
    BloomPass() = default;
    ~BloomPass() override;
    BloomPass(const BloomPass&) = delete;
    BloomPass& operator=(const BloomPass&) = delete;

    void Apply(int width, int height, float threshold, float intensity, SpriteBatch& sprites) override;

private:
    void Upload(const BloomGlow& glow);

    unsigned int glowTexture_ = 0;
    int glowWidth_ = 0;
    int glowHeight_ = 0;
    BloomGlow glow_;
    std::vector<std::uint8_t> picture_;
    std::vector<SpriteVertex> quads_;
};

}  // namespace zen::render
