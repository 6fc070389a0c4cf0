#pragma once
// The bloom's glow, worked out on the CPU from the picture read back whole: shrunk to a quarter of
// its size each way by averaging every pixel, its parts brighter than the threshold are blurred by
// a 9-tap Gaussian across and then down at an eighth of the picture's size, each way in five
// bilinear taps as a shader would take them. On a software rasteriser this costs less than the blits, passes and
// render-target switches it replaces, each of which waits for the one before; knowing the glow
// also tells where it is nothing at all, so that adding it back covers only the parts that glow.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/RowWorkers.h"

namespace zen::render {

/// Texels of the glow, columns `x` to `x + width` of rows `y` to `y + height`.
struct GlowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const GlowArea&, const GlowArea&) = default;
};

/// The order of a picture's channels in each pixel's four bytes.
enum class ChannelOrder { Rgba, Bgra };

class BloomGlow {
public:
    /// Blurs what is brighter than `threshold` (0..0.99) in `picture` (rows of four bytes a pixel,
    /// pictureWidth × pictureHeight) into a glow an eighth of its size each way, each texel sampled
    /// at its centre. The glow itself is always RGBA.
    void Make(std::span<const std::uint8_t> picture, int pictureWidth, int pictureHeight, float threshold,
              ChannelOrder order = ChannelOrder::Rgba);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// RGBA rows in the picture's order, opaque.
    [[nodiscard]] const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    /// Blocks of `block` × `block` texels, joined along each row of blocks, that hold every point
    /// where sampling the glow bilinearly gives more than black.
    [[nodiscard]] std::vector<GlowArea> Areas(int block) const;

private:
    void Shrink(std::span<const std::uint8_t> picture, int pictureWidth, int pictureHeight, ChannelOrder order);
    void BrightAcross(float threshold);
    void BlurDown();

    int smallWidth_ = 0;
    int smallHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<RowWorkers> workers_;           // rows are split between them
    std::vector<std::vector<std::uint16_t>> sums_;  // per part, a band of picture rows summed down, RGBA
    std::vector<int> columnEnds_;                   // the first picture column after each shrunk texel's
    std::vector<float> columnScales_;               // 1 / the number of each shrunk texel's columns
    std::vector<float> small_;                      // the shrunk picture, RGB, 0..1
    std::vector<float> across_;                     // RGB after the bright pass and the blur across
    std::vector<std::uint8_t> rgba_;
};

}  // namespace zen::render
