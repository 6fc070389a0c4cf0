/*
 * Makes a texture's mipmap levels, each from the one before: UploadMipmapped sends a level, has
 * HalveTexels shrink it and repeats.
 */
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/Gl.h"

namespace zen::render {

// Expects sides of at least 1 and four bytes per texel without row padding.
std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& texels, int width, int height) {
    const int halfWidth = std::max(1, width / 2);
    const int halfHeight = std::max(1, height / 2);
    // Where along a side of `from` texels the centre of texel i of `to` falls, as GL's own blit has it:
    // the two texels around it and the weight of the second.
    struct Tap {
        int first, second;
        float weight;
    };
    const auto taps = [](int from, int to) {
        std::vector<Tap> side(static_cast<std::size_t>(to));
        for (int i = 0; i < to; ++i) {
            // Shrinking 5 texels to 2 puts the centres at 0.75 and 3.25, so the first result takes
            // a quarter of texel 0 and three quarters of texel 1. The clamp keeps a side of 1 on
            // texel 0.
            const float centre = std::clamp((float(i) + 0.5f) * float(from) / float(to) - 0.5f, 0.0f, float(from - 1));
            const int first = int(centre);
            // On the last texel both taps coincide, which keeps the second in range.
            side[std::size_t(i)] = {first, std::min(first + 1, from - 1), centre - float(first)};
        }
        return side;
    };
    const std::vector<Tap> across = taps(width, halfWidth), down = taps(height, halfHeight);
    const auto at = [&](int x, int y, int channel) {
        return float(texels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(channel)]);
    };
    std::vector<std::uint8_t> half(std::size_t(halfWidth) * std::size_t(halfHeight) * 4);
    for (int y = 0; y < halfHeight; ++y) {
        const Tap& v = down[std::size_t(y)];
        for (int x = 0; x < halfWidth; ++x) {
            const Tap& u = across[std::size_t(x)];
            for (int c = 0; c < 4; ++c) {
                const float top =
                    at(u.first, v.first, c) + (at(u.second, v.first, c) - at(u.first, v.first, c)) * u.weight;
                const float bottom =
                    at(u.first, v.second, c) + (at(u.second, v.second, c) - at(u.first, v.second, c)) * u.weight;
                // A weighted mean of bytes stays within 0 to 255, so the rounded value fits.
                half[(std::size_t(y) * std::size_t(halfWidth) + std::size_t(x)) * 4 + std::size_t(c)] =
                    static_cast<std::uint8_t>(std::lround(top + (bottom - top) * v.weight));
            }
        }
    }
    return half;
}

void UploadMipmapped(std::vector<std::uint8_t> texels, int width, int height) {
    // Rows are packed without padding. This is GL state and stays set after the call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // Tested after the upload, so that the last level is sent too: 8 × 2 is followed by 4 × 1,
        // 2 × 1 and 1 × 1.
        if (width == 1 && height == 1) return;
        texels = HalveTexels(texels, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

}  // namespace zen::render
