#pragma once
// What the tests of windowed runs check: the tools they need, their screenshots, their log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/render/Bitmap.h"

namespace zen::test {

/// The prefix of a run of the game in a window on an Xvfb display of its own; never SDL's
/// offscreen driver, since these runs are about the real window.
inline const std::string kUnderXvfb = "env -u SDL_VIDEODRIVER '" ZEN_OWN_XVFB "'";

/// True when `program` is on the PATH.
inline bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// How many times `part` occurs in `text` (lines of a log, say).
inline int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

/// The picture in `file`, or a failure naming the file and why it cannot be read.
inline std::optional<render::Bitmap> ReadPicture(const std::filesystem::path& file) {
    std::string error;
    std::optional<render::Bitmap> picture = render::ReadImage(file, error);
    if (!picture) ADD_FAILURE() << file << ": " << error;
    return picture;
}

/// Success when several colours (to 4 bits a channel, so shading counts as one) each cover half a
/// percent of the picture and none covers nearly all of it: a blank or a one-colour frame fails.
inline ::testing::AssertionResult ShowsSomething(const render::Bitmap& picture) {
    std::map<std::array<std::uint8_t, 4>, int> colours;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            auto colour = picture.At(x, y);
            for (auto& channel : colour) channel = static_cast<std::uint8_t>(channel >> 4);
            ++colours[colour];
        }
    }
    const int pixels = picture.width * picture.height;
    int visible = 0;
    int commonest = 0;
    for (const auto& [colour, count] : colours) {
        visible += count > pixels / 200;
        commonest = std::max(commonest, count);
    }
    if (pixels > 0 && visible >= 3 && commonest < pixels * 9 / 10) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << picture.width << "x" << picture.height << " picture with " << visible
                                         << " visible colours, the commonest on " << commonest << " pixels";
}

/// The share of pixels whose colour differs between two pictures of the same size (1 when the sizes differ).
inline double DifferentShare(const render::Bitmap& a, const render::Bitmap& b) {
    if (a.width != b.width || a.height != b.height || a.width * a.height == 0) return 1.0;
    int different = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) different += a.At(x, y) != b.At(x, y);
    return double(different) / double(a.width * a.height);
}

/// Part of a picture: columns [left, right) of rows [top, bottom); top is the first row.
struct PictureArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] static PictureArea Whole(const render::Bitmap& p) { return {0, 0, p.width, p.height}; }
};

/// The share of the pixels of `area` whose every channel is within `tolerance` of `rgb`.
inline double ShareNear(const render::Bitmap& picture, const PictureArea& area, std::array<int, 3> rgb,
                        int tolerance) {
    int near = 0, all = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x, ++all) {
            const auto p = picture.At(x, y);
            near += std::abs(p[0] - rgb[0]) < tolerance && std::abs(p[1] - rgb[1]) < tolerance &&
                    std::abs(p[2] - rgb[2]) < tolerance;
        }
    return all ? double(near) / all : 0.0;
}

}  // namespace zen::test
