/*
 * Checks that engine::SaturatingAdd and SaturatingSub clamp to the 32-bit range instead of
 * wrapping, by running both on one table of operand pairs with their expected results.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Math.h"

namespace zen::test {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(MathTest, SaturatingCountsStopAtTheLimitsAndAreExactWithin) {
    struct Case {
        std::int32_t a, b, sum, difference;
    };
    // The range is uneven: 0 - kMin would be one past kMax and is clamped to it, while -1 - kMin
    // is exactly kMax.
    const Case cases[] = {
        {2, 3, 5, -1},
        {kMax, 0, kMax, kMax},
        {kMax - 1, 1, kMax, kMax - 2},
        {kMax, 1, kMax, kMax - 1},
        {kMax, kMax, kMax, 0},
        {kMax, -1, kMax - 1, kMax},
        {kMax, kMin, -1, kMax},
        {kMin, -1, kMin, kMin + 1},
        {kMin, kMin, kMin, 0},
        {kMin, kMax, -1, kMin},
        {0, kMin, kMin, kMax},
        {-1, kMin, kMin, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(engine::SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

}  // namespace
}  // namespace zen::test
