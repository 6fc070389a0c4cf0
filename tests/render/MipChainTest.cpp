/*
 * Checks how an image is halved for the next mip level, from small tables of texel values and the
 * values expected after one step. Both sides go through the same expansion to RGBA, so one
 * comparison covers all four channels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/MipChain.h"

namespace zen::test {
namespace {

// One channel's values, repeated into RGBA texels with alpha 255 - value, so that a channel mix-up shows.
std::vector<std::uint8_t> Texels(const std::vector<int>& values) {
    std::vector<std::uint8_t> texels;
    for (int v : values)
        for (int channel : {v, v, v, 255 - v}) texels.push_back(static_cast<std::uint8_t>(channel));
    return texels;
}

TEST(MipChainTest, EachTexelOfTheNextLevelIsReadAtItsCentre) {
    struct Case {
        std::string what;
        int width, height;
        std::vector<int> level;
        std::vector<int> next;
    };
    // In the 5 x 1 case each new texel spans 2.5 old ones, so the first centre is 1.25 - 0.5 =
    // 0.75, which gives 0.25 * 0 + 0.75 * 40 = 30.
    const std::vector<Case> cases = {
        {"2 x 2: the mean, rounded", 2, 2, {0, 1, 1, 1}, {1}},
        {"4 x 2: two blocks side by side", 4, 2, {0, 0, 100, 200, 0, 0, 100, 201}, {0, 150}},
        {"1 x 4: a side of 1 stays 1", 1, 4, {10, 20, 30, 50}, {15, 40}},
        {"3 x 1: an odd side is read across its whole width", 3, 1, {0, 90, 180}, {90}},
        {"5 x 1: centres at 0.75 and 3.25", 5, 1, {0, 40, 80, 120, 160}, {30, 130}},
        {"1 x 1: stays as it is", 1, 1, {77}, {77}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render::HalveTexels(Texels(c.level), c.width, c.height), Texels(c.next)) << c.what;
    }
}

}  // namespace
}  // namespace zen::test
