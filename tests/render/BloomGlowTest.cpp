// The bloom's glow as the CPU works it out: what glows, how much, and where it is added back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/BloomGlow.h"

namespace zen::test {
namespace {

using render::BloomGlow;
using render::GlowArea;
using Rgb = std::array<std::uint8_t, 3>;

// Pixels are stored row by row with four bytes each, so the vector must hold width * height * 4
// bytes.
struct Picture {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;

    static Picture Filled(int width, int height, Rgb colour) {
        Picture picture{width, height, {}};
        for (int i = 0; i < width * height; ++i)
            for (std::uint8_t channel : {colour[0], colour[1], colour[2], std::uint8_t(255)})
                picture.rgba.push_back(channel);
        return picture;
    }
    // Alpha stays as it was. The point must lie inside the picture, as nothing checks it. In a
    // picture 64 wide, the point (2, 1) starts at byte (1 * 64 + 2) * 4 = 264.
    void Set(int x, int y, Rgb colour) {
        for (int c = 0; c < 3; ++c)
            rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(c)] = colour[c];
    }
};

// The coordinates are texels of the glow, not pixels of the picture: one texel stands for eight
// pixels each way, so pixel (16, 8) belongs to texel (2, 1).
Rgb TexelOf(const BloomGlow& glow, int x, int y) {
    const std::uint8_t* p = &glow.rgba()[(std::size_t(y) * std::size_t(glow.width()) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

// Exactly zero in each channel: even the faintest glow of 1 does not count as black.
bool Black(Rgb colour) { return colour == Rgb{0, 0, 0}; }

// Starts from a new BloomGlow each time, so nothing from an earlier picture can play a part. The
// reuse test relies on this for its reference.
BloomGlow GlowOf(const Picture& picture, float threshold) {
    BloomGlow glow;
    glow.Make(picture.rgba, picture.width, picture.height, threshold);
    return glow;
}

struct Size {
    int width;
    int height;
};

class BloomGlowSizeTest : public ::testing::TestWithParam<Size> {};

TEST_P(BloomGlowSizeTest, AnEvenColourKeepsOnlyWhatIsAboveTheThresholdEverywhere) {
    const auto [width, height] = GetParam();
    // Brightness 0.9 over a threshold of 0.5 keeps 0.4 / 0.9 / 0.5 of the colour.
    const BloomGlow glow = GlowOf(Picture::Filled(width, height, {230, 115, 0}), 0.5f);
    // The division rounds down but never to zero: 180 x 320 gives 22 x 40, 3 x 200 gives 1 x 25,
    // and 9 x 7 gives 1 x 1.
    ASSERT_EQ(glow.width(), std::max(width / 8, 1));
    ASSERT_EQ(glow.height(), std::max(height / 8, 1));
    for (int y = 0; y < glow.height(); ++y) {
        for (int x = 0; x < glow.width(); ++x) {
            const Rgb texel = TexelOf(glow, x, y);
            // 0.4 / 0.9 / 0.5 is 0.889, which turns 230 into 204 and 115 into 102. The same factor
            // applies to both channels, so the hue is kept. As the check covers the outermost
            // texels too, a blur that mixed in black from beyond the edge would fail.
            EXPECT_NEAR(texel[0], 204, 1) << x << ", " << y;
            EXPECT_NEAR(texel[1], 102, 1) << x << ", " << y;
            EXPECT_EQ(texel[2], 0) << x << ", " << y;
        }
    }
    const std::vector<GlowArea> areas = glow.Areas(4);
    // Adding 3 before dividing rounds up, so a last row of blocks that is cut short still counts:
    // a height of 25 gives 7. All blocks glow, so those of one row join into a single area as wide
    // as the glow.
    ASSERT_EQ(areas.size(), std::size_t((glow.height() + 3) / 4)) << "one area per row of blocks";
    for (const GlowArea& area : areas) EXPECT_EQ(area.width, glow.width());
}

TEST_P(BloomGlowSizeTest, WhatIsNotBrighterThanTheThresholdDoesNotGlow) {
    const auto [width, height] = GetParam();
    // The strongest channel is 200 / 255 = 0.78, just below the threshold of 0.8.
    const BloomGlow glow = GlowOf(Picture::Filled(width, height, {200, 100, 50}), 0.8f);
    for (int y = 0; y < glow.height(); ++y)
        for (int x = 0; x < glow.width(); ++x) EXPECT_TRUE(Black(TexelOf(glow, x, y))) << x << ", " << y;
    EXPECT_TRUE(glow.Areas(4).empty());
}

// Screens of the bench and the tests, sizes that do not divide by eight, and the smallest.
INSTANTIATE_TEST_SUITE_P(Sizes, BloomGlowSizeTest,
                         ::testing::Values(Size{800, 800}, Size{180, 320}, Size{9, 7}, Size{3, 200}, Size{1, 1}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence the plain x between the numbers.
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

TEST(BloomGlowTest, EveryPixelCountsSoAThinLineGlowsWhereverItIs) {
    // All eight columns fall into the first glow texel. A reduction that skipped pixels would lose
    // the line in some of them.
    for (int column = 0; column < 8; ++column) {
        Picture picture = Picture::Filled(64, 64, {0, 0, 0});
        for (int y = 0; y < 64; ++y) picture.Set(column, y, {255, 255, 255});
        // Averaged over a shrunk texel four pixels wide the line is a quarter as bright, and the
        // blur's taps between two texels halve that again.
        const BloomGlow glow = GlowOf(picture, 0.1f);
        // A quarter halved is 0.125, still above the threshold of 0.1. Row 4 is in the middle of
        // the eight, and the line runs the full height, so the vertical blur takes nothing away.
        EXPECT_FALSE(Black(TexelOf(glow, 0, 4))) << "a line in column " << column;
    }
}

TEST(BloomGlowTest, APictureInBgraOrderGlowsInItsOwnColours) {
    // Orange and a cold blue on black: swapping red and blue the wrong way round would show.
    Picture rgba = Picture::Filled(64, 48, {0, 0, 0});
    for (int y = 8; y < 20; ++y)
        for (int x = 8; x < 30; ++x) rgba.Set(x, y, {250, 140, 20});
    for (int y = 28; y < 40; ++y)
        for (int x = 36; x < 56; ++x) rgba.Set(x, y, {30, 120, 245});
    Picture bgra = rgba;
    // Swapping the first and third byte of each pixel turns the same picture into BGRA order;
    // green and alpha keep their places.
    for (std::size_t i = 0; i < bgra.rgba.size(); i += 4) std::swap(bgra.rgba[i], bgra.rgba[i + 2]);
    const BloomGlow expected = GlowOf(rgba, 0.5f);
    BloomGlow glow;
    glow.Make(bgra.rgba, bgra.width, bgra.height, 0.5f, render::ChannelOrder::Bgra);
    // The glow comes out in RGBA order whichever order went in, so the two results must match byte
    // for byte.
    EXPECT_EQ(glow.rgba(), expected.rgba());
    // Texel (2, 1) covers pixels 16 to 23 by 8 to 15, wholly within the orange patch, and texel
    // (5, 4) lies wholly within the blue one. These two checks are needed because equal results
    // could both have the wrong colours.
    EXPECT_GT(TexelOf(expected, 2, 1)[0], TexelOf(expected, 2, 1)[2]) << "orange glows orange";
    EXPECT_GT(TexelOf(expected, 5, 4)[2], TexelOf(expected, 5, 4)[0]) << "blue glows blue";
}

TEST(BloomGlowTest, OneGlowMadeAgainForOtherPicturesGivesWhatAFreshOneGives) {
    // Its rows are split between threads that keep their buffers from one picture to the next.
    Picture spot = Picture::Filled(320, 320, {0, 0, 0});
    for (int y = 100; y < 140; ++y)
        for (int x = 200; x < 260; ++x) spot.Set(x, y, {250, 240, 30});
    BloomGlow reused;
    // The sizes shrink, grow and shrink again, and the spot comes back after an all-white picture.
    // Anything left in a buffer from a larger or brighter picture would show as a difference from
    // the fresh glow.
    for (const Picture& picture :
         {spot, Picture::Filled(9, 7, {230, 115, 0}), Picture::Filled(800, 600, {255, 255, 255}), spot}) {
        reused.Make(picture.rgba, picture.width, picture.height, 0.5f);
        const BloomGlow fresh = GlowOf(picture, 0.5f);
        ASSERT_EQ(reused.width(), fresh.width());
        ASSERT_EQ(reused.height(), fresh.height());
        EXPECT_EQ(reused.rgba(), fresh.rgba()) << picture.width << " x " << picture.height;
    }
}

TEST(BloomGlowTest, TheGlowSpreadsAroundABrightSpotAndFadesAway) {
    Picture picture = Picture::Filled(320, 320, {0, 0, 0});
    for (int y = 152; y < 168; ++y)
        for (int x = 152; x < 168; ++x) picture.Set(x, y, {255, 255, 255});
    const BloomGlow glow = GlowOf(picture, 0.5f);
    ASSERT_EQ(glow.width(), 40);
    // The spot covers pixels 152 to 167, which are texels 19 and 20 each way. Texel 17 ends eight
    // pixels before it, so whatever is there has come from the blur alone.
    const int centre = TexelOf(glow, 19, 19)[0];
    EXPECT_GT(centre, 20);
    EXPECT_GT(TexelOf(glow, 17, 19)[0], 0) << "the glow reaches past the spot";
    EXPECT_LT(TexelOf(glow, 17, 19)[0], centre);
    EXPECT_GT(TexelOf(glow, 19, 17)[0], 0) << "downwards too";
    // These texels are 14 or more away from the spot, where the glow must have ended completely
    // and not just be faint.
    EXPECT_TRUE(Black(TexelOf(glow, 5, 5)));
    EXPECT_TRUE(Black(TexelOf(glow, 35, 19)));
}

TEST(BloomGlowTest, AreasHoldEveryPointThatSamplesSomeGlowAndLittleElse) {
    // Two spots far apart, one at the picture's corner.
    Picture picture = Picture::Filled(1280, 960, {0, 0, 0});
    // Each spot is 32 pixels wide, which is four texels. The second touches the picture's left
    // edge, so its glow is cut off there.
    for (const auto& [left, bottom] : {std::pair{32, 32}, std::pair{0, 800}})
        for (int y = bottom; y < bottom + 32; ++y)
            for (int x = left; x < left + 32; ++x) picture.Set(x, y, {255, 255, 255});
    picture.Set(1200, 400, {255, 255, 255});  // too small to glow
    const BloomGlow glow = GlowOf(picture, 0.5f);
    const std::vector<GlowArea> areas = glow.Areas(4);
    // Counts the areas that hold a texel, with each comparison adding 0 or 1. The right and top
    // ends are exclusive, so areas that merely touch do not share a texel.
    const auto inside = [&](int x, int y) {
        int count = 0;
        for (const GlowArea& a : areas) count += x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
        return count;
    };
    int covered = 0;
    for (int y = 0; y < glow.height(); ++y) {
        for (int x = 0; x < glow.width(); ++x) {
            EXPECT_LE(inside(x, y), 1) << "areas do not overlap at " << x << ", " << y;
            covered += inside(x, y);
            // Bilinear sampling anywhere in this texel reads it and its neighbours.
            bool nearGlow = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // At the border the neighbour is the edge texel itself, since there is nothing
                    // beyond it to read.
                    const int nx = std::clamp(x + dx, 0, glow.width() - 1);
                    const int ny = std::clamp(y + dy, 0, glow.height() - 1);
                    nearGlow = nearGlow || !Black(TexelOf(glow, nx, ny));
                }
            // The check goes one way only: a texel near glow must be covered, but a covered one
            // may be dark, because areas are made of whole blocks. The bound on the covered total
            // keeps that surplus small: 160 x 120 texels allow fewer than 4800.
            if (nearGlow) {
                EXPECT_EQ(inside(x, y), 1) << "glow left out at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, glow.width() * glow.height() / 4) << "the dark rest is left out";
    for (const GlowArea& a : areas) {
        // Areas start on multiples of the block size that was passed to Areas, and may not reach
        // past the glow's edge.
        EXPECT_EQ(a.x % 4, 0);
        EXPECT_EQ(a.y % 4, 0);
        EXPECT_LE(a.x + a.width, glow.width());
        EXPECT_LE(a.y + a.height, glow.height());
    }
}

}  // namespace
}  // namespace zen::test
