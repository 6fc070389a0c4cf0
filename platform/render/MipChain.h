#pragma once
// Mipmap levels made on the CPU. On a software rasteriser glGenerateMipmap compiles shaders of its
// own, a tenth of a second of the first frame; averaging texels here takes about a millisecond.
#include <cstdint>
#include <vector>

namespace zen::render {

/// The next smaller level of `texels` (width × height RGBA, any row order): max(1, side / 2) on
/// each side, each texel read between the texels of `texels` at its centre, as a GL blit with
/// linear filtering reads it. On an even side that is the mean of the two texels it covers.
[[nodiscard]] std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& texels, int width, int height);

/// Uploads `texels` (rows from the bottom) to the bound GL_TEXTURE_2D as level 0, then every
/// smaller level down to 1 × 1.
void UploadMipmapped(std::vector<std::uint8_t> texels, int width, int height);

}  // namespace zen::render
