#include "platform/render/BloomGlow.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace zen::render {

namespace {

// The picture is shrunk this many times each way before the blur, which halves it once more.
constexpr int kShrink = 4;

struct Tap {
    float offset;  // in glow texels
    float weight;
};

// A 9-tap Gaussian in five bilinear taps.
constexpr std::array<Tap, 5> kTaps{{{0.0f, 0.2270270f},
                                    {1.3846154f, 0.3162162f},
                                    {-1.3846154f, 0.3162162f},
                                    {3.2307692f, 0.0702703f},
                                    {-3.2307692f, 0.0702703f}}};

/// Where a bilinear sample at texel coordinate `t` (texel centres at i + 0.5) reads, clamped to the
/// edge as a texture would be.
struct Lerp {
    int first;
    int second;
    float fraction;
};

Lerp LerpAt(float t, int size) {
    const float position = t - 0.5f;
    const float whole = std::floor(position);
    const int first = int(whole);
    return {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1), position - whole};
}

struct Rgb {
    float r, g, b;
};

/// What the bright pass keeps of a colour: the part of its brightness above the threshold, scaled
/// so that white stays white (`stretch` is 1 / (1 - threshold)).
Rgb Bright(Rgb colour, float threshold, float stretch) {
    const float brightness = std::max(colour.r, std::max(colour.g, colour.b));
    if (brightness <= threshold) return {0.0f, 0.0f, 0.0f};
    const float keep = (brightness - threshold) / brightness * stretch;
    return {colour.r * keep, colour.g * keep, colour.b * keep};
}

}  // namespace

void BloomGlow::Make(std::span<const std::uint8_t> picture, int pictureWidth, int pictureHeight, float threshold,
                     ChannelOrder order) {
    assert(picture.size() == std::size_t(pictureWidth) * std::size_t(pictureHeight) * 4);
    if (!workers_) workers_ = std::make_unique<RowWorkers>();
    Shrink(picture, pictureWidth, pictureHeight, order);
    width_ = std::max(pictureWidth / (2 * kShrink), 1);
    height_ = std::max(pictureHeight / (2 * kShrink), 1);
    BrightAcross(threshold);
    BlurDown();
}

void BloomGlow::Shrink(std::span<const std::uint8_t> picture, int pictureWidth, int pictureHeight,
                       ChannelOrder order) {
    // Every pixel counts once, in the shrunk texel whose square holds it: a band of rows is summed
    // down first, which runs along memory, then each texel's columns of the sum. A band is fewer
    // than 2 * kShrink rows, so 16 bits hold its sums.
    smallWidth_ = std::max(pictureWidth / kShrink, 1);
    smallHeight_ = std::max(pictureHeight / kShrink, 1);
    const auto w = std::size_t(smallWidth_);
    const std::size_t rowBytes = std::size_t(pictureWidth) * 4;
    columnEnds_.resize(w);
    columnScales_.resize(w);
    for (int sx = 0, first = 0; sx < smallWidth_; ++sx) {
        const int end = (sx + 1) * pictureWidth / smallWidth_;
        columnEnds_[std::size_t(sx)] = end;
        columnScales_[std::size_t(sx)] = 1.0f / float(end - first);
        first = end;
    }
    // Where red, green and blue are in each pixel.
    const std::array<std::size_t, 3> channels =
        order == ChannelOrder::Bgra ? std::array<std::size_t, 3>{2, 1, 0} : std::array<std::size_t, 3>{0, 1, 2};
    sums_.resize(std::size_t(workers_->parts()));
    small_.resize(w * std::size_t(smallHeight_) * 3);
    workers_->Run(smallHeight_, [&](int part, int firstTexelRow, int endTexelRow) {
        std::vector<std::uint16_t>& sums = sums_[std::size_t(part)];
        sums.resize(rowBytes);
        for (int sy = firstTexelRow; sy < endTexelRow; ++sy) {
            const int firstRow = sy * pictureHeight / smallHeight_;
            const int endRow = (sy + 1) * pictureHeight / smallHeight_;
            const std::uint8_t* first = &picture[std::size_t(firstRow) * rowBytes];
            for (std::size_t i = 0; i < rowBytes; ++i) sums[i] = first[i];
            for (int y = firstRow + 1; y < endRow; ++y) {
                const std::uint8_t* p = &picture[std::size_t(y) * rowBytes];
                for (std::size_t i = 0; i < rowBytes; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + p[i]);
            }
            float* out = &small_[std::size_t(sy) * w * 3];
            const float rowScale = 1.0f / (255.0f * float(endRow - firstRow));
            int firstColumn = 0;
            for (std::size_t sx = 0; sx < w; ++sx, out += 3) {
                const int endColumn = columnEnds_[sx];
                // All four channels, alpha too, so that the sums go four at a time.
                std::uint32_t sum[4] = {0, 0, 0, 0};
                for (int x = firstColumn; x < endColumn; ++x) {
                    const std::uint16_t* pixel = &sums[std::size_t(x) * 4];
                    for (std::size_t c = 0; c < 4; ++c) sum[c] += pixel[c];
                }
                const float scale = rowScale * columnScales_[sx];
                for (std::size_t c = 0; c < 3; ++c) out[c] = float(sum[channels[c]]) * scale;
                firstColumn = endColumn;
            }
        }
    });
}

void BloomGlow::BrightAcross(float threshold) {
    // The columns each tap reads are the same on every row, and each row first blends the two
    // shrunk rows it lies between.
    std::vector<std::array<Lerp, kTaps.size()>> columns(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x)
        for (std::size_t t = 0; t < kTaps.size(); ++t)
            columns[std::size_t(x)][t] =
                LerpAt((float(x) + 0.5f + kTaps[t].offset) * float(smallWidth_) / float(width_), smallWidth_);
    const auto w = std::size_t(smallWidth_);
    const float stretch = 1.0f / std::max(1.0f - threshold, 0.0001f);
    across_.assign(std::size_t(width_) * std::size_t(height_) * 3, 0.0f);
    workers_->Run(height_, [&](int, int firstRow, int endRow) {
        std::vector<float> blended(w * 3);
        for (int y = firstRow; y < endRow; ++y) {
            const Lerp row = LerpAt((float(y) + 0.5f) * float(smallHeight_) / float(height_), smallHeight_);
            const float* first = &small_[std::size_t(row.first) * w * 3];
            const float* second = &small_[std::size_t(row.second) * w * 3];
            for (std::size_t i = 0; i < w * 3; ++i) blended[i] = first[i] + (second[i] - first[i]) * row.fraction;
            float* out = &across_[std::size_t(y) * std::size_t(width_) * 3];
            for (int x = 0; x < width_; ++x, out += 3) {
                for (std::size_t t = 0; t < kTaps.size(); ++t) {
                    const Lerp& column = columns[std::size_t(x)][t];
                    const float* a = &blended[std::size_t(column.first) * 3];
                    const float* b = &blended[std::size_t(column.second) * 3];
                    const Rgb bright =
                        Bright({a[0] + (b[0] - a[0]) * column.fraction, a[1] + (b[1] - a[1]) * column.fraction,
                                a[2] + (b[2] - a[2]) * column.fraction},
                               threshold, stretch);
                    out[0] += bright.r * kTaps[t].weight;
                    out[1] += bright.g * kTaps[t].weight;
                    out[2] += bright.b * kTaps[t].weight;
                }
            }
        }
    });
}

void BloomGlow::BlurDown() {
    rgba_.assign(std::size_t(width_) * std::size_t(height_) * 4, 255);
    const std::size_t rowFloats = std::size_t(width_) * 3;
    workers_->Run(height_, [&](int, int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            std::array<Lerp, kTaps.size()> rows;
            for (std::size_t t = 0; t < kTaps.size(); ++t) rows[t] = LerpAt(float(y) + 0.5f + kTaps[t].offset, height_);
            std::uint8_t* out = &rgba_[std::size_t(y) * std::size_t(width_) * 4];
            for (std::size_t x = 0; x < rowFloats; x += 3, out += 4) {
                float sum[3] = {0.0f, 0.0f, 0.0f};
                for (std::size_t t = 0; t < kTaps.size(); ++t) {
                    const float* first = &across_[std::size_t(rows[t].first) * rowFloats + x];
                    const float* second = &across_[std::size_t(rows[t].second) * rowFloats + x];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (first[c] + (second[c] - first[c]) * rows[t].fraction) * kTaps[t].weight;
                }
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<std::uint8_t>(std::clamp(sum[c], 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
    });
}

std::vector<GlowArea> BloomGlow::Areas(int block) const {
    assert(block > 0);
    const auto glows = [this](int x, int y) {
        const std::uint8_t* p = &rgba_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
        return p[0] != 0 || p[1] != 0 || p[2] != 0;
    };
    // A point samples the two texels nearest to it each way, so a block glows when a texel within
    // one of its own glows.
    const auto blockGlows = [&](int left, int bottom) {
        for (int y = std::max(bottom - 1, 0); y <= std::min(bottom + block, height_ - 1); ++y)
            for (int x = std::max(left - 1, 0); x <= std::min(left + block, width_ - 1); ++x)
                if (glows(x, y)) return true;
        return false;
    };
    std::vector<GlowArea> areas;
    for (int bottom = 0; bottom < height_; bottom += block) {
        const int rows = std::min(block, height_ - bottom);
        for (int left = 0; left < width_; left += block) {
            if (!blockGlows(left, bottom)) continue;
            const int columns = std::min(block, width_ - left);
            GlowArea* last = areas.empty() ? nullptr : &areas.back();
            if (last && last->y == bottom && last->x + last->width == left)
                last->width += columns;
            else
                areas.push_back({left, bottom, columns, rows});
        }
    }
    return areas;
}

}  // namespace zen::render
